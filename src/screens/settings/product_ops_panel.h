#pragma once

// "产品化工具": the three tool tiles (update check, backup, tuning proposal export) and, at the
// right of the title bar, "执行中..." while a tool runs or else the application version. Every
// tile is disabled while a tool runs. The tiles stand three in a row when each then has the width
// its texts need, else two (or one) in a row, so no subtitle is cut. Below the tiles, beside the
// backup tools, "从备份恢复…" opens the kept copies of the own files.

#include "screens/kit/dashboard_panel.h"

#include <array>

class QGridLayout;
class QPushButton;
#include <functional>

namespace zorvane::screens {
class ElidedLabel;
}

namespace zorvane::screens {

class ProductActionTile;

class ProductOpsPanel : public screens::DashboardPanel {
  Q_OBJECT

 public:
  using Actions = std::array<std::function<void()>, 3>;

  // `restore` opens "从备份恢复…"; without one the button is hidden.
  ProductOpsPanel(bool actionRunning, Actions actions, std::function<void()> restore = {},
                  QWidget* parent = nullptr);

  void setActionRunning(bool running);
  bool actionRunning() const { return running_; }

  // "执行中..." or "版本 0.3.0".
  static QString captionText(bool actionRunning);
  QString shownCaption() const;
  ProductActionTile* tile(int index) const { return tiles_[std::size_t(index)]; }
  QPushButton* restoreButton() const { return restoreButton_; }

  static constexpr int kHeight = 320;
  // Tiles in a row at the current width.
  int columns() const { return columns_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _arrange(int columns);

  QGridLayout* grid_ = nullptr;
  int columns_ = 0;
  Actions actions_;
  bool running_ = false;
  screens::ElidedLabel* caption_;
  std::array<ProductActionTile*, 3> tiles_{};
  QPushButton* restoreButton_ = nullptr;
};

}  // namespace zorvane::screens
