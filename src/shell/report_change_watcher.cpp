#include "shell/report_change_watcher.h"

#include "screens/page/qt_text.h"
#include "store/project_layout.h"
#include "store/stock_report_repository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace zorvane::shell {

namespace {

// Absolute and cleaned so that one file always gives the same text: the watcher's path lists and
// every `contains` check here compare paths as exact strings.
QString _cleanPath(const std::string& path) {
  return QDir::cleanPath(QFileInfo(screens::toQString(path)).absoluteFilePath());
}

QString _folderOf(const QString& file) {
  return QFileInfo(file).path();
}

// The device and inode the path leads to, or none.
std::optional<std::pair<quint64, quint64>> _identity(const QString& path) {
  struct stat info {};
  // stat follows symbolic links, so a link yields its target folder's identity; a path that no
  // longer leads anywhere gives none, which `recheck()` counts as moved.
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return std::nullopt;
  }
  return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
}

// The folder itself when it exists, else its nearest existing parent ("" when none).
QString _nearestExistingFolder(QString folder) {
  // Walks up one level at a time: for a missing "/p/reports/latest" whose parent "/p/reports" is
  // also missing while "/p" exists, the result is "/p".
  while (!folder.isEmpty()) {
    if (QFileInfo(folder).isDir()) {
      return folder;
    }
    const QString parent = _folderOf(folder);
    // The parent of the root is the root itself, so this ends the walk there instead of looping
    // forever.
    if (parent == folder) {
      break;
    }
    folder = parent;
  }
  return QString();
}

}  // namespace

QStringList ReportChangeWatcher::pipelineFiles(const std::string& root) {
  const store::ProjectLayout layout(root);
  return {_cleanPath(layout.shadowReportPath()),        _cleanPath(layout.terminalReportPath()),
          _cleanPath(layout.pipelineStatusPath()),      _cleanPath(layout.effectivenessReportPath()),
          _cleanPath(layout.fusedCandidatesPath()),     _cleanPath(layout.shadowHistoryPath())};
}

QStringList ReportChangeWatcher::ownFiles(const std::string& root) {
  const store::ProjectLayout layout(root);
  return {_cleanPath(layout.manualPositionsPath()), _cleanPath(layout.appSettingsPath()),
          _cleanPath(layout.alertRulesPath())};
}

ReportChangeWatcher::ReportChangeWatcher(const std::string& root, QObject* parent)
    : ReportChangeWatcher(pipelineFiles(root), parent) {}

ReportChangeWatcher::ReportChangeWatcher(QStringList files, QObject* parent)
    : QObject(parent), files_(std::move(files)) {
  // Distinct folders in first-seen order: two report files in one folder give a single folder
  // entry.
  for (const QString& file : files_) {
    const QString folder = _folderOf(file);
    if (!folders_.contains(folder)) {
      folders_ << folder;
    }
  }
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ReportChangeWatcher::_onDirectoryChanged);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ReportChangeWatcher::_onFileChanged);
  _arm();
}

QStringList ReportChangeWatcher::watchedPaths() const {
  QStringList paths = watcher_.directories() + watcher_.files();
  std::sort(paths.begin(), paths.end());
  return paths;
}

void ReportChangeWatcher::_onDirectoryChanged(const QString& path) {
  const bool pipelineFolder = pipelineFolders_.contains(path);
  const bool appeared = _arm(pipelineFolder ? path : QString());
  if (pipelineFolder || appeared) {
    emit changed();
  }
}

// The path is ignored: any file signal re-arms everything, which also brings a removed file back
// once it exists again.
void ReportChangeWatcher::_onFileChanged(const QString&) {
  // A removed or replaced file drops out of the watch; it is watched again once it is back.
  _arm();
  emit changed();
}

