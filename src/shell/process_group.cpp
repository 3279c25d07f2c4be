/*
 * Signals a child's process group through the negative pid, and falls back to the single process
 * when no such group exists.
 */
#include "shell/process_group.h"

#include <QProcess>

#include <cerrno>
#include <csignal>

namespace zorvane::shell {

void _signalProcessGroup(QProcess* process, int signal) {
  const auto pid = static_cast<pid_t>(process->processId());
  if (pid <= 0) {
    return;
  }
  if (::kill(-pid, signal) != 0 && errno == ESRCH) {
    ::kill(pid, signal);
  }
}

}  // namespace zorvane::shell
