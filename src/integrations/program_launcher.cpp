#include "integrations/program_launcher.h"

#include "integrations/child_subreaper.h"
#include "integrations/program_search.h"

#include <QFileInfo>
#include <QProcess>

namespace zorvane::integrations {

LaunchCommand tonghuashunLaunchCommand(const QString& appName, bool onMacOS) {
  if (onMacOS) {
    return {QStringLiteral("open"), {QStringLiteral("-a"), appName}};
  }
  return {appName, {}};
}

QString programPathRefusedText(const QString& program) {
  return QStringLiteral("只能填写程序名，不能包含路径（“/”）：") + program;
}

FailureText startDetachedProgram(const LaunchCommand& command) {
  const QString& name = command.program;
  if (name.trimmed().isEmpty()) {
    return QStringLiteral("未指定程序");
  }
  if (name.contains(QLatin1Char('/'))) {
    return programPathRefusedText(name);
  }
  const QString found = findProgramOnPath(name);
  if (found.isEmpty()) {
    return FailureText(QStringLiteral("找不到程序 ") + name,
                       QStringLiteral("%1: not found in PATH").arg(name));
  }
  QProcess process;
  process.setProgram(found);
  process.setArguments(command.arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // The program belongs to the user, not to this window: it must not be adopted by us, where
  // the sweep after a pipeline run would end it.
  const ChildSubreaper::Pause notOurs;
  if (process.startDetached()) {
    return {};
  }
  return processFailureText(name, QProcess::FailedToStart, process.errorString());
}

}  // namespace zorvane::integrations
