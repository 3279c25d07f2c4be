#pragma once

// The Material Icons font, loaded into the application once, and the drawing of its icons.
// Icons are named by their ligature name ("warning", "check_circle") or given as a code point
// in hex ("e002"); names are resolved through a built-in table, so every icon draws the same
// whatever the font's ligature support.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zorvane::screens {

class MaterialIcons {
 public:
  // The font file shipped by Debian's fonts-material-design-icons-iconfont.
  static QString fontPath();
  static QString family() { return QStringLiteral("Material Icons"); }

  // Adds the font to the application (needs a QGuiApplication); later calls do nothing.
  // Returns whether the font is available.
  static bool load();

  static QFont font(int pixelSize);

  // The code point of a ligature name or of a hex code point text; 0 when unknown.
  static char32_t codePoint(const QString& name);

  // The text to draw with `font()`: the code point's character, or the ligature name itself
  // when the name is not in the table.
  static QString glyph(const QString& name);

  static QPixmap pixmap(const QString& name, const QColor& color, int pixelSize,
                        qreal devicePixelRatio = 2.0);
  static QIcon icon(const QString& name, const QColor& color, int pixelSize);
};

}  // namespace zorvane::screens
