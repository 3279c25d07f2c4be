#pragma once

// Progress of the last pipeline refresh: the caption with the last error or success time, and
// the last eight steps in a lazily built list ("暂无刷新步骤记录" without steps).

#include "screens/table/table_text.h"
#include "store/pipeline_step.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::store {
struct PipelineStatus;
}

namespace zorvane::screens {

class ElidedLabel;
namespace table {
class PaintedRowList;
}  // namespace table

class PipelineProgressPanel : public QWidget {
 public:
  explicit PipelineProgressPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  // "最近错误：<error>" when there is an error, else "最近成功：<short time>".
  static QString captionText(const store::PipelineStatus& status);
  // The last eight steps in list order.
  static std::vector<store::PipelineStep> shownSteps(const store::PipelineStatus& status);
  static table::TableText stepsText(const snapshot::DashboardSnapshot& snapshot);

  ElidedLabel* caption() const { return caption_; }
  table::PaintedRowList* list() const { return list_; }
  const std::vector<store::PipelineStep>& steps() const { return steps_; }

  static constexpr int kHeight = 238;

 private:
  ElidedLabel* caption_;
  table::PaintedRowList* list_;
  std::vector<store::PipelineStep> steps_;
};

}  // namespace zorvane::screens
