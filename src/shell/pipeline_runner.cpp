#include "shell/pipeline_runner.h"

#include "integrations/child_subreaper.h"
#include "integrations/failure_text.h"
#include "integrations/program_search.h"
#include "screens/page/qt_text.h"
#include "shell/leftover_sweep.h"
#include "shell/process_group.h"
#include "shell/process_output.h"
#include "shell/run_cleanup.h"
#include "store/pipeline_stop.h"
#include "store/text_formats.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QtConcurrentRun>

#include <csignal>
#include <exception>

#include <unistd.h>

namespace zorvane::shell {

namespace {

// Records that the program stopped the pipeline's run; a failed write only loses the correction
// of a status the pipeline could not finish.
void _notePipelineStop(const std::string& root, const std::string& reason) {
  try {
    store::PipelineStop::record(root, reason, store::systemClock()());
  } catch (const std::exception&) {
  }
}

// Adds the stopped run's end to the note, so a status the run rewrote before it ended is still
// read as that stopped run; a failed write keeps the note as it was.
void _notePipelineEnd(const std::string& root, const std::string& end) {
  try {
    store::PipelineStop::recordEnd(root, end, store::systemClock()());
  } catch (const std::exception&) {
  }
}

// "signal 9" for a run that ended by a signal (the last one the program sent it), else
// "exit N".
std::string _endText(QProcess::ExitStatus status, int exitCode, int lastSignal) {
  if (status == QProcess::CrashExit) {
    return "signal " + std::to_string(lastSignal != 0 ? lastSignal : SIGKILL);
  }
  return "exit " + std::to_string(exitCode);
}

// How long quitting waits for killed leftovers to be gone and collected.
constexpr auto kLeftoverKillWait = std::chrono::seconds(2);

}  // namespace

PipelineRunner::PipelineRunner(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  if (!options_.clock) {
    options_.clock = store::systemClock();
  }
}

PipelineRunner::~PipelineRunner() {
  // What runs that have ended left behind goes with the runner (a run still going is left to
  // finish, so its orphans are not taken: `process_` is still set here).
  _finishCleanups();
  _releaseProcess();
}

void PipelineRunner::start() {
  if (process_ != nullptr) {
    return;
  }
  stdout_.clear();
  stderr_.clear();
  timedOut_ = false;
  stopSignal_ = 0;
  // A bare name is looked up in the absolute PATH entries only (QProcess would search "." too).
  QString program = options_.program;
  if (!program.contains(QLatin1Char('/'))) {
    program = integrations::findProgramOnPath(options_.program);
    if (program.isEmpty()) {
      _failStart(QStringLiteral("找不到程序 ") + options_.program,
                 options_.program + QStringLiteral(": not found in PATH"));
      return;
    }
  }
  // Orphans of the run become ours, wherever the runner lives (the window sets it at its start).
  integrations::ChildSubreaper::enable();
  mark_ = LeftoverSweep::newMark();
  runGroup_ = 0;
  process_ = new QProcess(this);
  process_->setProgram(program);
  // Every program of the run inherits the mark, so what it leaves behind is known after its
  // end, wherever it went.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(LeftoverSweep::kMarkVariable), screens::toQString(mark_));
  process_->setProcessEnvironment(environment);
  // The pipeline leads a process group of its own, so stopping it reaches the programs it
  // started as well (they would otherwise go on writing into the project).
  process_->setChildProcessModifier([] { ::setpgid(0, 0); });
  process_->setArguments(options_.arguments);
  // The pipeline of the project whose reports are shown (not a fixed folder).
  process_->setWorkingDirectory(screens::toQString(options_.root));
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  process_->setStandardInputFile(QProcess::nullDevice());
  QProcess* process = process_;
  connect(process, &QProcess::readyReadStandardOutput, this,
          [this, process] { _appendToTail(stdout_, process->readAllStandardOutput()); });
  connect(process, &QProcess::readyReadStandardError, this,
          [this, process] { _appendToTail(stderr_, process->readAllStandardError()); });
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart && process == process_) {
      const integrations::FailureText failure =
          integrations::processFailureText(options_.program, error, process->errorString());
      _failStart(failure.text, failure.detail);
    }
  });
  connect(process, &QProcess::finished, this,
          [this, process](int exitCode, QProcess::ExitStatus status) {
            if (process != process_) {
              return;
            }
            _appendToTail(stdout_, process->readAllStandardOutput());
            _appendToTail(stderr_, process->readAllStandardError());
            const auto complete = [this, exitCode, status] {
              // Whatever the ending, the programs the run started and left go too. Taken before
              // the outcome is told: its receiver may start the next run, or end the runner.
              const std::string mark = mark_;
              const qint64 group = runGroup_;
              const QPointer<PipelineRunner> self(this);
              _finish(timedOut_ || status != QProcess::NormalExit ? -1 : exitCode);
              if (self) {
                _cleanUp(mark, group);
              }
            };
            if (!timedOut_) {
              complete();
              return;
            }
            // A stopped run's end goes into the note before the outcome is told, so the re-read
            // that follows already judges the status by it.
            auto* noted = new QFutureWatcher<void>(this);
            connect(noted, &QFutureWatcher<void>::finished, this, [noted, complete] {
              noted->deleteLater();
              complete();
            });
            noted->setFuture(QtConcurrent::run(
                [root = options_.root, end = _endText(status, exitCode, stopSignal_)] {
                  _notePipelineEnd(root, end);
                }));
          });

  limit_ = new QTimer(this);
  limit_->setSingleShot(true);
  limit_->setInterval(options_.timeLimit);
  connect(limit_, &QTimer::timeout, this, [this, process] { _onTimeLimit(process); });
  process->start();
  if (process_ == process && process->state() != QProcess::NotRunning) {
    runGroup_ = process->processId();
    limit_->start();
  }
}

