/*
 * Builds a table's context menu and carries out its copies and exports. open takes one TableText
 * from the Source, and every action works on that copy, doing nothing once the owner is gone.
 * Exports ask for a path through _askPath, which uses the test chooser when one is set and
 * otherwise the save dialog, and which remembers the folder per suffix for suggestedPath.
 * _writeFile then writes on a pool thread and reports through _notify when it finishes.
 */
#include "screens/table/table_copy_menu.h"

#include "screens/kit/notice_toast.h"
#include "screens/page/error_text.h"
#include "screens/table/table_workbook.h"
#include "store/json_file.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMenu>
#include <QPointer>
#include <QtConcurrentRun>

#include <exception>
#include <map>

namespace zorvane::screens::table {

namespace {

// An empty chooser, the starting state, means the save dialog is used.
TableCopyMenu::FileChooser& _chooser() {
  static TableCopyMenu::FileChooser chooser;
  return chooser;
}

// The folder last chosen per kind of file.
std::map<QString, QString>& _lastFolders() {
  // Keyed by suffix and kept only in memory, so the remembered folders last as long as the
  // process.
  static std::map<QString, QString> folders;
  return folders;
}

QString _askPath(QWidget* parent, const QString& suffix, const QString& fileStem,
                 const QString& title, const QString& filter) {
  const QString suggested = TableCopyMenu::suggestedPath(suffix, fileStem);
  const QString path = _chooser() ? _chooser()(parent, suggested)
                                  : QFileDialog::getSaveFileName(parent, title, suggested, filter);
  // A cancelled choice leaves the remembered folder as it was.
  if (!path.isEmpty()) {
    _lastFolders()[suffix] = QFileInfo(path).absolutePath();
  }
  return path;
}

// Builds the file's bytes and writes them atomically off the UI thread; the outcome is reported
// while `owner` lives.
void _writeFile(QWidget* owner, std::function<std::string()> build, const QString& path,
                qulonglong rows, const QString& failurePrefix,
                std::function<void(const QString&)> done) {
  const std::string target = path.toStdString();
  // The watcher belongs to the owner: when the table is gone, so is the completion.
  auto* watcher = new QFutureWatcher<QString>(owner);
  // With owner as the context object, the connection ends when the owner is destroyed, and the
  // watcher, its child, goes with it.
  QObject::connect(watcher, &QFutureWatcher<QString>::finished, owner,
                   [watcher, owner, path, rows, failurePrefix, done = std::move(done)] {
                     const QString failure = watcher->result();
                     // deleteLater, because this runs inside the watcher's own signal.
                     watcher->deleteLater();
                     // A failure's text is never null, though it may be empty.
                     if (failure.isNull()) {
                       TableCopyMenu::_notify(
                           owner, QStringLiteral("已导出 %1 行到 %2").arg(rows).arg(path));
                     } else {
                       TableCopyMenu::_notify(owner, failurePrefix + failure);
                     }
                     if (done) done(failure);
                   });
  // The build function runs on the global thread pool, so any work inside build() stays off the UI
  // thread.
  watcher->setFuture(QtConcurrent::run([build = std::move(build), target]() -> QString {
    try {
      // The user chose the file in the dialog: a link there is theirs to follow.
      store::writeFileAtomically(target, build(), {.followLink = true});
      // A null QString marks success; the completion tests isNull to tell the two outcomes apart.
      return {};
    } catch (const std::exception& error) {
      return errorText(error);
    }
  }));
}

}  // namespace

void TableCopyMenu::setFileChooser(FileChooser chooser) { _chooser() = std::move(chooser); }

QString TableCopyMenu::suggestedPath(const QString& suffix, const QString& fileStem) {
  const auto found = _lastFolders().find(suffix);
  // Falls back to the home folder when no folder is remembered for the suffix or that folder no
  // longer exists.
  const QDir folder = found != _lastFolders().end() && QDir(found->second).exists()
                          ? QDir(found->second)
                          : QDir::home();
  // Stem "picks" with suffix "csv" gives picks.csv in that folder.
  return folder.filePath(fileStem + QLatin1Char('.') + suffix);
}

void TableCopyMenu::_notify(QWidget* owner, const QString& text) {
  if (owner == nullptr) {
    return;
  }
  // Looks for a notice anywhere in the owner's top-level window; without one the text is dropped.
  if (auto* notice = owner->window()->findChild<screens::NoticeToast*>()) {
    notice->showNotice(text);
  }
}

QMenu* TableCopyMenu::open(QWidget* owner, const QPoint& globalPos, const Source& source,
                           std::optional<int> row, const QString& fileStem,
                           const RowActions& rowActions) {
  // Without a source there is no menu and nullptr is returned.
  if (!source) {
    return nullptr;
  }
  // Taken once, so a row index and every action refer to the same rows even if the table changes
  // while the menu is open.
  const TableText table = source();
  auto* menu = new QMenu(owner);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QWidget> guard(owner);
  // The row is checked against the snapshot's rows; an out-of-range row gets neither the row's own
  // actions nor "复制此行".
  if (rowActions && row && *row >= 0 && std::size_t(*row) < table.rows.size()) {
    rowActions(*menu, *row);
    // The separator appears only when the row actions added something.
    if (!menu->isEmpty()) {
      menu->addSeparator();
    }
  }
  if (row && *row >= 0 && std::size_t(*row) < table.rows.size()) {
    menu->addAction(QStringLiteral("复制此行"), menu, [guard, table, index = *row] {
      if (guard) copyRow(guard, table, index);
    });
  }
  menu->addAction(QStringLiteral("复制全部"), menu, [guard, table] {
    if (guard) copyAll(guard, table);
  });
  menu->addAction(QStringLiteral("导出CSV…"), menu, [guard, table, fileStem] {
    if (guard) exportCsv(guard, table, fileStem);
  });
  menu->addAction(QStringLiteral("导出Excel…"), menu, [guard, table, fileStem] {
    if (guard) exportExcel(guard, table, fileStem);
  });
  // popup does not wait for a choice; WA_DeleteOnClose frees the menu afterwards.
  menu->popup(globalPos);
  return menu;
}

void TableCopyMenu::copyRow(QWidget* owner, const TableText& table, int row) {
  // open only calls this with a row already checked against the table's rows.
  QApplication::clipboard()->setText(table.rowTabText(std::size_t(row)));
  _notify(owner, QStringLiteral("已复制此行"));
}

void TableCopyMenu::copyAll(QWidget* owner, const TableText& table) {
  QApplication::clipboard()->setText(table.tabText());
  _notify(owner, QStringLiteral("已复制 %1 行").arg(qulonglong(table.rows.size())));
}

void TableCopyMenu::exportCsv(QWidget* owner, const TableText& table, const QString& fileStem) {
  const QString path = _askPath(owner, QStringLiteral("csv"), fileStem, QStringLiteral("导出CSV"),
                                QStringLiteral("CSV 文件 (*.csv)"));
  if (path.isEmpty()) {
    return;
  }
  writeCsv(owner, table, path);
}

void TableCopyMenu::writeCsv(QWidget* owner, const TableText& table, const QString& path,
                             std::function<void(const QString&)> done) {
  // The CSV text is built here on the UI thread, and only the writing goes to the pool.
  const std::string bytes = table.csv().toStdString();
  _writeFile(owner, [bytes] { return bytes; }, path, table.rows.size(),
             QStringLiteral("导出CSV失败："), std::move(done));
}

void TableCopyMenu::exportExcel(QWidget* owner, const TableText& table, const QString& fileStem) {
  const QString path = _askPath(owner, QStringLiteral("xlsx"), fileStem, QStringLiteral("导出Excel"),
                                QStringLiteral("Excel 工作簿 (*.xlsx)"));
  if (path.isEmpty()) {
    return;
  }
  writeExcel(owner, table, path);
}

void TableCopyMenu::writeExcel(QWidget* owner, const TableText& table, const QString& path,
                               std::function<void(const QString&)> done) {
  // The table is copied into the worker, so the workbook bytes are built off the UI thread from
  // that copy.
  _writeFile(owner, [table] { return TableWorkbook::bytes(table); }, path, table.rows.size(),
             QStringLiteral("导出Excel失败："), std::move(done));
}

}  // namespace zorvane::screens::table
