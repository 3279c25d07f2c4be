#pragma once

// Reads the project folder into a new dashboard snapshot, every input file once, in a fixed
// order. Keeps what the history file's last read retained, so a grown history costs only the
// lines appended since.

#include "snapshot/dashboard_snapshot.h"
#include "store/clock.h"
#include "store/stock_report_repository.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvane::effectiveness {
class ShadowHistoryCache;
}

namespace zorvane::snapshot {

class SnapshotLoader {
 public:
  // The project folder as the repository of `root` finds it (see StockReportRepository).
  explicit SnapshotLoader(std::optional<std::string> root = std::nullopt);
  explicit SnapshotLoader(store::StockReportRepository repository);

  const store::StockReportRepository& repository() const { return repository_; }
  const std::string& root() const { return repository_.root(); }

  // Asked between the parts of a long read (the history file's); when it answers true, the load
  // fails with LoadCancelled: a program that is ending need not wait for it. Shared by copies
  // of this loader; set it before loads run.
  void setCancelCheck(std::function<bool()> cancelled) const;

  // Reads every input file once, in a fixed order, into a new snapshot; the first error ends
  // the load and propagates. The history file alone is read incrementally: what the previous
  // load retained from it is kept (shared by copies of this loader, guarded by a lock) and only
  // the lines appended since are parsed, with the same result as a full read.
  std::shared_ptr<const DashboardSnapshot> load(const store::Clock& clock = store::systemClock()) const;

 private:
  store::StockReportRepository repository_;
  std::shared_ptr<effectiveness::ShadowHistoryCache> historyCache_;
};

}  // namespace zorvane::snapshot
