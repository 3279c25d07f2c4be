#pragma once

// The shadow Top10 win-rate validation panel: the compounded return curve beside the four
// holding periods, with the sample and best-exit caption and a risk footer.

#include <QWidget>

#include <array>
#include <memory>

class QHBoxLayout;

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class CurveSection;
class ElidedLabel;
class PeriodWinPanel;

class EffectivenessPanel : public QWidget {
 public:
  explicit EffectivenessPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  ElidedLabel* caption() const { return caption_; }
  CurveSection* curveSection() const { return curve_; }
  // T+1, T+3, T+5, T+10.
  const std::array<PeriodWinPanel*, 4>& periods() const { return periods_; }

  static constexpr int kHeight = 314;

 private:
  ElidedLabel* caption_;
  CurveSection* curve_;
  QHBoxLayout* periodsRow_;
  std::array<PeriodWinPanel*, 4> periods_{};
};

}  // namespace zorvane::screens
