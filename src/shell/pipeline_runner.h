#pragma once

// The full system refresh as a child process: the project's pipeline runs in the project folder,
// as the leader of a process group of its own, under a time limit, and its outcome becomes one
// line for the status bar. Only the tail of what it prints is kept (its last line is all that is
// ever shown).
//
// A run that reaches the time limit is noted in the project as stopped and then asked to stop
// (SIGTERM to its group), and killed with its group when it is still there after the grace
// time. Quitting stops a run the same way, waiting at most the grace time.
//
// However a run ends (done, failed, stopped), the programs it started and left behind go too:
// those still in its group, and those that left it (a session or group of their own, a
// double-forked daemon), known by the mark in their environment or as orphans this program
// adopted (see RunCleanup and LeftoverSweep). The runner makes the program a child subreaper for
// that when it first starts a run.

#include "store/clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>

class QProcess;
class QTimer;

namespace zorvane::shell {

class PipelineRunner : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // The project folder: the pipeline runs there and a stop is noted there.
    std::string root;
    // A bare name is looked up in the absolute PATH entries.
    QString program;
    QStringList arguments;
    std::chrono::milliseconds timeLimit = std::chrono::seconds(1200);
    // How long a pipeline asked to stop has before it is killed.
    std::chrono::milliseconds killGrace = std::chrono::seconds(10);
    // The time of a completed run in its status line.
    store::Clock clock = store::systemClock();
  };

  explicit PipelineRunner(Options options, QObject* parent = nullptr);
  // A run still going is left to finish on its own; its outcome is ignored. What runs that
  // have ended left behind is killed (blocks at most two seconds).
  ~PipelineRunner() override;

  // Starts a run, unless one is going. Its end comes as `finished` or `failedToStart` (the
  // latter possibly before this returns).
  void start();

  // The program is quitting: a run still going is noted as stopped, `stoppingForQuit` is
  // emitted, and the run is stopped as the time limit stops it, the programs it started in
  // sessions or groups of their own asked at the same time; what is left after the pipeline's
  // end is killed at once. Blocks at most the grace time (and a few seconds for the kills).
  void stopForQuit();

 signals:
  // The run ended: `status` is "系统刷新完成：" with the time, or "系统刷新失败：" with the last
  // line the pipeline printed (after a non-zero exit, a crash or the time limit).
  void finished(const QString& status);
  // The run could not start: `status` is "系统刷新无法启动：" with the reason, `detail` the
  // system's own words.
  void failedToStart(const QString& status, const QString& detail);
  // Quitting stops the run: the stop is already noted, the child not yet signalled, and `status`
  // says so while the window is still up.
  void stoppingForQuit(const QString& status);

 private:
  void _finish(int exitCode);
  void _failStart(const QString& error, const QString& detail = QString());
  void _onTimeLimit(QProcess* process);
  // SIGTERM now, SIGKILL when the child is still there after the grace time.
  void _terminate(QProcess* process);
  void _dropTimeLimit();
  void _releaseProcess();
  // Ends what the run with `mark` left behind, off the UI thread (a RunCleanup).
  void _cleanUp(const std::string& mark, qint64 group);
  // Kills what the runs that have ended left behind now, blocking.
  void _finishCleanups();

  Options options_;
  QProcess* process_ = nullptr;
  // The run's mark in its programs' environment, and the process group its pipeline leads.
  std::string mark_;
  qint64 runGroup_ = 0;
  QTimer* limit_ = nullptr;
  bool timedOut_ = false;
  // The last signal the program sent the stopped run (0 for none).
  int stopSignal_ = 0;
  QByteArray stdout_;
  QByteArray stderr_;
};

}  // namespace zorvane::shell
