/*
 * Prepares the environment for drawing without a display before Qt starts, and filters Qt's
 * messages for as long as the object lives. A file-level pointer holds the handler that was
 * installed before, so the free filter function can pass on each message it does not drop. The
 * destructor puts that handler back, clears the pointer and unsets the runtime variable this
 * object set.
 */
#include "cli/offscreen_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace zorvane::cli {

namespace {

// The handler in place before the filter; while it is null, messages that are not noise are
// dropped instead of passed on.
QtMessageHandler _forward = nullptr;

void _filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (OffscreenEnvironment::isOffscreenNoise(type, message)) {
    return;
  }
  if (_forward != nullptr) {
    _forward(type, context, message);
  }
}

}  // namespace

OffscreenEnvironment::OffscreenEnvironment() {
  // A platform the caller chose is kept; the offscreen platform is set only when the variable is
  // absent.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') {
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zorvane-runtime-XXXXXX"));
    if (dir->isValid()) {
      // Qt accepts a runtime folder only when it belongs to the user alone.
      QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
      setenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()).constData(), 1);
      runtimeDir_ = std::move(dir);
    }
  }
  // The filter goes in only when the platform is offscreen, whether this constructor chose it or
  // the caller did.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    previous_ = qInstallMessageHandler(_filterMessage);
    _forward = previous_;
  }
}

OffscreenEnvironment::~OffscreenEnvironment() {
  if (previous_ != nullptr) {
    qInstallMessageHandler(previous_);
    _forward = nullptr;
  }
  // The variable is unset only when this object set it; the temporary folder itself goes with
  // `runtimeDir_` after the destructor body.
  if (runtimeDir_) {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

bool OffscreenEnvironment::isOffscreenNoise(QtMsgType type, const QString& message) {
  return type == QtWarningMsg &&
         message == QStringLiteral("This plugin does not support propagateSizeHints()");
}

}  // namespace zorvane::cli
