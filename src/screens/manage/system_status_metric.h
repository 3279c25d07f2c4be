#pragma once

// One tile of the system status page's metric row: the icon (28) in the tile's colour beside the
// label in small grey text over the value in large bold text of the same colour. An empty value
// shows "-"; both lines are cut with an ellipsis.

#include "screens/report/dashboard_panel.h"

#include <QColor>
#include <QString>

namespace zorvane::report {
class ElidedLabel;
class IconLabel;
}  // namespace zorvane::report

namespace zorvane::manage {

class SystemStatusMetric : public report::DashboardPanel {
  Q_OBJECT

 public:
  struct Spec {
    QString label;
    QString value;
    QString icon;
    QColor color;

    bool operator==(const Spec&) const = default;
  };

  explicit SystemStatusMetric(const Spec& spec, QWidget* parent = nullptr);

  void setSpec(const Spec& spec);
  const Spec& spec() const { return spec_; }
  // The value as shown ("-" for an empty value).
  QString shownValue() const;

 private:
  Spec spec_;
  report::IconLabel* icon_;
  report::ElidedLabel* label_;
  report::ElidedLabel* value_;
};

}  // namespace zorvane::manage