void ReportChangeWatcher::recheck() {
  QStringList moved;
  for (const QString& folder : watcher_.directories()) {
    const auto identity = _identity(folder);
    const auto recorded = identities_.constFind(folder);
    if (!identity || recorded == identities_.cend() || *recorded != *identity) {
      moved << folder;
    }
  }
  if (moved.isEmpty()) {
    return;
  }
  // The old watches belong to folders that are no longer at these paths; so do the watches of
  // the files in them.
  QStringList drop = moved;
  for (const QString& file : watcher_.files()) {
    if (moved.contains(_folderOf(file))) {
      drop << file;
    }
  }
  // Removing the file watches as well makes `_arm` add them again, which records fresh identities
  // for the re-added folders.
  watcher_.removePaths(drop);
  for (const QString& folder : moved) {
    identities_.remove(folder);
  }
  _arm();
  emit changed();
}

bool ReportChangeWatcher::_arm(const QString& refreshFolder) {
  // `appeared` is OR-ed over every round: each round replaces `pipelineFolders_`, so only the
  // first round compares against the state before this call.
  bool appeared = _armOnce(refreshFolder);
  // A folder made between looking and watching would go unseen: look again until the stand-ins
  // hold still (a few rounds at most, as each round can only go deeper).
  for (int round = 0; round < 4; ++round) {
    const QSet<QString> before = standIns_;
    appeared = _armOnce(QString()) || appeared;
    if (standIns_ == before) {
      break;
    }
  }
  return appeared;
}

bool ReportChangeWatcher::_armOnce(const QString& refreshFolder) {
  QSet<QString> folders;
  QSet<QString> files;
  QSet<QString> standIns;
  for (const QString& folder : folders_) {
    if (QFileInfo(folder).isDir()) {
      folders.insert(folder);
      continue;
    }
    const QString standIn = _nearestExistingFolder(folder);
    if (!standIn.isEmpty()) {
      standIns.insert(standIn);
    }
  }
  for (const QString& file : files_) {
    // A file is watched only when its folder is watched and the file exists, because a missing
    // path cannot be watched.
    if (folders.contains(_folderOf(file)) && QFileInfo(file).isFile()) {
      files.insert(file);
    }
  }

  const QStringList watchedFolders = watcher_.directories();
  QStringList drop;
  for (const QString& path : watchedFolders) {
    if (!folders.contains(path) && !standIns.contains(path)) {
      drop << path;
    }
  }
  for (const QString& path : watcher_.files()) {
    // Files of `refreshFolder` are dropped even when they still exist, so the add step below
    // watches them afresh.
    if (!files.contains(path) || (!refreshFolder.isEmpty() && _folderOf(path) == refreshFolder)) {
      drop << path;
    }
  }
  if (!drop.isEmpty()) {
    watcher_.removePaths(drop);
  }
  QStringList add;
  const QStringList stillFolders = watcher_.directories();
  for (const QSet<QString>* set : {&folders, &standIns}) {
    for (const QString& path : *set) {
      if (!stillFolders.contains(path) && !add.contains(path)) {
        add << path;
      }
    }
  }
  const QStringList stillFiles = watcher_.files();
  for (const QString& path : files) {
    if (!stillFiles.contains(path)) {
      add << path;
    }
  }
  if (!add.isEmpty()) {
    watcher_.addPaths(add);
  }
  for (const QString& path : drop) {
    identities_.remove(path);
  }
  for (const QString& path : add) {
    // Only folders get an identity. A folder whose watch was kept is not in `add`, so it keeps the
    // identity recorded when its watch was first set, and that is what `recheck()` compares
    // against.
    if (const auto identity = _identity(path); identity && QFileInfo(path).isDir()) {
      identities_.insert(path, *identity);
    }
  }

  // True when some existing folder was not a pipeline folder at the last arm. On the first arm the
  // set is empty, so any existing folder counts, but the constructor ignores the result.
  const bool appeared = std::any_of(folders.begin(), folders.end(),
                                    [this](const QString& folder) { return !pipelineFolders_.contains(folder); });
  pipelineFolders_ = folders;
  standIns_ = standIns;
  return appeared;
}

}  // namespace zorvane::shell
