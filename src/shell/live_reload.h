#pragma once

// Re-reads the reports when the pipeline's files change (see ReportChangeWatcher), coalescing
// bursts: a change waits `kSettle` for the writes around it, re-reads start at least `minGap`
// apart (counted from every re-read the owner reports, whatever started it), and none starts
// while a load is running: a change that comes meanwhile is read once that load has finished.
//
// The program's own files (positions, settings) are watched the same way, so a change another
// window or program makes is read too. A re-read takes note of them as it starts, and a change
// to them that the latest re-read has already seen (the window's own save, which re-reads
// anyway) starts no second one.
//
// The owner creates it while an automatic refresh mode is on and destroys it when the mode is
// switched off, which drops a re-read still waiting.

#include "shell/file_marks.h"
#include "shell/report_change_watcher.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

namespace zorvane::shell {

class LiveReload : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    // True while a load is running.
    std::function<bool()> busy;
    // Starts a re-read (which the owner reports through `noteReloadStarted`).
    std::function<void()> reload;
  };

  LiveReload(const std::string& root, Hooks hooks, std::chrono::milliseconds minGap = kMinGap,
             QObject* parent = nullptr);

  // Any re-read started (the gap counts from here) or finished (a waiting re-read may go).
  void noteReloadStarted();
  void noteReloadFinished();

  ReportChangeWatcher* watcher() { return &watcher_; }
  ReportChangeWatcher* ownFilesWatcher() { return &ownWatcher_; }
  // True while a change waits for its re-read.
  bool pending() const { return pending_ || ownPending_; }

  static constexpr std::chrono::milliseconds kMinGap{2000};
  static constexpr std::chrono::milliseconds kSettle{250};

 private:
  void _onChanged();
  void _onOwnFileChanged();
  void _schedule();
  void _fire();

  ReportChangeWatcher watcher_;
  ReportChangeWatcher ownWatcher_;
  FileMarks ownMarks_;
  Hooks hooks_;
  std::chrono::milliseconds minGap_;
  QTimer timer_;
  bool pending_ = false;
  bool ownPending_ = false;
  std::chrono::steady_clock::time_point lastStart_{};
  bool started_ = false;
};

}  // namespace zorvane::shell
