#include "effectiveness/list_turnover.h"

#include "effectiveness/history_statistics.h"

#include <algorithm>
#include <set>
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

ListTurnover ListTurnover::fromRows(const std::vector<const ShadowHistoryRecord*>& rows) {
  std::vector<std::string_view> dates;
  std::vector<std::set<std::string_view>> codes;
  std::unordered_map<std::string_view, std::size_t> index;
  for (const auto* row : rows) {
    if (row->tradeDate.empty() || row->code.empty()) continue;
    const auto [it, inserted] = index.try_emplace(row->tradeDate, dates.size());
    if (inserted) {
      dates.push_back(row->tradeDate);
      codes.emplace_back();
    }
    codes[it->second].insert(row->code);
  }
  std::vector<std::size_t> order(dates.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&dates](std::size_t a, std::size_t b) {
    return _compareCodeUnits(dates[a], dates[b]) < 0;
  });

  ListTurnover turnover;
  std::vector<double> shares;
  for (std::size_t k = 1; k < order.size(); ++k) {
    const auto& previous = codes[order[k - 1]];
    const auto& today = codes[order[k]];
    const auto fresh =
        std::count_if(today.begin(), today.end(),
                      [&previous](std::string_view code) { return !previous.contains(code); });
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
