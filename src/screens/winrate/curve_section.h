#pragma once

// The curve column of the win-rate panel: heading, legend with the sample caption, and the
// return curve filling the rest.

#include <QWidget>

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class CurveView;
class ElidedLabel;

class CurveSection : public QWidget {
 public:
  explicit CurveSection(QWidget* parent = nullptr);

  // Takes the snapshot's effectiveness statistics.
  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  ElidedLabel* caption() const { return caption_; }
  // "最大回撤 -x.xx% · 当前回撤 -y.yy%" under the curve; empty without a curve.
  ElidedLabel* riskCaption() const { return risk_; }
  CurveView* curve() const { return curve_; }

 private:
  ElidedLabel* caption_;
  ElidedLabel* risk_;
  CurveView* curve_;
};

}  // namespace zorvane::screens
