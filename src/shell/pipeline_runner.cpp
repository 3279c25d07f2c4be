#include "shell/pipeline_runner.h"

#include "integrations/failure_text.h"
#include "integrations/program_search.h"
#include "shell/process_group.h"
#include "shell/process_output.h"
#include "shell/qt_text.h"
#include "store/pipeline_stop.h"
#include "store/text_formats.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QProcess>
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

}  // namespace

PipelineRunner::PipelineRunner(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  if (!options_.clock) {
    options_.clock = store::systemClock();
  }
}

PipelineRunner::~PipelineRunner() { _releaseProcess(); }

void PipelineRunner::start() {
  if (process_ != nullptr) {
    return;
  }
  stdout_.clear();
  stderr_.clear();
  timedOut_ = false;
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
  process_ = new QProcess(this);
  process_->setProgram(program);
  // The pipeline leads a process group of its own, so stopping it reaches the programs it
  // started as well (they would otherwise go on writing into the project).
  process_->setChildProcessModifier([] { ::setpgid(0, 0); });
  process_->setArguments(options_.arguments);
  // The pipeline of the project whose reports are shown (not a fixed folder).
  process_->setWorkingDirectory(toQString(options_.root));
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
            _finish(timedOut_ || status != QProcess::NormalExit ? -1 : exitCode);
          });

  limit_ = new QTimer(this);
  limit_->setSingleShot(true);
  limit_->setInterval(options_.timeLimit);
  connect(limit_, &QTimer::timeout, this, [this, process] { _onTimeLimit(process); });
  process->start();
  if (process_ == process && process->state() != QProcess::NotRunning) {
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
                  toQString(store::_clockText(options_.clock())));
  } else {
    emit finished(QStringLiteral("系统刷新失败：") + _lastProcessLine(err, out));
  }
}

void PipelineRunner::_terminate(QProcess* process) {
  const qint64 group = process->processId();
  _signalProcessGroup(process, SIGTERM);
  // Whatever ignores SIGTERM is killed a little later: the pipeline, and what it started even
  // when the pipeline itself has ended by then.
  QTimer::singleShot(options_.killGrace, this, [group] {
    if (group > 0) ::kill(static_cast<pid_t>(-group), SIGKILL);
  });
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
  if (process_ == nullptr) {
    return;
  }
  QProcess* process = process_;
  process_ = nullptr;
  process->disconnect(this);
  if (process->state() != QProcess::NotRunning) {
    // Quitting: the small write may wait, like the pipeline's end below.
    _notePipelineStop(options_.root, "程序退出");
    emit stoppingForQuit(QStringLiteral("程序退出，已停止系统刷新"));
    const qint64 group = process->processId();
    _signalProcessGroup(process, SIGTERM);  // as at the time limit
    const int grace = static_cast<int>(options_.killGrace.count());
    if (!process->waitForFinished(grace)) {
      _signalProcessGroup(process, SIGKILL);
      process->waitForFinished(2000);
    }
    // Whatever the pipeline started and is still there goes with it.
    if (group > 0) ::kill(static_cast<pid_t>(-group), SIGKILL);
  }
  delete process;
}

}  // namespace zorvane::shell
