/*
 * Turns one TableText into a one-sheet .xlsx with libxlsxwriter. _writeSheet writes the workbook
 * to a path. bytes() points it at a fresh temporary folder and reads the file back. write() passes
 * those bytes to the atomic file write. Inside _writeSheet, the heading row comes first. Each data
 * row follows, as numbers through a per-workbook Formats cache or as strings. Column widths are
 * collected while writing and set at the end, before the workbook is closed.
 */
#include "screens/table/table_workbook.h"

#include "screens/kit/palette.h"
#include "store/json_file.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace zorvane::screens::table {

namespace {

// Excel keeps at most this many characters in a cell.
constexpr qsizetype kMaxCellText = 32767;

// How wide a text reads in a sheet column: CJK and other wide characters count twice.
double _displayWidth(const QString& text) {
  // QString iterates UTF-16 units, so "AB中" counts 1+1+2 = 4. A character outside the basic plane
  // is two surrogate units (both at or above 0x1100), so it counts 4.
  double width = 0;
  for (const QChar c : text) {
    width += c.unicode() >= 0x1100 ? 2.0 : 1.0;
  }
  return width;
}

// The font colour a figure keeps: only the window's red and green carry meaning in a sheet.
std::optional<lxw_color_t> _fontColor(const TableCell& cell) {
  // An invalid colour means the cell keeps the sheet's default font colour.
  if (!cell.color.isValid()) {
    return std::nullopt;
  }
  // QRgb is 0xAARRGGBB. Masking with 0xFFFFFF leaves the 0xRRGGBB form lxw_color_t takes. Any
  // colour other than exactly the palette's red or green is dropped.
  const QRgb rgb = cell.color.rgb();
  if (rgb == Palette::red().rgb() || rgb == Palette::green().rgb()) {
    return lxw_color_t(rgb & 0xFFFFFF);
  }
  return std::nullopt;
}

// Shares one lxw_format per pair of number format and font colour, so a sheet of thousands of
// figures adds only a handful of formats. The formats belong to the workbook and are freed by
// workbook_close, so a Formats must not be used after that.
class Formats {
 public:
  explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* of(const QString& numberFormat, std::optional<lxw_color_t> color) {
    // has_value is part of the key so "no colour" and an explicit colour 0x000000 stay distinct.
    const auto key = std::make_tuple(numberFormat, color.value_or(0), color.has_value());
    const auto found = formats_.find(key);
    if (found != formats_.end()) {
      return found->second;
    }
    lxw_format* format = nullptr;
    // With neither a number format nor a colour, no format is created. nullptr is cached and used,
    // which libxlsxwriter treats as the default cell format.
    if (!numberFormat.isEmpty() || color) {
      format = workbook_add_format(workbook_);
      if (!numberFormat.isEmpty()) {
        format_set_num_format(format, numberFormat.toUtf8().constData());
      }
      if (color) {
        format_set_font_color(format, *color);
      }
    }
    formats_.emplace(key, format);
    return format;
  }

