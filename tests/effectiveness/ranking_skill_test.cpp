/*
 * Checks the ranking-skill figures drawn from ShadowHistoryRecord lists. These are the per-date
 * rank coefficient between rank and return with its mean, ratio and interval, the payoff of wins
 * against losses, and the share of new codes from one date to the next. RankingSkill gathers them
 * per horizon and nets a cost from Top10 returns. Most dates hold ranks 1 to 5, so each
 * coefficient can be worked by hand. The last test checks that RecordKeys, computed once and
 * passed in, change no figure.
 */
#include "effectiveness/ranking_skill.h"

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/history_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <string>
#include <vector>

namespace zorvane::effectiveness {
namespace ranking_skill_test {

// _none and _nan hold the same value. _none marks an expected figure that must be absent, and _nan
// feeds a NaN return into a row.
constexpr double _none = std::numeric_limits<double>::quiet_NaN();
constexpr double _nan = std::numeric_limits<double>::quiet_NaN();
constexpr double _inf = std::numeric_limits<double>::infinity();

// Days below 10 get a zero in front, so text order matches day order.
std::string _day(int i) { return (i < 10 ? "2026-03-0" : "2026-03-") + std::to_string(i); }

// A row whose returns are known for the horizons given (none leaves a horizon open).
ShadowHistoryRecord _row(std::string date, int rank, std::string code, std::optional<double> t1,
                         std::optional<double> t3 = std::nullopt) {
  // Only T+1 and T+3 are set here; an absent optional leaves that horizon without a return.
  ShadowHistoryRecord record;
  record.tradeDate = std::move(date);
  record.rank = rank;
  record.code = std::move(code);
  record.hasT1 = t1.has_value();
  record.t1Return = t1.value_or(0);
  record.hasT3 = t3.has_value();
  record.t3Return = t3.value_or(0);
  return record;
}

// Five rows of one date, ranks 1 to 5 with these returns, on the horizon `days` (1 or 3).
void _addDate(std::vector<ShadowHistoryRecord>& rows, const std::string& date,
              std::vector<double> returns, int days = 1) {
  for (std::size_t i = 0; i < returns.size(); ++i) {
    const int rank = static_cast<int>(i) + 1;
    // Prefixing the date makes each code unique across dates.
    const std::string code = date + "-" + std::to_string(rank);
    rows.push_back(days == 1 ? _row(date, rank, code, returns[i])
                             : _row(date, rank, code, std::nullopt, returns[i]));
  }
}

// The pointers refer into rows, which must not grow or be destroyed while they are in use.
std::vector<const ShadowHistoryRecord*> _pointers(const std::vector<ShadowHistoryRecord>& rows) {
  std::vector<const ShadowHistoryRecord*> out;
  for (const auto& row : rows) out.push_back(&row);
  return out;
}

void _expectNear(const std::optional<double>& actual, double expected, const std::string& what) {
  // A NaN expectation means the figure must be nullopt.
  if (std::isnan(expected)) {
    EXPECT_FALSE(actual.has_value()) << what;
    return;
  }
  ASSERT_TRUE(actual.has_value()) << what;
  // The tolerance is absolute (1e-9) below 1 and relative above it.
  EXPECT_NEAR(*actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// Ranks 1-5 with returns in rank order give 1, reversed -1; one swapped neighbour 0.9.
const std::vector<double> kOrdered{5, 4, 3, 2, 1};
const std::vector<double> kReversed{1, 2, 3, 4, 5};
// Swapping ranks 4 and 5 gives Σd² = 2, so 1 − 6·2 / (5·24) = 0.9.
const std::vector<double> kSwapped{5, 4, 3, 1, 2};

TEST(RankIc, CoefficientsOfSingleDates) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> dates;
    std::int64_t count;
    double meanIc;
  };
  // A date needs at least five rows with finite returns, and its returns must vary.
  const Case cases[] = {
      {"returns falling with the rank", {kOrdered}, 1, 1.0},
      {"returns rising with the rank", {kReversed}, 1, -1.0},
      {"one swapped pair", {kSwapped}, 1, 0.9},
      // Positions of the returns 5, 4, 4, 2, 1: 5, 3.5, 3.5, 2, 1 -> 9.5 / sqrt(10 * 9.5).
      {"tied returns share their positions", {{5, 4, 4, 2, 1}}, 1, std::sqrt(0.95)},
      {"a date of four rows is skipped", {{4, 3, 2, 1}}, 0, _none},
      {"returns that do not vary are skipped", {{2, 2, 2, 2, 2}}, 0, _none},
      {"a non-finite return leaves four rows", {{5, 4, 3, 2, _inf}}, 0, _none},
      {"a NaN return leaves four rows", {{5, 4, _nan, 2, 1}}, 0, _none},
      {"six rows count", {{6, 5, 4, 3, 2, 1}}, 1, 1.0},
  };
  for (const Case& c : cases) {
    std::vector<ShadowHistoryRecord> rows;
    for (std::size_t d = 0; d < c.dates.size(); ++d) {
      _addDate(rows, _day(static_cast<int>(d) + 1), c.dates[d]);
    }
    const RankIc ic = RankIc::fromRows("T+1", _pointers(rows), 1);
    EXPECT_EQ(ic.dates, c.count) << c.name;
    _expectNear(ic.meanIc, c.meanIc, c.name);
    // With one date the positive share is all or nothing.
    _expectNear(ic.positiveShare, c.count == 0 ? _none : (c.meanIc > 0 ? 100.0 : 0.0), c.name);
    // The ratio and interval stay absent until there are two dates.
    EXPECT_FALSE(ic.icIr.has_value()) << c.name;
    EXPECT_FALSE(ic.interval.meanLow.has_value()) << c.name;
    EXPECT_EQ(ic.interval.significance, "样本不足") << c.name;
  }
}

TEST(RankIc, RowsWithoutADateOrTheHorizonDoNotCount) {
  std::vector<ShadowHistoryRecord> rows;
  // Four rows alone are too few for the date to count.
  _addDate(rows, _day(1), {5, 4, 3, 2});
  rows.push_back(_row("", 5, "x", 1));                  // no date
  rows.push_back(_row(_day(1), 6, "y", std::nullopt));  // open on T+1
  EXPECT_EQ(RankIc::fromRows("T+1", _pointers(rows), 1).dates, 0);
  // A return of 0 still counts, so the fifth row admits the date.
  rows.push_back(_row(_day(1), 7, "z", 0));
  EXPECT_EQ(RankIc::fromRows("T+1", _pointers(rows), 1).dates, 1);
}

TEST(RankIc, TwoOpposedDates) {
  std::vector<ShadowHistoryRecord> rows;
  _addDate(rows, _day(2), kReversed);
  _addDate(rows, _day(1), kOrdered);
  // The coefficients are −1 and +1, giving a mean of 0, a share of 50 and s² = ((−1)² + 1²) / 1 =
  // 2.
  const RankIc ic = RankIc::fromRows("T+1", _pointers(rows), 1);
  EXPECT_EQ(ic.dates, 2);
  _expectNear(ic.meanIc, 0, "mean");
  _expectNear(ic.positiveShare, 50, "positive share");
  // s² = 2: the ratio is 0 / √2; V = s²/n = 1.
  _expectNear(ic.icIr, 0, "ratio");
  _expectNear(ic.interval.meanLow, -intervalZ, "low");
  _expectNear(ic.interval.meanHigh, intervalZ, "high");
  _expectNear(ic.interval.pValue, 1, "p-value");
  // Even with an interval present, two dates still get the low-sample text.
  EXPECT_EQ(ic.interval.significance, "样本不足");
}

// Ten dates: eight of coefficient 1 and two of 0.9 (mean 0.98, Σe² = 0.016). On T+1 the
// variance of the mean is s²/n = 0.016/90. On T+3 the two 0.9 dates side by side make the
// estimate by date larger: (0.016 + 2 (2/3 · 0.0076 + 1/3 · -0.0008)) / 100 = 0.016².
TEST(RankIc, IntervalAllowsForOverlappingDates) {
  struct Case {
    const char* name;
    int days;
    double half;
    const char* significance;
  };
  const Case cases[] = {
      {"T+1: independent dates", 1, intervalZ * std::sqrt(0.016 / 90), "显著为正"},
      {"T+3: two lags", 3, intervalZ * 0.016, "显著为正"},
  };
  for (const Case& c : cases) {
    std::vector<ShadowHistoryRecord> rows;
    // Listed newest first: the dates are taken in text order.
    for (int d = 10; d >= 1; --d) _addDate(rows, _day(d), d <= 2 ? kSwapped : kOrdered, c.days);
    // The title only labels the result; the horizon in days drives the overlap.
    const RankIc ic = RankIc::fromRows("T", _pointers(rows), c.days);
    EXPECT_EQ(ic.dates, 10) << c.name;
    _expectNear(ic.meanIc, 0.98, c.name);
    _expectNear(ic.positiveShare, 100, c.name);
    // The ratio is the mean over the sample deviation, the same on both horizons; only the
    // interval widens.
    _expectNear(ic.icIr, 0.98 / std::sqrt(0.016 / 9), c.name);
    _expectNear(ic.interval.meanLow, 0.98 - c.half, c.name);
    _expectNear(ic.interval.meanHigh, 0.98 + c.half, c.name);
    EXPECT_EQ(ic.interval.significance, c.significance) << c.name;
  }
}

// Judged together over four horizons: a p-value between 0.0125 and 0.05 is not significant.
TEST(RankIc, FourHorizonsShareTheLevel) {
  // Eight dates of 0.9 and two of -0.9: mean 0.54, p about 0.024.
  std::vector<ShadowHistoryRecord> rows;
  // Reversed ranks with one swapped pair give −0.9.
  const std::vector<double> minusPointNine{1, 2, 3, 5, 4};
  for (int d = 1; d <= 10; ++d) _addDate(rows, _day(d), d <= 2 ? minusPointNine : kSwapped);
  const RankIc ic = RankIc::fromRows("T+1", _pointers(rows), 1);
  ASSERT_EQ(ic.dates, 10);
  _expectNear(ic.meanIc, 0.54, "mean");
  // The deviations from the mean are 0.36 on eight dates and −1.44 on two.
  const double squares = 8 * 0.36 * 0.36 + 2 * 1.44 * 1.44;
  // Two-sided normal p-value: erfc(z / √2) with z = mean / √(s² / n).
  const double p = std::erfc(0.54 / std::sqrt(squares / 9 / 10) / std::sqrt(2.0));
  _expectNear(ic.interval.pValue, p, "p-value");
  EXPECT_GT(p, 0.0125);
  EXPECT_LT(p, 0.05);
  // 0.0125 is 0.05 split over four horizons, so p ≈ 0.024 fails.
  EXPECT_EQ(ic.interval.significance, "未显著");
}

TEST(Payoff, WinsAgainstLosses) {
  struct Case {
    const char* name;
    std::vector<double> returns;
    std::int64_t wins, losses;
    double avgWin, avgLoss, payoffRatio, profitFactor, best, worst;
  };
  // A return of 0 is neither a win nor a loss. For {2, −1, 4, 0}, the payoff is 3 / 1 and the
  // profit factor 6 / 1, and 0 still counts toward best and worst.
  const Case cases[] = {
      {"wins and a loss", {2, -1, 4, 0}, 2, 1, 3, -1, 3, 6, 4, -1},
      {"two each", {2, -1, 3, -3}, 2, 2, 2.5, -2, 1.25, 1.25, 3, -3},
      {"no losses", {1, 2, 0}, 2, 0, 1.5, _none, _none, _none, 2, 0},
      {"no wins", {-1, -3}, 0, 2, _none, -2, _none, 0, -1, -3},
      {"nothing known", {}, 0, 0, _none, _none, _none, _none, _none, _none},
      {"non-finite values count but are never best or worst",
       {_nan, _inf, -1},
       1,
       1,
       _inf,
       -1,
       _inf,
       _inf,
       -1,
       -1},
  };
  for (const Case& c : cases) {
    const Payoff payoff = Payoff::fromReturns("T+3", c.returns);
    EXPECT_EQ(payoff.title, "T+3");
    EXPECT_EQ(payoff.wins, c.wins) << c.name;
    EXPECT_EQ(payoff.losses, c.losses) << c.name;
    // Infinities are compared exactly, because a relative tolerance built from infinity cannot
    // hold.
    const auto same = [&c](const std::optional<double>& actual, double expected, const char* what) {
      if (std::isinf(expected)) {
        ASSERT_TRUE(actual.has_value()) << c.name << " " << what;
        EXPECT_EQ(*actual, expected) << c.name << " " << what;
      } else {
        _expectNear(actual, expected, std::string(c.name) + " " + what);
      }
    };
    same(payoff.avgWin, c.avgWin, "avgWin");
    same(payoff.avgLoss, c.avgLoss, "avgLoss");
    same(payoff.payoffRatio, c.payoffRatio, "payoffRatio");
    same(payoff.profitFactor, c.profitFactor, "profitFactor");
    same(payoff.best, c.best, "best");
    same(payoff.worst, c.worst, "worst");
  }
}

TEST(ListTurnover, NewCodesFromDateToDate) {
  struct Case {
    const char* name;
    std::vector<ShadowHistoryRecord> rows;
    std::int64_t pairs;
    double avg, recent, latest;
    std::string latestDate;
  };
  // Day 1 to day 2 brings E and F, 2 of 4 (50%). Day 2 to day 3 brings G, 1 of 3, since the empty
  // code is ignored. Day 4 has no codes and the undated row has no date, so neither forms a pair.
  std::vector<ShadowHistoryRecord> threeDays{
      // Listed out of date order; a row without a code and a date of no codes do not count.
      _row(_day(3), 1, "E", std::nullopt),
      _row(_day(3), 2, "F", std::nullopt),
      _row(_day(3), 3, "G", std::nullopt),
      _row(_day(3), 4, "", std::nullopt),
      _row(_day(1), 1, "A", 1),
      _row(_day(1), 2, "B", 1),
      _row(_day(1), 3, "C", std::nullopt),
      _row(_day(1), 4, "D", std::nullopt),
      _row(_day(2), 1, "A", std::nullopt),
      _row(_day(2), 2, "B", std::nullopt),
      _row(_day(2), 3, "E", std::nullopt),
      _row(_day(2), 4, "F", std::nullopt),
      _row(_day(4), 1, "", std::nullopt),
      _row("", 1, "Z", std::nullopt)};
  // Days 1 and 2 carry their own codes, and days 3 to 22 all carry C.
  std::vector<ShadowHistoryRecord> manyDays;
  for (int d = 1; d <= 22; ++d)
    manyDays.push_back(_row(_day(d), 1, d <= 2 ? _day(d) : "C", std::nullopt));
  const Case cases[] = {
      {"three days", threeDays, 2, (50 + 100.0 / 3) / 2, (50 + 100.0 / 3) / 2, 100.0 / 3, _day(3)},
      // Pairs 1 and 2 bring a new code, the 19 after them none.
      {"recent pairs are the last twenty", manyDays, 21, 200.0 / 21, 100.0 / 20, 0, _day(22)},
      {"one date", {_row(_day(1), 1, "A", std::nullopt)}, 0, _none, _none, _none, ""},
      {"nothing", {}, 0, _none, _none, _none, ""},
  };
  for (const Case& c : cases) {
    const ListTurnover turnover = ListTurnover::fromRows(_pointers(c.rows));
    EXPECT_EQ(turnover.pairs, c.pairs) << c.name;
    _expectNear(turnover.avgNewShare, c.avg, c.name);
    _expectNear(turnover.recentNewShare, c.recent, c.name);
    _expectNear(turnover.latestNewShare, c.latest, c.name);
    EXPECT_EQ(turnover.latestDate, c.latestDate) << c.name;
  }
}

TEST(RankingSkill, TakesTheTop10RowsAndTheCost) {
  std::vector<ShadowHistoryRecord> rows{
      _row(_day(1), 1, "A", 1.0), _row(_day(1), 2, "B", 0.3), _row(_day(1), 3, "C", -0.2),
      _row(_day(1), 4, "D", std::nullopt), _row(_day(1), 11, "E", 9.0)};
  struct Case {
    const char* name;
    double cost;
    std::int64_t count;
    double winRate;
    double mean;
  };
  const Case cases[] = {
      {"no cost", 0, 3, 200.0 / 3, 1.1 / 3},
      {"half a percent", 0.5, 3, 100.0 / 3, -0.4 / 3},
      {"the whole edge", 5, 3, 0, 1.1 / 3 - 5},
  };
  for (const Case& c : cases) {
    const RankingSkill skill = RankingSkill::fromRecords(rows, c.cost);
    EXPECT_EQ(skill.costPct, c.cost) << c.name;
    const NetPeriod& t1 = skill.netPeriods[0];
    EXPECT_EQ(t1.net.title, "T+1") << c.name;
    EXPECT_EQ(t1.net.count, c.count) << c.name;
    EXPECT_NEAR(t1.net.winRate, c.winRate, 1e-9) << c.name;
    EXPECT_NEAR(t1.net.avgReturn, c.mean, 1e-9) << c.name;
    EXPECT_EQ(t1.netInterval.count, c.count) << c.name;
    // Three samples are still too few for significance.
    EXPECT_EQ(t1.netInterval.significance, "样本不足") << c.name;
    // Rank 11 is no Top10 row; the T+3 horizon is open everywhere.
    EXPECT_EQ(skill.payoff[0].wins, 2) << c.name;
    EXPECT_EQ(skill.payoff[0].best, 1.0) << c.name;
    EXPECT_EQ(skill.netPeriods[1].net.count, 0) << c.name;
    EXPECT_EQ(skill.netPeriods[1].net.title, "T+3") << c.name;
    EXPECT_EQ(skill.rankIc[3].title, "T+10") << c.name;
    // A single date forms no turnover pair.
    EXPECT_EQ(skill.turnover.pairs, 0) << c.name;
  }

  // A NaN return stays NaN after the cost.
  rows.push_back(_row(_day(2), 1, "A", _nan));
  const RankingSkill skill = RankingSkill::fromRecords(rows, 0.2);
  // A NaN return still counts as a sample but makes the mean NaN and removes the interval.
  EXPECT_EQ(skill.netPeriods[0].net.count, 4);
  EXPECT_TRUE(std::isnan(skill.netPeriods[0].net.avgReturn));
  EXPECT_FALSE(skill.netPeriods[0].netInterval.meanLow.has_value());
  // Day 2 lists only A, which was on day 1, so no code is new.
  _expectNear(skill.turnover.latestNewShare, 0, "turnover");
}

}  // namespace ranking_skill_test
}  // namespace zorvane::effectiveness

