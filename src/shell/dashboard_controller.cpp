#include "shell/dashboard_controller.h"

#include "analytics/alert_row.h"
#include "screens/editors/account_editor_dialog.h"
#include "screens/kit/confirm_dialog.h"
#include "screens/editors/holding_editor_dialog.h"
#include "screens/editors/watchlist_editor_dialog.h"
#include "shell/alert_announcer.h"
#include "shell/decay_announcement.h"
#include "screens/disclaimer/disclaimer_dialog.h"
#include "screens/disclaimer/disclaimer_text.h"
#include "shell/folder_open_command.h"
#include "shell/live_reload.h"
#include "screens/page/qt_text.h"
#include "shell/smart_refresh_slot.h"
#include "store/text_formats.h"
#include "store/unfinished_line_error.h"

#include "integrations/failure_text.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::shell {

namespace {

QString _errorText(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

}  // namespace

DashboardController::DashboardController(QObject* parent) : DashboardController(Options{}, parent) {}

DashboardController::DashboardController(Options options, QObject* parent)
    : QObject(parent),
      repository_(options.root),
      loader_(repository_),
      clock_(options.clock ? options.clock : store::systemClock()),
      options_(std::move(options)),
      pipeline_({.root = repository_.root(),
                 .program = options_.refreshProgram,
                 .arguments = options_.refreshArguments,
                 .timeLimit = options_.refreshTimeLimit,
                 .killGrace = options_.refreshKillGrace,
                 .clock = clock_}),
      changes_(repository_) {
  connect(&pipeline_, &PipelineRunner::finished, this, &DashboardController::_finishSystemRefresh);
  connect(&pipeline_, &PipelineRunner::failedToStart, this,
          &DashboardController::_failSystemRefreshStart);
  connect(&pipeline_, &PipelineRunner::stoppingForQuit, this,
          &DashboardController::_noteSystemRefreshStopForQuit);
  connect(&changes_, &ChangeQueue::failed, this,
          [this](const QString& message) { _setStatus(message); });
  empty_ = std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty(clock_));
  // At quit a load still reading a long history stops at its next part instead of holding up
  // the end of the program.
  loader_.setCancelCheck([quitting = quittingFlag_] { return quitting->load(); });
  if (QCoreApplication* application = QCoreApplication::instance()) {
    connect(application, &QCoreApplication::aboutToQuit, this, &DashboardController::_stopForQuit);
  }
}

DashboardController::~DashboardController() {
  if (quitting_ || QCoreApplication::closingDown()) {
    _stopForQuit();
  }
  // Otherwise a pipeline that is still running is left to finish on its own (see
  // PipelineRunner); its outcome is ignored.
}

QString DashboardController::statusDetail() const {
  if (statusDetail_ && statusMessage_ && statusDetail_->first == *statusMessage_) {
    return statusDetail_->second;
  }
  return {};
}

void DashboardController::start() {
  _reload(true, Announce::failureOnly);
}

std::shared_ptr<const snapshot::DashboardSnapshot> DashboardController::snapshot() const {
  return shown_ && !loadError_ ? shown_ : empty_;
}

screens::PageActions DashboardController::pageActions() {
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
  actions.quietReload = [self] { if (self) self->_reload(false); };
  actions.saveConfig = [self](const store::AppConfig& config, std::function<void(const QString&)> done) {
    if (!self) return;
    self->changes_.enqueue(
        [config, clock = self->clock_](const store::StockReportRepository& repository) {
          repository.updateAppConfig(config, clock);
        },
        QStringLiteral("保存设置失败："), std::move(done));
  };
  actions.showNotice = [self](const QString& text, const QString& detail) {
    if (self) emit self->noticeRequested(text, 0, detail);
  };
  actions.showNoticeFor = [self](const QString& text, int durationMs) {
    if (self) emit self->noticeRequested(text, durationMs);
  };
  actions.selectPage = [self](screens::AppPage page) { if (self) self->selectPage(page); };
  return actions;
}

// ---------------------------------------------------------------------------------------------
// Loading

void DashboardController::_reload(bool userTriggered, Announce announce) {
  const quint64 id = ++loadCounter_;
  currentLoadId_ = id;
  loading_ = true;
  if (liveReload_ != nullptr) {
    liveReload_->noteReloadStarted();
  }
  if (announce == Announce::all) {
    statusMessage_ = userTriggered ? QStringLiteral("正在重新读取本地报告...") : QStringLiteral("自动刷新中...");
  }
  emit stateChanged();

  auto* watcher = new QFutureWatcher<LoadOutcome>(this);
  connect(watcher, &QFutureWatcher<LoadOutcome>::finished, this,
          [this, watcher, id, userTriggered, announce] {
            const LoadOutcome outcome = watcher->result();
            watcher->deleteLater();
            _onLoadFinished(id, outcome, userTriggered, announce);
          });
  const snapshot::SnapshotLoader loader = loader_;
  const store::Clock clock = clock_;
  watcher->setFuture(QtConcurrent::run([loader, clock]() -> LoadOutcome {
    try {
      return {loader.load(clock), QString()};
    } catch (const store::UnfinishedLineError& error) {
      return {nullptr, _errorText(error), true};
    } catch (const std::exception& error) {
      return {nullptr, _errorText(error)};
    } catch (...) {
      return {nullptr, QStringLiteral("未知错误")};
    }
  }));
}

