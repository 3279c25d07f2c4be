/*
 * Sets and reads the Linux child-subreaper flag of this process with prctl. A Pause remembers
 * whether the flag was on when it was made, clears it, and sets it again when destroyed. On other
 * systems every call returns false.
 */
#include "integrations/child_subreaper.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace zorvane::integrations {

namespace {

bool _setSubreaper(bool on) {
#ifdef __linux__
  return ::prctl(PR_SET_CHILD_SUBREAPER, on ? 1UL : 0UL, 0UL, 0UL, 0UL) == 0;
#else
  (void)on;
  return false;
#endif
}

}  // namespace

bool ChildSubreaper::enable() { return _setSubreaper(true); }

bool ChildSubreaper::enabled() {
#ifdef __linux__
  int on = 0;
  return ::prctl(PR_GET_CHILD_SUBREAPER, &on, 0UL, 0UL, 0UL) == 0 && on != 0;
#else
  return false;
#endif
}

ChildSubreaper::Pause::Pause() : resume_(enabled()) {
  if (resume_) {
    _setSubreaper(false);
  }
}

ChildSubreaper::Pause::~Pause() {
  if (resume_) {
    _setSubreaper(true);
  }
}

}  // namespace zorvane::integrations
