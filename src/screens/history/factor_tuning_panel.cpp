/*
 * Shows the factor insights as a table the user can sort by its headings. setSnapshot copies the
 * insights and their intervals out of the snapshot into member vectors. setSort then rebuilds
 * entries_ as pointer pairs into those vectors, sorts them and re-registers row painting. The
 * chosen sort lives in sort_, so it carries over from one snapshot to the next.
 */
#include "screens/history/factor_tuning_panel.h"

#include "screens/history/evidence_text.h"
#include "screens/history/factor_insight_row.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/page/qt_text.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/effectiveness_views.h"

#include <vector>

namespace zorvane::screens {

FactorTuningPanel::FactorTuningPanel(QWidget* parent)
    : table::TablePanel(FactorInsightRow::tableColumns(),
                 {QStringLiteral("评分权重回测调参"), kHeight, 38, FactorInsightRow::kHeight,
                  QStringLiteral("样本不足，继续积累推荐记录"), true, 0},
                 parent) {
  caption()->setText(QStringLiteral("按推荐理由统计 T+10 表现"));
  titleBar()->setMethodNote(EvidenceText::factorsNote());
  // The header learns from the declaration which direction each column sorts first.
  header()->setSortFirsts(FactorInsightRow::table().sortFirsts());
  // A header click goes back through setSort, which re-sorts and also pushes the sort back into
  // the header.
  connect(header(), &table::TableHeader::sortChanged, this,
          [this](const table::TableSort& sort) { setSort(sort); });
  // Copy follows entries_, so it uses the sorted order on screen. The static tableText uses the
  // statistics' order instead.
  list()->setCopySource([this] { return FactorInsightRow::table().text(entries_); },
                        QStringLiteral("factors"));
  list()->setRowToolTip([this](int index, const QRect& rect, const QPoint& pos) {
    // An index outside entries_ gets an empty tooltip.
    if (index < 0 || std::size_t(index) >= entries_.size()) {
      return QString();
    }
    const FactorInsightRow::Entry& entry = entries_[std::size_t(index)];
    const QRect suggestion =
        FactorInsightRow::tableColumns().cells(rect)[std::size_t(FactorInsightRow::kSuggestionColumn)];
    if (pos.x() >= suggestion.left() && pos.x() <= suggestion.right()) {
      // `comparisons` is the number of reasons shown, which is the m in the tooltip text.
      const QString why = FactorInsightRow::suggestionToolTip(entry, entries_.size());
      if (!why.isEmpty()) {
        return why;
      }
    }
    // Outside the suggestion cell, and also over a supported suggestion, the row shows its T+10
    // interval tooltip.
    return EvidenceText::toolTip(toQString(entry.insight->reason) + QStringLiteral(" T+10"),
                                 *entry.interval);
  });
}

int FactorTuningPanel::shownRows() const { return list()->rowCount(); }

void FactorTuningPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  // entries_ points into insights_ and intervals_. Right after these are replaced, setSort must
  // rebuild entries_ before any paint or tooltip reads it.
  insights_ = snapshot::factorInsights(*snapshot_);
  intervals_ = snapshot::factorEvidence(*snapshot_);
  setSort(sort_);
}

void FactorTuningPanel::setSort(const table::TableSort& sort) {
  sort_ = sort;
  header()->setSort(sort_);
  std::vector<FactorInsightRow::Entry> entries;
  // Insights and intervals are paired by index. If one vector is longer, its extra items are
  // dropped.
  for (std::size_t i = 0; i < insights_.size() && i < intervals_.size(); ++i) {
    entries.push_back({&insights_[i], &intervals_[i]});
  }
  // Sorting moves the pointer pairs only. The vectors they point into keep their order.
  entries_ = FactorInsightRow::table().sorted(std::move(entries), sort_);
  list()->setRows(int(entries_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    FactorInsightRow::table().paint(painter, rect, entries_[std::size_t(index)]);
  });
}

// The entries point into local vectors, so the text is built before they go out of scope.
table::TableText FactorTuningPanel::tableText(const snapshot::DashboardSnapshot& snapshot) {
  const auto insights = snapshot::factorInsights(snapshot);
  const auto intervals = snapshot::factorEvidence(snapshot);
  std::vector<FactorInsightRow::Entry> entries;
  for (std::size_t i = 0; i < insights.size() && i < intervals.size(); ++i) {
    entries.push_back({&insights[i], &intervals[i]});
  }
  return FactorInsightRow::table().text(entries);
}

}  // namespace zorvane::screens
