#pragma once

// Where the main window opens, first or remembered: always inside the available area of a
// screen, with room kept above for the title bar the window manager adds. The window keeps its
// size where the area allows (1280 x 860 the first time) and is shrunk and moved into the area
// where it does not; a screen too small for the content's minimum gets the window maximized.
// Once the window manager's frame is known, the window is placed again by that frame.
// Header-only so the program and its tests share it without a library of their own.

#include "host/window_placement.h"
#include "shell/dashboard_screen.h"

#include <QMargins>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zorvane::host {

// The smallest content at which nothing is cut: the page frame's own minimum width (below it
// the header's buttons would scroll away).
inline constexpr QSize kMinimumWindowSize{shell::DashboardScreen::kMinimumFrameWidth, 760};
inline constexpr QSize kInitialWindowSize{1280, 860};
// The reference area when there is no screen at all.
inline constexpr QRect kFallbackReference{0, 0, 1280, 900};
// The window manager's frame around the content, which is not known before the window is shown:
// room for a title bar above it.
inline constexpr QMargins kAssumedFrameMargins{0, 32, 0, 0};

// The placement to open with, from the saved one (none: first start) and the screens' available
// areas, the primary screen first (empty: no screen).
// - The screen is the one the saved geometry overlaps most, else the primary one.
// - The content may take that screen's area less kAssumedFrameMargins. When that is smaller than
//   kMinimumWindowSize the window opens maximized.
// - Otherwise the size (the saved one, or kInitialWindowSize) is bounded by the content area and
//   never below the minimum; the position (the saved one, or centred in the content area) is
//   moved just far enough to bring the whole window into the content area.
// - A saved maximized state is kept.
inline WindowPlacement fittedWindowPlacement(const std::optional<WindowPlacement>& saved,
                                             const std::vector<QRect>& screenAreas) {
  const bool hasSaved = saved && saved->geometry.width() > 0 && saved->geometry.height() > 0;
  QRect reference = kFallbackReference;
  if (!screenAreas.empty() && screenAreas.front().isValid()) {
    reference = screenAreas.front();
  }
  if (hasSaved) {
    long long best = 0;
    for (const QRect& area : screenAreas) {
      const QRect overlap = area.intersected(saved->geometry);
      const long long size = overlap.isValid() ? 1LL * overlap.width() * overlap.height() : 0;
      if (area.isValid() && size > best) {
        best = size;
        reference = area;
      }
    }
  }
  const QRect content = reference.marginsRemoved(kAssumedFrameMargins);
  const QSize wanted = hasSaved ? saved->geometry.size() : kInitialWindowSize;
  if (content.width() < kMinimumWindowSize.width() || content.height() < kMinimumWindowSize.height()) {
    // Restoring down from maximized lands at the area's corner.
    return {QRect(content.topLeft(), wanted.expandedTo(kMinimumWindowSize)), true};
  }
  const QSize size = wanted.boundedTo(content.size()).expandedTo(kMinimumWindowSize);
  QPoint at;
  if (hasSaved) {
    at = saved->geometry.topLeft();
  } else {
    at = QPoint(static_cast<int>(std::lround(content.x() + (content.width() - size.width()) / 2.0)),
                static_cast<int>(std::lround(content.y() + (content.height() - size.height()) / 2.0)));
  }
  at.setX(std::clamp(at.x(), content.left(), content.right() - size.width() + 1));
  at.setY(std::clamp(at.y(), content.top(), content.bottom() - size.height() + 1));
  return {QRect(at, size), hasSaved && saved->maximized};
}

// The content geometry that puts the window manager's whole frame (`frame`: its margins around
// the content, known once the window is shown) inside `available`, or none when that frame
// cannot fit there at the minimum size: the window is then maximized.
// - The content keeps `wanted` where the room inside the frame allows, else it is bounded by
//   that room (never below kMinimumWindowSize).
// - It keeps `at` (the content's top-left) moved just far enough to bring the frame inside;
//   without `at` it is centred in that room.
inline std::optional<QRect> frameFittedGeometry(const QRect& available, const QMargins& frame,
                                                const QSize& wanted, std::optional<QPoint> at) {
  const QRect room = available.marginsRemoved(frame);
  if (!room.isValid() || room.width() < kMinimumWindowSize.width() ||
      room.height() < kMinimumWindowSize.height()) {
    return std::nullopt;
  }
  const QSize size = wanted.boundedTo(room.size()).expandedTo(kMinimumWindowSize);
  QPoint topLeft = at.value_or(
      QPoint(static_cast<int>(std::lround(room.x() + (room.width() - size.width()) / 2.0)),
             static_cast<int>(std::lround(room.y() + (room.height() - size.height()) / 2.0))));
  topLeft.setX(std::clamp(topLeft.x(), room.left(), room.right() - size.width() + 1));
  topLeft.setY(std::clamp(topLeft.y(), room.top(), room.bottom() - size.height() + 1));
  return QRect(topLeft, size);
}

// The first placement on a screen with the available area `availableArea` (none: no screen).
inline WindowPlacement initialWindowPlacement(const std::optional<QRect>& availableArea) {
  return fittedWindowPlacement(std::nullopt, availableArea ? std::vector<QRect>{*availableArea}
                                                           : std::vector<QRect>{});
}

}  // namespace zorvane::host
