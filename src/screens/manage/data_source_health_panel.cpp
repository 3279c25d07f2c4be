/*
 * A fixed-height panel that lists data source rows under a column header that follows the list's
 * scrolling. setRows owns the rows, and the list's painter and its copy source both read rows_
 * through this, so both work from the latest set.
 */
#include "screens/manage/data_source_health_panel.h"

#include "screens/report/elided_label.h"
#include "screens/report/table/painted_row_list.h"
#include "screens/report/table/table_header.h"

namespace zorvane::manage {

DataSourceHealthPanel::DataSourceHealthPanel(QWidget* parent)
    : report::DashboardPanel(nullptr, parent) {
  setFixedHeight(kHeight);
  caption_ = addTitleBar(QStringLiteral("数据源健康"));
  // Fills the caption with the prefix alone until a version is set.
  setStrategyVersion(QString());
  auto* header = new report::table::TableHeader(DataSourceHealthTile::tableColumns(), 34);
  contentLayout()->addWidget(header);
  list_ = new report::table::PaintedRowList(DataSourceHealthTile::kHeight);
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
  // The count passed must equal rows_.size(), because the painter indexes rows_ without a bounds
  // check.
  list_->setRows(int(rows_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    DataSourceHealthTile::paint(painter, rect, rows_[std::size_t(index)]);
  });
}

}  // namespace zorvane::manage
