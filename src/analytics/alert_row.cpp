/*
 * Builds the alert list from one dashboard snapshot in passes that share one add lambda and one
 * time text. First, open positions are checked against their own stop and target and against the
 * shadow row's invalidation and no-chase lines. Then come the trader's rules that fired on the
 * snapshot's day, then rows from shadowTopRows whose execution signal is in or below the buy zone.
 * A ShadowPoolIndex pairs positions with pool rows by code. When no pass adds anything the pool's
 * first row stands in, and the list is then cut to twelve, so the later passes are the ones
 * dropped.
 */
#include "analytics/alert_row.h"

#include "analytics/alert_rule_status.h"
#include "analytics/shadow_signals.h"
#include "store/shadow_pool_index.h"
#include "store/text_formats.h"

namespace zorvane::analytics {

namespace {

// The cap is applied only after every pass, so a long list of position alerts can push rule and
// candidate alerts out entirely.
constexpr std::size_t _alertLimit = 12;

std::string _price(double value) { return store::formatNumber(value, 2); }

}  // namespace

std::vector<AlertRow> alertRows(const snapshot::DashboardSnapshot& snapshot) {
  // One time text for the whole list: every row carries the snapshot's load time, not the moment
  // its condition began.
  const std::string time = store::_clockText(snapshot.loadedAt);
  const store::ShadowPoolIndex pool(snapshot.shadowRows);
  std::vector<AlertRow> alerts;
  auto add = [&](const std::string& code, const char* icon, std::string title, std::string detail,
                 store::Tone tone) {
    alerts.push_back(AlertRow{icon, std::move(title), std::move(detail), time, tone, code});
  };

  for (const auto& position : snapshot.positions) {
    if (position.isClosed()) {
      continue;
    }
    const store::ShadowRow* shadow = pool.rowFor(position.code);
    // The !(price > 0) test also catches a NaN price, so a row without a usable price gives only
    // the info alert and skips all four price checks.
    if (shadow == nullptr || !(shadow->price > 0)) {
      add(position.code, "info", position.name + " 缺少最新影子价格",
          position.code + " 暂未进入当前影子池，先按持仓纪律观察。", store::Tone::neutral);
      continue;
    }
    const double price = shadow->price;
    // The checks are independent, not else-if: a price below both the hard stop and the shadow
    // invalidation price gives two alerts for one position.
    if (position.hardStop > 0 && price <= position.hardStop) {
      add(position.code, "warning", position.name + " 跌破硬止损",
          "现价 " + _price(price) + " <= 止损 " + store::formatNumber(position.hardStop, 3),
          store::Tone::negative);
    }
    if (position.targetPrice > 0 && price >= position.targetPrice) {
      add(position.code, "flag", position.name + " 到达目标价",
          "现价 " + _price(price) + " >= 目标 " + store::formatNumber(position.targetPrice, 3),
          store::Tone::positive);
    }
    if (shadow->invalidBelow > 0 && price <= shadow->invalidBelow) {
      add(position.code, "block", position.name + " 跌破影子失效价",
          "现价 " + _price(price) + " <= 失效价 " + _price(shadow->invalidBelow),
          store::Tone::negative);
    }
    // Strictly greater, so a price exactly on the no-chase line gives no alert, unlike the stop
    // and target lines, which include equality.
    if (shadow->noChaseAbove > 0 && price > shadow->noChaseAbove) {
      add(position.code, "trending_up", position.name + " 高于不追高线",
          "现价 " + _price(price) + " > 不追高 " + _price(shadow->noChaseAbove) +
              "，不适合加仓追。",
          store::Tone::caution);
    }
  }

  for (const AlertRuleStatus& status : alertRuleStatuses(snapshot)) {
    const auto fired = status.rule.lastFired();
    // A rule needs both the fired-today flag and a recorded fire time, because the detail shows
    // that time.
    if (!status.firedToday || !fired) {
      continue;
    }
    const store::AlertRule& rule = status.rule;
    // substr(0, 5) keeps the HH:MM of the HH:MM:SS clock text.
    std::string detail = rule.code + " " + rule.conditionText() + " · " +
                         store::_clockText(*fired).substr(0, 5) + " 触发";
    if (!rule.note.empty()) {
      detail += " · " + rule.note;
    }
    add(rule.code, "notifications", (status.name.empty() ? rule.code : status.name) + " 自定义提醒",
        std::move(detail), store::Tone::caution);
    // Set after add because the lambda takes no id; only these rule alerts get a ruleId.
    alerts.back().ruleId = rule.id;
  }

  const auto top = shadowTopRows(snapshot);
  for (std::size_t i = 0; i < top.size(); ++i) {
    const auto& row = top[i];
    const ExecutionSignal signal = _shadowSignal(row);
    const bool inZone = signal.kind == ExecutionSignal::Kind::inBuyZone;
    // Only in-zone and below-buy-point signals alert; observe, invalidated, chased-high and
    // awaiting-pullback rows are skipped.
    if (!inZone && signal.kind != ExecutionSignal::Kind::belowBuyPoint) {
      continue;
    }
    // i + 1 is the row's rank in the top list, so the third row shows as "#3".
    add(row.code, inZone ? "stars" : "info", row.name + " " + signal.label,
        "#" + std::to_string(i + 1) + " " + row.code + " 评分 " + _price(row.score) + " · " +
            signal.reason,
        signal.tone);
  }

  // Takes shadowRows.front(), not the top list, and only when every earlier pass added nothing; an
  // empty pool leaves the list empty.
  if (alerts.empty() && !snapshot.shadowRows.empty()) {
    const auto& first = snapshot.shadowRows.front();
    add(first.code, "stars", "影子首位", first.name + " " + first.code + " 评分 " + _price(first.score),
        store::Tone::positive);
  }

  if (alerts.size() > _alertLimit) {
    alerts.resize(_alertLimit);
  }
  return alerts;
}

}  // namespace zorvane::analytics
