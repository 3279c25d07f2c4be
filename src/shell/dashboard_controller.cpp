/*
 * Builds the window's controller from its parts and makes them one surface for the screen: their
 * signals become stateChanged, snapshotChanged and loadFinished. Every re-read goes through
 * _reload into SnapshotLoads, whose started and completed signals come back to _onLoadStarted and
 * _onLoadCompleted. Those write the status line, tell the live reload, run the disclaimer check
 * and pass the snapshot to the notifications, whose fired rules go back to EditFlows to be
 * written. The parts call the controller through lambdas that capture this. Quitting goes through
 * _stopForQuit, which cancels loads, stops the timer and stops the pipeline.
 */
#include "shell/dashboard_controller.h"

#include "store/project_layout.h"
#include "store/shadow_pool_index.h"

#include "integrations/failure_text.h"
#include "screens/page/qt_text.h"
#include "shell/folder_open_command.h"
#include "shell/live_reload.h"
#include "store/text_formats.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace zorvane::shell {

// Delegates with default options: the root taken from the environment or the built-in default, the
// system clock, and the platform notifier and launcher.
DashboardController::DashboardController(QObject* parent) : DashboardController(Options{}, parent) {}

// Members are built in declaration order, not in the order of this list. repository_ and clock_
// read `options` before it is moved into options_, and every part after options_ reads options_.
// status_ exists before systemRefresh_ and disclaimer_ take it, and edits_ exists before
// disclaimer_. Reordering the members in the header would hand these parts moved-from or unbuilt
// objects.
DashboardController::DashboardController(Options options, QObject* parent)
    : QObject(parent),
      repository_(options.root),
      clock_(options.clock ? options.clock : store::systemClock()),
      options_(std::move(options)),
      notifications_(options_.notifier),
      loads_(snapshot::SnapshotLoader(repository_), clock_),
      systemRefresh_({.root = repository_.root(),
                      .program = options_.refreshProgram,
                      .arguments = options_.refreshArguments,
                      .timeLimit = options_.refreshTimeLimit,
                      .killGrace = options_.refreshKillGrace,
                      .clock = clock_},
                     status_),
      autoRefresh_(repository_.root(), clock_,
                   {.loading = [this] { return loads_.loading(); },
                    .systemRefreshRunning = [this] { return systemRefresh_.running(); },
                    .reload = [this] { _reload(false); },
                    // Quiet while a full system refresh runs, so its status stays in the header.
                    .liveReload = [this] { _reload(false, systemRefresh_.running() ? Announce::none : Announce::all); },
                    .runSystemRefresh = [this] { systemRefresh_.run(); },
                    .calendar = [this] { return snapshot()->calendar; }}),
      edits_(repository_, clock_,
             {.activeAccountId = [this] { return snapshot()->settings.activeAccountId; },
              .reload = [this] { _reload(true); },
              .quietReload = [this] { _reload(false, Announce::none); }}),
      disclaimer_(options_.requireDisclaimer, clock_, edits_, status_) {
  connect(&loads_, &SnapshotLoads::started, this, &DashboardController::_onLoadStarted);
  connect(&loads_, &SnapshotLoads::completed, this, &DashboardController::_onLoadCompleted);
  connect(&systemRefresh_, &SystemRefresh::stateChanged, this, &DashboardController::stateChanged);
  connect(&systemRefresh_, &SystemRefresh::finished, this, &DashboardController::systemRefreshFinished);
  // A reload the pipeline asks for announces nothing, so the pipeline's own progress stays in the
  // status line.
  connect(&systemRefresh_, &SystemRefresh::reloadWanted, this, [this] { _reload(false, Announce::none); });
  connect(&systemRefresh_, &SystemRefresh::stoppingForQuit, this, &DashboardController::_repaintWindow);
  connect(&edits_, &EditFlows::dialogOpened, this, &DashboardController::dialogOpened);
  connect(&edits_, &EditFlows::failed, this, [this](const QString& message) { _say(message); });
  connect(&edits_, &EditFlows::announced, this, [this](const QString& message) { _say(message); });
  connect(&disclaimer_, &RequiredDisclaimer::stateChanged, this, &DashboardController::stateChanged);
  // Accepting the disclaimer re-reads in the background so the pages render with the accepted
  // state.
  connect(&disclaimer_, &RequiredDisclaimer::accepted, this, [this] { _reload(false); });
  // With no application object (rendering to files, some tests), quit handling comes only from the
  // destructor.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    connect(application, &QCoreApplication::aboutToQuit, this, &DashboardController::_stopForQuit);
  }
}

