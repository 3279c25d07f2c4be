/*
 * Loads the Material Icons font into the application and turns icon names into glyphs, pixmaps and
 * icons. codePoint() looks a name up in a fixed table and otherwise accepts a hex code point text.
 * glyph() turns the result into the string to draw. pixmap() draws that string in font(). icon()
 * combines a normal pixmap and a faded disabled pixmap. font() calls load() first, so the font is
 * registered before any drawing.
 */
#include "screens/kit/material_icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

namespace zorvane::screens {

namespace {

// Built on the first call and kept for the life of the program.
const QHash<QString, char32_t>& _codePoints() {
  static const QHash<QString, char32_t> table = {
      {QStringLiteral("account_circle"), 0xe853},
      {QStringLiteral("add"), 0xe145},
      {QStringLiteral("add_circle"), 0xe147},
      {QStringLiteral("analytics"), 0xef3e},
      {QStringLiteral("arrow_downward"), 0xe5db},
      {QStringLiteral("arrow_upward"), 0xe5d8},
      {QStringLiteral("av_timer"), 0xe01b},
      {QStringLiteral("backup"), 0xe864},
      {QStringLiteral("bar_chart"), 0xe26b},
      {QStringLiteral("block"), 0xe14b},
      {QStringLiteral("cancel"), 0xe5c9},
      {QStringLiteral("check"), 0xe5ca},
      {QStringLiteral("check_circle"), 0xe86c},
      {QStringLiteral("chevron_right"), 0xe5cc},
      {QStringLiteral("close"), 0xe5cd},
      {QStringLiteral("content_copy"), 0xe14d},
      {QStringLiteral("delete"), 0xe872},
      {QStringLiteral("description"), 0xe873},
      {QStringLiteral("edit"), 0xe3c9},
      {QStringLiteral("error"), 0xe000},
      {QStringLiteral("error_outline"), 0xe001},
      {QStringLiteral("file_download"), 0xe2c4},
      {QStringLiteral("flag"), 0xe153},
      {QStringLiteral("folder"), 0xe2c7},
      {QStringLiteral("folder_open"), 0xe2c8},
      {QStringLiteral("history"), 0xe889},
      {QStringLiteral("hourglass_empty"), 0xe88b},
      {QStringLiteral("info"), 0xe88e},
      {QStringLiteral("info_outline"), 0xe88f},
      {QStringLiteral("insights"), 0xf092},
      {QStringLiteral("launch"), 0xe895},
      {QStringLiteral("list"), 0xe896},
      {QStringLiteral("more_horiz"), 0xe5d3},
      {QStringLiteral("more_vert"), 0xe5d4},
      {QStringLiteral("notifications"), 0xe7f4},
      {QStringLiteral("open_in_new"), 0xe89e},
      {QStringLiteral("person"), 0xe7fd},
      {QStringLiteral("play_arrow"), 0xe037},
      {QStringLiteral("radio_button_checked"), 0xe837},
      {QStringLiteral("radio_button_unchecked"), 0xe836},
      {QStringLiteral("refresh"), 0xe5d5},
      {QStringLiteral("remove_circle"), 0xe15c},
      {QStringLiteral("save"), 0xe161},
      {QStringLiteral("schedule"), 0xe8b5},
      {QStringLiteral("search"), 0xe8b6},
      {QStringLiteral("settings"), 0xe8b8},
      {QStringLiteral("shield"), 0xe9e0},
      {QStringLiteral("shopping_cart"), 0xe8cc},
      {QStringLiteral("show_chart"), 0xe6e1},
      {QStringLiteral("star"), 0xe838},
      {QStringLiteral("stars"), 0xe8d0},
      {QStringLiteral("sync"), 0xe627},
      {QStringLiteral("system_update"), 0xe62a},
      {QStringLiteral("timer"), 0xe425},
      {QStringLiteral("trending_down"), 0xe8e3},
      {QStringLiteral("trending_flat"), 0xe8e4},
      {QStringLiteral("trending_up"), 0xe8e5},
      {QStringLiteral("tune"), 0xe429},
      {QStringLiteral("update"), 0xe923},
      {QStringLiteral("verified"), 0xef76},
      {QStringLiteral("verified_user"), 0xe8e8},
      {QStringLiteral("visibility"), 0xe8f4},
      {QStringLiteral("warning"), 0xe002},
      {QStringLiteral("warning_amber"), 0xf083},
  };
  return table;
}

}  // namespace

QString MaterialIcons::fontPath() {
  return QStringLiteral(
      "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

bool MaterialIcons::load() {
  // Caches the outcome so the font database is consulted at most once after success or failure.
  static int state = -1;  // -1 not tried, 0 missing, 1 loaded
  if (state >= 0) {
    return state == 1;
  }
  // Without a QGuiApplication the method returns false without recording a state, so a later call
  // made once the application exists tries again.
  if (QGuiApplication::instance() == nullptr) {
    return false;
  }
  // A system-installed font with the family name counts as loaded without adding the file.
  if (QFontDatabase::families().contains(family())) {
    state = 1;
    return true;
  }
  // The file must exist and addApplicationFont must return a non-negative id; otherwise state
  // becomes 0 and every later call returns false.
  state = QFile::exists(fontPath()) && QFontDatabase::addApplicationFont(fontPath()) >= 0 ? 1 : 0;
  return state == 1;
}

QFont MaterialIcons::font(int pixelSize) {
  // load()'s result is ignored: without the font, the QFont falls back to whatever Qt substitutes
  // for the family.
  load();
  QFont result(family());
  result.setPixelSize(pixelSize);
  result.setStyleStrategy(QFont::PreferAntialias);
  result.setHintingPreference(QFont::PreferNoHinting);
  return result;
}

char32_t MaterialIcons::codePoint(const QString& name) {
  const auto& table = _codePoints();
  const auto found = table.constFind(name);
  if (found != table.constEnd()) {
    return found.value();
  }
  bool ok = false;
  const uint value = name.toUInt(&ok, 16);
  // A name not in the table counts as a code point only if it parses as hex, has 4 or 5 characters
  // and is at least 0xe000. For example, "e002" gives 0xe002, while "12ab" (0x12ab) and "e0" give
  // 0.
  if (ok && name.size() >= 4 && name.size() <= 5 && value >= 0xe000) {
    return value;
  }
  return 0;
}

QString MaterialIcons::glyph(const QString& name) {
  const char32_t point = codePoint(name);
  if (point == 0) {
    // An unknown name is returned as is, so it draws as the ligature text, or as plain letters if
    // the font lacks the ligature.
    return name;
  }
  return QString::fromUcs4(&point, 1);
}

QPixmap MaterialIcons::pixmap(const QString& name, const QColor& color, int pixelSize,
                              qreal devicePixelRatio) {
  // The pixmap is sized in device pixels and then tagged with the ratio. For example, 24 at 2.0
  // gives a 48 x 48 buffer that paints as 24 x 24 logical pixels.
  QPixmap result(QSize(pixelSize, pixelSize) * devicePixelRatio);
  result.setDevicePixelRatio(devicePixelRatio);
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font(pixelSize));
  painter.setPen(color);
  // The glyph is centred in the logical pixelSize square, not the device-pixel one, because of the
  // ratio set above.
  painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(name));
  return result;
}

QIcon MaterialIcons::icon(const QString& name, const QColor& color, int pixelSize) {
  QIcon result;
  result.addPixmap(pixmap(name, color, pixelSize), QIcon::Normal);
  // The disabled state keeps the colour but uses alpha 90 of 255, so it draws at about a third of
  // full opacity.
  result.addPixmap(pixmap(name, QColor(color.red(), color.green(), color.blue(), 90), pixelSize),
                   QIcon::Disabled);
  return result;
}

}  // namespace zorvane::screens
