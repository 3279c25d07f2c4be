#include "screens/table/table_text.h"

#include "screens/table/spreadsheet_cell.h"

namespace zorvane::screens::table {

namespace {

QString _field(const QString& cell, bool figure, const QString& specials) {
  // Every field goes to a spreadsheet sooner or later (a CSV file, a paste).
  const QString text = spreadsheetCell(cell, figure);
  bool quote = false;
  for (const QChar c : text) {
    if (specials.contains(c)) {
      quote = true;
      break;
    }
  }
  if (!quote) {
    return text;
  }
  QString doubled = text;
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// `cells`, when given, are the typed cells behind `fields`: only their figures keep a number
// text unescaped. Without them (headings, rows of texts alone) every number text is taken as
// the program wrote it.
QString _line(const QStringList& fields, QChar separator, const QString& specials,
              const std::vector<TableCell>* cells = nullptr) {
  QString line;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      line += separator;
    }
    const bool figure = cells == nullptr || std::size_t(i) >= cells->size() ||
                        (*cells)[std::size_t(i)].numeric();
    line += _field(fields[i], figure, specials);
  }
  return line;
}

const std::vector<TableCell>* _cellsOf(const TableText& table, std::size_t row) {
  return table.typed() ? &table.cells[row] : nullptr;
}

const QString& _tabSpecials() {
  static const QString specials = QStringLiteral("\t\r\n\"");
  return specials;
}

}  // namespace

void TableText::addRow(std::vector<TableCell> row) {
  QStringList texts;
  texts.reserve(qsizetype(row.size()));
  for (const TableCell& cell : row) {
    texts << cell.text;
  }
  rows.push_back(std::move(texts));
  cells.push_back(std::move(row));
}

QString TableText::tabText() const {
  QString text = _line(headings, QLatin1Char('\t'), _tabSpecials()) + QLatin1Char('\n');
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += _line(rows[i], QLatin1Char('\t'), _tabSpecials(), _cellsOf(*this, i)) + QLatin1Char('\n');
  }
  return text;
}

QString TableText::rowTabText(std::size_t row) const {
  QString text = _line(headings, QLatin1Char('\t'), _tabSpecials()) + QLatin1Char('\n');
  if (row < rows.size()) {
    text += _line(rows[row], QLatin1Char('\t'), _tabSpecials(), _cellsOf(*this, row)) + QLatin1Char('\n');
  }
  return text;
}

QByteArray TableText::csv() const {
  static const QString specials = QStringLiteral(",\"\r\n");
  QString text = _line(headings, QLatin1Char(','), specials) + QStringLiteral("\r\n");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += _line(rows[i], QLatin1Char(','), specials, _cellsOf(*this, i)) + QStringLiteral("\r\n");
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace zorvane::screens::table
