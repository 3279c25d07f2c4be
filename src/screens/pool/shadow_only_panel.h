#pragma once

// The dashboard's shadow recommendation table: the pool's first ten rows, each opening the
// candidate's detail dialog; "今天没有影子候选" for an empty pool; a footer with the data time.

#include "screens/page/page_actions.h"
#include "screens/table/table_text.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class DashboardPanel;
class ElidedLabel;
class ShadowOnlyDataRow;

class ShadowOnlyPanel : public QWidget {
 public:
  explicit ShadowOnlyPanel(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  const std::vector<ShadowOnlyDataRow*>& rows() const { return rows_; }
  ElidedLabel* caption() const { return caption_; }
  ElidedLabel* footer() const { return footer_; }
  QLabel* emptyLabel() const { return empty_; }

  static constexpr int kHeight = 704;

 private:
  // The shown rows' texts, for the copy menu.
  table::TableText _tableText() const;

  screens::PageActions actions_;
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  ElidedLabel* caption_;
  ElidedLabel* footer_;
  QLabel* empty_;
  QVBoxLayout* rowsLayout_;
  std::vector<ShadowOnlyDataRow*> rows_;
};

}  // namespace zorvane::screens
