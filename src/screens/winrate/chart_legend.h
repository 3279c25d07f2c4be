#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace zorvane::screens {

// A line sample (18 x 3) in the line colour, then the label (11, secondary grey).
class ChartLegend : public QWidget {
 public:
  ChartLegend(const QColor& lineColor, const QString& label, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor lineColor_;
  QString label_;
};

}  // namespace zorvane::screens
