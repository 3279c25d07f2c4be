#pragma once

// The full system refresh as the window follows it: one PipelineRunner run at a time, its start
// and outcome in the status line, and a re-read of whatever the run managed to write once it
// has ended (also after a failure; the outcome stays in the status line).

#include "shell/pipeline_runner.h"
#include "shell/status_line.h"

#include <QObject>
#include <QString>

namespace zorvane::shell {

class SystemRefresh : public QObject {
  Q_OBJECT

 public:
  SystemRefresh(PipelineRunner::Options options, StatusLine& status, QObject* parent = nullptr);

  bool running() const { return running_; }
  // Starts a run, unless one is going.
  void run();
  // The program is quitting: a run still going is stopped as the time limit stops it (see
  // PipelineRunner::stopForQuit). Blocks at most the grace time.
  void stopForQuit();

 signals:
  // The running flag or the status line changed.
  void stateChanged();
  // A run ended or could not start (its outcome is in the status line).
  void finished();
  // A run ended: the reports are to be read again, keeping the status line.
  void reloadWanted();
  // Quitting stops a run: the status line says so, and the window paints it now, before the
  // program waits for the pipeline's end.
  void stoppingForQuit();

 private:
  void _finish(const QString& status);
  void _failStart(const QString& status, const QString& detail);
  void _noteStopForQuit(const QString& status);

  StatusLine& status_;
  PipelineRunner pipeline_;
  bool running_ = false;
};

}  // namespace zorvane::shell
