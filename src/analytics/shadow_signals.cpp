/*
 * Turns each shadow-pool row into an execution signal and counts the first ten rows by the state
 * of that signal. The three counts share _countTopRows, which recomputes every row's signal and
 * hands both the row and its signal to a predicate, so nothing is cached between counts. The entry
 * and wait counts test disjoint signal kinds, but the risk count also takes any flagged row, so a
 * flagged row in the buy zone is counted in both the entry and the risk count.
 */
#include "analytics/shadow_signals.h"

#include "effectiveness/rank_window.h"

#include <algorithm>

namespace zorvane::analytics {

namespace {

// Rows 1 to 10 of the pool: a row's rank is its position.
constexpr std::size_t _topRowCount = effectiveness::top10Ranks.last;

template <typename Predicate>
int _countTopRows(const snapshot::DashboardSnapshot& snapshot, Predicate predicate) {
  const auto& rows = snapshot.shadowRows;
  // A pool shorter than ten rows is counted as far as it goes; an empty pool gives 0.
  const std::size_t end = std::min(rows.size(), _topRowCount);
  int count = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (predicate(rows[i], _shadowSignal(rows[i]))) {
      ++count;
    }
  }
  return count;
}

}  // namespace

ExecutionSignal _shadowSignal(const store::ShadowRow& row) {
  return ExecutionSignal::fromPrices(row.entryTarget, row.entryTarget, row.invalidBelow,
                                     row.noChaseAbove, row.price);
}

std::vector<store::ShadowRow> shadowTopRows(const snapshot::DashboardSnapshot& snapshot) {
  const auto& rows = snapshot.shadowRows;
  const std::size_t end = std::min(rows.size(), _topRowCount);
  return std::vector<store::ShadowRow>(rows.begin(), rows.begin() + static_cast<long>(end));
}

int shadowInEntryCount(const snapshot::DashboardSnapshot& snapshot) {
  return _countTopRows(snapshot, [](const store::ShadowRow&, const ExecutionSignal& signal) {
    return signal.kind == ExecutionSignal::Kind::inBuyZone;
  });
}

int shadowWaitCount(const snapshot::DashboardSnapshot& snapshot) {
  return _countTopRows(snapshot, [](const store::ShadowRow&, const ExecutionSignal& signal) {
    return signal.kind == ExecutionSignal::Kind::awaitingPullback ||
           signal.kind == ExecutionSignal::Kind::belowBuyPoint;
  });
}

int shadowRiskCount(const snapshot::DashboardSnapshot& snapshot) {
  return _countTopRows(snapshot, [](const store::ShadowRow& row, const ExecutionSignal& signal) {
    return signal.kind == ExecutionSignal::Kind::chasedHigh ||
           signal.kind == ExecutionSignal::Kind::invalidated || !row.flags.empty();
  });
}

}  // namespace zorvane::analytics
