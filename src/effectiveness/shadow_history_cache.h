#pragma once

// What a history load retained, kept between loads so the next load of the same, grown file
// parses only the bytes appended since.

#include "effectiveness/effectiveness_stats.h"
#include "effectiveness/history_line_reader.h"
#include "store/app_config.h"
#include "store/json_values.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zorvane::effectiveness {

class ShadowHistoryCache {
 public:
  // A large read is split into up to `parseThreads` parts of at least `minPartBytes`, each
  // parsed on its own thread; `parseThreads` 0 means one per core (at most eight).
  explicit ShadowHistoryCache(unsigned parseThreads = 0,
                              std::size_t minPartBytes = historyPartMinBytes);
  ~ShadowHistoryCache();
  ShadowHistoryCache(const ShadowHistoryCache&) = delete;
  ShadowHistoryCache& operator=(const ShadowHistoryCache&) = delete;

  // The statistics of the history file at `historyPath` (else of `report`), exactly as a full
  // read of the file's current bytes gives them. The previous load's selection is reused when
  // the file is the same one (device and inode), not shorter, and every byte up to the previous
  // end of the parsed lines hashes as it did then; only the bytes after that end are parsed.
  // The hash is skipped only for a file whose size and times are as the previous load found
  // them, when those times lay outside the read's time-stamp tick. Anything else, and any load
  // after a failed one, reads the whole file. Safe to call from several threads (one load at
  // a time). The net figures pay the round-trip cost `roundTripCostPct` (percent); a load with
  // another cost than the previous one computes the statistics of the kept rows again.
  EffectivenessStats load(const std::string& historyPath, const store::Json& report,
                          double roundTripCostPct = store::AppConfig::defaultRoundTripCostPct);

  // Where the last load began parsing: 0 for a whole read, the previous end when the kept
  // selection was reused.
  std::uint64_t lastParsedFrom();

  // Asked between the parts of every later load (from the loading thread); when it answers
  // true, the load fails with store::LoadCancelled. Set it before loads run.
  void setCancelCheck(std::function<bool()> cancelled);

  // Forgets the kept selection; the next load reads the whole file.
  void clear();

  struct State;

 private:
  unsigned parseThreads_;
  std::size_t minPartBytes_;
  std::function<bool()> cancelled_;
  std::mutex mutex_;
  std::unique_ptr<State> state_;
};

}  // namespace zorvane::effectiveness
