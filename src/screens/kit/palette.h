#pragma once

// Every colour and font of the window. Colours carry the Chinese market convention: red for
// rise, gain and the healthy state; green for fall, loss and failure; amber for caution and
// running work; blue for neutral information.

#include "store/tone.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zorvane::screens {

class Palette {
 public:
  // Meaningful colours.
  static QColor red() { return QColor::fromRgba(0xFFD92D2D); }
  static QColor green() { return QColor::fromRgba(0xFF0A8F5A); }
  static QColor amber() { return QColor::fromRgba(0xFFF59E0B); }
  static QColor blue() { return QColor::fromRgba(0xFF1D4ED8); }
  static QColor darkRed() { return QColor::fromRgba(0xFFB91C1C); }
  static QColor mutedGrey() { return QColor::fromRgba(0xFF94A3B8); }
  static QColor secondaryGrey() { return QColor::fromRgba(0xFF64748B); }
  static QColor ink() { return QColor::fromRgba(0xFF111827); }
  static QColor lineGrey() { return QColor::fromRgba(0xFFE5E7EB); }
  static QColor scrollHandle() { return QColor::fromRgba(0xFFCBD5E1); }
  static QColor slate() { return QColor::fromRgba(0xFF334155); }
  static QColor white() { return QColor::fromRgba(0xFFFFFFFF); }

  // Surfaces.
  static QColor pageBackground() { return QColor::fromRgba(0xFFF3F5F8); }
  static QColor railHeaderBackground() { return QColor::fromRgba(0xFFF8FAFC); }
  static QColor boxBackground() { return QColor::fromRgba(0xFFF6F8FA); }
  static QColor noticeBackground() { return QColor::fromRgba(0xFFFFFBEB); }
  static QColor noticeBorder() { return QColor::fromRgba(0xFFFDE68A); }
  static QColor poolRiseBackground() { return QColor::fromRgba(0xFFFFFCFC); }
  static QColor poolFallBackground() { return QColor::fromRgba(0xFFFBFEFC); }
  static QColor outsidePoolBackground() { return QColor::fromRgba(0xFFF6F8FA); }
  static QColor toastBackground() { return QColor::fromRgba(0xFF1F2937); }

  // The colour of a tone the core names (signals, alerts, advice, steps, data sources):
  // positive red, negative green, caution amber, neutral blue.
  static QColor tone(store::Tone tone);

  // `color` with its alpha replaced by `opacity` (0..1).
  static QColor withOpacity(const QColor& color, double opacity);

  // Red for 0 and above, green below 0.
  static QColor signColor(double value) { return value >= 0 ? red() : green(); }

  // "#rrggbb" for style sheets.
  static QString css(const QColor& color);

  // The text font: "PingFang SC" first, then the Simplified Chinese forms of Noto Sans CJK.
  static QStringList fontFamilies() { return {QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans CJK SC")}; }
  // Sizes are logical pixels so that the layout does not depend on the screen's dpi.
  static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
  static QFont boldFont(int pixelSize) { return font(pixelSize, QFont::Bold); }
  static QFont heavyFont(int pixelSize) { return font(pixelSize, QFont::Black); }
};

}  // namespace zorvane::screens
