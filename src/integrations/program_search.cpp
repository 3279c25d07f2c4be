#include "integrations/program_search.h"

#include <QDir>
#include <QStandardPaths>

namespace zorvane::integrations {

QStringList absoluteSearchPath(const QString& searchPath) {
  QStringList entries;
  for (const QString& entry : searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
    if (QDir::isAbsolutePath(entry)) entries.append(entry);
  }
  return entries;
}

QString findProgramOnPath(const QString& name) {
  const QStringList entries = absoluteSearchPath(qEnvironmentVariable("PATH"));
  // With no entries left, findExecutable would fall back to the whole PATH.
  if (entries.isEmpty()) return {};
  return QStandardPaths::findExecutable(name, entries);
}

}  // namespace zorvane::integrations
