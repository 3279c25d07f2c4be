#pragma once

// This program as the reaper of orphans among its descendants (Linux's "child subreaper"): a
// program a pipeline run leaves behind when its parent ends (one that started a session of its
// own, a double-forked daemon) becomes our child instead of init's, so the sweep after the run
// still finds it and its end is collected here. Elsewhere nothing happens.

namespace zorvane::integrations {

class ChildSubreaper {
 public:
  // Turns it on for the rest of the program's life (again and again is fine); false where the
  // system has no such thing or refuses it.
  static bool enable();
  static bool enabled();

  // While a Pause lives, orphans pass this program by as if it were no subreaper. A program
  // started for the user (QProcess::startDetached: its intermediate parent ends before the call
  // returns) must never become our child: the sweep after a run would take it for a leftover.
  // Only on the thread that enables it (the UI thread).
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    bool resume_ = false;
  };
};

}  // namespace zorvane::integrations
