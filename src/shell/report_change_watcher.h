#pragma once

// Watches the pipeline's output under a project folder: the report folder, the staging folder of
// the fused candidates and the shadow history's folder, and the pipeline files in them. It says
// `changed()` when one of those files is written, replaced, created or removed, or when one of
// those folders appears or changes its entries.
//
// A file replaced by a rename (write to a temporary file, then move it over) is watched again
// under its new identity. A folder that does not exist yet is stood in for by its nearest
// existing parent folder, whose entry changes only re-arm the watches: they say `changed()` only
// when a pipeline folder has appeared. A watch follows the folder it was set on, not its path:
// when `reports/latest` is a symbolic link that is pointed elsewhere, or the project folder is
// renamed away and made again, `recheck()` finds the path leading to another folder and watches
// that one instead. The same watch serves the application's own files (positions, settings),
// constructed with their paths.

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>

namespace zorvane::shell {

class ReportChangeWatcher : public QObject {
  Q_OBJECT

 public:
  explicit ReportChangeWatcher(const std::string& root, QObject* parent = nullptr);
  // Watches `files` (clean absolute paths) and their folders instead of the pipeline's.
  explicit ReportChangeWatcher(QStringList files, QObject* parent = nullptr);

  // The pipeline files read by a load, as clean absolute paths.
  static QStringList pipelineFiles(const std::string& root);
  // The application's own files a load reads: the positions, the settings and the alert rules.
  static QStringList ownFiles(const std::string& root);

  // What is watched now (folders and files), sorted.
  QStringList watchedPaths() const;

  // Watches afresh every watched folder whose path now leads to another folder (another device
  // or inode), and says `changed()` when there was one. Cheap: one stat per watched folder.
  void recheck();

  // The watch underneath, whose signals name the path (tests wait on them).
  const QFileSystemWatcher* _fileSystemWatcher() const { return &watcher_; }

 signals:
  void changed();

 private:
  void _onDirectoryChanged(const QString& path);
  void _onFileChanged(const QString& path);
  // Watches the pipeline folders and files that exist and a stand-in for each missing folder;
  // the files of `refreshFolder` are watched afresh. True when a pipeline folder is watched now
  // that was not before.
  bool _arm(const QString& refreshFolder = QString());
  bool _armOnce(const QString& refreshFolder);

  QFileSystemWatcher watcher_;
  QStringList files_;
  QStringList folders_;
  QSet<QString> pipelineFolders_;
  QSet<QString> standIns_;
  // The device and inode of each watched folder (after links) when its watch was set.
  QHash<QString, std::pair<quint64, quint64>> identities_;
};

}  // namespace zorvane::shell
