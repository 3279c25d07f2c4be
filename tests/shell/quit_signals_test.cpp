// SIGINT, SIGTERM and SIGHUP reach the event loop as one Qt signal each, through a handler that
// only writes a byte; the handlers that were there before come back afterwards.

#include "shell/quit_signals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace zorvane::shell {
namespace {

// The disposition of `signal` now.
void (*_handlerOf(int signal))(int) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

// Sets a disposition for the length of a scope.
class Disposition {
 public:
  Disposition(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction wanted {};
    wanted.sa_handler = handler;
    sigemptyset(&wanted.sa_mask);
    ::sigaction(signal_, &wanted, &previous_);
  }
  ~Disposition() { ::sigaction(signal_, &previous_, nullptr); }

 private:
  int signal_;
  struct sigaction previous_ {};
};

TEST(QuitSignalsTest, EachQuitSignalArrivesInTheEventLoopAndTheOldHandlerReturns) {
  for (const int signal : QuitSignals::kSignals) {
    SCOPED_TRACE(::strsignal(signal));
    // What was there before (a default disposition would end the test program if the handler
    // failed to take its place).
    const Disposition before(signal, SIG_DFL);
    {
      QuitSignals quitSignals;
      ASSERT_TRUE(quitSignals.installed());
      QSignalSpy received(&quitSignals, &QuitSignals::received);
      ASSERT_EQ(::raise(signal), 0);
      ASSERT_TRUE(received.count() == 1 || received.wait(10000));
      EXPECT_EQ(received.count(), 1);
      EXPECT_EQ(received.at(0).at(0).toInt(), signal);
    }
    EXPECT_EQ(_handlerOf(signal), SIG_DFL);
  }
}

TEST(QuitSignalsTest, AnIgnoredHangUpStaysIgnored) {
  // nohup: the program is meant to outlive its terminal.
  const Disposition ignored(SIGHUP, SIG_IGN);
  QuitSignals quitSignals;
  ASSERT_TRUE(quitSignals.installed());
  EXPECT_EQ(_handlerOf(SIGHUP), SIG_IGN);
  EXPECT_NE(_handlerOf(SIGTERM), SIG_IGN);
  EXPECT_NE(_handlerOf(SIGTERM), SIG_DFL);
}

TEST(QuitSignalsTest, OnlyOneObjectHandlesTheSignals) {
  QuitSignals first;
  QuitSignals second;
  EXPECT_TRUE(first.installed());
  EXPECT_FALSE(second.installed());
  QSignalSpy toFirst(&first, &QuitSignals::received);
  QSignalSpy toSecond(&second, &QuitSignals::received);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(toFirst.count() == 1 || toFirst.wait(10000));
  EXPECT_EQ(toSecond.count(), 0);
}

}  // namespace
}  // namespace zorvane::shell
