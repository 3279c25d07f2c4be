#pragma once

// The hub of the window, composed of one part per job: the loads of the snapshot
// (SnapshotLoads), the automatic refresh and its live reload (AutoRefresh), the full system
// refresh (SystemRefresh), the user's edits (EditFlows), the required disclaimer
// (RequiredDisclaimer), the desktop notifications (SnapshotNotifications) and the status line
// (StatusLine). The controller holds the selected page, ties the parts together and gives the
// screen one place to read the state and one signal to redraw it.

#include "integrations/desktop_notifier.h"
#include "integrations/program_launcher.h"
#include "screens/page/app_page.h"
#include "screens/page/page_actions.h"
#include "shell/auto_refresh.h"
#include "shell/auto_refresh_mode.h"
#include "shell/edit_flows.h"
#include "shell/required_disclaimer.h"
#include "shell/snapshot_loads.h"
#include "shell/snapshot_notifications.h"
#include "shell/status_line.h"
#include "shell/system_refresh.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/app_account.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/stock_report_repository.h"
#include "store/watchlist_item.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace zorvane::shell {

class LiveReload;

class DashboardController : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // The project folder; none means KOVEX_BASE or the built-in default (the window's case).
    std::optional<std::string> root;
    store::Clock clock = store::systemClock();
    // The full system refresh: run in the project folder whose reports are shown.
    QString refreshProgram = QStringLiteral("python3");
    QStringList refreshArguments = {QStringLiteral("scripts/refresh_full_pipeline.py")};
    std::chrono::milliseconds refreshTimeLimit = std::chrono::seconds(1200);
    // How long a pipeline asked to stop (SIGTERM, at the time limit or at quit) has before it is
    // killed.
    std::chrono::milliseconds refreshKillGrace = std::chrono::seconds(10);
    integrations::ProgramLauncher launcher = integrations::startDetachedProgram;
    // Whether a load that finds the disclaimer not accepted opens the required dialog (off for
    // rendering pages to files).
    bool requireDisclaimer = true;
    // Where the notification about new alerts goes after a re-read (none: nowhere).
    std::shared_ptr<integrations::DesktopNotifier> notifier = integrations::platformDesktopNotifier();
  };

  explicit DashboardController(QObject* parent = nullptr);
  explicit DashboardController(Options options, QObject* parent = nullptr);
  ~DashboardController() override;

  // Starts the first load (and its disclaimer check).
  void start();
  // The widget that parents the dialogs (the screen).
  void setDialogParent(QWidget* parent);

  // --- State for building the frame ---
  const std::string& root() const { return repository_.root(); }
  const store::Clock& clock() const { return clock_; }
  // The snapshot to render: the latest successful load, or the empty snapshot before the first
  // success and after a failed load.
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot() const { return loads_.snapshot(); }
  // True while the current load has not completed.
  bool loading() const { return loads_.loading(); }
  // The current load's error text when it failed.
  const std::optional<QString>& loadError() const { return loads_.error(); }
  // The damaged own file behind the load error ("positions", "accounts"); empty when none.
  const QString& loadErrorFile() const { return loads_.damagedFile(); }
  // Opens "从备份恢复…" for `fileKind` (empty: every own file).
  void restoreFromBackup(const QString& fileKind, const QString& reason = QString()) {
    edits_.restoreFromBackup(fileKind, reason);
  }
  screens::AppPage page() const { return page_; }
  AutoRefreshMode autoRefreshMode() const { return autoRefresh_.mode(); }
  bool systemRefreshRunning() const { return systemRefresh_.running(); }
  const std::optional<QString>& statusMessage() const { return status_.message(); }
  // The system's own text behind the status message when it reports a failure (the status
  // line's tooltip); empty otherwise.
  QString statusDetail() const { return status_.detail(); }
  bool disclaimerDialogOpen() const { return disclaimer_.dialogOpen(); }
  const std::optional<QString>& lastSmartSlot() const { return autoRefresh_.lastSmartSlot(); }
  // The periodic timer of the automatic refresh (null while the mode is off).
  QTimer* refreshTimer() const { return autoRefresh_.timer(); }
  // The re-read on changes of the pipeline's files (null while the mode is off).
  LiveReload* liveReload() const { return autoRefresh_.liveReload(); }
  // True while a change is being written or waiting to be written.
  bool changePending() const { return edits_.pending(); }

  // The callbacks for the page frame and its pages.
  screens::PageActions pageActions();

  // --- Operations ---
  // How a load reports in the status line.
  using Announce = SnapshotLoads::Announce;
  // Re-reads every report.
  void _reload(bool userTriggered = true, Announce announce = Announce::all);
  void selectPage(screens::AppPage page);
  void _setAutoRefreshMode(AutoRefreshMode mode);
  void _handleAutoRefreshTick(AutoRefreshMode mode) { autoRefresh_.tick(mode); }
  void _runSystemRefresh() { systemRefresh_.run(); }
  void _openReportsFolder(const snapshot::DashboardSnapshot& snapshot);
  // The program is quitting (connected to QCoreApplication::aboutToQuit; the destructor runs it
  // too): the refresh timer stops, and a running pipeline is stopped as the time limit stops it
  // (SIGTERM, then SIGKILL after the grace time) instead of being left to die on a broken pipe.
  // The status line says so while the window is still up. Blocks at most the grace time.
  void _stopForQuit();

  void _addHolding() { edits_.addHolding(); }
  void _editHolding(const store::HoldingRow& row) { edits_.editHolding(row); }
  void _deleteHolding(const store::HoldingRow& row) { edits_.deleteHolding(row); }
  void _addWatchlistItem() { edits_.addWatchlistItem(); }
  void _editWatchlistItem(const store::WatchlistItem& item) { edits_.editWatchlistItem(item); }
  void _deleteWatchlistItem(const store::WatchlistItem& item) { edits_.deleteWatchlistItem(item); }
  void _setActiveAccount(const QString& activeAccountId) { edits_.setActiveAccount(activeAccountId); }
  void _addAccount() { edits_.addAccount(); }
  void _editAccount(const store::AppAccount& account) { edits_.editAccount(account); }
  // After confirmation removes the account and its watchlist; never the active one.
  void _deleteAccount(const store::AppAccount& account) { edits_.deleteAccount(account); }
  void _showRequiredDisclaimer() { disclaimer_.show(); }
  // The shown snapshot's price for `code` (the pool's), 0 without a quote.
  double _quoteFor(const std::string& code) const;

 signals:
  // The header's inputs changed (status, flags, mode, loading).
  void stateChanged();
  // A load completed: render the snapshot (or the error) again.
  void snapshotChanged();
  void pageChanged();
  // A dialog was opened by the controller (tests drive it from here).
  void dialogOpened(QDialog* dialog);
  // A transient one-line notice at the bottom of the window, held for `durationMs`
  // milliseconds (0: the notice's usual time); `detail` is a failure's system text (its tooltip).
  void noticeRequested(const QString& text, int durationMs, const QString& detail = QString());
  // The last reload's completion was handled (success or failure).
  void loadFinished();
  // A full system refresh ended (its outcome is in the status message).
  void systemRefreshFinished();

 private:
  void _onLoadStarted(const SnapshotLoads::Request& request);
  void _onLoadCompleted(const SnapshotLoads::Completion& completion);
  void _say(const QString& message, const QString& detail = QString());
  // Paints the window now, before the program blocks (a pipeline stopped at quit).
  void _repaintWindow();

  store::StockReportRepository repository_;
  store::Clock clock_;
  Options options_;
  QPointer<QWidget> dialogParent_;
  screens::AppPage page_ = screens::AppPage::dashboard;
  bool quitting_ = false;

  StatusLine status_;
  SnapshotNotifications notifications_;
  SnapshotLoads loads_;
  SystemRefresh systemRefresh_;
  AutoRefresh autoRefresh_;
  EditFlows edits_;
  RequiredDisclaimer disclaimer_;
};

}  // namespace zorvane::shell