void PipelineRunner::_onTimeLimit(QProcess* process) {
  if (process != process_ || process->state() == QProcess::NotRunning) {
    return;
  }
  timedOut_ = true;
  // The note goes first, so the re-read after the run ends already knows the run was stopped.
  QPointer<QProcess> guard(process);
  auto* noted = new QFutureWatcher<void>(this);
  connect(noted, &QFutureWatcher<void>::finished, this, [this, noted, guard] {
    noted->deleteLater();
    if (guard && guard == process_ && guard->state() != QProcess::NotRunning) {
      _terminate(guard);
    }
  });
  noted->setFuture(
      QtConcurrent::run([root = options_.root] { _notePipelineStop(root, "超过时间限制"); }));
}

void PipelineRunner::_finish(int exitCode) {
  const QString out = QString::fromUtf8(stdout_);
  const QString err = QString::fromUtf8(stderr_);
  _dropTimeLimit();
  process_->deleteLater();
  process_ = nullptr;
  if (exitCode == 0) {
    emit finished(QStringLiteral("系统刷新完成：") +
                  screens::toQString(store::_clockText(options_.clock())));
  } else {
    emit finished(QStringLiteral("系统刷新失败：") + _lastProcessLine(err, out));
  }
}

void PipelineRunner::_terminate(QProcess* process) {
  stopSignal_ = SIGTERM;
  _signalProcessGroup(process, SIGTERM);
  // A pipeline that ignores SIGTERM is killed with its group a little later. What it started
  // and is still there once it has ended is the run's cleanup's (see _cleanUp).
  QPointer<QProcess> guard(process);
  QTimer::singleShot(options_.killGrace, this, [this, guard] {
    if (guard && guard->state() != QProcess::NotRunning) {
      stopSignal_ = SIGKILL;
      _signalProcessGroup(guard, SIGKILL);
    }
  });
}

void PipelineRunner::_cleanUp(const std::string& mark, qint64 group) {
  auto* cleanup = new RunCleanup({.mark = mark,
                                  .runGroup = group,
                                  .grace = options_.killGrace,
                                  .runGoing = [this] { return process_ != nullptr; }},
                                 this);
  connect(cleanup, &RunCleanup::done, cleanup, &QObject::deleteLater);
  cleanup->start();
}

void PipelineRunner::_finishCleanups() {
  for (RunCleanup* cleanup : findChildren<RunCleanup*>(Qt::FindDirectChildrenOnly)) {
    cleanup->finishNow(kLeftoverKillWait);
  }
}

void PipelineRunner::_failStart(const QString& error, const QString& detail) {
  _dropTimeLimit();
  if (process_ != nullptr) {
    process_->disconnect(this);
    if (process_->state() != QProcess::NotRunning) {
      process_->kill();
    }
    process_->deleteLater();
    process_ = nullptr;
  }
  emit failedToStart(QStringLiteral("系统刷新无法启动：") + error, detail);
}

void PipelineRunner::_dropTimeLimit() {
  if (limit_ != nullptr) {
    limit_->stop();
    limit_->deleteLater();
    limit_ = nullptr;
  }
}

void PipelineRunner::_releaseProcess() {
  if (process_ == nullptr) {
    return;
  }
  QProcess* process = process_;
  process_ = nullptr;
  process->disconnect(this);
  if (process->state() == QProcess::NotRunning) {
    delete process;
    return;
  }
  // Keep the child running: detach the QProcess from the runner and let it clean up after the
  // child exits.
  process->setParent(nullptr);
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

void PipelineRunner::stopForQuit() {
  if (limit_ != nullptr) {
    limit_->stop();
  }
  // What earlier runs left is still in its grace time: there is no time left for it.
  _finishCleanups();
  if (process_ == nullptr) {
    return;
  }
  QProcess* process = process_;
  process_ = nullptr;
  process->disconnect(this);
  RunCleanup leftovers({.mark = mark_, .runGroup = runGroup_, .grace = options_.killGrace});
  if (process->state() != QProcess::NotRunning) {
    // Quitting: the small write may wait, like the pipeline's end below.
    _notePipelineStop(options_.root, "程序退出");
    emit stoppingForQuit(QStringLiteral("程序退出，已停止系统刷新"));
    _signalProcessGroup(process, SIGTERM);  // as at the time limit
    // The run's programs in sessions or groups of their own are asked at the same time, so they
    // share the pipeline's grace.
    const auto group = static_cast<pid_t>(runGroup_);
    LeftoverSweep(mark_, group).pass(SIGTERM, 0, group);
    const int grace = static_cast<int>(options_.killGrace.count());
    int lastSignal = SIGTERM;
    if (!process->waitForFinished(grace)) {
      lastSignal = SIGKILL;
      _signalProcessGroup(process, SIGKILL);
      process->waitForFinished(2000);
    }
    if (process->state() == QProcess::NotRunning) {
      _notePipelineEnd(options_.root, _endText(process->exitStatus(), process->exitCode(), lastSignal));
    }
  }
  delete process;
  // Whatever the pipeline started and is still there goes with it, at once.
  leftovers.finishNow(kLeftoverKillWait);
}

}  // namespace zorvane::shell
