#pragma once

// The user's edits of the project's files as the window runs them: an editor or a confirmation
// first (a cancelled dialog changes nothing), then the write through the ChangeQueue, off the
// UI thread and one at a time, then a user-triggered reload. A failed write is announced as the
// flow's failure prefix and the error's text.

#include "shell/change_queue.h"
#include "store/alert_rule.h"
#include "store/app_account.h"
#include "store/app_config.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/stock_report_repository.h"
#include "store/watchlist_item.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace zorvane::shell {

class EditFlows : public QObject {
  Q_OBJECT

 public:
  using Change = ChangeQueue::Change;

  struct Hooks {
    // The account the shown snapshot has active (never deleted).
    std::function<std::string()> activeAccountId;
    // Runs after a change was written (by default a user-triggered reload).
    std::function<void()> reload;
    // Runs after a change the program made on its own was written; the user-triggered reload
    // when not given.
    std::function<void()> quietReload{};
  };

  EditFlows(store::StockReportRepository repository, store::Clock clock, Hooks hooks,
            QObject* parent = nullptr);

  // The widget that parents the dialogs.
  void setDialogParent(QWidget* parent) { dialogParent_ = parent; }
  QWidget* dialogParent() const { return dialogParent_; }
  // True while a change is being written or waiting to be written.
  bool pending() const { return changes_.pending(); }

  void addHolding();
  void editHolding(const store::HoldingRow& row);
  void deleteHolding(const store::HoldingRow& row);
  void addWatchlistItem();
  void editWatchlistItem(const store::WatchlistItem& item);
  void deleteWatchlistItem(const store::WatchlistItem& item);
  void setActiveAccount(const QString& activeAccountId);
  void addAccount();
  void editAccount(const store::AppAccount& account);
  // After confirmation removes the account and its watchlist; never the active one.
  void deleteAccount(const store::AppAccount& account);
  // The rule editor for a new rule on `code` (named `name`, quoted at `price`, 0 for none).
  void addAlertRule(const QString& code, const QString& name, double price);
  void editAlertRule(const store::AlertRule& rule, double price);
  void deleteAlertRule(const store::AlertRule& rule);
  // Switches the rule off when it is on, on when it is off; no dialog.
  void toggleAlertRule(const store::AlertRule& rule);
  // Writes the firing time `firedAt` into the rules `ids`; a quiet reload follows.
  void recordFiredRules(const std::vector<std::string>& ids, store::TimePoint firedAt);
  // Stores the configuration; no reload follows. `done` gets the failure's text, null on success.
  void saveConfig(const store::AppConfig& config, std::function<void(const QString&)> done);

  // Opens "从备份恢复…" for one own file ("positions", "accounts"; empty for every own file),
  // `reason` above its list; the chosen copy is restored through the change queue (the current
  // file moved aside first), announced and followed by a reload.
  void restoreFromBackup(const QString& fileKind, const QString& reason = QString());

  // Queues a write; when it has run, `done(ok)` runs (by default the reload after a success).
  void runChange(Change change, const QString& failurePrefix = QStringLiteral("保存失败："),
                 std::function<void(bool ok)> done = {});
  // Announces `dialog` and opens it (window-modal, not blocking).
  void openDialog(QDialog* dialog);

 signals:
  // A dialog was opened (tests drive it from here).
  void dialogOpened(QDialog* dialog);
  // A write failed: the flow's failure prefix and the error's text.
  void failed(const QString& message);
  // A change was written that the trader should hear of (a restore).
  void announced(const QString& message);

 private:
  // Opens an editor; when it returns a value, `write(repository, value, clock)` runs as a change.
  template <typename Editor, typename Write>
  void _editThenWrite(Editor* editor, Write write);
  // Asks first; when the user confirms, `change` runs.
  void _confirmThenWrite(const QString& message, const QString& title, Change change);
  // A change was refused over a damaged own file: offers to restore it.
  void _offerRestore(const QString& fileKind, const QString& damage);

  std::string root_;
  store::Clock clock_;
  Hooks hooks_;
  QPointer<QWidget> dialogParent_;
  ChangeQueue changes_;
};

}  // namespace zorvane::shell
