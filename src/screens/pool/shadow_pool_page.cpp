/*
 * The full shadow-pool page: a filter bar with limit chips, copy/export/open buttons and a search
 * field, above a sortable painted list of candidates. Chips, search text and the header's sort
 * each update one piece of state and then call _rebuild. _rebuild selects pool positions through
 * ShadowPoolSelection, sorts the entries with the table declaration and fills shown_, which maps
 * list index to pool position for the detail and menu actions. Page state is created with the
 * first snapshot, dropped when another page is selected, and recreated from the current snapshot
 * on the next show.
 */
#include "screens/pool/shadow_pool_page.h"

#include "integrations/tonghuashun_handover.h"
#include "screens/kit/action_button.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/placeholder_snapshot.h"
#include "screens/page/qt_text.h"
#include "screens/pool/pool_search_field.h"
#include "screens/pool/shadow_only_data_row.h"
#include "screens/pool/shadow_only_header.h"
#include "screens/pool/shadow_pool_selection.h"
#include "screens/pool/shadow_tier.h"
#include "screens/stock_detail/show_shadow_detail.h"
#include "screens/table/painted_row_list.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvane::screens {

namespace {

struct Chip {
  const char* label;
  std::optional<int> limit;
};

// _syncChips matches each chip's limit against limit_, and nullopt is the no-limit chip. A
// configured default other than 10, 20, 50 or none leaves no chip checked.
constexpr std::array<Chip, 4> kChips{{{"Top10", 10}, {"Top20", 20}, {"Top50", 50}, {"全部", std::nullopt}}};

QPushButton* _chip(const QString& label) {
  auto* chip = new QPushButton(label);
  // Clicking toggles the check state, but setLimit then calls _syncChips, so clicking the checked
  // chip leaves it checked.
  chip->setCheckable(true);
  chip->setCursor(Qt::PointingHandCursor);
  chip->setFont(Palette::boldFont(12));
  chip->setFixedHeight(32);
  chip->setStyleSheet(
      QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %2;border-radius:8px;"
                     "padding:0 12px;}"
                     "QPushButton:checked{background:rgba(217,45,45,26);color:%3;"
                     "border:1px solid rgba(217,45,45,110);}")
          .arg(Palette::css(Palette::secondaryGrey()), Palette::css(Palette::lineGrey()),
               Palette::css(Palette::red())));
  return chip;
}

}  // namespace

