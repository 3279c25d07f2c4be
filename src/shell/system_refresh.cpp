/*
 * Turns PipelineRunner's signals into the running flag and status line. Each outcome first clears
 * running_ and updates the status, then emits stateChanged before its own signals.
 */
#include "shell/system_refresh.h"

namespace zorvane::shell {

SystemRefresh::SystemRefresh(PipelineRunner::Options options, StatusLine& status, QObject* parent)
    : QObject(parent), status_(status), pipeline_(std::move(options)) {
  connect(&pipeline_, &PipelineRunner::finished, this, &SystemRefresh::_finish);
  connect(&pipeline_, &PipelineRunner::failedToStart, this, &SystemRefresh::_failStart);
  connect(&pipeline_, &PipelineRunner::stoppingForQuit, this, &SystemRefresh::_noteStopForQuit);
}

void SystemRefresh::run() {
  // A second run() while one is going does nothing, so at most one pipeline run is started at a
  // time.
  if (running_) {
    return;
  }
  running_ = true;
  status_.say(QStringLiteral("系统刷新启动中..."));
  emit stateChanged();
  pipeline_.start();
}

void SystemRefresh::stopForQuit() {
  pipeline_.stopForQuit();
}

void SystemRefresh::_finish(const QString& status) {
  running_ = false;
  status_.say(status);
  emit stateChanged();
  emit finished();
  // Only a normal end asks for a re-read; a failure to start does not.
  emit reloadWanted();
}

void SystemRefresh::_failStart(const QString& status, const QString& detail) {
  running_ = false;
  status_.sayWithDetail(status, detail);
  emit stateChanged();
  emit finished();
}

void SystemRefresh::_noteStopForQuit(const QString& status) {
  running_ = false;
  // The empty detail drops any earlier detail, so the stop message carries no old tooltip.
  status_.sayWithDetail(status, QString());
  emit stateChanged();
  emit stoppingForQuit();
}

}  // namespace zorvane::shell
