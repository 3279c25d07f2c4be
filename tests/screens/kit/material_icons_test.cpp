/*
 * Checks the bundled icon font and how icon names resolve. The font must load, and each icon name
 * the screens use must map to a nonzero code point that the font really holds. A name and its
 * four-digit hex text resolve alike, while an unknown name resolves to zero and is drawn as its
 * own text. A pixmap drawn in a palette colour must actually carry that colour.
 */
#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

// Every icon name the screens use resolves to a glyph that the bundled font really has.
TEST(MaterialIconsFont, NamesUsedByTheScreensResolveToGlyphsInTheFont) {
  // The font path is printed on failure, so a missing or unreadable file shows where it was looked
  // for.
  ASSERT_TRUE(MaterialIcons::load()) << MaterialIcons::fontPath().toStdString();
  const QFontMetrics metrics(MaterialIcons::font(24));
  const QStringList names = {
      "account_circle", "add", "add_circle", "analytics", "arrow_downward", "arrow_upward", "av_timer",
      "backup", "bar_chart", "block", "cancel", "check", "check_circle", "chevron_right", "close",
      "content_copy", "delete", "description", "edit", "error", "error_outline", "file_download", "flag",
      "folder", "folder_open", "history", "hourglass_empty", "info", "info_outline", "insights", "launch",
      "list", "more_horiz", "more_vert", "notifications", "open_in_new", "person", "play_arrow",
      "radio_button_checked", "radio_button_unchecked", "refresh", "remove_circle", "save", "schedule",
      "search", "settings", "shield", "shopping_cart", "show_chart", "star", "stars", "sync",
      "system_update", "timer", "trending_down", "trending_flat", "trending_up", "tune", "update",
      "verified", "verified_user", "visibility", "warning", "warning_amber", "e7ef", "f8ee"};
  for (const QString& name : names) {
    // Zero marks an unknown name, so both checks are needed: a known name whose code point the
    // font lacks passes the first check but fails the second.
    const char32_t point = MaterialIcons::codePoint(name);
    EXPECT_NE(point, 0u) << name.toStdString();
    EXPECT_TRUE(metrics.inFontUcs4(point)) << name.toStdString();
  }
}

TEST(MaterialIconsFont, UnknownNamesAndHexTexts) {
  EXPECT_EQ(MaterialIcons::codePoint("e002"), 0xe002u);
  EXPECT_EQ(MaterialIcons::codePoint("warning"), 0xe002u);
  EXPECT_EQ(MaterialIcons::codePoint("no_such_icon"), 0u);
  // A two-digit text is not taken as a code point, so it resolves like an unknown name.
  EXPECT_EQ(MaterialIcons::codePoint("12"), 0u);
  // An unknown name is drawn by its ligature.
  EXPECT_EQ(MaterialIcons::glyph("no_such_icon"), QStringLiteral("no_such_icon"));
  // A known name comes back as one character instead of the name's own text.
  EXPECT_EQ(MaterialIcons::glyph("add").size(), 1);
}

TEST(MaterialIconsFont, PixmapDrawsTheIconInItsColour) {
  const QImage image = MaterialIcons::pixmap("check_circle", Palette::red(), 24, 1.0).toImage();
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // A pixel counts only when it is nearly opaque, strongly red and low in green, so the
      // transparent background and faint antialiased edges are left out.
      coloured += pixel.alpha() > 200 && pixel.red() > 180 && pixel.green() < 90 ? 1 : 0;
    }
  }
  // More than 100 such pixels means the glyph was filled in red, not left blank.
  EXPECT_GT(coloured, 100);
}

}  // namespace
}  // namespace zorvane::screens
