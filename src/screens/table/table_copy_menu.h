#pragma once

// The context menu of a table of rows: "复制此行" (on a row), "复制全部", "导出CSV…" and
// "导出Excel…". Copies go to the clipboard as tab-separated text with the heading line; the CSV
// and Excel files are built and written atomically off the UI thread. Results and failures are
// reported in the window's notice.

#include "screens/table/table_text.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace zorvane::screens::table {

class TableCopyMenu {
 public:
  // The shown rows of a table, with their heading line, at the moment of asking.
  using Source = std::function<TableText()>;
  // Asks for the file to write (the suggestion ends in ".csv" or ".xlsx"); an empty text cancels.
  using FileChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;

  // Adds the row's own actions (opening, editing it) to the menu of shown row `row`.
  using RowActions = std::function<void(QMenu& menu, int row)>;

  // Opens the menu at `globalPos` (it returns at once; the menu deletes itself when closed).
  // `row` is the 0-based shown row under the pointer; without it the menu has no "复制此行".
  // `fileStem` names the suggested CSV file. The texts are taken when the menu opens. With a
  // row, `rowActions` puts the row's own actions above the copies.
  static QMenu* open(QWidget* owner, const QPoint& globalPos, const Source& source,
                     std::optional<int> row, const QString& fileStem,
                     const RowActions& rowActions = {});

  static void copyRow(QWidget* owner, const TableText& table, int row);
  static void copyAll(QWidget* owner, const TableText& table);
  // Asks for a path, then writes the CSV; a cancelled choice writes nothing.
  static void exportCsv(QWidget* owner, const TableText& table, const QString& fileStem);
  // Writes the CSV to `path` off the UI thread; the outcome is reported while `owner` lives.
  // `done`, when given, is called on the UI thread with the failure text (null on success).
  static void writeCsv(QWidget* owner, const TableText& table, const QString& path,
                       std::function<void(const QString& failure)> done = {});

  // Asks for a path, then writes the Excel workbook; a cancelled choice writes nothing.
  static void exportExcel(QWidget* owner, const TableText& table, const QString& fileStem);
  // Writes the workbook to `path` off the UI thread, like writeCsv.
  static void writeExcel(QWidget* owner, const TableText& table, const QString& path,
                         std::function<void(const QString& failure)> done = {});

  // Replaces the save dialog (tests); an empty function restores it.
  static void setFileChooser(FileChooser chooser);
  // Where the file dialog for `suffix` ("csv" or "xlsx") starts: the folder last chosen for that
  // kind while the program runs (the home folder before), with `fileStem` and the suffix.
  static QString suggestedPath(const QString& suffix, const QString& fileStem);

  // The notice at the bottom of `owner`'s window, when the window has one.
  static void _notify(QWidget* owner, const QString& text);
};

}  // namespace zorvane::screens::table
