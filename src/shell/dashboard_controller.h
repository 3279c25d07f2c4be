#pragma once

// The hub of the window: owns the repository, the current load of the snapshot, the selected
// page, the automatic refresh and its timer, the disclaimer check and the one-line status
// message, and starts the full system refresh (a PipelineRunner). Every change of data goes
// through the ChangeQueue, off the UI thread and one at a time, and ends with a reload.
//
// Loads run on worker threads (QtConcurrent); their completions come back to the UI thread
// through watchers owned by the controller, so a destroyed controller never sees them.

#include "integrations/desktop_notifier.h"
#include "integrations/program_launcher.h"
#include "shell/alert_announcer.h"
#include "screens/page/app_page.h"
#include "shell/auto_refresh_mode.h"
#include "shell/change_queue.h"
#include "shell/decay_announcement.h"
#include "screens/page/page_actions.h"
#include "shell/pipeline_runner.h"
#include "store/app_account.h"
#include "store/clock.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/holding_row.h"
#include "store/stock_report_repository.h"
#include "store/watchlist_item.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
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
  void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

  // --- State for building the frame ---
  const std::string& root() const { return repository_.root(); }
  const store::Clock& clock() const { return clock_; }
  // The snapshot to render: the latest successful load, or the empty snapshot before the first
  // success and after a failed load.
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot() const;
  // True while the current load has not completed.
  bool loading() const { return loading_; }
  // The current load's error text when it failed.
  const std::optional<QString>& loadError() const { return loadError_; }
  screens::AppPage page() const { return page_; }
  AutoRefreshMode autoRefreshMode() const { return mode_; }
  bool systemRefreshRunning() const { return systemRefreshRunning_; }
  const std::optional<QString>& statusMessage() const { return statusMessage_; }
  // The system's own text behind the status message when it reports a failure (the status
  // line's tooltip); empty otherwise.
  QString statusDetail() const;
  bool disclaimerDialogOpen() const { return disclaimerDialogOpen_; }
  const std::optional<QString>& lastSmartSlot() const { return lastSmartSlot_; }
  // The periodic timer of the automatic refresh (null while the mode is off).
  QTimer* refreshTimer() const { return refreshTimer_; }
  // The re-read on changes of the pipeline's files (null while the mode is off).
  LiveReload* liveReload() const { return liveReload_; }
  // True while a change is being written or waiting to be written.
  bool changePending() const { return changes_.pending(); }

  // The callbacks for the page frame and its pages.
  screens::PageActions pageActions();

  // --- Operations ---
  // How a load reports in the status line.
  enum class Announce {
    all,          // starting message, then the outcome
    none,         // keeps the status message (the re-read after a full system refresh)
    failureOnly,  // only a failure (the first load)
  };
  // Re-reads every report.
  void _reload(bool userTriggered = true, Announce announce = Announce::all);
  void selectPage(screens::AppPage page);
  void _setAutoRefreshMode(AutoRefreshMode mode);
  void _handleAutoRefreshTick(AutoRefreshMode mode);
  void _runSystemRefresh();
  void _openReportsFolder(const snapshot::DashboardSnapshot& snapshot);
  // The program is quitting (connected to QCoreApplication::aboutToQuit; the destructor runs it
  // too): the refresh timer stops, and a running pipeline is stopped as the time limit stops it
  // (SIGTERM, then SIGKILL after the grace time) instead of being left to die on a broken pipe.
  // The status line says so while the window is still up. Blocks at most the grace time.
  void _stopForQuit();

  void _addHolding();
  void _editHolding(const store::HoldingRow& row);
  void _deleteHolding(const store::HoldingRow& row);
  void _addWatchlistItem();
  void _editWatchlistItem(const store::WatchlistItem& item);
  void _deleteWatchlistItem(const store::WatchlistItem& item);
  void _setActiveAccount(const QString& activeAccountId);
  void _addAccount();
  void _editAccount(const store::AppAccount& account);
  // After confirmation removes the account and its watchlist; never the active one.
  void _deleteAccount(const store::AppAccount& account);
  void _showRequiredDisclaimer();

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
  struct LoadOutcome {
    std::shared_ptr<const snapshot::DashboardSnapshot> snapshot;
    QString error;
    // The failure lies only in a last line without its line end (a writer still appending).
    bool unfinishedLine = false;
  };
  using Change = ChangeQueue::Change;

  void _setStatus(const QString& message, const QString& detail = QString());
  void _onLoadFinished(quint64 id, const LoadOutcome& outcome, bool userTriggered,
                       Announce announce);
  void _scheduleDisclaimerCheck(const std::shared_ptr<const snapshot::DashboardSnapshot>& snapshot);
  // Queues a write; when it succeeds, `done(true)` runs (by default a user-triggered reload).
  void _runChange(Change change, const QString& failurePrefix = QStringLiteral("保存失败："),
                  std::function<void(bool ok)> done = {});
  void _openDialog(QDialog* dialog);
  // Opens an editor; when it returns a value, `write(repository, value, clock)` runs as a change.
  template <typename Editor, typename Write>
  void _editThenWrite(Editor* editor, Write write);
  // Asks first; when the user confirms, `change` runs.
  void _confirmThenWrite(const QString& message, const QString& title, Change change);
  // The re-read when the pipeline's files changed; quiet while a full system refresh runs, so its
  // status stays in the header.
  void _liveReload();
  // One desktop notification for the alerts of `current` not met before today.
  void _announceNewAlerts(const snapshot::DashboardSnapshot& current);
  // One desktop notification when the recent recommendations weakened, once per newest date.
  void _announceDecay(const snapshot::DashboardSnapshot& current);
  void _finishSystemRefresh(const QString& status);
  void _failSystemRefreshStart(const QString& status, const QString& detail);
  void _noteSystemRefreshStopForQuit(const QString& status);
  QString _nowClockText() const;

  store::StockReportRepository repository_;
  snapshot::SnapshotLoader loader_;
  store::Clock clock_;
  Options options_;
  QPointer<QWidget> dialogParent_;

  quint64 loadCounter_ = 0;
  quint64 currentLoadId_ = 0;
  bool loading_ = false;
  std::shared_ptr<const snapshot::DashboardSnapshot> shown_;
  AlertAnnouncer alertAnnouncer_;
  std::shared_ptr<const snapshot::DashboardSnapshot> empty_;
  std::optional<QString> loadError_;
  // Since when loads have met an unfinished last line; they are retried for a moment before
  // the failure shows.
  QElapsedTimer unfinishedSince_;

  screens::AppPage page_ = screens::AppPage::dashboard;
  AutoRefreshMode mode_ = AutoRefreshMode::off;
  QTimer* refreshTimer_ = nullptr;
  LiveReload* liveReload_ = nullptr;
  std::optional<QString> lastSmartSlot_;
  std::optional<QString> statusMessage_;
  // The detail and the message it belongs to (a later message without one hides it).
  std::optional<std::pair<QString, QString>> statusDetail_;
  bool disclaimerDialogOpen_ = false;
  DecayAnnouncement decayAnnouncement_;

  bool systemRefreshRunning_ = false;
  PipelineRunner pipeline_;
  bool quitting_ = false;
  // The same, for the loads on worker threads.
  std::shared_ptr<std::atomic<bool>> quittingFlag_ = std::make_shared<std::atomic<bool>>(false);

  ChangeQueue changes_;
};

}  // namespace zorvane::shell
