// The write queue on its own: changes run one at a time in the order asked, each failure is
// announced before its change's completion, and a failure does not stop the changes behind it.

#include "project_fixture.h"

#include "shell/change_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvane::shell {
namespace {

using testing::ProjectFixture;
using testing::waitFor;

TEST(ChangeQueue, RunsOneAtATimeInOrderAndAnnouncesEachFailureBeforeItsCompletion) {
  ProjectFixture project;
  ChangeQueue queue(store::StockReportRepository(project.rootText()));

  std::mutex mutex;
  std::vector<std::string> ran;  // on the worker threads
  std::atomic<int> active = 0;
  std::atomic<bool> overlapped = false;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();

  const auto change = [&](std::string name, std::function<void()> body) {
    return [&, name, body](const store::StockReportRepository&) {
      if (++active > 1) overlapped = true;
      {
        std::lock_guard lock(mutex);
        ran.push_back(name);
      }
      struct Leave {
        std::atomic<int>& active;
        ~Leave() { --active; }
      } leave{active};
      body();
    };
  };

  std::vector<QString> events;  // on the UI thread
  QObject::connect(&queue, &ChangeQueue::failed,
                   [&](const QString& message) { events.push_back("failed " + message); });
  const auto done = [&](const QString& name) {
    return [&, name](const QString& error) {
      events.push_back("done " + name +
                       (error.isNull() ? QStringLiteral(" ok") : " [" + error + "]"));
    };
  };

  // The first change holds the queue until the others are all waiting.
  queue.enqueue(change("a", [&] { released.wait_for(std::chrono::seconds(60)); }),
                QStringLiteral("甲失败："), done("a"));
  queue.enqueue(change("b", [] { throw std::runtime_error("磁盘已满"); }),
                QStringLiteral("乙失败："), done("b"));
  queue.enqueue(change("c", [] { throw std::runtime_error(""); }), QStringLiteral("丙失败："),
                done("c"));
  queue.enqueue(change("d", [] { throw 42; }), QStringLiteral("丁失败："), done("d"));
  queue.enqueue(change("e", [] {}), QStringLiteral("戊失败："), done("e"));
  EXPECT_TRUE(queue.pending());
  release.set_value();

  ASSERT_TRUE(waitFor([&] { return !queue.pending(); }, 60000));
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_FALSE(overlapped.load());
  // An empty failure text is still a failure (announced with a general reason); anything thrown
  // that is not an exception reads as "未知错误". The completion gets the system's own text.
  EXPECT_EQ(events, (std::vector<QString>{
                        "done a ok",
                        "failed 乙失败：磁盘已满",
                        "done b [磁盘已满]",
                        "failed 丙失败：写入文件时出错",
                        "done c []",
                        "failed 丁失败：未知错误",
                        "done d [未知错误]",
                        "done e ok",
                    }));
}

TEST(ChangeQueue, AChangeQueuedFromACompletionRunsAfterTheOnesAlreadyWaiting) {
  ProjectFixture project;
  ChangeQueue queue(store::StockReportRepository(project.rootText()));
  std::vector<QString> order;
  const auto nothing = [](const store::StockReportRepository&) {};
  queue.enqueue(nothing, QString(), [&](const QString&) {
    order.push_back(QStringLiteral("first"));
    queue.enqueue(nothing, QString(),
                  [&](const QString&) { order.push_back(QStringLiteral("queued last")); });
  });
  // A change nobody waits for (no completion given) neither stops nor breaks the queue.
  queue.enqueue(nothing, QString(), {});
  queue.enqueue(nothing, QString(),
                [&](const QString&) { order.push_back(QStringLiteral("second")); });
  ASSERT_TRUE(waitFor([&] { return !queue.pending(); }, 30000));
  EXPECT_EQ(order, (std::vector<QString>{"first", "second", "queued last"}));
}

}  // namespace
}  // namespace zorvane::shell
