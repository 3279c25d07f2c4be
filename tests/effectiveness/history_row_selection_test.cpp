#include "effectiveness/history_row_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zorvane::effectiveness {
namespace selection_test {

HistoryRowBatch::Row row(const std::string& date, int rank, const std::string& createdAt,
                         double t3 = 1.5) {
  HistoryRowBatch::Row row;
  row.record.tradeDate = date;
  row.record.rank = rank;
  row.record.code = "600001";
  row.record.t3Return = t3;
  row.record.hasT3 = true;
  row.createdAt = createdAt;
  return row;
}

// The revision moves exactly when the retained records change, so statistics kept for one
// revision stay right while it holds.
TEST(HistoryRowSelection, RevisionMovesOnlyWhenARecordChanges) {
  struct Case {
    const char* name;
    HistoryRowBatch::Row later;
    bool changes;
  };
  const double nan = std::nan("");
  const std::vector<Case> cases = {
      {"the same row again", row("2026-05-01", 1, "t1"), false},
      {"the same row from a later run", row("2026-05-01", 1, "t2"), false},
      {"a later run with another return", row("2026-05-01", 1, "t2", 2.5), true},
      {"an earlier run with another return (loses)", row("2026-05-01", 1, "t0", 2.5), false},
      {"zero of the other sign", row("2026-05-01", 2, "t1", -0.0), true},
      {"the same NaN", row("2026-05-01", 3, "t1", nan), false},
      {"another rank", row("2026-05-01", 4, "t1"), true},
      {"another date", row("2026-05-02", 1, "t1"), true},
  };
  // Ranks 1 to 3 of one day, the second with a return of 0, the third with a NaN.
  const auto seeded = [nan](HistoryRowSelection& selection) {
    HistoryRowBatch first;
    first.next() = row("2026-05-01", 1, "t1");
    first.next() = row("2026-05-01", 2, "t1", 0.0);
    first.next() = row("2026-05-01", 3, "t1", nan);
    selection.absorb(first);
    return selection.revision();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryRowSelection selection;
    const auto before = seeded(selection);
    const auto records = selection.records();

    HistoryRowBatch batch;
    batch.next() = c.later;
    selection.absorb(batch);
    EXPECT_EQ(selection.revision() != before, c.changes);
    if (!c.changes) {
      EXPECT_EQ(selection.records().size(), records.size());
    }

    // The same through a selection of a later part of the file.
    HistoryRowSelection viaPart;
    const auto partBefore = seeded(viaPart);
    HistoryRowSelection later;
    HistoryRowBatch laterBatch;
    laterBatch.next() = c.later;
    later.absorb(laterBatch);
    viaPart.absorb(later);
    EXPECT_EQ(viaPart.revision() != partBefore, c.changes);
  }
}

}  // namespace selection_test
}  // namespace zorvane::effectiveness
