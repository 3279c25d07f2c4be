#pragma once

// The whole shadow pool of the day: a filter bar (limit chips, the three Tonghuashun hand-over
// controls, the search field) above a lazily built list of shadow table rows. The search text
// and the row limit are the page's own state: created from the configured default limit when the
// page is shown, kept across reloads while it stays shown, discarded when another page is shown.

#include "integrations/program_launcher.h"
#include "screens/page/page_actions.h"
#include "screens/pool/shadow_only_data_row.h"
#include "screens/table/table_sort.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAbstractButton;
class QPushButton;

namespace zorvane::screens {

class ElidedLabel;
namespace table {
class PaintedRowList;
}  // namespace table
class PoolSearchField;
class ShadowOnlyHeader;

class ShadowPoolPage : public QWidget {
 public:
  explicit ShadowPoolPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  // Starts the page state afresh: empty search, the configured default limit.
  void resetState();

  void setSearchText(const QString& text);
  // Selects the chip with this limit (none for "全部").
  void setLimit(std::optional<int> limit);

  const QString& searchText() const { return searchText_; }
  std::optional<int> limit() const { return limit_; }
  // Opens the detail dialog of shown row `index` (a click, Enter, or "查看详情" in its menu).
  void openDetail(int index);

  // Pool positions (0-based) of the shown rows, in the shown order.
  const std::vector<int>& shownPositions() const { return shown_; }

  // The heading sort: it orders the rows that the search and the limit select (the limit keeps
  // the pool's best candidates; a sort re-orders them and never swaps one in or out). It lives
  // while the window runs, across reloads and page changes.
  const table::TableSort& sort() const { return sort_; }
  void setSort(const table::TableSort& sort);
  ShadowOnlyHeader* header() const { return header_; }

  PoolSearchField* searchField() const { return search_; }
  // "Top10", "Top20", "Top50", "全部".
  const std::array<QPushButton*, 4>& chips() const { return chips_; }
  QPushButton* copyButton() const { return copy_; }
  QAbstractButton* openButton() const { return open_; }
  ElidedLabel* caption() const { return caption_; }
  table::PaintedRowList* list() const { return list_; }

  // Replaces how the client is started (tests).
  void setLauncher(integrations::ProgramLauncher launcher) { launcher_ = std::move(launcher); }

  static constexpr int kFilterHeight = 58;
  static constexpr int kPoolHeight = 760;
  static constexpr int kSpacing = 14;

 protected:
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void _rebuild();
  void _syncChips();
  std::span<const store::ShadowRow> _handOverRows() const;

  screens::PageActions actions_;
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  integrations::ProgramLauncher launcher_ = integrations::startDetachedProgram;
  bool stateCreated_ = false;
  // The state was created from the first-load placeholder, and whether a chip was chosen since.
  bool stateFromPlaceholder_ = false;
  bool limitChosen_ = false;
  QString searchText_;
  std::optional<int> limit_;
  std::vector<int> shown_;
  std::vector<ShadowOnlyDataRow::Entry> entries_;
  table::TableSort sort_;

  PoolSearchField* search_;
  std::array<QPushButton*, 4> chips_{};
  QPushButton* copy_;
  QPushButton* export_;
  QAbstractButton* open_;
  ElidedLabel* caption_;
  ShadowOnlyHeader* header_;
  table::PaintedRowList* list_;
};

}  // namespace zorvane::screens
