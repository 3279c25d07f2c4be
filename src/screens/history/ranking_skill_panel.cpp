/*
 * Fills the ranking-and-cost table from a snapshot, with one row per rank-IC horizon of the
 * snapshot's skill statistics and none when skill() is empty. A footer gives the round-trip cost
 * and the recent new-entry share. Entries are rebuilt from the stored snapshot each time a row is
 * painted or explained.
 */
#include "screens/history/ranking_skill_panel.h"

#include "screens/history/evidence_text.h"
#include "screens/history/ranking_skill_row.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/table/painted_row_list.h"
#include "snapshot/dashboard_snapshot.h"

namespace zorvane::screens {

RankingSkillPanel::RankingSkillPanel(QWidget* parent)
    : table::TablePanel(RankingSkillRow::tableColumns(),
                        {QStringLiteral("排序与成本"), kHeight, 38, RankingSkillRow::kHeight,
                         QStringLiteral("汇总报告没有逐条记录，无法检验排序和成本"), false, 34},
                        parent) {
  caption()->setText(QStringLiteral("排名靠前是否真的更好，扣除成本后还剩多少"));
  titleBar()->setMethodNote(EvidenceText::skillNote());
}

int RankingSkillPanel::shownRows() const { return list()->rowCount(); }

void RankingSkillPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  list()->setCopySource([snapshot = snapshot_] { return tableText(*snapshot); },
                        QStringLiteral("skill"));
  footer()->setText(footerText(*snapshot_));
  const auto& skill = snapshot_->skill();
  // Without skill statistics the list gets 0 rows; the painter and tooltip below dereference
  // skill() unchecked and rely on being asked only for indexes below this count.
  const int rows = skill ? int(skill->rankIc.size()) : 0;
  list()->setRows(rows, [this](QPainter& painter, const QRect& rect, int index) {
    RankingSkillRow::paint(painter, rect,
                           RankingSkillRow::entries(*snapshot_->skill())[std::size_t(index)]);
  });
  list()->setRowToolTip([this](int index, const QRect& rect, const QPoint& pos) {
    return RankingSkillRow::toolTip(rect, pos,
                                    RankingSkillRow::entries(*snapshot_->skill())[std::size_t(index)]);
  });
}

table::TableText RankingSkillPanel::tableText(const snapshot::DashboardSnapshot& snapshot) {
  const auto& skill = snapshot.skill();
  return RankingSkillRow::table().text(skill ? RankingSkillRow::entries(*skill)
                                             : std::vector<RankingSkillRow::Entry>{});
}

QString RankingSkillPanel::footerText(const snapshot::DashboardSnapshot& snapshot) {
  const auto& skill = snapshot.skill();
  // Without skill statistics the cost falls back to the configured round-trip cost, while the
  // new-entry share becomes nullopt and prints as "-".
  const double cost = skill ? skill->costPct : snapshot.settings.config.roundTripCostPct;
  const std::optional<double> recent = skill ? skill->turnover.recentNewShare : std::nullopt;
  // The cost is written with shareText's default of two decimals, and the share with one.
  return QStringLiteral("往返成本 ") + RankingSkillRow::shareText(cost) +
         QStringLiteral(" · 近20日新进比例 ") + RankingSkillRow::shareText(recent, 1);
}

}  // namespace zorvane::screens
