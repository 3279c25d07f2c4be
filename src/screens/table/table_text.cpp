#include "screens/table/table_text.h"

#include "screens/table/spreadsheet_cell.h"

namespace zorvane::screens::table {

namespace {

QString _field(const QString& cell, const QString& specials) {
  // Every field goes to a spreadsheet sooner or later (a CSV file, a paste).
  const QString text = spreadsheetCell(cell);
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

QString _line(const QStringList& fields, QChar separator, const QString& specials) {
  QString line;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      line += separator;
    }
    line += _field(fields[i], specials);
  }
  return line;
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
  for (const QStringList& row : rows) {
    text += _line(row, QLatin1Char('\t'), _tabSpecials()) + QLatin1Char('\n');
  }
  return text;
}

QString TableText::rowTabText(std::size_t row) const {
  QString text = _line(headings, QLatin1Char('\t'), _tabSpecials()) + QLatin1Char('\n');
  if (row < rows.size()) {
    text += _line(rows[row], QLatin1Char('\t'), _tabSpecials()) + QLatin1Char('\n');
  }
  return text;
}

QByteArray TableText::csv() const {
  static const QString specials = QStringLiteral(",\"\r\n");
  QString text = _line(headings, QLatin1Char(','), specials) + QStringLiteral("\r\n");
  for (const QStringList& row : rows) {
    text += _line(row, QLatin1Char(','), specials) + QStringLiteral("\r\n");
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace zorvane::screens::table