void DashboardController::_onLoadFinished(quint64 id, const LoadOutcome& outcome,
                                          bool userTriggered, Announce announce) {
  // A last line still being written: the shown snapshot stays, and the load is tried again
  // shortly; the failure shows only when it is still there after the grace time.
  constexpr qint64 kUnfinishedGraceMs = 2000;
  constexpr int kUnfinishedRetryMs = 250;
  if (id == currentLoadId_ && outcome.unfinishedLine) {
    if (!unfinishedSince_.isValid()) unfinishedSince_.start();
    if (unfinishedSince_.elapsed() < kUnfinishedGraceMs) {
      QTimer::singleShot(kUnfinishedRetryMs, this, [this, id, userTriggered, announce] {
        // A newer load started meanwhile takes its place.
        if (id == currentLoadId_) _reload(userTriggered, announce);
      });
      return;
    }
  }
  if (id == currentLoadId_) unfinishedSince_.invalidate();
  const bool ok = outcome.snapshot != nullptr;
  const bool hadSnapshot = shown_ != nullptr;
  if (id == currentLoadId_) {
    loading_ = false;
    if (ok) {
      shown_ = outcome.snapshot;
      loadError_.reset();
    } else {
      loadError_ = outcome.error;
      empty_ = std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty(clock_));
    }
  }
  // An older load that completes late still reports its outcome in the status line.
  if (announce == Announce::all || (announce == Announce::failureOnly && !ok)) {
    statusMessage_ = ok ? QStringLiteral("报告已刷新：") + _nowClockText()
                        : QStringLiteral("报告读取失败：") + outcome.error;
  }
  if (id == currentLoadId_) {
    emit snapshotChanged();
  }
  emit stateChanged();
  if (ok) {
    _scheduleDisclaimerCheck(outcome.snapshot);
  }
  // The first snapshot of the run is the baseline of both announcements.
  if (id == currentLoadId_ && ok) {
    _announceNewAlerts(*outcome.snapshot);
    if (hadSnapshot) {
      _announceDecay(*outcome.snapshot);
    } else {
      decayAnnouncement_.baseline(outcome.snapshot->effectiveness.evidence);
    }
  }
  if (liveReload_ != nullptr) {
    liveReload_->noteReloadFinished();
  }
  emit loadFinished();
}

void DashboardController::_scheduleDisclaimerCheck(
    const std::shared_ptr<const snapshot::DashboardSnapshot>& snapshot) {
  if (!options_.requireDisclaimer || snapshot->settings.disclaimerAccepted()) {
    return;
  }
  // After the new frame has been drawn.
  QTimer::singleShot(0, this, [this] { _showRequiredDisclaimer(); });
}

void DashboardController::_showRequiredDisclaimer() {
  if (disclaimerDialogOpen_) {
    return;
  }
  disclaimerDialogOpen_ = true;
  auto* dialog = new screens::DisclaimerDialog(true, dialogParent_);
  connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
    const bool accepted = result == QDialog::Accepted;
    dialog->deleteLater();
    if (!accepted) {
      _setStatus(screens::DisclaimerText::requiredStatusMessage());
      disclaimerDialogOpen_ = false;
      return;
    }
    _runChange(
        [clock = clock_](const store::StockReportRepository& repository) { repository.acceptDisclaimer(clock); },
        QStringLiteral("免责协议确认保存失败："), [this](bool ok) {
          disclaimerDialogOpen_ = false;
          if (ok) {
            _reload(false);
          }
        });
  });
  _openDialog(dialog);
}

// ---------------------------------------------------------------------------------------------
// Page, status and automatic refresh

void DashboardController::selectPage(screens::AppPage page) {
  if (page_ == page) {
    return;
  }
  page_ = page;
  emit pageChanged();
  emit stateChanged();
}

void DashboardController::_setStatus(const QString& message, const QString& detail) {
  statusMessage_ = message;
  if (detail.isEmpty()) {
    statusDetail_.reset();
  } else {
    statusDetail_.emplace(message, detail);
  }
  emit stateChanged();
}

QString DashboardController::_nowClockText() const {
  return screens::toQString(store::_clockText(clock_()));
}

