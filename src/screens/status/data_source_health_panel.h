#pragma once

// "数据源健康": one row per input file with its state, modification time and path, and the
// strategy version at the right of the title bar.

#include "screens/kit/dashboard_panel.h"
#include "screens/status/data_source_health_tile.h"

#include <vector>

namespace zorvane::screens {
class ElidedLabel;
namespace table {
class PaintedRowList;
}  // namespace table
}  // namespace zorvane::screens

namespace zorvane::screens {

class DataSourceHealthPanel : public screens::DashboardPanel {
  Q_OBJECT

 public:
  explicit DataSourceHealthPanel(QWidget* parent = nullptr);

  // "策略版本 " + the version.
  void setStrategyVersion(const QString& version);
  void setRows(std::vector<DataSourceHealthTile::Row> rows);

  QString captionText() const;
  const std::vector<DataSourceHealthTile::Row>& rows() const { return rows_; }
  screens::table::PaintedRowList* list() const { return list_; }

  static constexpr int kHeight = 340;

 private:
  std::vector<DataSourceHealthTile::Row> rows_;
  screens::ElidedLabel* caption_;
  screens::table::PaintedRowList* list_;
};

}  // namespace zorvane::screens
