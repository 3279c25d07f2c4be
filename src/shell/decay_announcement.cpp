/*
 * Remembers the newest curve date it has announced, so a "weakening" decay gives at most one
 * message per new newest curve date; baseline records the current date without a message.
 */
#include "shell/decay_announcement.h"
#include "screens/page/qt_text.h"

namespace zorvane::shell {

std::string DecayAnnouncement::_newestDate(const effectiveness::EffectivenessEvidence& evidence) {
  // With no curve days the result is empty, and next then announces nothing.
  return evidence.curveDays.empty() ? std::string() : evidence.curveDays.back().date;
}

void DecayAnnouncement::baseline(const effectiveness::EffectivenessEvidence& evidence) {
  if (evidence.decay.state == "weakening") {
    announcedDate_ = _newestDate(evidence);
  }
}

std::optional<DecayAnnouncement::Message> DecayAnnouncement::next(
    const effectiveness::EffectivenessEvidence& evidence) {
  const std::string newest = _newestDate(evidence);
  // Once the state leaves "weakening", announcedDate_ keeps its old date.
  if (evidence.decay.state != "weakening" || newest.empty() || newest == announcedDate_) {
    return std::nullopt;
  }
  announcedDate_ = newest;
  return Message{QStringLiteral("Zorvane：") + screens::toQString(evidence.decay.stateText()),
                 screens::toQString(evidence.decay.summaryText())};
}

}  // namespace zorvane::shell
