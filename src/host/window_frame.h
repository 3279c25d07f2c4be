#pragma once

// Where the main window opens: 1280 x 860, centred on the reference rectangle (the primary
// screen's available area, or a fixed 1280 x 900 rectangle when there is no screen), and never
// smaller than 1180 x 760. The frame is not clamped to the reference rectangle.
// Header-only so the program and its tests share it without a library of their own.

#include <QRect>
#include <QSize>

#include <cmath>
#include <optional>

namespace zorvane::host {

inline constexpr QSize kMinimumWindowSize{1180, 760};
inline constexpr QSize kInitialWindowSize{1280, 860};
inline constexpr QRect kFallbackReference{0, 0, 1280, 900};

// The initial frame for a screen's available area (none: no screen). A centre that falls on a
// half pixel is rounded half away from zero.
inline QRect initialWindowFrame(const std::optional<QRect>& availableArea) {
  const QRect reference = availableArea && availableArea->isValid() ? *availableArea : kFallbackReference;
  const double midX = reference.x() + reference.width() / 2.0;
  const double midY = reference.y() + reference.height() / 2.0;
  const auto left = static_cast<int>(std::lround(midX - kInitialWindowSize.width() / 2.0));
  const auto top = static_cast<int>(std::lround(midY - kInitialWindowSize.height() / 2.0));
  return {QPoint(left, top), kInitialWindowSize};
}

}  // namespace zorvane::host
