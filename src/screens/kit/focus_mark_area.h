#pragma once

// A control whose keyboard focus sits on a part of it (a list's current row): the focus mark
// outlines that part instead of the whole control.

#include <QRect>

namespace zorvane::screens {

class FocusMarkArea {
 public:
  // The part to outline, in the control's own coordinates; empty for the whole control.
  virtual QRect focusMarkRect() const = 0;

 protected:
  ~FocusMarkArea() = default;
};

}  // namespace zorvane::screens
