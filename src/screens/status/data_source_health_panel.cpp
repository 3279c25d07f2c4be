/*
 * Shows the data-source health list: a title bar whose caption carries the strategy version, a
 * column header tied to a painted row list, and the rows kept in rows_. setRows stores the rows
 * and gives the list a count plus a painter that reads rows_ by index, and the copy source turns
 * the same rows_ into text, so painting and copying always use the current rows.
 */
#include "screens/status/data_source_health_panel.h"

#include "screens/kit/elided_label.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"

namespace zorvane::screens {

DataSourceHealthPanel::DataSourceHealthPanel(QWidget* parent)
    : screens::DashboardPanel(nullptr, parent) {
  setFixedHeight(kHeight);
  caption_ = addTitleBar(QStringLiteral("数据源健康"));
  // Starting with an empty version makes the caption read "策略版本 " until the first real version is
  // set.
  setStrategyVersion(QString());
  auto* header = new screens::table::TableHeader(DataSourceHealthTile::tableColumns(), 34);
  contentLayout()->addWidget(header);
  list_ = new screens::table::PaintedRowList(DataSourceHealthTile::kHeight);
  header->followList(list_);
  list_->setCopySource([this] { return DataSourceHealthTile::table().text(rows_); },
                       QStringLiteral("data-sources"));
  contentLayout()->addWidget(list_, 1);
}

void DataSourceHealthPanel::setStrategyVersion(const QString& version) {
  caption_->setText(QStringLiteral("策略版本 ") + version);
}

QString DataSourceHealthPanel::captionText() const { return caption_->text(); }

void DataSourceHealthPanel::setRows(std::vector<DataSourceHealthTile::Row> rows) {
  rows_ = std::move(rows);
  // The painter reads rows_ at paint time rather than a copy, so each setRows replaces the count
  // and the data together.
  list_->setRows(int(rows_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    DataSourceHealthTile::paint(painter, rect, rows_[std::size_t(index)]);
  });
}

}  // namespace zorvane::screens
