#pragma once

// The one rule for handing a cell text to a spreadsheet (CSV files, copied tables): a text that
// a spreadsheet would evaluate as a formula is made plain text. Names and notes come from the
// pipeline's reports and the user, so "=HYPERLINK(...)" there must not turn into a live link.

#include <QString>

namespace zorvane::screens {

// `text` with a leading apostrophe when it begins with "=", "+", "-", "@", a tab or a carriage
// return, or a full-width "＝", "＋", "－", "＠"; unchanged otherwise. In a cell that the table
// declares as a figure, numbers as the program writes them ("-1.23%", "+4.58%", "-0.50") stay
// numbers; in any other cell (a name such as "+1") they are escaped too. The lone "-" that
// stands for no value always stays.
QString spreadsheetCell(const QString& text, bool figure = true);

}  // namespace zorvane::screens
