#pragma once

// One tile of the system status page's metric row: the icon (28) in the tile's colour beside the
// label in small grey text over the value in large bold text of the same colour. An empty value
// shows "-"; both lines are cut with an ellipsis.

#include "screens/kit/dashboard_panel.h"

#include <QColor>
#include <QString>

namespace zorvane::screens {
class ElidedLabel;
class IconLabel;
}  // namespace zorvane::screens

namespace zorvane::screens {

class SystemStatusMetric : public screens::DashboardPanel {
  Q_OBJECT

 public:
  struct Look {
    QString label;
    QString value;
    QString icon;
    QColor color;

    bool operator==(const Look&) const = default;
  };

  explicit SystemStatusMetric(const Look& look, QWidget* parent = nullptr);

  void setLook(const Look& look);
  const Look& look() const { return look_; }
  // The value as shown ("-" for an empty value).
  QString shownValue() const;

 private:
  Look look_;
  screens::IconLabel* icon_;
  screens::ElidedLabel* label_;
  screens::ElidedLabel* value_;
};

}  // namespace zorvane::screens
