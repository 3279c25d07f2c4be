#pragma once

// Finds what a pipeline run left behind once its own process has ended: the programs it started
// and did not wait for. Every process of a run inherits a mark in its environment
// (ZORVANE_PIPELINE_RUN=<mark>); and since this program reaps orphans (see
// integrations::ChildSubreaper) and never adopts a program it started for the user, the orphans
// it adopted descend from its runs, also one that replaced its environment. A pass over /proc
// signals them, and collects those among our adopted children that have ended.
//
// Never taken: a process without the mark that is not our adopted orphan; a child a QProcess
// owns (it holds a pidfd for it); an adopted orphan that started after the caller decided that
// no run was going (it may belong to a new run).

#include <sys/types.h>

#include <set>
#include <string>
#include <utility>

namespace zorvane::shell {

class LeftoverSweep {
 public:
  // The environment variable that carries a run's mark.
  static constexpr char kMarkVariable[] = "ZORVANE_PIPELINE_RUN";

  // A mark no other run carries, of this program or another one: the process id, a count and
  // random digits.
  static std::string newMark();

  // Now, in the unit of a process's start time in /proc/PID/stat (clock ticks since boot).
  static unsigned long long clockTicks();

  struct Found {
    int live = 0;    // processes of the run still running (signalled, when the pass sends one)
    int reaped = 0;  // adopted ones that had ended and were collected
  };

  // `runGroup`: the process group the pipeline led; a process of the run found in it takes the
  // group with it, as does one that leads a group of its own.
  LeftoverSweep(std::string mark, pid_t runGroup);

  // One pass: sends `signal` (0: none) to every live process of the run, once each (by group
  // where its group goes as above). `adoptedBefore`: our adopted orphans that started before this
  // tick count as the run's even without the mark; 0 while a run is going (its orphans are not
  // leftovers yet). `signalledGroup`: a group that has had the signal already; its members get
  // it no second time.
  Found pass(int signal, unsigned long long adoptedBefore, pid_t signalledGroup = 0);

 private:
  std::string entry_;
  pid_t runGroup_;
  // The processes this sweep signalled (id and start time, so a reused id is not mistaken for
  // one), whose ends it may collect later, also while a run is going.
  std::set<std::pair<pid_t, unsigned long long>> signalled_;
};

}  // namespace zorvane::shell
