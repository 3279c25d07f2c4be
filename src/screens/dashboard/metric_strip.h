#pragma once

// The four metric cards over the dashboard's top ten: in buy zone, waiting, pool size (at most
// ten) and risk. Rebuilt from every new snapshot.

#include <QWidget>

#include <array>
#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class MetricCard;

class MetricStrip : public QWidget {
 public:
  explicit MetricStrip(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  // Left to right: 影子买点内, 影子观察, 影子 Top10, 影子风险.
  const std::array<MetricCard*, 4>& cards() const { return cards_; }

  static constexpr int kHeight = 138;

 private:
  std::array<MetricCard*, 4> cards_{};
};

}  // namespace zorvane::screens