 private:
  lxw_workbook* workbook_;
  std::map<std::tuple<QString, lxw_color_t, bool>, lxw_format*> formats_;
};

// Turns a libxlsxwriter error code into std::runtime_error carrying the library's message,
// prefixed with what was being written.
void _check(lxw_error error, const char* what) {
  if (error != LXW_NO_ERROR) {
    throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
  }
}

void _writeSheet(const TableText& table, const std::string& path) {
  lxw_workbook_options options = {};
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) {
    throw std::runtime_error("cannot create the workbook");
  }
  // If the library still rejects the cleaned name, a null name makes it fall back to its default
  // sheet name.
  const QByteArray sheetName = TableWorkbook::sheetName(table.title).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());
  if (sheet == nullptr) {
    sheet = workbook_add_worksheet(workbook, nullptr);
  }
  Formats formats(workbook);
  lxw_format* heading = workbook_add_format(workbook);
  format_set_bold(heading);
  format_set_bottom(heading, LXW_BORDER_THIN);

  // The heading count fixes the column count. Cells beyond it are not written, and short rows
  // leave their trailing cells blank.
  const int columnCount = int(table.headings.size());
  std::vector<double> widths(std::size_t(columnCount), 0.0);
  const auto note = [&](int column, const QString& text) {
    widths[std::size_t(column)] = std::max(widths[std::size_t(column)], _displayWidth(text));
  };
  for (int c = 0; c < columnCount; ++c) {
    worksheet_write_string(sheet, 0, lxw_col_t(c), table.headings[c].toUtf8().constData(),
                           heading);
    note(c, table.headings[c]);
  }
  // Typed tables take each cell's kind, number and colour from table.cells. Any cell missing there
  // falls back to the row's plain text.
  const bool typed = table.typed();
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // Data starts at sheet row 1 because row 0 holds the headings.
    const lxw_row_t row = lxw_row_t(r + 1);
    for (int c = 0; c < columnCount && c < table.rows[r].size(); ++c) {
      const TableCell cell = typed && std::size_t(c) < table.cells[r].size()
                                 ? table.cells[r][std::size_t(c)]
                                 : TableCell::plain(table.rows[r][c]);
      note(c, cell.text);
      // NaN or infinite numbers, and numeric cells without a number, fall through to the text
      // branch and keep their displayed text.
      if (cell.numeric() && cell.number && std::isfinite(*cell.number)) {
        // Excel's percent format multiplies by 100, so the stored value is a fraction: 12.5
        // becomes 0.125 and shows as 12.50%.
        const double value = cell.kind == TableCell::Kind::Percent ? *cell.number / 100.0
                                                                   : *cell.number;
        _check(worksheet_write_number(sheet, row, lxw_col_t(c), value,
                                      formats.of(TableWorkbook::numberFormat(cell),
                                                 _fontColor(cell))),
               "cannot write a number");
      } else if (!cell.text.isEmpty()) {
        // A text cell is stored as a string, never read as a formula.
        _check(worksheet_write_string(sheet, row, lxw_col_t(c),
                                      cell.text.left(kMaxCellText).toUtf8().constData(),
                                      formats.of({}, _fontColor(cell))),
               "cannot write a text");
      }
    }
  }
  // Two characters of padding, kept between 6 and 60. Example: heading "代码" (width 4) over codes
  // "600519" (width 6) gives 8.
  for (int c = 0; c < columnCount; ++c) {
    worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                         std::clamp(widths[std::size_t(c)] + 2.0, 6.0, 60.0), nullptr);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  if (columnCount > 0) {
    // Rows 0 to rows.size() cover the heading plus every data row. For example, 10 rows filter
    // sheet rows 0..10.
    worksheet_autofilter(sheet, 0, 0, lxw_row_t(table.rows.size()), lxw_col_t(columnCount - 1));
  }
  // Closing writes the file and frees the workbook. Failing to write surfaces here as an
  // exception.
  _check(workbook_close(workbook), "cannot write the workbook");
}

}  // namespace

// Control characters below 0x20 are dropped along with the listed ones. Example: "'Top10: 持仓?'"
// loses ':' and '?', then its edge apostrophes, giving "Top10 持仓".
QString TableWorkbook::sheetName(const QString& title) {
  QString name;
  for (const QChar c : title) {
    if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20) {
      name += c;
    }
  }
  while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  name = name.trimmed();
  // 31 characters, never splitting a surrogate pair.
  if (name.size() > 31) {
    name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
  }
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Example: a Number cell with decimals 3 gives "0.000". Text kinds give an empty format, which
// Formats maps to the default one.
QString TableWorkbook::numberFormat(const TableCell& cell) {
  switch (cell.kind) {
    case TableCell::Kind::Percent:
      return cell.unsignedPercent ? QStringLiteral("0.00%") : QStringLiteral("+0.00%;-0.00%;0.00%");
    case TableCell::Kind::Integer:
      return QStringLiteral("0");
    case TableCell::Kind::Number:
      return cell.decimals > 0 ? QStringLiteral("0.") + QString(cell.decimals, QLatin1Char('0'))
                               : QStringLiteral("0");
    default:
      return {};
  }
}

// The temporary folder and the file in it are removed when `folder` goes out of scope, after the
// bytes are copied into memory.
std::string TableWorkbook::bytes(const TableText& table) {
  QTemporaryDir folder;
  if (!folder.isValid()) {
    throw std::runtime_error("cannot create a temporary folder: " +
                             folder.errorString().toStdString());
  }
  const std::string path = folder.filePath(QStringLiteral("table.xlsx")).toStdString();
  _writeSheet(table, path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    throw std::runtime_error("cannot read the workbook back");
  }
  return bytes.str();
}

// The whole workbook is built before the target path is touched, so a failure while building
// leaves any existing file unchanged.
void TableWorkbook::write(const TableText& table, const std::string& path) {
  store::writeFileAtomically(path, bytes(table));
}

}  // namespace zorvane::screens::table
