#pragma once

// The one way a text becomes a tooltip: names, notes, step names and server texts reach tooltips
// too, and Qt draws a tooltip as markup whenever the text looks like markup.

#include <QString>

namespace zorvane::screens {

// `text` as a tooltip that shows it literally. A text Qt would read as markup is escaped inside
// a paragraph that keeps its lines and spaces and does not wrap them, as a plain tooltip shows
// them; any other text (the empty one included) is returned unchanged, since Qt shows it plain.
QString plainToolTip(const QString& text);

}  // namespace zorvane::screens