ShadowPoolPage::ShadowPoolPage(const screens::PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);

  // Filter bar.
  auto* filter = new DashboardPanel;
  filter->setFixedHeight(kFilterHeight);
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 0, 14, 0);
  row->setSpacing(10);
  row->addWidget(new IconLabel(QStringLiteral("search"), Palette::red(), 20));
  auto* title = new ElidedLabel(QStringLiteral("影子池筛选"), Palette::heavyFont(16), Palette::ink());
  title->setFixedWidth(title->sizeHint().width());
  row->addWidget(title);
  row->addSpacing(6);
  for (std::size_t i = 0; i < kChips.size(); ++i) {
    chips_[i] = _chip(QString::fromUtf8(kChips[i].label));
    const std::optional<int> chipLimit = kChips[i].limit;
    // The limit is copied into the lambda, so each chip sets its own limit.
    connect(chips_[i], &QPushButton::clicked, this, [this, chipLimit] { setLimit(chipLimit); });
    row->addWidget(chips_[i]);
  }
  row->addSpacing(6);
  copy_ = new ActionButton(QStringLiteral("复制Top10"), ActionButton::Kind::Outlined,
                           QStringLiteral("content_copy"));
  export_ = new ActionButton(QStringLiteral("导出自选"), ActionButton::Kind::Outlined,
                             QStringLiteral("file_download"));
  open_ = new IconButton(QStringLiteral("open_in_new"), Palette::red(), QStringLiteral("打开同花顺"));
  row->addWidget(copy_);
  row->addWidget(export_);
  row->addWidget(open_);
  row->addStretch(1);
  search_ = new PoolSearchField;
  row->addWidget(search_);
  filter->contentLayout()->addWidget(bar);
  column->addWidget(filter);

  connect(copy_, &QPushButton::clicked, this, [this] {
    // Copy and export always hand over the pool's first ten rows, whatever the chip, search or
    // sort.
    integrations::copyShadowRowsForTonghuashun(this, _handOverRows(), actions_.showNotice);
  });
  connect(export_, &QPushButton::clicked, this, [this] {
    // Export needs the snapshot itself, so without one the click does nothing. Copy instead gets
    // an empty span.
    if (snapshot_) {
      integrations::exportShadowRowsForTonghuashun(this, snapshot_, _handOverRows(),
                                                   actions_.showNotice);
    }
  });
  connect(open_, &QAbstractButton::clicked, this, [this] {
    const QString appName =
        snapshot_ ? toQString(snapshot_->settings.config.tonghuashunAppName)
                  : QStringLiteral("同花顺");
    // Before any snapshot the app name falls back to "同花顺".
    integrations::openInTonghuashun(this, QString(), appName, actions_.showNotice, launcher_);
  });
  // Typing goes through setSearchText, which sees that the field already holds the text and does
  // not write it back.
  connect(search_->lineEdit(), &QLineEdit::textChanged, this,
          [this](const QString& text) { setSearchText(text); });

  // Pool panel.
  auto* pool = new DashboardPanel;
  pool->setFixedHeight(kPoolHeight);
  caption_ = pool->addTitleBar(QStringLiteral("完整影子池"));
  header_ = new ShadowOnlyHeader;
  // The header starts from the declaration's first sort direction for each column.
  header_->setSortFirsts(ShadowOnlyDataRow::table().sortFirsts());
  connect(header_, &table::TableHeader::sortChanged, this,
          [this](const table::TableSort& sort) { setSort(sort); });
  pool->contentLayout()->addWidget(header_);
  list_ = new table::PaintedRowList(ShadowOnlyDataRow::kHeight);
  header_->followList(list_);
  // Copying reads entries_ when it happens, so it copies the filtered and sorted rows now shown.
  list_->setCopySource([this] { return ShadowOnlyDataRow::table().text(entries_); },
                       QStringLiteral("shadow"));
  list_->setEmptyText(QStringLiteral("没有匹配的影子候选"));
  list_->setRowAction([this](int index) { openDetail(index); });
  list_->setRowMenuActions([this](QMenu& menu, int index) {
    menu.addAction(QStringLiteral("查看详情"), this, [this, index] { openDetail(index); });
    // The index is checked against shown_ before it is used. The reminder action takes code, name
    // and price by value when the menu is built.
    if (snapshot_ && index >= 0 && std::size_t(index) < shown_.size()) {
      // shown_ maps the list index to the pool position.
      const store::ShadowRow& row = snapshot_->shadowRows[std::size_t(shown_[std::size_t(index)])];
      menu.addAction(QStringLiteral("添加提醒…"), this,
                     [this, code = toQString(row.code), name = toQString(row.name), price = row.price] {
                       if (actions_.addAlertRule) actions_.addAlertRule(code, name, price);
                     });
    }
  });
  pool->contentLayout()->addWidget(list_, 1);
  column->addWidget(pool);

  // The page height is fixed to the two panels plus the gap.
  setFixedHeight(kFilterHeight + kSpacing + kPoolHeight);
}

void ShadowPoolPage::openDetail(int index) {
  // Calls before a snapshot, or with an index outside the shown rows, are ignored.
  if (!snapshot_ || index < 0 || std::size_t(index) >= shown_.size()) {
    return;
  }
  const int position = shown_[std::size_t(index)];
  const store::ShadowRow& row = snapshot_->shadowRows[std::size_t(position)];
  // The rank passed to the detail and the tier is pool position + 1, not the list index, so
  // sorting does not change a candidate's rank.
  showShadowDetail(this, *snapshot_, row, position + 1, ShadowTier::of(position + 1, row).label,
                   actions_.showNotice);
}

void ShadowPoolPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  // The first snapshot, or the first after the state was dropped, creates fresh state, which also
  // rebuilds.
  if (!stateCreated_) {
    resetState();
    return;
  }
  // A state created from the placeholder shown during the first load has no configured limit
  // yet: until a chip is chosen, it takes the limit of the first loaded snapshot.
  if (stateFromPlaceholder_ && !limitChosen_) {
    limit_ = snapshot_->settings.config.defaultShadowLimit;
    // This mode lasts while snapshots are still placeholders. The first real snapshot ends it, so
    // later snapshots keep that limit.
    stateFromPlaceholder_ = isPlaceholderSnapshot(*snapshot_);
    _syncChips();
  }
  _rebuild();
}