// _stopForQuit runs again here if aboutToQuit already ran it (quitting_ is set), or if the
// application is closing down without that signal.
DashboardController::~DashboardController() {
  if (quitting_ || QCoreApplication::closingDown()) {
    _stopForQuit();
  }
  // Otherwise a pipeline that is still running is left to finish on its own (see
  // PipelineRunner); its outcome is ignored.
}

void DashboardController::start() {
  // The first load is user-triggered but reports only a failure: a successful start leaves the
  // status line as it was.
  _reload(true, Announce::failureOnly);
}

void DashboardController::setDialogParent(QWidget* parent) {
  dialogParent_ = parent;
  edits_.setDialogParent(parent);
}

screens::PageActions DashboardController::pageActions() {
  // The pages keep these callbacks longer than the controller may live; each checks the QPointer
  // first, so a call after the controller is destroyed does nothing.
  QPointer<DashboardController> self(this);
  screens::PageActions actions;
  actions.addHolding = [self] { if (self) self->_addHolding(); };
  actions.editHolding = [self](const store::HoldingRow& row) { if (self) self->_editHolding(row); };
  actions.deleteHolding = [self](const store::HoldingRow& row) { if (self) self->_deleteHolding(row); };
  actions.addWatchlistItem = [self] { if (self) self->_addWatchlistItem(); };
  actions.editWatchlistItem = [self](const store::WatchlistItem& item) {
    if (self) self->_editWatchlistItem(item);
  };
  actions.deleteWatchlistItem = [self](const store::WatchlistItem& item) {
    if (self) self->_deleteWatchlistItem(item);
  };
  actions.setActiveAccount = [self](const QString& id) { if (self) self->_setActiveAccount(id); };
  actions.addAccount = [self] { if (self) self->_addAccount(); };
  actions.editAccount = [self](const store::AppAccount& account) { if (self) self->_editAccount(account); };
  actions.deleteAccount = [self](const store::AppAccount& account) { if (self) self->_deleteAccount(account); };
  actions.addAlertRule = [self](const QString& code, const QString& name, double price) {
    if (self) self->edits_.addAlertRule(code, name, price);
  };
  actions.editAlertRule = [self](const store::AlertRule& rule) {
    // The editor receives the rule's current pool price from the shown snapshot, or 0 when there
    // is no quote.
    if (self) self->edits_.editAlertRule(rule, self->_quoteFor(rule.code));
  };
  actions.deleteAlertRule = [self](const store::AlertRule& rule) {
    if (self) self->edits_.deleteAlertRule(rule);
  };
  actions.toggleAlertRule = [self](const store::AlertRule& rule) {
    if (self) self->edits_.toggleAlertRule(rule);
  };
  actions.quietReload = [self] { if (self) self->_reload(false); };
  actions.restoreFromBackup = [self](const QString& fileKind) {
    if (self) self->restoreFromBackup(fileKind);
  };
  actions.saveConfig = [self](const store::AppConfig& config, std::function<void(const QString&)> done) {
    if (self) self->edits_.saveConfig(config, std::move(done));
  };
  actions.showNotice = [self](const QString& text, const QString& detail) {
    // A duration of 0 means the notice's usual display time.
    if (self) emit self->noticeRequested(text, 0, detail);
  };
  actions.showNoticeFor = [self](const QString& text, int durationMs) {
    if (self) emit self->noticeRequested(text, durationMs);
  };
  actions.selectPage = [self](screens::AppPage page) { if (self) self->selectPage(page); };
  return actions;
}

void DashboardController::_reload(bool userTriggered, Announce announce) {
  loads_.start({.userTriggered = userTriggered, .announce = announce});
}

void DashboardController::_onLoadStarted(const SnapshotLoads::Request& request) {
  if (LiveReload* live = autoRefresh_.liveReload()) {
    live->noteReloadStarted();
  }
  // Loads announced as failureOnly or none say nothing when they start; only Announce::all
  // distinguishes a user re-read from an automatic one.
  if (request.announce == Announce::all) {
    status_.say(request.userTriggered ? QStringLiteral("正在重新读取本地报告...")
                                      : QStringLiteral("自动刷新中..."));
  }
  emit stateChanged();
}

