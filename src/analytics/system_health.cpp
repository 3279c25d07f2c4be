/*
 * Derives from one dashboard snapshot how old its report is, whether the A-share market is
 * trading, which input files to check and what problems to report. The age chain runs from
 * _dataTimeSource through dataGeneratedAt to reportAge, which reportStale and reportAgeLabel read.
 * Clock judgments use the snapshot's loadedAt, not the current time, so repeated calls on one
 * snapshot agree.
 */
#include "analytics/system_health.h"

#include "store/project_layout.h"
#include "store/text_formats.h"
#include "store/trading_calendar.h"

#include <chrono>
#include <ctime>

namespace zorvane::analytics {

namespace {

std::tm _localTime(store::TimePoint time) {
  const std::time_t raw = store::_epochSeconds(time);
  std::tm local{};
  localtime_r(&raw, &local);
  return local;
}

// Minutes since local midnight: 09:30 gives 9 * 60 + 30 = 570 and 15:00 gives 900, the bounds
// marketState compares against.
int _minuteOfDay(const std::tm& local) { return local.tm_hour * 60 + local.tm_min; }

const std::string& _dataTimeSource(const snapshot::DashboardSnapshot& snapshot) {
  return snapshot.generatedAt == "-" ? snapshot.formalGeneratedAt : snapshot.generatedAt;
}

}  // namespace

std::optional<store::TimePoint> dataGeneratedAt(const snapshot::DashboardSnapshot& snapshot) {
  return store::_parseDateTime(_dataTimeSource(snapshot));
}

std::string displayDataTime(const snapshot::DashboardSnapshot& snapshot) {
  return store::_shortDateTime(_dataTimeSource(snapshot));
}

std::optional<store::TimePoint::duration> reportAge(const snapshot::DashboardSnapshot& snapshot) {
  const auto generated = dataGeneratedAt(snapshot);
  if (!generated) {
    return std::nullopt;
  }
  // Negative when the generation time lies after the load; reportStale then gives false and
  // reportAgeLabel "刚刚更新".
  return snapshot.loadedAt - *generated;
}

bool reportStale(const snapshot::DashboardSnapshot& snapshot) {
  const auto age = reportAge(snapshot);
  // Whole minutes are compared, so an age of 29 min 59 s (29 minutes) is fresh and 30 min 0 s is
  // stale; a missing age counts as fresh.
  return age && std::chrono::duration_cast<std::chrono::minutes>(*age).count() >= 30;
}

std::string reportAgeLabel(const snapshot::DashboardSnapshot& snapshot) {
  const auto age = reportAge(snapshot);
  if (!age) {
    return "报告时间未知";
  }
  // duration_cast truncates toward zero.
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(*age).count();
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(*age).count();
  const auto days = std::chrono::duration_cast<std::chrono::days>(*age).count();
  if (minutes < 1) {
    return "刚刚更新";
  }
  // Checks go from the smallest unit up: 90 minutes gives hours 1 and days 0, so "1小时前"; 25 hours
  // gives days 1, so "1天前"; 59 min 59 s stays "59分钟前".
  if (hours < 1) {
    return std::to_string(minutes) + "分钟前";
  }
  if (days > 0) {
    return std::to_string(days) + "天前";
  }
  return std::to_string(hours) + "小时前";
}

std::string marketState(const snapshot::DashboardSnapshot& snapshot) {
  const int minute = _minuteOfDay(_localTime(snapshot.loadedAt));
  // The calendar is consulted only when enabled; with it off, the lunch break reads as open and
  // the weekday is not checked here.
  if (snapshot.calendar.enabled) {
    if (snapshot.calendar.isClosed(store::_dateText(snapshot.loadedAt))) {
      return "A股休市";
    }
    // 691 is 11:31 and 779 is 12:59, both included, so 11:30 and 13:00 fall through to the clock
    // rule and read as open.
    if (minute >= 691 && minute <= 779) {
      return "午间休市";
    }
  }
  // 570 (09:30) and 900 (15:00) still count as open; 15:01 gives 901 and is closed.
  return minute < 570 || minute > 900 ? "A股休市" : "A股开盘中";
}

bool _isAshareTradingTime(store::TimePoint time) {
  // The calendar switched off is the clock rule.
  return store::TradingCalendar{}.isTradingTime(time);
}

std::vector<DataSourceHealthRow> dataSourceHealthRows(const snapshot::DashboardSnapshot& snapshot) {
  const store::ProjectLayout layout(snapshot.root);
  return {
      DataSourceHealthRow::fromPath("影子推荐报告", layout.shadowReportPath()),
      DataSourceHealthRow::fromPath("终端报告", layout.terminalReportPath()),
      DataSourceHealthRow::fromPath("刷新状态", layout.pipelineStatusPath()),
      DataSourceHealthRow::fromPath("有效性报告", layout.effectivenessReportPath()),
      DataSourceHealthRow::fromPath("影子推荐历史", layout.shadowHistoryPath()),
      DataSourceHealthRow::fromPath("手工持仓", layout.manualPositionsPath(), true),
      DataSourceHealthRow::fromPath("用户设置", layout.appSettingsPath(), true),
  };
}

// Issues are appended in fixed order (pool, pipeline, staleness, damaged files, alert rules,
// review samples, calendar), and the all-clear entry is added only when none of them applies.
std::vector<SystemIssue> systemIssues(const snapshot::DashboardSnapshot& snapshot) {
  std::vector<SystemIssue> issues;
  if (snapshot.shadowRows.empty()) {
    issues.push_back(
        {IssueLevel::error, "影子池为空", "未读取到 market_scan_shadow.json 的 top_rows。"});
  }
  if (!snapshot.pipeline.isHealthy()) {
    const std::string& lastError = snapshot.pipeline.lastError;
    issues.push_back({IssueLevel::error, "刷新状态异常",
                      lastError.empty() ? snapshot.pipeline.summary() : lastError});
  }
  if (reportStale(snapshot)) {
    issues.push_back({IssueLevel::warning, "报告可能过期",
                      "最新报告生成于 " + displayDataTime(snapshot) + "，距当前约 " +
                          reportAgeLabel(snapshot) + "。"});
  }
  // One error entry per damaged own file, so several damaged files give several entries.
  for (const store::OwnFileDamage& damage : snapshot.damagedOwnFiles) {
    issues.push_back({IssueLevel::error, "本地数据文件损坏",
                      damage.describe() + "程序不会改写它；可在设置页用「从备份恢复…」恢复。"});
  }
  if (snapshot.alertRules.skipped > 0) {
    issues.push_back({IssueLevel::warning, "提醒规则有误",
                      "alert_rules.json 中有 " + std::to_string(snapshot.alertRules.skipped) +
                          " 条提醒无法读取，已跳过；其余提醒照常生效。"});
  }
  if (snapshot.effectiveness.recentRecords.empty()) {
    issues.push_back(
        {IssueLevel::warning, "复盘样本为空", "recommendations.jsonl 暂无可用闭合样本。"});
  }
  if (snapshot.calendar.enabled && !snapshot.calendar.covers(store::_dateText(snapshot.loadedAt))) {
    issues.push_back({IssueLevel::warning, "休市日历未覆盖今日",
                      "日历覆盖到 " + snapshot.calendar.coversUntil +
                          "，请在 data-cache/app/trading_calendar.json 补充休市日。"});
  }
  if (issues.empty()) {
    issues.push_back({IssueLevel::info, "系统状态正常", "本地报告与影子池均可正常读取。"});
  }
  return issues;
}

}  // namespace zorvane::analytics
