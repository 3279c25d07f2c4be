#pragma once

// One cell of a table as written to the clipboard, a CSV file or a workbook: the text the
// window shows, what kind of value it is, the figure behind a numeric text and the colour the
// window draws it in. Painting, copies, exports and sorting all read the same cell, so they
// cannot drift apart.

#include <QColor>
#include <QString>

#include <optional>

namespace zorvane::screens::table {

struct TableCell {
  enum class Kind {
    Text,
    // A stock code: always text, so leading zeros survive in a spreadsheet.
    Code,
    Integer,
    // A figure shown with `decimals` digits (prices, scores, ratios).
    Number,
    // A figure in percent units (4.58 for "+4.58%"), shown with two decimals: signed for a
    // change or a return, unsigned for a rate such as a win rate.
    Percent,
    // A date or a date and time, in the text form the window shows.
    Time,
  };

  QString text;
  Kind kind = Kind::Text;
  // The figure behind a numeric text; none where the window shows "-" or nothing.
  std::optional<double> number;
  int decimals = 2;
  // The colour the window draws the text (or the badge) in; invalid for the column's own.
  QColor color;
  // The badge icon name, where the column draws a badge.
  QString icon;
  // A percent shown without its sign (a rate).
  bool unsignedPercent = false;

  static TableCell plain(QString text, QColor color = {}) {
    return {std::move(text), Kind::Text, std::nullopt, 0, std::move(color), {}, false};
  }
  static TableCell code(QString text) { return {std::move(text), Kind::Code, std::nullopt, 0, {}, {}, false}; }
  static TableCell time(QString text) { return {std::move(text), Kind::Time, std::nullopt, 0, {}, {}, false}; }
  // The numeric cells: a figure the window shows as "-" (the number formats print 0 that way)
  // has no number, so a workbook writes the "-" and a sort puts it last.
  static TableCell integer(QString text, std::optional<double> value, QColor color = {}) {
    value = _shown(text, value);
    return {std::move(text), Kind::Integer, value, 0, std::move(color), {}, false};
  }
  static TableCell figure(QString text, std::optional<double> value, int decimals,
                          QColor color = {}) {
    value = _shown(text, value);
    return {std::move(text), Kind::Number, value, decimals, std::move(color), {}, false};
  }
  static TableCell percent(QString text, std::optional<double> value, QColor color = {}) {
    value = _shown(text, value);
    return {std::move(text), Kind::Percent, value, 2, std::move(color), {}, false};
  }

  static TableCell rate(QString text, std::optional<double> value, QColor color = {}) {
    TableCell cell = percent(std::move(text), value, std::move(color));
    cell.unsignedPercent = true;
    return cell;
  }

  // Whether a shown text is the formats' "-" for no value (also "-%").
  static bool showsNoValue(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed == QStringLiteral("-") || trimmed == QStringLiteral("-%");
  }
  static std::optional<double> _shown(const QString& text, std::optional<double> value) {
    return showsNoValue(text) ? std::nullopt : value;
  }

  bool numeric() const {
    return kind == Kind::Integer || kind == Kind::Number || kind == Kind::Percent;
  }
};

}  // namespace zorvane::screens::table
