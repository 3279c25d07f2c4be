/*
 * Measures how much the list changes from one trade date to the next. It groups the distinct codes
 * of each trade date, puts the dates in order, and for each neighbouring pair takes the percent of
 * the later date's codes that the earlier date lacked. Dates and codes are compared as numbers
 * from RecordKeys, which are either built from the rows or taken from the caller's keys.
 */
#include "effectiveness/list_turnover.h"

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/history_statistics.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace zorvane::effectiveness {

namespace {

// The mean of `shares` from `first` on, summed in order.
double _meanFrom(const std::vector<double>& shares, std::size_t first) {
  // `first` must be below shares.size(). The call for recent pairs keeps it there, because
  // `shares` is checked to be non-empty first.
  double sum = 0;
  for (std::size_t i = first; i < shares.size(); ++i) sum += shares[i];
  return sum / static_cast<double>(shares.size() - first);
}

}  // namespace

ListTurnover ListTurnover::fromRows(const std::vector<const ShadowHistoryRecord*>& rows,
                                   const RecordKeys* keys) {
  // Per date (in date order) the distinct codes, as numbers: equal codes, equal numbers.
  const RecordKeys numbers = RecordKeys::ofRows(rows, keys);
  std::vector<std::string_view> dates;
  std::vector<std::vector<std::uint32_t>> codes;
  std::vector<std::uint32_t> slotOf;  // per date number, its slot in `codes`
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->tradeDate.empty() || rows[i]->code.empty()) continue;
    const std::uint32_t date = numbers.date[i];
    // `slotOf` grows to cover the date number, with unfilled entries marked noKey. The first row
    // of a date claims a new slot and records that date's text.
    if (date >= slotOf.size()) slotOf.resize(date + 1, ReturnSample::noKey);
    if (slotOf[date] == ReturnSample::noKey) {
      slotOf[date] = static_cast<std::uint32_t>(codes.size());
      dates.push_back(rows[i]->tradeDate);
      codes.emplace_back();
    }
    codes[slotOf[date]].push_back(numbers.code[i]);
  }
  std::vector<std::size_t> order;  // the slots in date order
  // Walking `slotOf` by date number lists the slots in date order.
  for (const std::uint32_t slot : slotOf) {
    if (slot != ReturnSample::noKey) order.push_back(slot);
  }
  for (auto& day : codes) {
    // Sorting and removing duplicates turns each day into a set, so a code repeated on one date
    // counts once and binary_search is valid.
    std::sort(day.begin(), day.end());
    day.erase(std::unique(day.begin(), day.end()), day.end());
  }

  ListTurnover turnover;
  std::vector<double> shares;
  for (std::size_t k = 1; k < order.size(); ++k) {
    const auto& previous = codes[order[k - 1]];
    const auto& today = codes[order[k]];
    const auto fresh = std::count_if(today.begin(), today.end(), [&previous](std::uint32_t code) {
      return !std::binary_search(previous.begin(), previous.end(), code);
    });
    // `today` is never empty, because a slot is created only together with a code. For example, 10
    // codes of which 3 were absent the day before give 30.
    shares.push_back(100 * static_cast<double>(fresh) / static_cast<double>(today.size()));
  }
  turnover.pairs = static_cast<std::int64_t>(shares.size());
  if (shares.empty()) return turnover;
  turnover.avgNewShare = _meanFrom(shares, 0);
  // With fewer than `recentPairs` shares, the recent mean covers all of them and equals the
  // overall mean.
  turnover.recentNewShare = _meanFrom(shares, shares.size() - std::min(shares.size(), recentPairs));
  turnover.latestNewShare = shares.back();
  turnover.latestDate = std::string(dates[order.back()]);
  return turnover;
}

}  // namespace zorvane::effectiveness
