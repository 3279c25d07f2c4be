/*
 * Maps core tones to the palette's colours and turns colours and font settings into style-sheet
 * strings and QFonts.
 */
#include "screens/kit/palette.h"

namespace zorvane::screens {

QColor Palette::tone(store::Tone tone) {
  switch (tone) {
    case store::Tone::positive: return red();
    case store::Tone::negative: return green();
    case store::Tone::caution: return amber();
    case store::Tone::neutral: return blue();
  }
  // Reached only by a tone value outside the four named cases; it falls back to neutral blue.
  return blue();
}

QColor Palette::withOpacity(const QColor& color, double opacity) {
  QColor result = color;
  result.setAlphaF(static_cast<float>(opacity));
  return result;
}

QString Palette::css(const QColor& color) {
  // Opaque colours give "#rrggbb". Any other colour gives rgba() with the alpha as an integer from
  // 0 to 255.
  if (color.alpha() == 255) {
    return color.name(QColor::HexRgb);
  }
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(color.alpha());
}

QFont Palette::font(int pixelSize, QFont::Weight weight) {
  QFont result;
  // Several families let Qt use the second when the first is not installed.
  result.setFamilies(fontFamilies());
  result.setPixelSize(pixelSize);
  result.setWeight(weight);
  result.setStyleStrategy(QFont::PreferAntialias);
  return result;
}

}  // namespace zorvane::screens
