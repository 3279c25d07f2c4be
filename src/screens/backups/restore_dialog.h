#pragma once

// "从备份恢复…": the kept copies of the own files (of one file, or of every own file), newest
// first, read off the UI thread; a click chooses a row and "恢复所选副本" accepts it. The dialog
// changes nothing itself: its choice is restored by whoever opened it.

#include "store/backup_copy.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace zorvane::screens {

namespace table {
class TablePanel;
}

class RestoreDialog : public QDialog {
  Q_OBJECT

 public:
  // `fileKind` names one own file ("positions", "accounts"); empty lists every own file's
  // copies. `reason` (the damage's account, may be empty) is shown above the list.
  RestoreDialog(std::string root, std::string fileKind, const QString& reason,
                QWidget* parent = nullptr);

  // The chosen copy once "恢复所选副本" was pressed.
  std::optional<store::BackupCopy> choice() const;

  const std::vector<store::BackupCopy>& copies() const { return copies_; }
  // Chooses the row at `index` of `copies()` as a click on it does.
  void choose(int index);
  QPushButton* restoreButton() const { return restore_; }
  table::TablePanel* panel() const { return panel_; }

 signals:
  // The copies were read and are listed.
  void copiesLoaded();

 private:
  void _show(std::vector<store::BackupCopy> copies);

  std::vector<store::BackupCopy> copies_;
  std::optional<int> chosen_;
  table::TablePanel* panel_;
  QPushButton* restore_;
};

}  // namespace zorvane::screens