void DashboardController::_setAutoRefreshMode(AutoRefreshMode mode) {
  if (refreshTimer_ != nullptr) {
    refreshTimer_->stop();
    refreshTimer_->deleteLater();
    refreshTimer_ = nullptr;
  }
  // No watching at all while the mode is off; a re-read still waiting is dropped.
  delete liveReload_;
  liveReload_ = nullptr;
  mode_ = mode;
  statusMessage_ = mode == AutoRefreshMode::off ? QStringLiteral("自动刷新已关闭")
                                                : QStringLiteral("自动刷新已开启：") + label(mode);
  if (mode != AutoRefreshMode::off) {
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(interval(mode)));
    connect(refreshTimer_, &QTimer::timeout, this, [this, mode] { _handleAutoRefreshTick(mode); });
    refreshTimer_->start();
    liveReload_ = new LiveReload(repository_.root(),
                                 {[this] { return loading_; }, [this] { _liveReload(); }}, LiveReload::kMinGap,
                                 this);
  }
  emit stateChanged();
}

void DashboardController::_liveReload() {
  _reload(false, systemRefreshRunning_ ? Announce::none : Announce::all);
}

void DashboardController::_announceNewAlerts(const snapshot::DashboardSnapshot& current) {
  // The announcer notes every shown snapshot, also with notifications off, so switching them on
  // later does not bring old alerts.
  const auto announcement =
      alertAnnouncer_.next(analytics::alertRows(current), store::_dateText(current.loadedAt));
  if (announcement && options_.notifier && current.settings.config.desktopNotifications) {
    options_.notifier->notify(announcement->summary, announcement->body,
                              QStringLiteral("alerts"));
  }
}

void DashboardController::_announceDecay(const snapshot::DashboardSnapshot& current) {
  const auto message = decayAnnouncement_.next(current.effectiveness.evidence);
  if (message && options_.notifier && current.settings.config.desktopNotifications) {
    options_.notifier->notify(message->summary, message->body, QStringLiteral("decay"));
  }
}

void DashboardController::_handleAutoRefreshTick(AutoRefreshMode mode) {
  // A report folder that is now another folder (a retargeted link, a project folder made anew)
  // is watched again.
  if (liveReload_ != nullptr) {
    liveReload_->watcher()->recheck();
  }
  if (systemRefreshRunning_) {
    return;
  }
  if (mode == AutoRefreshMode::smart) {
    const std::optional<QString> slot = _smartRefreshSlot(clock_());
    if (slot && slot != lastSmartSlot_ && !systemRefreshRunning_) {
      lastSmartSlot_ = slot;
      _runSystemRefresh();
      return;
    }
  }
  // A load slower than the interval would otherwise pile loads up; the next tick reads again.
  if (loading_) {
    return;
  }
  _reload(false);
}

// ---------------------------------------------------------------------------------------------
// Full system refresh

void DashboardController::_runSystemRefresh() {
  if (systemRefreshRunning_) {
    return;
  }
  systemRefreshRunning_ = true;
  statusMessage_ = QStringLiteral("系统刷新启动中...");
  emit stateChanged();
  pipeline_.start();
}

void DashboardController::_finishSystemRefresh(const QString& status) {
  systemRefreshRunning_ = false;
  statusMessage_ = status;
  emit stateChanged();
  emit systemRefreshFinished();
  // Whatever the pipeline managed to write is shown, also after a failure; the outcome stays
  // in the status line.
  _reload(false, Announce::none);
}

void DashboardController::_failSystemRefreshStart(const QString& status, const QString& detail) {
  systemRefreshRunning_ = false;
  _setStatus(status, detail);
  emit systemRefreshFinished();
}

void DashboardController::_noteSystemRefreshStopForQuit(const QString& status) {
  systemRefreshRunning_ = false;
  _setStatus(status);
  // The window paints the status once more before the program waits for the pipeline's end.
  if (dialogParent_ && dialogParent_->isVisible()) {
    dialogParent_->window()->repaint();
  }
}

void DashboardController::_openReportsFolder(const snapshot::DashboardSnapshot& snapshot) {
  const QString folder = screens::toQString(store::ProjectLayout(snapshot.root).latestDir());
  const integrations::FailureText error =
      options_.launcher ? options_.launcher(folderOpenCommand(folder))
                        : integrations::FailureText(QStringLiteral("无法打开"));
  if (!error.isEmpty()) {
    _setStatus(QStringLiteral("打开报告目录失败：") + error.text, error.detail);
  }
}

void DashboardController::_stopForQuit() {
  quitting_ = true;
  quittingFlag_->store(true);
  if (refreshTimer_ != nullptr) {
    refreshTimer_->stop();
  }
  pipeline_.stopForQuit();
}

// ---------------------------------------------------------------------------------------------
// Changes

