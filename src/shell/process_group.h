#pragma once

// Signalling a child that was started as the leader of its own process group (see
// QProcess::setChildProcessModifier), so the programs it started get the signal as well.

class QProcess;

namespace zorvane::shell {

// Sends `signal` to the process group `process` leads; to the process alone when there is no
// such group. Nothing happens when the process is not running.
void _signalProcessGroup(QProcess* process, int signal);

}  // namespace zorvane::shell
