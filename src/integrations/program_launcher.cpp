#include "integrations/program_launcher.h"

#include <QProcess>

namespace zorvane::integrations {

LaunchCommand tonghuashunLaunchCommand(const QString& appName, bool onMacOS) {
  if (onMacOS) {
    return {QStringLiteral("open"), {QStringLiteral("-a"), appName}};
  }
  return {appName, {}};
}

QString startDetachedProgram(const LaunchCommand& command) {
  if (command.program.trimmed().isEmpty()) {
    return QStringLiteral("未指定程序");
  }
  QProcess process;
  process.setProgram(command.program);
  process.setArguments(command.arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (process.startDetached()) {
    return {};
  }
  QString reason = process.errorString();
  return reason.isEmpty() ? QStringLiteral("无法启动 %1").arg(command.program) : reason;
}

}  // namespace zorvane::integrations
