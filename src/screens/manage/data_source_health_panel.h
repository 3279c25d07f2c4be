#pragma once

// "数据源健康": one row per input file with its state, modification time and path, and the
// strategy version at the right of the title bar.

#include "screens/manage/data_source_health_tile.h"
#include "screens/report/dashboard_panel.h"

#include <vector>

namespace zorvane::report {
class ElidedLabel;
namespace table {
class PaintedRowList;
}  // namespace table
}  // namespace zorvane::report

namespace zorvane::manage {

class DataSourceHealthPanel : public report::DashboardPanel {
  Q_OBJECT

 public:
  explicit DataSourceHealthPanel(QWidget* parent = nullptr);

  // "策略版本 " + the version.
  void setStrategyVersion(const QString& version);
  void setRows(std::vector<DataSourceHealthTile::Row> rows);

  QString captionText() const;
  const std::vector<DataSourceHealthTile::Row>& rows() const { return rows_; }
  report::table::PaintedRowList* list() const { return list_; }

  static constexpr int kHeight = 340;

 private:
  std::vector<DataSourceHealthTile::Row> rows_;
  report::ElidedLabel* caption_;
  report::table::PaintedRowList* list_;
};

}  // namespace zorvane::manage