void DashboardController::_onLoadCompleted(const SnapshotLoads::Completion& completion) {
  const Announce announce = completion.request.announce;
  // An older load that completes late still reports its outcome in the status line.
  if (announce == Announce::all || (announce == Announce::failureOnly && !completion.ok())) {
    status_.say(completion.ok()
                    ? QStringLiteral("报告已刷新：") + screens::toQString(store::_clockText(clock_()))
                    : QStringLiteral("报告读取失败：") + completion.error);
  }
  // Only the current load redraws the body; a superseded load changes only the header.
  if (completion.current) {
    emit snapshotChanged();
  }
  emit stateChanged();
  if (completion.ok()) {
    // The disclaimer is checked after every successful completion, current or not, against the
    // snapshot that load produced.
    disclaimer_.checkAfterLoad(*completion.snapshot);
  }
  // The first snapshot of the run is the baseline of the notifications.
  if (completion.current && completion.ok()) {
    // The first successful snapshot of the run sets the notifications' baseline instead of firing
    // for everything already in it.
    const std::vector<analytics::AlertRuleStatus> fired =
        notifications_.noteShown(*completion.snapshot, !completion.hadSnapshot);
    // Each fired rule keeps the time it fired in the file, so it fires once a day across runs.
    std::vector<std::string> ids;
    for (const analytics::AlertRuleStatus& status : fired) ids.push_back(status.rule.id);
    // The fired time is the snapshot's load time, not the clock's, so it matches the data that
    // fired the rule.
    edits_.recordFiredRules(ids, completion.snapshot->loadedAt);
  }
  if (LiveReload* live = autoRefresh_.liveReload()) {
    live->noteReloadFinished();
  }
  emit loadFinished();
}

double DashboardController::_quoteFor(const std::string& code) const {
  // The pool index is rebuilt on every call. No snapshot, or a code missing from the pool, gives
  // 0.
  const auto shown = snapshot();
  if (!shown) return 0;
  const store::ShadowRow* row = store::ShadowPoolIndex(shown->shadowRows).rowFor(code);
  return row != nullptr ? row->price : 0;
}

void DashboardController::selectPage(screens::AppPage page) {
  // Selecting the page already shown sends no signals, so the body is not rebuilt again.
  if (page_ == page) {
    return;
  }
  page_ = page;
  emit pageChanged();
  emit stateChanged();
}

void DashboardController::_say(const QString& message, const QString& detail) {
  status_.sayWithDetail(message, detail);
  emit stateChanged();
}

void DashboardController::_setAutoRefreshMode(AutoRefreshMode mode) {
  autoRefresh_.setMode(mode);
  status_.say(mode == AutoRefreshMode::off ? QStringLiteral("自动刷新已关闭")
                                           : QStringLiteral("自动刷新已开启：") + label(mode));
  emit stateChanged();
}

void DashboardController::_openReportsFolder(const snapshot::DashboardSnapshot& snapshot) {
  const QString folder = screens::toQString(store::ProjectLayout(snapshot.root).latestDir());
  // Without a launcher the open counts as failed; a failure's system text becomes the status
  // line's tooltip.
  const integrations::FailureText error =
      options_.launcher ? options_.launcher(folderOpenCommand(folder))
                        : integrations::FailureText(QStringLiteral("无法打开"));
  if (!error.isEmpty()) {
    _say(QStringLiteral("打开报告目录失败：") + error.text, error.detail);
  }
}

void DashboardController::_repaintWindow() {
  // dialogParent_ is a QPointer, so a destroyed or hidden screen is not painted.
  if (dialogParent_ && dialogParent_->isVisible()) {
    dialogParent_->window()->repaint();
  }
}

void DashboardController::_stopForQuit() {
  // The flag is set first so that the destructor runs this again. Loads are cancelled and the
  // timer stopped before the pipeline is stopped, because stopping it may block for up to the kill
  // grace.
  quitting_ = true;
  loads_.cancelForQuit();
  if (QTimer* timer = autoRefresh_.timer()) {
    timer->stop();
  }
  systemRefresh_.stopForQuit();
}

}  // namespace zorvane::shell
