#include "effectiveness/list_turnover.h"

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/history_statistics.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace zorvane::effectiveness {

namespace {

// The mean of `shares` from `first` on, summed in order.
double _meanFrom(const std::vector<double>& shares, std::size_t first) {
  double sum = 0;
  for (std::size_t i = first; i < shares.size(); ++i) sum += shares[i];
  return sum / static_cast<double>(shares.size() - first);
}

}  // namespace

ListTurnover ListTurnover::fromRows(const std::vector<const ShadowHistoryRecord*>& rows,
                                   const RecordKeys* keys) {
  // Per date (in date order) the distinct codes, as numbers: equal codes, equal numbers.
  std::vector<std::string_view> dates;
  std::vector<std::vector<std::uint32_t>> codes;
  std::vector<std::size_t> order;
  if (keys) {
    std::vector<std::uint32_t> slotOf;
    for (const auto* row : rows) {
      if (row->tradeDate.empty() || row->code.empty()) continue;
      const auto at = static_cast<std::size_t>(row - keys->records);
      const std::uint32_t key = keys->date[at];
      if (key >= slotOf.size()) slotOf.resize(key + 1, ReturnSample::noKey);
      if (slotOf[key] == ReturnSample::noKey) {
        slotOf[key] = static_cast<std::uint32_t>(dates.size());
        dates.push_back(row->tradeDate);
        codes.emplace_back();
      }
      codes[slotOf[key]].push_back(keys->code[at]);
    }
    for (const std::uint32_t slot : slotOf) {
      if (slot != ReturnSample::noKey) order.push_back(slot);
    }
  } else {
    std::unordered_map<std::string_view, std::size_t> index;
    std::unordered_map<std::string_view, std::uint32_t> codeIndex;
    for (const auto* row : rows) {
      if (row->tradeDate.empty() || row->code.empty()) continue;
      const auto [it, inserted] = index.try_emplace(row->tradeDate, dates.size());
      if (inserted) {
        dates.push_back(row->tradeDate);
        codes.emplace_back();
      }
      const auto code =
          codeIndex.try_emplace(row->code, static_cast<std::uint32_t>(codeIndex.size())).first;
      codes[it->second].push_back(code->second);
    }
    order.resize(dates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&dates](std::size_t a, std::size_t b) {
      return _compareCodeUnits(dates[a], dates[b]) < 0;
    });
  }
  for (auto& day : codes) {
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
    shares.push_back(100 * static_cast<double>(fresh) / static_cast<double>(today.size()));
  }
  turnover.pairs = static_cast<std::int64_t>(shares.size());
  if (shares.empty()) return turnover;
  turnover.avgNewShare = _meanFrom(shares, 0);
  turnover.recentNewShare = _meanFrom(shares, shares.size() - std::min(shares.size(), recentPairs));
  turnover.latestNewShare = shares.back();
  turnover.latestDate = std::string(dates[order.back()]);
  return turnover;
}

}  // namespace zorvane::effectiveness