void DashboardController::_runChange(Change change, const QString& failurePrefix,
                                     std::function<void(bool)> done) {
  if (!done) {
    done = [this](bool ok) {
      if (ok) {
        _reload(true);
      }
    };
  }
  changes_.enqueue(std::move(change), failurePrefix,
                   [done = std::move(done)](const QString& error) { done(error.isNull()); });
}

void DashboardController::_openDialog(QDialog* dialog) {
  emit dialogOpened(dialog);
  dialog->open();
}

template <typename Editor, typename Write>
void DashboardController::_editThenWrite(Editor* editor, Write write) {
  connect(editor, &QDialog::finished, this, [this, editor, write = std::move(write)](int) {
    editor->deleteLater();
    if (const auto value = editor->result()) {
      _runChange([value = *value, write, clock = clock_](const store::StockReportRepository& repository) {
        write(repository, value, clock);
      });
    }
  });
  _openDialog(editor);
}

void DashboardController::_confirmThenWrite(const QString& message, const QString& title, Change change) {
  auto* dialog = new screens::ConfirmDialog(message, title, dialogParent_);
  connect(dialog, &QDialog::finished, this, [this, dialog, change = std::move(change)](int result) {
    dialog->deleteLater();
    if (result == QDialog::Accepted) {
      _runChange(change);
    }
  });
  _openDialog(dialog);
}

namespace {

void _upsertHolding(const store::StockReportRepository& repository, const store::HoldingRow& row,
                    const store::Clock& clock) {
  repository.upsertHolding(row, clock);
}

void _upsertWatchlistItem(const store::StockReportRepository& repository, const store::WatchlistItem& item,
                          const store::Clock& clock) {
  repository.upsertWatchlistItem(item, clock);
}

}  // namespace

void DashboardController::_addHolding() {
  _editThenWrite(new screens::HoldingEditorDialog(std::nullopt, clock_, dialogParent_), _upsertHolding);
}

void DashboardController::_editHolding(const store::HoldingRow& initial) {
  _editThenWrite(new screens::HoldingEditorDialog(initial, clock_, dialogParent_), _upsertHolding);
}

void DashboardController::_deleteHolding(const store::HoldingRow& row) {
  _confirmThenWrite(QStringLiteral("确认删除 ") + screens::toQString(row.name) + QLatin1Char(' ') + screens::toQString(row.code) +
                        QStringLiteral(" 的本地持仓记录吗？"),
                    QStringLiteral("删除持仓"),
                    [code = row.code, clock = clock_](const store::StockReportRepository& repository) {
                      repository.deleteHolding(code, clock);
                    });
}

void DashboardController::_addWatchlistItem() {
  _editThenWrite(new screens::WatchlistEditorDialog(std::nullopt, dialogParent_), _upsertWatchlistItem);
}

void DashboardController::_editWatchlistItem(const store::WatchlistItem& initial) {
  _editThenWrite(new screens::WatchlistEditorDialog(initial, dialogParent_), _upsertWatchlistItem);
}

void DashboardController::_deleteWatchlistItem(const store::WatchlistItem& item) {
  _confirmThenWrite(QStringLiteral("确认从当前账号自选股删除 ") + screens::toQString(item.name) + QLatin1Char(' ') +
                        screens::toQString(item.code) + QStringLiteral(" 吗？"),
                    QStringLiteral("删除自选股"),
                    [code = item.code, clock = clock_](const store::StockReportRepository& repository) {
                      repository.deleteWatchlistItem(code, clock);
                    });
}

void DashboardController::_setActiveAccount(const QString& activeAccountId) {
  _runChange([id = activeAccountId.toStdString(), clock = clock_](const store::StockReportRepository& repository) {
    repository.setActiveAccount(id, clock);
  });
}

void DashboardController::_addAccount() {
  // A new account becomes the active one.
  _editThenWrite(new screens::AccountEditorDialog(std::nullopt, clock_, dialogParent_),
                 [](const store::StockReportRepository& repository, const store::AppAccount& account,
                    const store::Clock& clock) { repository.upsertAccount(account, true, clock); });
}

void DashboardController::_editAccount(const store::AppAccount& initial) {
  _editThenWrite(new screens::AccountEditorDialog(initial, clock_, dialogParent_),
                 [](const store::StockReportRepository& repository, const store::AppAccount& account,
                    const store::Clock& clock) { repository.upsertAccount(account, false, clock); });
}

void DashboardController::_deleteAccount(const store::AppAccount& account) {
  if (account.id == snapshot()->settings.activeAccountId) {
    return;
  }
  _confirmThenWrite(QStringLiteral("确认删除账号 ") + screens::toQString(account.name) +
                        QStringLiteral(" 及其自选股吗？"),
                    QStringLiteral("删除账号"),
                    [id = account.id, clock = clock_](const store::StockReportRepository& repository) {
                      repository.deleteAccount(id, clock);
                    });
}

}  // namespace zorvane::shell
