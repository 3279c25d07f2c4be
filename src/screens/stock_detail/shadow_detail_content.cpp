/*
 * Turns one shadow candidate and the snapshot around it into the dialog's content: title and
 * subtitle, four metric tiles, eleven labelled lines and a closing note. The row's prices feed an
 * execution signal whose tone colours both the verdict and the gap to the entry point. The
 * snapshot adds the candidate's shadow history, any holding and the watchlist state. Nothing is
 * shown here; showShadowDetail passes the result on to the dialog.
 */
#include "screens/stock_detail/shadow_detail_content.h"

#include "analytics/execution_signal.h"
#include "analytics/watchlist_row.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/effectiveness_views.h"
#include "store/text_formats.h"

namespace zorvane::screens {

namespace {

// Joins the converted items with 、. An empty list gives the `empty` placeholder instead, so such a
// line shows 暂无 or 无 rather than a blank.
QString _joined(const std::vector<std::string>& items, const QString& empty) {
  if (items.empty()) {
    return empty;
  }
  QStringList parts;
  for (const std::string& item : items) {
    parts << screens::toQString(item);
  }
  return parts.join(QStringLiteral("、"));
}

}  // namespace

ShadowDetailContent ShadowDetailContent::of(const snapshot::DashboardSnapshot& snapshot,
                                            const store::ShadowRow& row, int rank,
                                            const QString& tag) {
  ShadowDetailContent content;
  content.code = screens::toQString(row.code);
  // Title is name, two spaces, code. The subtitle adds the caller's rank and tier tag; for
  // example, rank 3 with tag T gives "影子系统 · 排名 3 · T".
  content.title = screens::toQString(row.name) + QStringLiteral("  ") + screens::toQString(row.code);
  content.subtitle = QStringLiteral("影子系统 · 排名 ") + QString::number(rank) +
                     QStringLiteral(" · ") + tag;
  content.appName = screens::toQString(snapshot.settings.config.tonghuashunAppName);

  // The entry target is passed for both of the first two price arguments, followed by the
  // invalidation, no-chase and current prices. The signal's tone picks signalColor, which the
  // verdict line and the entry-gap line share.
  const analytics::ExecutionSignal signal = analytics::ExecutionSignal::fromPrices(
      row.entryTarget, row.entryTarget, row.invalidBelow, row.noChaseAbove, row.price);
  const QColor signalColor = Palette::tone(signal.tone);

  // The score, price, change and quality tiles. A change of exactly 0 takes red like a rise,
  // because the test is >= 0.
  content.metrics = {
      {QStringLiteral("影子评分"), screens::toQString(store::formatNumber(row.score, 2)),
       Palette::red()},
      {QStringLiteral("现价"), screens::toQString(store::formatNumber(row.price, 2)), Palette::ink()},
      {QStringLiteral("涨跌幅"), screens::toQString(store::formatSignedPercent(row.pctChange)),
       row.pctChange >= 0 ? Palette::red() : Palette::green()},
      {QStringLiteral("质量"), screens::toQString(row.evidenceLevel), Palette::amber()},
  };

  const effectiveness::ShadowHistorySummary history =
      snapshot::historyForCode(snapshot, row.code);
  const std::optional<store::HoldingRow> holding = analytics::holdingForCode(snapshot, row.code);
  const bool watched = analytics::isWatchlisted(snapshot, row.code);

  // With a holding, the text is 持仓 followed by formatNumber(buyPrice, 3); without one it is 未持仓.
  // Either way, the watchlist state follows after " · ".
  QString holdingText = holding ? QStringLiteral("持仓 ") +
                                      screens::toQString(store::formatNumber(holding->buyPrice, 3))
                                : QStringLiteral("未持仓");
  holdingText += QStringLiteral(" · ");
  holdingText += watched ? QStringLiteral("已自选") : QStringLiteral("未自选");

  // T+3 and T+10 are laid out as win/avg · win/avg. The line's colour below follows only the T+10
  // average, red at zero or above.
  const QString periods = screens::toQString(history.t3.winText()) + QStringLiteral("/") +
                          screens::toQString(history.t3.avgText()) + QStringLiteral(" · ") +
                          screens::toQString(history.t10.winText()) + QStringLiteral("/") +
                          screens::toQString(history.t10.avgText());

  // The no-chase line has std::nullopt, so the dialog draws its value in ink. The history line is
  // grey when there are no records (count below 1). The flags line is grey when there are no flags
  // and amber otherwise.
  content.lines = {
      {QStringLiteral("执行判断"), screens::toQString(signal.reason), signalColor},
      {QStringLiteral("参考买点"), screens::toQString(store::formatNumber(row.entryTarget, 2)),
       Palette::red()},
      {QStringLiteral("不追高"), screens::toQString(store::formatNumber(row.noChaseAbove, 2)),
       std::nullopt},
      {QStringLiteral("失效价"), screens::toQString(store::formatNumber(row.invalidBelow, 2)),
       Palette::green()},
      {QStringLiteral("距买点"), screens::toQString(signal.entryGapText), signalColor},
      {QStringLiteral("距失效价"), screens::toQString(signal.invalidGapText), Palette::green()},
      {QStringLiteral("历史验证"), screens::toQString(history.summary()),
       history.count < 1 ? Palette::secondaryGrey() : Palette::red()},
      {QStringLiteral("T+3/T+10"), periods,
       history.t10.avgReturn >= 0 ? Palette::red() : Palette::green()},
      {QStringLiteral("持仓/自选"), holdingText,
       holding ? Palette::amber() : Palette::secondaryGrey()},
      {QStringLiteral("推荐理由"), _joined(row.scanReasons, QStringLiteral("暂无")),
       Palette::blue()},
      {QStringLiteral("异常标记"), _joined(row.flags, QStringLiteral("无")),
       row.flags.empty() ? Palette::secondaryGrey() : Palette::amber()},
  };

  // The fixed note is always set. When the history has a latest record, its trade date, rank and
  // buyable summary are appended directly after it.
  content.note = QStringLiteral(
      "当前系统采用仅影子推荐模式；执行前重点看现价是否在买点附近、是否越过不追高线、是否接近失效价。");
  if (history.latest) {
    const auto& latest = *history.latest;
    content.note += QStringLiteral("最近一次历史记录：") + screens::toQString(latest.tradeDate) +
                    QStringLiteral(" #") + QString::number(latest.rank) + QStringLiteral("，") +
                    screens::toQString(latest.buyableSummary) + QStringLiteral("。");
  }
  return content;
}

}  // namespace zorvane::screens
