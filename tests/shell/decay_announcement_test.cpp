/*
 * Checks that DecayAnnouncement, once given a baseline, returns a message from next() for a
 * weakening decay state at most once per newest curve date. A weakening baseline suppresses its
 * own date, and an empty date is never announced.
 */
#include "shell/decay_announcement.h"

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

// Builds evidence with one curve day dated `newest`, or with no curve days when it is empty, plus
// the given decay state.
effectiveness::EffectivenessEvidence evidence(const std::string& newest, const std::string& state) {
  effectiveness::EffectivenessEvidence out;
  if (!newest.empty()) out.curveDays.push_back(effectiveness::CurveDay{newest, -1, 10, -1});
  out.decay.state = state;
  return out;
}

TEST(DecayAnnouncement, OncePerNewestDateWhileWeakening) {
  DecayAnnouncement announcement;
  // Weakening at the start is on the history page; it is not announced for that date.
  announcement.baseline(evidence("2026-03-02", "weakening"));
  EXPECT_FALSE(announcement.next(evidence("2026-03-02", "weakening")));

  const auto message = announcement.next(evidence("2026-03-03", "weakening"));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->summary, QStringLiteral("Zorvane：近期走弱"));
  EXPECT_TRUE(message->body.startsWith(QStringLiteral("近期走弱：近0个交易日"))) << message->body.toStdString();
  EXPECT_FALSE(announcement.next(evidence("2026-03-03", "weakening")));

  // Leaving the weakening state and coming back on a later date announces again.
  EXPECT_FALSE(announcement.next(evidence("2026-03-04", "steady")));
  EXPECT_FALSE(announcement.next(evidence("2026-03-05", "strengthening")));
  EXPECT_TRUE(announcement.next(evidence("2026-03-06", "weakening")));
  // Without a newest date there is nothing to announce, even while weakening.
  EXPECT_FALSE(announcement.next(evidence("", "weakening")));
}

TEST(DecayAnnouncement, AStartWithoutWeakeningAnnouncesTheFirstOne) {
  DecayAnnouncement announcement;
  announcement.baseline(evidence("2026-03-02", "steady"));
  // A baseline that is not weakening leaves its own date open, so the first weakening on it is
  // announced.
  EXPECT_TRUE(announcement.next(evidence("2026-03-02", "weakening")));
}

}  // namespace
}  // namespace zorvane::shell
