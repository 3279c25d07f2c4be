#pragma once

// Where the main window sits: its normal (not maximized) geometry in screen coordinates, the
// content area without the window manager's frame, and whether it is maximized. This is what
// the window remembers between runs; page, automatic mode and filters are never part of it.

#include <QRect>

namespace zorvane::host {

struct WindowPlacement {
  QRect geometry;
  bool maximized = false;

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

}  // namespace zorvane::host
