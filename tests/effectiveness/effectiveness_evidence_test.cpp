/*
 * Checks the evidence figures behind the effectiveness report. ReturnInterval gives win and mean
 * bounds, a p-value and a verdict, built either from per-sample returns or from a period summary.
 * CurveRisk gives drawdown figures from daily mean returns, EdgeDecay gives states, and
 * EffectivenessEvidence builds entry groups, layers and curve days from shadow history records.
 * Small builders make the inputs: Samples holds the strings that ReturnSample views, and _day,
 * _days and _record make day strings, CurveDay values and ShadowHistoryRecord values. _expectNear
 * compares fixed expected numbers with a relative tolerance and treats a NaN expectation as a
 * value that must be absent.
 */
#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/effectiveness_stats.h"
#include "effectiveness/effectiveness_views.h"
#include "store/text_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {
namespace {

// Marks an expected figure that must be missing, or a return that is not a number; it is tested
// with isnan because NaN never compares equal.
constexpr double _none = std::numeric_limits<double>::quiet_NaN();

// Returns with their dates and codes kept alive beside the samples that view them.
struct Samples {
  // add pushes to all three vectors together, so index i in each belongs to the same sample; view
  // depends on that alignment.
  std::vector<std::string> dates;
  std::vector<std::string> codes;
  std::vector<double> values;

