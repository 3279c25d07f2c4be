#pragma once

#include "effectiveness/effectiveness_evidence.h"
#include "screens/winrate/curve_painter.h"

#include <memory>

#include <QWidget>

namespace zorvane::screens {

// The curve area: holds a CurvePainter and repaints only when it is handed a different list. The
// point under the mouse gets a crosshair with its date, cumulative value, the day's mean and its
// number of recommendations.
class CurveView : public QWidget {
 public:
  explicit CurveView(QWidget* parent = nullptr);

  void setPoints(CurvePainter::Points points);
  // The per-day figures behind the points and the drawdown to shade.
  void setEvidence(std::shared_ptr<const effectiveness::EffectivenessEvidence> evidence);
  // The crosshair text of point `index`: date, cumulative value, the day's mean and rows.
  QString hoverText(std::size_t index) const;
  const CurvePainter& painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void setHovered(std::optional<std::size_t> index);

  CurvePainter painter_;
  std::shared_ptr<const effectiveness::EffectivenessEvidence> evidence_;
};

}  // namespace zorvane::screens
