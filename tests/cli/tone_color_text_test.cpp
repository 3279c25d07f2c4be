// The snapshot writes the colour of each tone the core names through the palette's one table,
// as the colour texts the window's colours had before the core named tones.

#include "cli/snapshot_json.h"
#include "screens/kit/palette.h"

#include <gtest/gtest.h>

namespace zorvane::cli {
namespace {

TEST(ToneColorText, EachToneWritesItsPaletteColour) {
  const struct {
    store::Tone tone;
    const char* text;
    QColor color;
  } cases[] = {
      {store::Tone::positive, "0xFFD92D2D", screens::Palette::red()},
      {store::Tone::negative, "0xFF0A8F5A", screens::Palette::green()},
      {store::Tone::caution, "0xFFF59E0B", screens::Palette::amber()},
      {store::Tone::neutral, "0xFF1D4ED8", screens::Palette::blue()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toneColorText(c.tone), c.text) << c.text;
    EXPECT_EQ(screens::Palette::tone(c.tone), c.color) << c.text;
  }
}

}  // namespace
}  // namespace zorvane::cli
