/*
 * Escapes cell texts for spreadsheets: spreadsheetCell prefixes an apostrophe when _startsFormula
 * accepts the first character, and for figure cells lets _isPlainNumber keep the program's own
 * number texts as they are.
 */
#include "screens/table/spreadsheet_cell.h"

namespace zorvane::screens {

namespace {

bool _startsFormula(QChar c) {
  switch (c.unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\uFF1D':  // ＝
    case u'\uFF0B':  // ＋
    case u'\uFF0D':  // －
    case u'\uFF20':  // ＠
      return true;
    default:
      return false;
  }
}

bool _isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A sign, digits, an optional fraction and an optional "%": the program's own number texts.
bool _isPlainNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  // Walks the text once: an optional sign, at least one digit, an optional fraction with at least
  // one digit, an optional "%", then nothing more. For "-1.23%" the index reaches the end, so it
  // is a number; "1." fails at the fraction and ".5" fails at the digits.
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  const qsizetype integerStart = i;
  while (i < n && _isAsciiDigit(text[i])) ++i;
  if (i == integerStart) return false;
  if (i < n && text[i] == u'.') {
    const qsizetype fractionStart = ++i;
    while (i < n && _isAsciiDigit(text[i])) ++i;
    if (i == fractionStart) return false;
  }
  if (i < n && text[i] == u'%') ++i;
  return i == n;
}

}  // namespace

QString spreadsheetCell(const QString& text, bool figure) {
  // The lone "-" begins with a formula character but is kept, as is any empty text.
  if (text.isEmpty() || !_startsFormula(text.front()) || text == QStringLiteral("-") ||
      (figure && _isPlainNumber(text))) {
    return text;
  }
  return QLatin1Char('\'') + text;
}

}  // namespace zorvane::screens
