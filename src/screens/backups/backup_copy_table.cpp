/*
 * Turns backup copies into the rows of one shared table declaration. kindText, timeText and
 * sizeText each format one field, and table() builds the column list whose cell lambdas call them.
 * The declaration is a function-local static, so it is built on first use and every caller shares
 * that one instance.
 */
#include "screens/backups/backup_copy_table.h"

#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/own_file.h"
#include "store/text_formats.h"

namespace zorvane::screens {

QString BackupCopyTable::kindText(store::BackupCopy::Kind kind) {
  switch (kind) {
    case store::BackupCopy::Kind::lastGood:
      return QStringLiteral("最近完好副本");
    case store::BackupCopy::Kind::automatic:
      return QStringLiteral("自动副本");
    case store::BackupCopy::Kind::movedAside:
      return QStringLiteral("恢复前移出的文件");
  }
  // Reached only when kind holds a value outside the three listed enumerators; the cell then shows
  // an empty string.
  return {};
}

QString BackupCopyTable::timeText(const store::BackupCopy& copy) {
  return toQString(store::_dateText(copy.time) + " " + store::_clockText(copy.time));
}

QString BackupCopyTable::sizeText(std::uint64_t bytes) {
  // Units step at 1024. For example, 812 gives "812 B", 3482 gives 3482 / 1024 = 3.4 and so "3.4
  // KB", and anything from 1048576 up is shown in MB with one decimal.
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1024 * 1024) return QString::number(double(bytes) / 1024, 'f', 1) + QStringLiteral(" KB");
  return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

const table::TableDeclaration<store::BackupCopy>& BackupCopyTable::table() {
  using table::CellWeight;
  using table::TableCell;
  using Copy = store::BackupCopy;
  static const table::TableDeclaration<Copy> declaration(
      QStringLiteral("备份副本"),
      {
          {.heading = QStringLiteral("文件"),
           .width = 72,
           .fixed = true,
           .cell = [](const Copy& copy) {
             // Looks up the own file by its short name so that the column shows its label; an
             // unknown kind falls back to the raw fileKind text.
             const store::OwnFile* file = store::_ownFileNamed(copy.fileKind);
             return TableCell::plain(file ? toQString(std::string(file->label)) : toQString(copy.fileKind));
           },
           .look = {13, CellWeight::Bold, Palette::ink()}},
          {.heading = QStringLiteral("类型"),
           .width = 120,
           .fixed = true,
           .cell = [](const Copy& copy) { return TableCell::plain(kindText(copy.kind)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
          {.heading = QStringLiteral("时间"),
           .width = 150,
           .fixed = true,
           .cell = [](const Copy& copy) { return TableCell::time(timeText(copy)); }},
          {.heading = QStringLiteral("大小"),
           .width = 72,
           .fixed = true,
           .alignment = Qt::AlignRight | Qt::AlignVCenter,
           .cell = [](const Copy& copy) {
             // The byte count is passed as a number beside the formatted text, so the cell carries
             // the numeric value as well as a string such as "3.4 KB".
             return TableCell::integer(sizeText(copy.size), double(copy.size));
           }},
          {.heading = QStringLiteral("内容"),
           .width = 1,
           .cell = [](const Copy& copy) {
             // A copy whose decodes flag is false has its summary in red; a copy that decodes
             // passes an empty QColor.
             return TableCell::plain(toQString(copy.summary),
                                     copy.decodes ? QColor() : Palette::red());
           }},
      },
      16, 12);
  return declaration;
}

}  // namespace zorvane::screens
