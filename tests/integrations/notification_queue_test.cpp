/*
 * Checks the two ways NotificationQueue bounds what is waiting. A newer push of a kind replaces
 * the waiting entry of that kind, and past kMaxWaiting distinct kinds the oldest waiting entry is
 * dropped.
 */
#include "integrations/notification_queue.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zorvane::integrations {
namespace {

// Pops until pop() returns an empty optional, recording each entry as kind:summary in pop order.
QStringList _drain(NotificationQueue& queue) {
  QStringList summaries;
  while (auto entry = queue.pop()) {
    summaries << entry->kind + ":" + entry->summary;
  }
  return summaries;
}

TEST(NotificationQueue, ANewerOneOfAKindTakesThePlaceOfTheWaitingOne) {
  NotificationQueue queue;
  queue.push({"alerts", "1", "b"});
  queue.push({"update", "u", "b"});
  for (int i = 2; i <= 500; ++i) {
    queue.push({"alerts", QString::number(i), "b"});
  }
  EXPECT_EQ(queue.size(), 2u);
  // alerts:500 still comes first, so the replacement keeps the queue position of the first alerts
  // entry.
  EXPECT_EQ(_drain(queue), (QStringList{"alerts:500", "update:u"}));
  EXPECT_FALSE(queue.pop().has_value());
}

TEST(NotificationQueue, BeyondTheBoundTheOldestWaitingIsDropped) {
  NotificationQueue queue;
  for (int i = 0; i < 20; ++i) {
    queue.push({QStringLiteral("k%1").arg(i), "s", "b"});
  }
  ASSERT_EQ(queue.size(), NotificationQueue::kMaxWaiting);
  const QStringList kept = _drain(queue);
  // Of the 20 distinct kinds, the first 20 - kMaxWaiting were dropped, oldest first.
  EXPECT_EQ(kept.front(), QStringLiteral("k%1:s").arg(20 - static_cast<int>(NotificationQueue::kMaxWaiting)));
  EXPECT_EQ(kept.back(), "k19:s");
}

}  // namespace
}  // namespace zorvane::integrations
