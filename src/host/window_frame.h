#pragma once

// Where the main window opens: 1280 x 860, centred on the reference rectangle (the primary
// screen's available area, or a fixed 1280 x 900 rectangle when there is no screen), and never
// smaller than 1180 x 760. The frame is not clamped to the reference rectangle.
// A remembered placement is restored when its top edge can still be reached on a screen (see
// restoredWindowPlacement). Header-only so the program and its tests share it without a library
// of their own.

#include "host/window_placement.h"

#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// How much of a restored window's top edge must lie on one screen's available area for its saved
// position to count: a strip this high and at least twice as wide, where the user can grab it.
inline constexpr int kReachableEdge = 48;

// Whether a window at `geometry` can be reached on the screen with `area`: the top strip of
// kReachableEdge pixels lies inside the area vertically and overlaps it horizontally by at least
// 2 x kReachableEdge pixels.
inline bool reachableOn(const QRect& geometry, const QRect& area) {
  if (!area.isValid()) {
    return false;
  }
  const bool topInside = geometry.top() >= area.top() && geometry.top() + kReachableEdge - 1 <= area.bottom();
  const int overlap = std::min(geometry.right(), area.right()) - std::max(geometry.left(), area.left()) + 1;
  return topInside && overlap >= 2 * kReachableEdge;
}

// The placement to open with, from the saved one (none: first start) and the screens' available
// areas, the primary screen first (empty: no screen).
// - Nothing saved: initialWindowFrame on the primary screen, not maximized.
// - The saved size is kept, but never below kMinimumWindowSize.
// - The saved position is kept when the window is reachable on any screen; otherwise it is
//   ignored: the window is centred on the primary screen's area (or the fallback reference) and
//   its size is bounded by that area, never below the minimum.
// - The maximized state is kept either way.
inline WindowPlacement restoredWindowPlacement(const std::optional<WindowPlacement>& saved,
                                               const std::vector<QRect>& screenAreas) {
  const std::optional<QRect> primary =
      screenAreas.empty() ? std::nullopt : std::optional<QRect>(screenAreas.front());
  if (!saved || saved->geometry.width() <= 0 || saved->geometry.height() <= 0) {
    return {initialWindowFrame(primary), false};
  }
  QRect geometry = saved->geometry;
  geometry.setSize(geometry.size().expandedTo(kMinimumWindowSize));
  const bool reachable = std::any_of(screenAreas.begin(), screenAreas.end(),
                                     [&](const QRect& area) { return reachableOn(geometry, area); });
  if (reachable) {
    return {geometry, saved->maximized};
  }
  const QRect reference = primary && primary->isValid() ? *primary : kFallbackReference;
  const QSize size = geometry.size().boundedTo(reference.size()).expandedTo(kMinimumWindowSize);
  const auto left = static_cast<int>(std::lround(reference.x() + (reference.width() - size.width()) / 2.0));
  const auto top = static_cast<int>(std::lround(reference.y() + (reference.height() - size.height()) / 2.0));
  return {QRect(QPoint(left, top), size), saved->maximized};
}

}  // namespace zorvane::host
