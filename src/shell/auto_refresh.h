#pragma once

// The automatic refresh: while a mode is on, a timer re-reads the reports at the mode's interval
// (the smart mode runs the full system refresh at its moments of the trading day instead), and
// a LiveReload re-reads them when the pipeline's files change. Neither exists while the mode is
// off; switching modes drops a re-read still waiting.

#include "shell/auto_refresh_mode.h"
#include "store/clock.h"
#include "store/trading_calendar.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QTimer;

namespace zorvane::shell {

class LiveReload;

class AutoRefresh : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    // True while a load is running.
    std::function<bool()> loading;
    // True while a full system refresh is running.
    std::function<bool()> systemRefreshRunning;
    // Starts a quiet re-read (a tick of the timer).
    std::function<void()> reload;
    // Starts the re-read for changed files.
    std::function<void()> liveReload;
    // Starts the full system refresh (a moment of the smart mode).
    std::function<void()> runSystemRefresh;
    // The exchange calendar the smart mode keeps to (the clock alone when none is given).
    std::function<store::TradingCalendar()> calendar;
  };

  // `root` is the project folder whose files the live reload watches.
  AutoRefresh(std::string root, store::Clock clock, Hooks hooks, QObject* parent = nullptr);

  AutoRefreshMode mode() const { return mode_; }
  void setMode(AutoRefreshMode mode);
  // A tick of the timer of `mode`.
  void tick(AutoRefreshMode mode);

  // The smart mode's last moment that ran the full system refresh.
  const std::optional<QString>& lastSmartSlot() const { return lastSmartSlot_; }
  // Null while the mode is off.
  QTimer* timer() const { return timer_; }
  LiveReload* liveReload() const { return liveReload_; }

 private:
  std::string root_;
  store::Clock clock_;
  Hooks hooks_;
  AutoRefreshMode mode_ = AutoRefreshMode::off;
  QTimer* timer_ = nullptr;
  LiveReload* liveReload_ = nullptr;
  std::optional<QString> lastSmartSlot_;
};

}  // namespace zorvane::shell