  void add(double value, std::string date, std::string code) {
    values.push_back(value);
    dates.push_back(std::move(date));
    codes.push_back(std::move(code));
  }
  // Each ReturnSample refers to strings held in this object, so the Samples must outlive any use
  // of the returned vector.
  std::vector<ReturnSample> view() const {
    std::vector<ReturnSample> out;
    for (std::size_t i = 0; i < values.size(); ++i) out.push_back({values[i], dates[i], codes[i]});
    return out;
  }
};

std::string _day(int i) {
  // Days below 10 get a leading zero, so every day string has two digits and the strings sort in
  // day order as text.
  return (i < 10 ? "2026-03-0" : "2026-03-") + std::to_string(i);
}

void _expectNear(const std::optional<double>& actual, double expected, const char* what) {
  // A NaN expectation means the figure must be absent, not that it must be NaN.
  if (std::isnan(expected)) {
    EXPECT_FALSE(actual.has_value()) << what;
    return;
  }
  // ASSERT returns only from this helper, so a missing value skips the EXPECT_NEAR below while the
  // calling test keeps running.
  ASSERT_TRUE(actual.has_value()) << what;
  // Relative tolerance with a floor of 1e-9: an expected 90.5 allows 9.05e-8, and an expected 0.0
  // allows 1e-9.
  EXPECT_NEAR(*actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// One table row. horizon and comparisons go straight to fromSamples. Win bounds are percentages,
// mean bounds are in return units, and a NaN winLow skips all four bound checks.
struct IntervalCase {
  const char* name;
  Samples samples;
  int horizon;
  std::size_t comparisons;
  double winLow, winHigh, meanLow, meanHigh, pValue;
  const char* significance;
};

Samples _alternating() {
  Samples s;
  // Five +1 and five -1 on ten distinct dates and codes: a 50% win rate and a mean of 0.
  for (int i = 0; i < 10; ++i) s.add(i % 2 == 0 ? 1 : -1, _day(i + 1), "c" + std::to_string(i));
  return s;
}

Samples _splitBy(bool byDate) {
  Samples s;
  for (int i = 0; i < 10; ++i) {
    const bool up = i < 5;
    // The same ten ±1 values, clustered. With byDate the ups share one date and the downs another,
    // each with its own code. Otherwise every row has its own date, and the ups share one code and
    // the downs another.
    s.add(up ? 1 : -1, byDate ? (up ? _day(1) : _day(2)) : _day(i + 1),
          byDate ? "c" + std::to_string(i) : (up ? "000001" : "600000"));
  }
  return s;
}

Samples _fromValues(std::vector<double> values) {
  Samples s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    s.add(values[i], _day(static_cast<int>(i) + 1), "c" + std::to_string(i));
  }
  return s;
}

// Seven of ten returns are positive and the mean is 0.36; the tests below expect a p-value of
// about 0.00395 for it.
const std::vector<double> _smallEdge{0.7, -0.1, 0.8, 0.0, 0.6, 0.3, 0.1, 0.9, 0.5, -0.2};

TEST(ReturnInterval, Cases) {
  // For the alternating case the sample sd is sqrt(10/9), the standard error is 1/3, and 1.96/3
  // gives the ±0.6533 mean bounds. The win bounds match a 95% Wilson interval for 5 of 10.
  // Clustering the same values by date or by stock widens the mean bounds to ±1.386. One p-value
  // of 0.00395 is significant with 12 comparisons, below 0.05/12 ≈ 0.00417, but not with 13, where
  // 0.05/13 ≈ 0.00385. Fewer than ten samples keep the too-few text even when the p-value is 0.
  const std::vector<IntervalCase> cases{
      {"ten alternating returns on ten dates and stocks", _alternating(), 1, 1, 23.6593090512564,
       76.3406909487436, -0.6533213281800181, 0.6533213281800181, 1.0, "未显著"},
      {"five up on one date, five down on another", _splitBy(true), 1, 1, 9.453120573423075,
       90.54687942657694, -1.385903824349678, 1.385903824349678, 1.0, "未显著"},
      {"five up in one stock, five down in another", _splitBy(false), 1, 1, 9.453120573423075,
       90.54687942657694, -1.385903824349678, 1.385903824349678, 1.0, "未显著"},
      {"all wins", _fromValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 1, 1, 72.24672001371107,
       99.99999999999999, 3.623477350975228, 7.376522649024772, 9.215887201256279e-09, "显著为正"},
      {"no wins, equal values", _fromValues({-1, -1, -1}), 3, 1, 5.551115123125783e-15,
       56.14970317550454, -1.0, -1.0, 0.0, "样本不足"},
      {"one value", _fromValues({2}), 3, 1, 20.654931437723747, 100, _none, _none, _none, "样本不足"},
      {"two values", _fromValues({2, -1}), 3, 1, 9.453120573423075, 90.54687942657694,
       -2.439945976810081, 3.439945976810081, 0.7388826803635273, "样本不足"},
      {"twelve figures judged together", _fromValues(_smallEdge), 1, 12, _none, _none, _none, _none,
       0.003947751856903463, "显著为正"},
      {"thirteen figures judged together", _fromValues(_smallEdge), 1, 13, _none, _none, _none,
       _none, 0.003947751856903463, "未显著"},
      {"a return that is not a number", _fromValues({1, 2, 3, 4, _none, 6, 7, 8, 9, 10}), 1, 1,
       _none, _none, _none, _none, _none, "无法判断"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // c, and with it c.samples, lives for the whole loop body, so the viewed strings stay valid
    // here.
    const auto interval = ReturnInterval::fromSamples(c.samples.view(), c.horizon, c.comparisons);
    // count is the input size in every row, including the rows with too few samples and the row
    // with a NaN return.
    EXPECT_EQ(interval.count, static_cast<std::int64_t>(c.samples.values.size()));
    // Rows whose winLow is NaN check neither the presence nor the absence of the four bounds; only
    // pValue and the text are compared.
    if (!std::isnan(c.winLow)) {
      _expectNear(interval.winLow, c.winLow, "winLow");
      _expectNear(interval.winHigh, c.winHigh, "winHigh");
      _expectNear(interval.meanLow, c.meanLow, "meanLow");
      _expectNear(interval.meanHigh, c.meanHigh, "meanHigh");
    }
    _expectNear(interval.pValue, c.pValue, "pValue");
    EXPECT_EQ(interval.significance, c.significance);
  }
}

// The verdict and its shown text are set together, and only a verdict of either sign is
// significant.
TEST(ReturnInterval, VerdictsGoWithTheirTexts) {
  using Verdict = ReturnInterval::Verdict;
  std::vector<double> lossEdge = _smallEdge;
  // Negating every return mirrors the gain: the p-value stays the same and the expected verdict
  // becomes negative.
  for (double& value : lossEdge) value = -value;
  const struct {
    const char* name;
    ReturnInterval interval;
    Verdict verdict;
    const char* significance;
    bool significant;
  } cases[] = {
      {"fewer than ten samples", ReturnInterval::fromSamples(_fromValues({2, -1}).view(), 3),
       Verdict::tooFewSamples, "样本不足", false},
      {"a summary of ten", ReturnInterval::fromSummary(PeriodStats{"T+3", 10, 50, 1.5}),
       Verdict::undecidable, "无法判断", false},
      {"a small steady gain", ReturnInterval::fromSamples(_fromValues(_smallEdge).view(), 1),
       Verdict::positive, "显著为正", true},
      {"a small steady loss", ReturnInterval::fromSamples(_fromValues(lossEdge).view(), 1),
       Verdict::negative, "显著为负", true},
      {"the gain among thirteen figures",
       ReturnInterval::fromSamples(_fromValues(_smallEdge).view(), 1, 13), Verdict::notSignificant,
       "未显著", false},
      {"the default", ReturnInterval{}, Verdict::tooFewSamples, "样本不足", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.interval.verdict, c.verdict);
    EXPECT_EQ(c.interval.significance, c.significance);
    // Across these rows, significant() is true only for the positive and negative verdicts.
    EXPECT_EQ(c.interval.significant(), c.significant);
  }
}

TEST(ReturnInterval, OverlappingWindowsOfNeighbouringDatesWidenTheMean) {
  // The same ten returns, one per date: as T+1 the dates are independent, as T+10 the sums of
  // neighbouring dates are correlated and the interval can only grow.
  Samples s;
  // Mean 0.25, sample variance 0.625, standard error 0.25, so the T+1 bounds are 0.25 ± 0.49, and
  // the lower bound is about -0.24.
  for (int i = 0; i < 10; ++i) s.add(i < 5 ? 1.0 : -0.5, _day(i + 1), "c" + std::to_string(i));
  const auto t1 = ReturnInterval::fromSamples(s.view(), 1);
  const auto t10 = ReturnInterval::fromSamples(s.view(), 10);
  // Both intervals must have mean bounds before they are dereferenced.
  ASSERT_TRUE(t1.meanLow && t10.meanLow);
  EXPECT_LT(*t10.meanLow, *t1.meanLow);
  // With no samples the win interval text is a single dash.
  EXPECT_EQ(ReturnInterval::fromSamples({}, 10).winIntervalText(), "-");
  // Five wins of ten give the same Wilson bounds as the alternating case.
  EXPECT_EQ(t1.winIntervalText(), "23.66% ~ 76.34%");
  // A bound below zero is written with the minus sign, so the range reads at a glance.
  EXPECT_EQ(t1.meanIntervalText(), store::rangeText(store::formatSignedPercent(*t1.meanLow),
                                                    store::formatSignedPercent(*t1.meanHigh)));
  // The check looks for U+2212, the Unicode minus sign, not the ASCII hyphen.
  EXPECT_TRUE(t1.meanIntervalText().starts_with("\u2212")) << t1.meanIntervalText();
}

TEST(ReturnInterval, FromSummaryGivesOnlyTheWinInterval) {
  // A 50% win rate over 10 counts as five wins, so the lower bound equals the alternating case's.
  // A summary has no per-sample returns, so there are no mean bounds and no p-value.
  const auto interval = ReturnInterval::fromSummary(PeriodStats{"T+3", 10, 50, 1.5});
  _expectNear(interval.winLow, 23.6593090512564, "winLow");
  EXPECT_FALSE(interval.meanLow.has_value());
  EXPECT_FALSE(interval.pValue.has_value());
  EXPECT_EQ(interval.significance, "无法判断");
  // A win rate of 130 is clamped to 100, and a count of 9 is below the ten needed for a verdict.
  const auto few = ReturnInterval::fromSummary(PeriodStats{"T+1", 9, 130, 0});
  _expectNear(few.winHigh, 100, "winRate clamped to 100");
  EXPECT_EQ(few.significance, "样本不足");
  // A zero count and a NaN win rate each leave no win bounds.
  EXPECT_FALSE(ReturnInterval::fromSummary(PeriodStats{"T+1", 0, 50, 0}).winLow.has_value());
  EXPECT_FALSE(ReturnInterval::fromSummary(PeriodStats{"T+1", 12, _none, 0}).winLow.has_value());
}

std::vector<CurveDay> _days(std::vector<double> means) {
  std::vector<CurveDay> days;
  for (std::size_t i = 0; i < means.size(); ++i) {
    // Each mean is one day's return in percent; the days get successive day strings starting at
    // day one.
    days.push_back(CurveDay{_day(static_cast<int>(i) + 1), means[i], 1, 0});
  }
  return days;
}

TEST(CurveRisk, DeepestFallFromItsPeakAndTheRecovery) {
  // Compounding the daily returns gives wealth 1.1, 0.99, 0.9405 and 1.1286. The deepest fall is
  // 0.9405 / 1.1 - 1 = -14.5%, from the day-1 peak to the day-3 trough, and wealth recovers above
  // 1.1 on day 4.
  const auto risk = CurveRisk::fromDays(_days({10, -10, -5, 20}));
  ASSERT_TRUE(risk);
  EXPECT_NEAR(risk->maxDrawdown, -14.5, 1e-9);
  EXPECT_EQ(risk->peakDate, _day(1));
  EXPECT_EQ(risk->troughDate, _day(3));
  EXPECT_EQ(risk->recoveredDate, _day(4));
  // The last wealth, 1.1286, is above the 1.1 peak, so the current drawdown is zero.
  EXPECT_EQ(risk->currentDrawdown, 0);
  EXPECT_EQ(risk->days, 4);
  // Two of the four days (10 and 20) are positive.
  EXPECT_EQ(risk->positiveDayShare, 50);
  EXPECT_EQ(risk->bestDate, _day(4));
  EXPECT_EQ(risk->worstDate, _day(2));
  // Days 2 and 3 are the only consecutive negative days.
  EXPECT_EQ(risk->longestLosingStreak, 2);
  EXPECT_EQ(risk->captionText(), "最大回撤 -14.50% · 当前回撤 0.00%");
}

// Returns so large that the compounded wealth overflows leave no drawdown to show.
TEST(CurveRisk, AFigureThatIsNoNumberShowsAsMissing) {
  // Growing by 1e306 times per day passes the double range by the second day, so later ratios to
  // the peak stop being finite.
  const auto risk = CurveRisk::fromDays(_days({1e308, 1e308, -50}));
  ASSERT_TRUE(risk);
  EXPECT_FALSE(std::isfinite(risk->currentDrawdown));
  // The non-finite current drawdown is shown as a dash, while the maximum stays at 0.00%.
  EXPECT_EQ(risk->captionText(), "最大回撤 0.00% · 当前回撤 -");
}

TEST(CurveRisk, EdgeCases) {
  // Falling from the start: the peak is the starting point; never back at it.
  const auto fromStart = CurveRisk::fromDays(_days({-5, 2, -1}));
  ASSERT_TRUE(fromStart);
  EXPECT_EQ(fromStart->peakDate, "起点");
  EXPECT_EQ(fromStart->troughDate, _day(1));
  EXPECT_FALSE(fromStart->recoveredDate);
  EXPECT_LT(fromStart->currentDrawdown, 0);

  // Never below a peak; an equal value is no new peak, ties keep the first day.
  const auto rising = CurveRisk::fromDays(_days({3, 0, 3, 1}));
  ASSERT_TRUE(rising);
  EXPECT_EQ(rising->maxDrawdown, 0);
  EXPECT_FALSE(rising->peakDate);
  EXPECT_FALSE(rising->troughDate);
  EXPECT_EQ(rising->bestDate, _day(1));
  EXPECT_EQ(rising->worstDate, _day(2));
  EXPECT_EQ(rising->longestLosingStreak, 0);

  // The deepest point is the first day it is reached.
  const auto twice = CurveRisk::fromDays(_days({-10, 0, 0}));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->troughDate, _day(1));

  // No days, or any NaN mean, gives no risk result at all.
  EXPECT_FALSE(CurveRisk::fromDays({}));
  EXPECT_FALSE(CurveRisk::fromDays(_days({1, _none})));
}

ShadowHistoryRecord _record(std::string date, int rank, std::string code, std::optional<double> t10,
                            std::string buyable = "未触发买点") {
  ShadowHistoryRecord record;
  record.tradeDate = std::move(date);
  record.rank = rank;
  record.code = std::move(code);
  // The T+3 figures follow the T+10 value: present together, with the T+3 return at half the T+10
  // return.
  record.hasT10 = t10.has_value();
  record.t10Return = t10.value_or(0);
  record.hasT3 = t10.has_value();
  record.t3Return = t10.value_or(0) / 2;
  // The default summary is the label of the fourth entry group, the one with no triggered buy
  // point.
  record.buyableSummary = std::move(buyable);
  return record;
}

// `earlierRows` rows on five early dates, `recentRows` on the latest twenty.
std::vector<ShadowHistoryRecord> _decayHistory(int earlierRows, int recentRows, double earlier,
                                               double recent) {
  std::vector<ShadowHistoryRecord> records;
  for (int i = 0; i < earlierRows; ++i) {
    // Earlier rows cycle through five dates and recent rows through twenty days. The 0.1*(i%3)
    // step keeps the returns from being constant.
    records.push_back(_record("2026-01-0" + std::to_string(1 + i % 5), 1 + i % 10,
                              "e" + std::to_string(i), earlier + 0.1 * (i % 3)));
  }
  for (int i = 0; i < recentRows; ++i) {
    records.push_back(_record(_day(1 + i % 20), 1 + i % 10, "r" + std::to_string(i),
                              recent + 0.1 * (i % 3)));
  }
  return records;
}

TEST(EdgeDecay, StatesAndTheThresholdOfThirtyOnEachSide) {
  const struct {
    const char* name;
    int earlierRows, recentRows;
    double earlier, recent;
    const char* state;
  } cases[] = {
      {"weaker recently", 30, 30, 3, -2, "weakening"},
      {"stronger recently", 30, 30, -2, 3, "strengthening"},
      {"the same", 30, 30, 1, 1, "steady"},
      {"29 earlier", 29, 30, 3, -2, "insufficient"},
      {"29 recent", 30, 29, 3, -2, "insufficient"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto evidence =
        EffectivenessEvidence::fromRecords(_decayHistory(c.earlierRows, c.recentRows, c.earlier, c.recent));
    const auto& decay = evidence.decay;
    // 30 rows on each side are enough for a state, and 29 on either side give the insufficient
    // state.
    EXPECT_EQ(decay.state, c.state);
    EXPECT_EQ(decay.earlierCount, c.earlierRows);
    EXPECT_EQ(decay.recentCount, c.recentRows);
    // With 30 recent rows over twenty dates, recentDays is 20.
    EXPECT_EQ(decay.recentDays, std::min(20, c.recentRows));
    // The recent rows always include day 1, the earliest of the twenty recent dates.
    EXPECT_EQ(decay.recentStart, _day(1));
  }
  // No records at all: zero recent days, an empty start, no recent average and the too-few text.
  const auto none = EffectivenessEvidence::fromRecords({});
  EXPECT_EQ(none.decay.recentDays, 0);
  EXPECT_EQ(none.decay.recentStart, "");
  EXPECT_FALSE(none.decay.recentAvg);
  EXPECT_EQ(none.decay.stateText(), "样本不足");
}

TEST(EffectivenessEvidence, EntryGroupsAreAlwaysTheFourInOrder) {
  // Groups follow the token that leads the buyable summary. Row c has rank 11, so it is left out
  // of every group. Row d has no T+10 return, so it counts as a row but not as closed.
  const std::vector<ShadowHistoryRecord> records{
      _record(_day(1), 1, "a", 2.0, "next_day 可买 09:45"),
      _record(_day(1), 2, "b", -1.0, "same_day 可买"),
      _record(_day(1), 11, "c", 5.0, "same_day 可买"),  // not Top10
      _record(_day(2), 3, "d", std::nullopt, "next_day 可买"),
      _record(_day(2), 4, "e", 4.0, "3d 可买 2026-03-04"),
  };
  const auto evidence = EffectivenessEvidence::fromRecords(records);
  ASSERT_EQ(evidence.entryGroups.size(), 4u);
  const std::vector<std::string> labels{"当日可买", "次日可买", "3日内可买", "未触发买点"};
  // The next-day group has two rows, a and d, but only a is closed.
  const std::vector<std::int64_t> rows{1, 2, 1, 0};
  const std::vector<std::int64_t> closed{1, 1, 1, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(evidence.entryGroups[i].label, labels[i]);
    EXPECT_EQ(evidence.entryGroups[i].rows, rows[i]);
    EXPECT_EQ(evidence.entryGroups[i].t10.count, closed[i]);
    EXPECT_EQ(evidence.entryGroups[i].t10.title, "T+10");
    EXPECT_EQ(evidence.entryGroups[i].t10Interval.count, closed[i]);
  }
  // Only a has a T+3 return, half of its 2.0, so the group's T+3 average is 1.0.
  EXPECT_EQ(evidence.entryGroups[1].t3.avgReturn, 1.0);
  EXPECT_EQ(evidence.entryGroups[3].t10Interval.significance, "样本不足");
  ASSERT_EQ(evidence.layers.size(), 3u);
  // Layers use every rank, so the third layer holds row c, the one with rank 11.
  EXPECT_EQ(evidence.layers[2].t10.count, 1);
  // The curve days are every Top10 day with a closed T+10 return.
  ASSERT_EQ(evidence.curveDays.size(), 2u);
  EXPECT_EQ(evidence.curveDays[0].rows, 2);
  // Day 1 keeps a and b but drops the rank-11 row c, so the mean is (2 - 1) / 2.
  EXPECT_DOUBLE_EQ(evidence.curveDays[0].mean, 0.5);
  ASSERT_NE(evidence.curveDay(_day(2)), nullptr);
  // Day 2 has a curve day through e; day 3 has no records, so there is none.
  EXPECT_EQ(evidence.curveDay(_day(3)), nullptr);
}

TEST(EffectivenessEvidence, TheSummaryReportHasOnlyPeriodIntervals) {
  const auto stats = EffectivenessStats::fromJson(store::Json::parse(R"({
    "calibration": {"overall": {"1d": {"count": 40, "win_rate": 55}, "10d": {"count": 5, "win_rate": 60}}}})"));
  const auto& evidence = stats.evidence;
  // The periods run T+1, T+3, T+5, T+10. Only T+1 has enough rows for bounds, and the five T+10
  // rows are too few for a verdict.
  EXPECT_EQ(evidence.periods[0].count, 40);
  EXPECT_TRUE(evidence.periods[0].winLow);
  EXPECT_EQ(evidence.periods[0].significance, "无法判断");
  EXPECT_FALSE(evidence.periods[1].winLow);
  EXPECT_EQ(evidence.periods[3].significance, "样本不足");
  // A summary report carries no records, so it has no layers, entry groups, curve risk or decay
  // counts.
  EXPECT_TRUE(evidence.layers.empty());
  EXPECT_TRUE(evidence.entryGroups.empty());
  EXPECT_FALSE(evidence.curveRisk);
  EXPECT_EQ(evidence.decay.state, "insufficient");
  EXPECT_EQ(evidence.decay.recentCount, 0);
}

TEST(EffectivenessEvidence, FactorIntervalsAreJudgedTogether) {
  std::vector<ShadowHistoryRecord> records;
  for (int i = 0; i < 10; ++i) {
    auto record = _record(_day(i + 1), 1, "c" + std::to_string(i), _smallEdge[i]);
    record.scanReasons = {"放量突破"};
    if (i < 6) record.scanReasons.push_back("均线多头");
    records.push_back(record);
  }
  // Two reasons, so two comparisons are judged together. The test expects the intervals in the
  // same order as the insights.
  const auto insights = _factorInsightsFromRecords(records);
  const auto intervals = _factorEvidenceFromRecords(records);
  ASSERT_EQ(insights.size(), 2u);
  ASSERT_EQ(intervals.size(), 2u);
  const auto breakout = insights[0].reason == "放量突破" ? 0 : 1;
  EXPECT_EQ(intervals[breakout].count, 10);
  // p ≈ 0.0039: significant alone, and still below 0.05 / 2.
  EXPECT_EQ(intervals[breakout].significance, "显著为正");
  // The second reason appears on only six records, which is below the ten needed for a verdict.
  EXPECT_EQ(intervals[1 - breakout].significance, "样本不足");
}

}  // namespace
}  // namespace zorvane::effectiveness
