#pragma once

// SIGINT, SIGTERM and SIGHUP as a Qt signal, so Ctrl+C in the terminal, `kill` or a terminal
// that goes away end the program the way closing its window does (a running pipeline is
// stopped and the stop noted) instead of killing it on the spot and orphaning the pipeline.
// The handler only writes the signal's number to a socket pair, which is all a signal handler
// may safely do; the event loop reads it and emits `received`.
//
// The handlers stay while the object lives: a second Ctrl+C during the (bounded) stop waits for
// the same stop rather than cutting it short and leaving the pipeline behind. A SIGHUP that is
// ignored when the object is made (nohup) stays ignored.

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

namespace zorvane::shell {

class QuitSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers. One object at a time per program: a second one installs nothing
  // (`installed` is false) and never emits.
  explicit QuitSignals(QObject* parent = nullptr);
  // Puts back the handlers that were there before.
  ~QuitSignals() override;

  bool installed() const { return installed_; }

  // The signals handled, in the order they are installed.
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

 signals:
  void received(int signal);

 private:
  void _readPending();

  bool installed_ = false;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_[std::size(kSignals)] = {};
};

}  // namespace zorvane::shell
