#pragma once

// A small project folder written by the test itself, a settable clock and waiting helpers for
// the shell tests.

#include "store/clock.h"
#include "support/local_time.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zorvane::testing {

// A clock the test moves by hand; safe to read from the load threads, also from a load that is
// still running when the test ends.
class FakeClock {
 public:
  // Nanoseconds since 1970 in 64 bits (a 128-bit atomic is not lock-free); test times lie in
  // the system clock's range.
  explicit FakeClock(store::TimePoint start)
      : ticks_(std::make_shared<std::atomic<std::int64_t>>(_ticks(start))) {}
  void set(store::TimePoint time) { *ticks_ = _ticks(time); }
  store::Clock clock() const {
    return [ticks = ticks_] { return store::TimePoint(std::chrono::nanoseconds(ticks->load())); };
  }

 private:
  static std::int64_t _ticks(store::TimePoint time) {
    return static_cast<std::int64_t>(time.time_since_epoch().count());
  }

  std::shared_ptr<std::atomic<std::int64_t>> ticks_;
};

class ProjectFixture {
 public:
  ProjectFixture() { writeShadowReport(); }

  QString root() const { return dir_.path(); }
  std::string rootText() const { return dir_.path().toStdString(); }
  QString path(const QString& relative) const { return dir_.path() + relative; }

  void write(const QString& relative, const QByteArray& content) const {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(content);
  }
  QByteArray read(const QString& relative) const {
    QFile in(path(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }
  bool exists(const QString& relative) const { return QFile::exists(path(relative)); }
  void remove(const QString& relative) const { QFile::remove(path(relative)); }

  void writeShadowReport() const {
    write("/reports/latest/market_scan_shadow.json", R"({
  "date": "2026-06-29",
  "generated_at": "2026-06-29T09:20:00",
  "top_rows": [
    {"code": "600519", "name": "贵州茅台", "price": 1500.0, "pct_change": 1.2, "score": 88.5},
    {"code": "000858", "name": "五粮液", "price": 132.5, "pct_change": -0.8, "score": 80.1}
  ]
})");
  }

  // Settings with the current disclaimer accepted (so no dialog opens), two accounts.
  void writeAcceptedSettings() const {
    write("/data-cache/app/user_accounts.json", R"({
  "active_account_id": "main",
  "accounts": [
    {"id": "main", "name": "主账号", "watchlist": [{"code": "600519", "name": "贵州茅台"}]},
    {"id": "sim", "name": "模拟盘", "watchlist": []}
  ],
  "disclaimer_accepted_version": "2026-06-30-v1",
  "disclaimer_accepted_at": "2026-06-29T08:00:00.000"
})");
  }

  void writePositions(const QByteArray& positionsArray) const {
    write("/data-cache/manual-trading/manual_positions.json",
          "{\n  \"positions\": " + positionsArray + "\n}");
  }

  // scripts/refresh_full_pipeline.py with the given Python body.
  void writeRefreshScript(const QByteArray& body) const {
    write("/scripts/refresh_full_pipeline.py", "import sys, os, time\n" + body + "\n");
  }

 private:
  QTemporaryDir dir_;
};

// Processes events until `done` holds or the time is up.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 15000) {
  return QTest::qWaitFor(done, timeoutMs);
}

}  // namespace zorvane::testing
