/*
 * Shows the kept backup copies in a modal dialog and records which one the user picks. The
 * constructor lays out the heading, the explanation, a table panel and the buttons, then runs
 * _keptCopies on a worker thread. When that finishes, the watcher's finished slot calls _show on
 * the UI thread, which stores the copies, fills the panel and emits copiesLoaded. A row click, or
 * a call to choose, sets chosen_ and enables the restore button, which accepts the dialog;
 * choice() then returns the chosen copy.
 */
#include "screens/backups/restore_dialog.h"

#include "screens/backups/backup_copy_table.h"
#include "screens/kit/action_button.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_panel.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/project_layout.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::screens {

namespace {

// Runs on a worker thread, so it builds its own OwnFileBackups from root and reads no dialog
// state. An empty fileKind keeps every own file; otherwise only the file whose shortName matches
// is kept. Copies are appended in ownFiles() order, and within one file in the order that copies()
// returns them.
std::vector<store::BackupCopy> _keptCopies(const std::string& root, const std::string& fileKind) {
  const store::OwnFileBackups backups{store::ProjectLayout(root)};
  std::vector<store::BackupCopy> copies;
  for (const store::OwnFile& file : store::ownFiles()) {
    if (!fileKind.empty() && file.shortName != fileKind) continue;
    // A failure for one file is swallowed so that the other files' copies are still listed.
    try {
      for (store::BackupCopy& copy : backups.copies(file)) copies.push_back(std::move(copy));
    } catch (const std::exception&) {
      // An unreadable backups folder lists nothing for that file.
    }
  }
  return copies;
}

}  // namespace

RestoreDialog::RestoreDialog(std::string root, std::string fileKind, const QString& reason,
                             QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("从备份恢复"));
  setModal(true);
  resize(760, 600);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Palette::white());
  setPalette(colors);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 20, 16);
  column->setSpacing(12);
  auto* heading = new QLabel(QStringLiteral("从备份恢复"));
  heading->setFont(Palette::heavyFont(18));
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  column->addWidget(heading);
  // File names and the decoder's reason as read: never markup.
  auto* explanation = new QLabel(
      (reason.isEmpty() ? QString() : reason + QLatin1Char('\n')) +
      QStringLiteral("恢复时当前文件先移到 backups/auto（可再从这里恢复，撤销这次恢复），再写入所选副本。"));
  explanation->setTextFormat(Qt::PlainText);
  explanation->setWordWrap(true);
  explanation->setFont(Palette::font(13));
  explanation->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::slate())));
  column->addWidget(explanation);

  panel_ = new table::TablePanel(BackupCopyTable::table().layout(),
                                 {.title = QStringLiteral("备份副本"),
                                  .height = 280,
                                  .rowHeight = BackupCopyTable::kRowHeight,
                                  .emptyText = QStringLiteral("正在读取备份…")},
                                 this);
  // The copy source reads copies_ at the moment it is asked, so it yields whatever rows are loaded
  // then, which is none before _show runs.
  panel_->list()->setCopySource([this] { return BackupCopyTable::table().text(copies_); },
                                QStringLiteral("backup-copies"));
  panel_->list()->setRowAction([this](int index) { choose(index); });
  column->addWidget(panel_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new ActionButton(QStringLiteral("取消"), ActionButton::Kind::Text);
  restore_ = new ActionButton(QStringLiteral("恢复所选副本"), ActionButton::Kind::Filled,
                              QStringLiteral("restore"));
  // Stays disabled until a row is chosen; _show disables it again whenever a new list arrives.
  restore_->setEnabled(false);
  buttons->addWidget(cancel);
  buttons->addWidget(restore_);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(restore_, &QPushButton::clicked, this, [this] {
    // Ignores a click while no row is chosen.
    if (chosen_) accept();
  });

  // The watcher belongs to the dialog: a dialog closed before the copies are read never sees them.
  auto* watcher = new QFutureWatcher<std::vector<store::BackupCopy>>(this);
  // Runs on the UI thread when the worker finishes; deleteLater frees the watcher after this slot
  // returns.
  connect(watcher, &QFutureWatcher<std::vector<store::BackupCopy>>::finished, this, [this, watcher] {
    _show(watcher->result());
    watcher->deleteLater();
  });
  // root and fileKind are moved into the worker lambda, so the thread owns its own strings and
  // captures no pointer to the dialog.
  watcher->setFuture(QtConcurrent::run(
      [root = std::move(root), fileKind = std::move(fileKind)] { return _keptCopies(root, fileKind); }));
}

std::optional<store::BackupCopy> RestoreDialog::choice() const {
  // Returns nothing for a cancelled or closed dialog, and also when the dialog was accepted with
  // no row chosen.
  if (result() != QDialog::Accepted || !chosen_) return std::nullopt;
  return copies_[std::size_t(*chosen_)];
}

void RestoreDialog::choose(int index) {
  // Out-of-range indices are ignored, which includes any click that comes before the copies load,
  // while copies_ is still empty.
  if (index < 0 || std::size_t(index) >= copies_.size()) return;
  chosen_ = index;
  restore_->setEnabled(true);
  // Repaints the list so that the highlight moves to the chosen row.
  panel_->list()->update();
}

void RestoreDialog::_show(std::vector<store::BackupCopy> copies) {
  copies_ = std::move(copies);
  // A new list makes any old index meaningless, so the choice and the restore button are reset.
  chosen_.reset();
  restore_->setEnabled(false);
  panel_->caption()->setText(QString::number(copies_.size()) + QStringLiteral(" 份"));
  panel_->list()->setEmptyText(QStringLiteral("没有可用的备份"));
  panel_->list()->setRows(int(copies_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    // The chosen row gets an 8% blue wash, which is painted first so that its cells are drawn over
    // it.
    if (chosen_ == index) painter.fillRect(rect, Palette::withOpacity(Palette::blue(), 0.08));
    BackupCopyTable::table().paint(painter, rect, copies_[std::size_t(index)]);
  });
  emit copiesLoaded();
}

}  // namespace zorvane::screens
