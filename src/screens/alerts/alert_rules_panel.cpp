/*
 * Shows the trader's alert rules. setSnapshot recomputes the rule statuses and the caption, and
 * setSort keeps a sorted copy that the list paints and copies from. Edit, delete and toggle come
 * from the context menu, the list's row action and the Delete and Space keys. Each one finds its
 * row in the sorted copy through _rowAt and passes the rule to a PageActions callback when that
 * callback is set.
 */
#include "screens/alerts/alert_rules_panel.h"

#include "screens/alerts/alert_rule_table.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "snapshot/dashboard_snapshot.h"

#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvane::screens {

AlertRulesPanel::AlertRulesPanel(const PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  DashboardPanel* panel = DashboardPanel::fill(this);
  caption_ = panel->addTitleBar(QStringLiteral("我的提醒"));
  header_ = new table::TableHeader(AlertRuleTable::tableColumns(), 36);
  header_->setSortFirsts(AlertRuleTable::table().sortFirsts());
  connect(header_, &table::TableHeader::sortChanged, this,
          [this](const table::TableSort& sort) { setSort(sort); });
  panel->contentLayout()->addWidget(header_);
  list_ = new table::PaintedRowList(kRowHeight);
  header_->followList(list_);
  // Copies read rows_, so copied text is in the shown order.
  list_->setCopySource([this] { return AlertRuleTable::table().text(rows_); },
                       QStringLiteral("alert-rules"));
  list_->setEmptyText(
      QStringLiteral("还没有提醒。在候选池、自选或持仓的行上右键“添加提醒…”。"));
  list_->setToolTip(plainToolTip(QStringLiteral("右键编辑、删除或停用提醒")));
  // The list's row action opens the edit for that row.
  list_->setRowAction([this](int index) { editRule(index); });
  list_->setRowMenuActions([this](QMenu& menu, int index) {
    // Null for an index outside the shown rows, and then the menu gets no rule actions.
    const analytics::AlertRuleStatus* row = _rowAt(index);
    if (row == nullptr) return;
    // The actions capture the index and look the row up again through _rowAt when they fire, so an
    // index past the end does nothing.
    menu.addAction(QStringLiteral("编辑提醒…"), this, [this, index] { editRule(index); });
    menu.addAction(QStringLiteral("删除提醒"), this, [this, index] { deleteRule(index); });
    // The label follows the rule's current enabled flag.
    menu.addAction(row->rule.enabled ? QStringLiteral("停用提醒") : QStringLiteral("启用提醒"), this,
                   [this, index] { toggleRule(index); });
  });
  // The filter catches key presses on the list; see eventFilter.
  list_->installEventFilter(this);
  list_->setShowsAllRows(2 * kRowHeight);
  panel->contentLayout()->addWidget(list_, 1);
}

void AlertRulesPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  ownRows_ = analytics::alertRuleStatuses(*snapshot);
  caption_->setText(captionText(ownRows_));
  setSort(sort_);
}

QString AlertRulesPanel::captionText(const std::vector<analytics::AlertRuleStatus>& rows) {
  // Only rules in the met state count as satisfied.
  const auto met = std::count_if(rows.begin(), rows.end(), [](const analytics::AlertRuleStatus& row) {
    return row.state == analytics::AlertRuleState::met;
  });
  // With 5 rules of which 2 are met, this gives "当前 5 条 · 已满足 2 条".
  return QStringLiteral("当前 ") + QString::number(rows.size()) + QStringLiteral(" 条 · 已满足 ") +
         QString::number(met) + QStringLiteral(" 条");
}

void AlertRulesPanel::setSort(const table::TableSort& sort) {
  sort_ = sort;
  header_->setSort(sort_);
  // rows_ is the sorted copy, and ownRows_ keeps the snapshot order for the next re-sort.
  rows_ = AlertRuleTable::table().sorted(ownRows_, sort_);
  list_->setRows(int(rows_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    AlertRuleTable::table().paint(painter, rect, rows_[std::size_t(index)]);
  });
}

const analytics::AlertRuleStatus* AlertRulesPanel::_rowAt(int index) const {
  // A negative index also gives null, so a list with no current row (−1) finds nothing.
  return index >= 0 && std::size_t(index) < rows_.size() ? &rows_[std::size_t(index)] : nullptr;
}

// Each change takes the rule as the row shows it now: a reload while a dialog is open does not
// change its target.
void AlertRulesPanel::editRule(int index) {
  if (const auto* row = _rowAt(index); row != nullptr && actions_.editAlertRule) {
    actions_.editAlertRule(row->rule);
  }
}

void AlertRulesPanel::deleteRule(int index) {
  if (const auto* row = _rowAt(index); row != nullptr && actions_.deleteAlertRule) {
    actions_.deleteAlertRule(row->rule);
  }
}

void AlertRulesPanel::toggleRule(int index) {
  if (const auto* row = _rowAt(index); row != nullptr && actions_.toggleAlertRule) {
    actions_.toggleAlertRule(row->rule);
  }
}

bool AlertRulesPanel::eventFilter(QObject* watched, QEvent* event) {
  // Enter is the list's own row action; Delete and Space act on the current row here.
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = list_->currentRow();
    // Keys with any modifier, or with no current row, go on to the base handling.
    if (key->modifiers() == Qt::NoModifier && _rowAt(row) != nullptr) {
      if (key->key() == Qt::Key_Delete) {
        deleteRule(row);
        // Returning true consumes the key, so the list never sees it.
        return true;
      }
      if (key->key() == Qt::Key_Space) {
        toggleRule(row);
        return true;
      }
    }
  }
  // Every other event on the list, and every event on other objects, goes to QWidget's handling.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zorvane::screens
