#include "shell/quit_signals.h"

#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace zorvane::shell {

namespace {

// Where the handler writes, and the process that installed it: read inside the handler, so
// lock-free atomics only.
std::atomic<int> _quitSignalWriteEnd{-1};
std::atomic<pid_t> _quitSignalOwner{0};
std::atomic<bool> _quitSignalsTaken{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

void _onQuitSignal(int signal) {
  const int savedErrno = errno;
  if (::getpid() != _quitSignalOwner.load(std::memory_order_relaxed)) {
    // A child between fork and exec (QProcess's start) still runs this handler: it ends as it
    // would have without it, and never speaks for the parent through the inherited socket.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
  } else {
    const int fd = _quitSignalWriteEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
      const auto byte = static_cast<unsigned char>(signal);
      // A full socket already holds a wake-up; losing this byte loses nothing.
      [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
  }
  errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (_quitSignalsTaken.exchange(true)) {
    return;
  }
  int ends[2] = {-1, -1};
  // Close-on-exec, so the pipeline never holds it; non-blocking, so the handler never waits.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
    _quitSignalsTaken = false;
    return;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::_readPending);
  _quitSignalOwner = ::getpid();
  _quitSignalWriteEnd = writeEnd_;

  struct sigaction handling {};
  handling.sa_handler = _onQuitSignal;
  sigemptyset(&handling.sa_mask);
  // Other threads' system calls go on rather than failing with EINTR.
  handling.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &previous_[i]);
    // An ignored SIGHUP was ignored on purpose (nohup): the program is to outlive its terminal.
    if (kSignals[i] == SIGHUP && previous_[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kSignals[i], &handling, nullptr);
  }
  installed_ = true;
}

QuitSignals::~QuitSignals() {
  if (!installed_) {
    return;
  }
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  _quitSignalWriteEnd = -1;
  delete notifier_;
  ::close(readEnd_);
  ::close(writeEnd_);
  _quitSignalsTaken = false;
}

void QuitSignals::_readPending() {
  unsigned char bytes[16];
  ssize_t count = 0;
  const QPointer<QuitSignals> self(this);
  while ((count = ::read(readEnd_, bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      emit received(bytes[i]);
      // A receiver may end this object (and the program's window with it).
      if (!self) return;
    }
  }
}

}  // namespace zorvane::shell
