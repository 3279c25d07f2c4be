#pragma once

// The desktop notification that the recent Top10 recommendations have clearly weakened: sent once
// per newest trade date of the T+10 curve, on a re-read, while the decay reads "weakening".

#include "effectiveness/effectiveness_evidence.h"

#include <QString>

#include <optional>
#include <string>

namespace zorvane::shell {

class DecayAnnouncement {
 public:
  struct Message {
    // "Zorvane：近期走弱".
    QString summary;
    // The two means and the difference interval.
    QString body;
  };

  // The first snapshot after the start: a weakening already there is shown on the history page
  // and is not announced again for its date.
  void baseline(const effectiveness::EffectivenessEvidence& evidence);
  // A re-read: the message when it weakened and its newest date was not yet announced.
  std::optional<Message> next(const effectiveness::EffectivenessEvidence& evidence);

 private:
  static std::string _newestDate(const effectiveness::EffectivenessEvidence& evidence);

  std::string announcedDate_;
};

}  // namespace zorvane::shell
