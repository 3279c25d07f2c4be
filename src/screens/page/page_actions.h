#pragma once

// The callbacks the screen controller hands to the page frame and its pages. Every
// data-changing callback opens its dialog, writes through the repository off the UI thread and
// ends with a user-triggered reload; a cancelled dialog changes nothing.

#include "integrations/notify.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorvane::store {
struct AlertRule;
struct AppConfig;
struct HoldingRow;
struct WatchlistItem;
struct AppAccount;
}  // namespace zorvane::store

namespace zorvane::screens {

enum class AppPage;

struct PageActions {
  std::function<void()> addHolding;
  std::function<void(const store::HoldingRow&)> editHolding;
  std::function<void(const store::HoldingRow&)> deleteHolding;
  std::function<void()> addWatchlistItem;
  std::function<void(const store::WatchlistItem&)> editWatchlistItem;
  std::function<void(const store::WatchlistItem&)> deleteWatchlistItem;
  std::function<void(const QString& activeAccountId)> setActiveAccount;
  std::function<void()> addAccount;
  std::function<void(const store::AppAccount&)> editAccount;
  // Asks for confirmation, then removes the account (never the active one).
  std::function<void(const store::AppAccount&)> deleteAccount;
  // Stores the configuration through the same queue as every other change of the settings file
  // (no reload follows); `done` gets the failure's text, null on success.
  std::function<void(const store::AppConfig&, std::function<void(const QString& error)> done)>
      saveConfig;
  // Opens "从备份恢复…" for one own file ("positions", "accounts"; empty for every own file);
  // the chosen copy is restored and the snapshot read again.
  std::function<void(const QString& fileKind)> restoreFromBackup;
  // Opens the alert rule editor for a new rule on the stock `code` (named `name`, quoted at
  // `price`; 0 when there is no quote).
  std::function<void(const QString& code, const QString& name, double price)> addAlertRule;
  std::function<void(const store::AlertRule&)> editAlertRule;
  // Asks for confirmation, then removes the rule.
  std::function<void(const store::AlertRule&)> deleteAlertRule;
  // Switches the rule off when it is on, on when it is off (no dialog).
  std::function<void(const store::AlertRule&)> toggleAlertRule;
  // _reload(userTriggered: false)
  std::function<void()> quietReload;
  // Transient one-line notice at the bottom of the window, shown for the notice's usual time;
  // a failure's system text (the detail) becomes the notice's tooltip.
  integrations::Notify showNotice;
  // The same notice held for `durationMs` milliseconds.
  std::function<void(const QString& text, int durationMs)> showNoticeFor;
  std::function<void(AppPage page)> selectPage;

  // Shows `text` for `durationMs` when one is given and the frame offers timed notices,
  // otherwise for the usual time (with `detail` as its tooltip).
  void notify(const QString& text, std::optional<int> durationMs = std::nullopt,
              const QString& detail = QString()) const {
    if (durationMs && showNoticeFor) {
      showNoticeFor(text, *durationMs);
    } else if (showNotice) {
      showNotice(text, detail);
    }
  }
};

}  // namespace zorvane::screens