void ShadowPoolPage::resetState() {
  // A missing snapshot leaves stateCreated_ false, so the next snapshot resets again.
  stateCreated_ = snapshot_ != nullptr;
  stateFromPlaceholder_ = snapshot_ && isPlaceholderSnapshot(*snapshot_);
  limitChosen_ = false;
  limit_ = snapshot_ ? std::optional<int>(snapshot_->settings.config.defaultShadowLimit)
                     : std::optional<int>(10);
  searchText_.clear();
  if (!search_->text().isEmpty()) {
    // Blocking textChanged stops the clear from re-entering setSearchText and rebuilding twice.
    const QSignalBlocker block(search_->lineEdit());
    search_->lineEdit()->clear();
  }
  _syncChips();
  _rebuild();
}

void ShadowPoolPage::setSearchText(const QString& text) {
  // The comparison means a call from the field's own textChanged does not set the text again. A
  // call from elsewhere updates the field with signals blocked.
  if (search_->text() != text) {
    const QSignalBlocker block(search_->lineEdit());
    search_->lineEdit()->setText(text);
  }
  searchText_ = text;
  _rebuild();
}

void ShadowPoolPage::setLimit(std::optional<int> limit) {
  limit_ = limit;
  // Marks the limit as chosen, which stops setSnapshot from replacing it with a placeholder-era
  // default.
  limitChosen_ = true;
  _syncChips();
  _rebuild();
}

void ShadowPoolPage::setSort(const table::TableSort& sort) {
  sort_ = sort;
  // The sort is pushed back to the header, so its indicator matches even when setSort is called
  // from outside the header.
  header_->setSort(sort_);
  _rebuild();
}

void ShadowPoolPage::_syncChips() {
  for (std::size_t i = 0; i < kChips.size(); ++i) {
    chips_[i]->setChecked(kChips[i].limit == limit_);
  }
}

std::span<const store::ShadowRow> ShadowPoolPage::_handOverRows() const {
  if (!snapshot_) {
    return {};
  }
  const auto& pool = snapshot_->shadowRows;
  // The first ten pool rows, or fewer for a smaller pool. The span points into the snapshot's
  // vector and is valid only while that snapshot is held.
  return std::span<const store::ShadowRow>(pool.data(), std::min<std::size_t>(10, pool.size()));
}

void ShadowPoolPage::_rebuild() {
  if (!snapshot_) {
    // Nothing is rebuilt before the first snapshot.
    return;
  }
  const ShadowPoolSelection selection =
      ShadowPoolSelection::select(snapshot_->shadowRows, searchText_, limit_);
  // Positions are copied into size_t for entries(), which sets each rank to position + 1.
  const std::vector<std::size_t> positions(selection.positions.begin(), selection.positions.end());
  entries_ = ShadowOnlyDataRow::table().sorted(ShadowOnlyDataRow::entries(*snapshot_, positions),
                                               sort_);
  shown_.clear();
  shown_.reserve(entries_.size());
  for (const ShadowOnlyDataRow::Entry& entry : entries_) {
    // rank - 1 gives back the pool position. For example, an entry of rank 7 sorted to list row 0
    // gives shown_[0] = 6.
    shown_.push_back(entry.rank - 1);
  }
  caption_->setText(selection.caption(toQString(snapshot_->reportDate)));
  // The painter indexes entries_, so the row count and entries_ must be updated together, as they
  // are here.
  list_->setRows(int(entries_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    ShadowOnlyDataRow::table().paint(painter, rect, entries_[std::size_t(index)]);
  });
}

void ShadowPoolPage::hideEvent(QHideEvent* event) {
  // Another page was selected (not a minimised window): the page state goes.
  if (!event->spontaneous()) {
    stateCreated_ = false;
  }
  QWidget::hideEvent(event);
}

void ShadowPoolPage::showEvent(QShowEvent* event) {
  // Recreates the dropped state from the latest snapshot, which clears the search and restores the
  // configured limit.
  if (!stateCreated_ && snapshot_) {
    resetState();
  }
  QWidget::showEvent(event);
}

}  // namespace zorvane::screens
