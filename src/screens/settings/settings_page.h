#pragma once

// The settings page: the four user settings and the desktop-notification switch with
// "保存设置", the Windows packaging hint, the product tools and the disclaimer panel.
//
// The page's state (the client name and cost typed, the two choices, the saving and tool-running flags)
// is created each time the page is shown, from the snapshot of that moment; a newer snapshot does
// not reset it while the page stays shown (a page not on screen takes each new snapshot, and an
// untouched state filled from the first-load placeholder takes the first loaded snapshot). Saving
// and the file tools run off the UI thread, the update check asynchronously on it; a save or tool
// that ends after the page was left completes without its message or flag reset.

#include "screens/page/page_actions.h"
#include "screens/settings/product_tools.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/app_config.h"

#include <QFuture>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace zorvane::screens {
class DisclaimerSettingsPanel;
}

namespace zorvane::screens {

class HoldingChoiceField;
class HoldingTextField;
class ProductOpsPanel;
class SettingInfoTile;
class WindowsPackagingPanel;

class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);
  // Replaces the work behind the tool tiles (tests).
  void setTools(ProductTools tools) { tools_ = std::move(tools); }

  // The configuration "保存设置" stores: the trimmed client name ("同花顺" when blank), the
  // two choices, the notification switch and the round-trip trading cost.
  static store::AppConfig configToSave(
      const QString& clientName, int defaultShadowLimit, const QString& riskStyle,
      bool desktopNotifications = true,
      double roundTripCostPct = store::AppConfig::defaultRoundTripCostPct,
      bool tradingCalendar = false);
  // The cost as the field shows it: two decimals ("0.20").
  static QString costText(double costPct);
  // The cost typed into the field: a number from 0 to 5 (surrounding blanks ignored); none for
  // anything else.
  static std::optional<double> costFromText(const QString& text);
  // The choices offered; a stored value that is not among them is offered as well, so saving
  // without touching the choice keeps it.
  static std::vector<std::pair<QString, QString>> shadowLimitChoices(int current);
  static std::vector<std::pair<QString, QString>> riskStyleChoices(const QString& current);

  // "保存设置".
  void save();
  // Runs one tool unless one is running: 0 update check, 1 backup, 2 tuning proposal.
  void runTool(int index);

  bool saving() const { return saving_; }
  bool actionRunning() const { return actionRunning_; }
  int defaultShadowLimit() const { return defaultShadowLimit_; }
  const QString& riskStyle() const { return riskStyle_; }
  bool desktopNotifications() const { return desktopNotifications_; }

  HoldingTextField* clientNameField() const { return thsField_; }
  HoldingChoiceField* shadowLimitField() const { return limitField_; }
  HoldingChoiceField* riskStyleField() const { return riskField_; }
  // "往返交易成本(%)".
  HoldingTextField* costField() const { return costField_; }
  // The switch's tooltip; without a session bus it says that this run sends no notification.
  static QString notificationsToolTip(bool sessionBusAvailable);
  // "新提醒时发送桌面通知".
  QCheckBox* notificationsBox() const { return notifications_; }
  // "按交易所休市日历".
  QCheckBox* calendarBox() const { return calendar_; }
  QPushButton* saveButton() const { return save_; }
  ProductOpsPanel* productPanel() const { return product_; }
  WindowsPackagingPanel* packagingPanel() const { return packaging_; }

  static constexpr int kSettingsPanelHeight = 430;
  static constexpr int kDisclaimerPanelHeight = 260;
  static constexpr int kSpacing = 14;
  // How long "设置已保存，重新读取后生效" stays up.
  static constexpr int kSavedNoticeMs = 4000;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Builds the page state from the current snapshot.
  void _initialiseState();
  void _setSaving(bool saving);
  void _setActionRunning(bool running);
  // Starts a tool (on the UI thread) and reports its outcome when its future finishes.
  void _runAction(const std::function<QFuture<QString>()>& start);
  void _notify(const QString& text, std::optional<int> durationMs = std::nullopt,
               const QString& detail = QString()) const;
  // The state still holds exactly what it was initialised with and nothing runs.
  bool _isPristine() const;
  // True while the page shows the same state as when `session` was taken.
  bool _stillShown(unsigned long long session) const;

  screens::PageActions actions_;
  ProductTools tools_ = ProductTools::builtIn();
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;

  // Page state.
  bool stateLive_ = false;
  store::AppConfig initialConfig_;
  // The state was filled from the placeholder shown until the first load.
  bool stateFromPlaceholder_ = false;
  unsigned long long session_ = 0;
  int defaultShadowLimit_ = 10;
  QString riskStyle_;
  bool desktopNotifications_ = true;
  bool tradingCalendar_ = false;
  bool saving_ = false;
  bool actionRunning_ = false;

  QVBoxLayout* formHost_;
  HoldingTextField* thsField_ = nullptr;
  HoldingChoiceField* limitField_ = nullptr;
  HoldingChoiceField* riskField_ = nullptr;
  HoldingTextField* costField_ = nullptr;
  QCheckBox* notifications_;
  QCheckBox* calendar_;
  QPushButton* save_;
  WindowsPackagingPanel* packaging_;
  ProductOpsPanel* product_;
  QVBoxLayout* column_;
  screens::DisclaimerSettingsPanel* disclaimer_ = nullptr;
};

}  // namespace zorvane::screens
