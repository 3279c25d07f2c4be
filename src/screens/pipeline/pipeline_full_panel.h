#pragma once

// "刷新日志详情": every step of the last pipeline run in file order, drawn like the dashboard's
// progress rows, with the last error (or the finish time) at the right of the title bar.

#include "screens/kit/dashboard_panel.h"
#include "store/pipeline_status.h"

#include <vector>

namespace zorvane::screens {
class ElidedLabel;
namespace table {
class PaintedRowList;
}  // namespace table
}  // namespace zorvane::screens

namespace zorvane::screens {

class PipelineFullPanel : public screens::DashboardPanel {
  Q_OBJECT

 public:
  explicit PipelineFullPanel(QWidget* parent = nullptr);

  void setStatus(const store::PipelineStatus& status);

  // "最近错误：" + error when there is one, else "完成时间：" + the short finish time.
  static QString captionText(const store::PipelineStatus& status);
  QString shownCaption() const;
  screens::table::PaintedRowList* list() const { return list_; }

  static constexpr int kHeight = 720;

 private:
  std::vector<store::PipelineStep> steps_;
  screens::ElidedLabel* caption_;
  screens::table::PaintedRowList* list_;
};

}  // namespace zorvane::screens
