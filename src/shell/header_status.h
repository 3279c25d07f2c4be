#pragma once

// Two lines of small text in the header: the data time (or the report's age when it is stale),
// and a coloured dot with the market state and the status message (or the pipeline summary).

#include "snapshot/dashboard_snapshot.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace zorvane::screens {
class ElidedLabel;
}

namespace zorvane::shell {

class HeaderStatus : public QWidget {
  Q_OBJECT

 public:
  explicit HeaderStatus(QWidget* parent = nullptr);

  void setState(const snapshot::DashboardSnapshot& snapshot, bool systemRefreshRunning,
                const std::optional<QString>& statusMessage);

  // "数据时间  " + the data time, or "报告过期  " + the age when the report is stale.
  static QString firstLine(const snapshot::DashboardSnapshot& snapshot);
  // The market state, " · ", then the status message or the pipeline summary.
  static QString secondLine(const snapshot::DashboardSnapshot& snapshot,
                            const std::optional<QString>& statusMessage);
  // Amber while a full refresh runs or the report is stale; red when the pipeline is healthy;
  // green otherwise.
  static QColor statusColor(const snapshot::DashboardSnapshot& snapshot, bool systemRefreshRunning);

  QString firstLineText() const;
  QString secondLineText() const;
  QColor dotColor() const { return dotColor_; }
  bool firstLineWarns() const { return stale_; }

  static constexpr int kMinimumWidth = 300;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  screens::ElidedLabel* first_;
  screens::ElidedLabel* second_;
  QColor dotColor_;
  bool stale_ = false;
};

}  // namespace zorvane::shell
