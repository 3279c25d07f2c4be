#pragma once

// The environment for drawing without a display. Qt's offscreen platform reports two things a
// user of `zorvane-cli render` cannot act on: the missing runtime folder (XDG_RUNTIME_DIR is
// not set where no desktop session runs) and, for every shown window, that the platform ignores
// size hints. Both are answered here; every other message passes unchanged.

#include <QString>
#include <QtGlobal>

#include <memory>

class QTemporaryDir;

namespace zorvane::cli {

class OffscreenEnvironment {
 public:
  // Chooses the offscreen platform unless one is set, gives the process a private runtime
  // folder (mode 0700, removed with this object) when XDG_RUNTIME_DIR is unset, and filters the
  // offscreen platform's size-hint notice. Call before the QApplication is created.
  OffscreenEnvironment();
  ~OffscreenEnvironment();
  OffscreenEnvironment(const OffscreenEnvironment&) = delete;
  OffscreenEnvironment& operator=(const OffscreenEnvironment&) = delete;

  // Whether a message is the offscreen platform's notice about size hints, which carries no
  // information when nothing is shown on a screen.
  static bool isOffscreenNoise(QtMsgType type, const QString& message);

 private:
  std::unique_ptr<QTemporaryDir> runtimeDir_;
  QtMessageHandler previous_ = nullptr;
};

}  // namespace zorvane::cli
