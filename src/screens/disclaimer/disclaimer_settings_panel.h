#pragma once

// The settings page's panel "免责协议": the button "查看完整协议" (reading form), the version and
// acceptance tiles, and the core note.

#include "screens/kit/dashboard_panel.h"
#include "store/app_settings.h"

class QPushButton;

namespace zorvane::screens {

class DisclaimerSettingsPanel : public screens::DashboardPanel {
  Q_OBJECT

 public:
  explicit DisclaimerSettingsPanel(const store::AppSettings& settings, QWidget* parent = nullptr);

  // "已确认 <time>" when accepted, else "未确认".
  static QString acceptanceText(const store::AppSettings& settings);
  QPushButton* viewButton() const { return view_; }

 private:
  QPushButton* view_;
};

}  // namespace zorvane::screens