namespace zorvane::effectiveness {
namespace ranking_skill_test {

// Numbering the dates and codes once (as the statistics of a load do) changes no figure: dates
// in UTF-16 order (a supplementary character before U+E000..U+FFFF), repeated codes, empty dates
// and codes, open returns, records of one date apart. (Figures are compared whole, so every
// return is finite: a NaN figure never equals itself.)
TEST(RankingSkill, NumberedDatesAndCodesGiveTheSameFigures) {
  // A fixed seed makes the random records the same on every run.
  std::mt19937 random(20261217);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<std::string> dates = {"2026-03-02", "2026-03-03", "2026-03-10", "",
                                          "2026-03-0\xF0\x9F\x98\x80", "2026-03-0\xEE\x80\x80",
                                          "2026-04-01", "2026-03-09"};
  std::vector<ShadowHistoryRecord> records;
  for (int i = 0; i < 3000; ++i) {
    ShadowHistoryRecord record;
    record.tradeDate = dates[static_cast<std::size_t>(pick(static_cast<int>(dates.size())))];
    record.rank = 1 + pick(20);
    // About 1 in 15 codes is empty, and 40 distinct codes make repeats certain.
    record.code = pick(15) == 0 ? "" : "60" + std::to_string(1000 + pick(40));
    record.buyableSummary = pick(2) ? "same_day 可买" : "未触发买点";
    const auto value = [&]() -> std::optional<double> {
      // About 1 in 12 horizons is open; the others take finite values from −20 to 19.9 in steps of
      // 0.1.
      if (pick(12) == 0) return std::nullopt;
      return pick(400) / 10.0 - 20;
    };
    // Each pair points at one horizon's flag and value, so all four are filled the same way.
    for (auto [has, to] : {std::pair{&record.hasT1, &record.t1Return}, {&record.hasT3, &record.t3Return},
                           {&record.hasT5, &record.t5Return}, {&record.hasT10, &record.t10Return}}) {
      const auto v = value();
      *has = v.has_value();
      *to = v.value_or(0);
    }
    records.push_back(std::move(record));
  }
  // The keys come from these same records, so each call with them must equal the call without.
  const RecordKeys keys = RecordKeys::of(records);
  EXPECT_TRUE(RankingSkill::fromRecords(records, 0.2, &keys) == RankingSkill::fromRecords(records, 0.2));
  EXPECT_TRUE(EffectivenessEvidence::fromRecords(records, &keys) == EffectivenessEvidence::fromRecords(records));
  EXPECT_EQ(_recentRecordsFromRecords(records, &keys), _recentRecordsFromRecords(records));
  const auto top = _pointers(records);
  EXPECT_TRUE(ListTurnover::fromRows(top, &keys) == ListTurnover::fromRows(top));
  // These lower bounds keep the comparisons from passing on empty results.
  EXPECT_GT(ListTurnover::fromRows(top).pairs, 3);
  for (const int days : {1, 3, 5, 10}) {
    EXPECT_TRUE(RankIc::fromRows("T", top, days, &keys) == RankIc::fromRows("T", top, days)) << days;
    EXPECT_GT(RankIc::fromRows("T", top, days).dates, 3) << days;
  }
}

}  // namespace ranking_skill_test
}  // namespace zorvane::effectiveness
