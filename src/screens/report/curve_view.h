#pragma once

#include "screens/report/curve_painter.h"

#include <QWidget>

namespace zorvane::report {

// The curve area: holds a CurvePainter and repaints only when it is handed a different list.
class CurveView : public QWidget {
 public:
  explicit CurveView(QWidget* parent = nullptr);

  void setPoints(CurvePainter::Points points);
  const CurvePainter& painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CurvePainter painter_;
};

}  // namespace zorvane::report
