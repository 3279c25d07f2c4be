/*
 * Builds the tools panel: a title bar with a caption, a grid of the three tool tiles, and an
 * optional restore row. The tiles start without actions. setActionRunning gives them the stored
 * actions when idle and takes the actions away while a tool runs, which also disables the tiles.
 * resizeEvent works out how many tiles fit in a row, and _arrange places the tiles again only when
 * that count changes.
 */
#include "screens/settings/product_ops_panel.h"

#include "integrations/app_version.h"
#include "screens/kit/action_button.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/settings/product_action_tile.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvane::screens {

ProductOpsPanel::ProductOpsPanel(bool actionRunning, Actions actions, std::function<void()> restore,
                                 QWidget* parent)
    : screens::DashboardPanel(nullptr, parent), actions_(std::move(actions)) {
  setFixedHeight(kHeight);
  caption_ = screens::PanelTitleBar::caption(QString());
  contentLayout()->addWidget(new screens::PanelTitleBar(QStringLiteral("产品化工具"), caption_));

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 16, 16, 16);
  grid_ = new QGridLayout;
  grid_->setSpacing(12);
  const struct {
    const char16_t* title;
    const char16_t* subtitle;
    const char* icon;
  } tiles[] = {
      {u"检查自动更新", u"读取 manifest，返回版本、下载地址和发布说明", "system_update"},
      {u"备份用户数据", u"导出账号、自选、持仓、设置到本地备份文件", "backup"},
      {u"导出调参方案", u"保存因子表现、分层胜率和建议加权/降权", "tune"},
  };
  // Every tile is created without an action, and so disabled, until setActionRunning hands out the
  // stored actions.
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    tiles_[i] = new ProductActionTile(QString::fromUtf16(tiles[i].title),
                                      QString::fromUtf16(tiles[i].subtitle),
                                      QString::fromLatin1(tiles[i].icon), nullptr);
  }
  // The first arrangement puts all tiles in one row. columns_ starts at 0, so this call always
  // places them.
  _arrange(int(tiles_.size()));
  column->addLayout(grid_);
  auto* restoreRow = new QHBoxLayout;
  restoreRow->setContentsMargins(0, 10, 0, 0);
  auto* restoreNote = new ElidedLabel(QStringLiteral("持仓或账户文件误改、损坏时，可从自动副本或最近完好副本恢复"),
                                      Palette::font(12), Palette::secondaryGrey());
  restoreButton_ = new ActionButton(QStringLiteral("从备份恢复…"), ActionButton::Kind::Outlined,
                                    QStringLiteral("restore"));
  restoreRow->addWidget(restoreNote, 1);
  restoreRow->addWidget(restoreButton_);
  column->addLayout(restoreRow);
  column->addStretch(1);
  // Without a restore callback, the whole row's content is hidden: the button and its note.
  if (restore) {
    connect(restoreButton_, &QPushButton::clicked, this, [restore = std::move(restore)] { restore(); });
  } else {
    restoreButton_->hide();
    restoreNote->hide();
  }
  contentLayout()->addWidget(body, 1);
  running_ = !actionRunning;  // forces the first update
  // Since running_ now differs, this call sets the caption and gives the tiles their actions, or
  // none if a tool is already running.
  setActionRunning(actionRunning);
}

QString ProductOpsPanel::captionText(bool actionRunning) {
  return actionRunning ? QStringLiteral("执行中...")
                       : QStringLiteral("版本 ") +
                             QString::fromUtf8(integrations::kAppVersion.data(),
                                               qsizetype(integrations::kAppVersion.size()));
}

QString ProductOpsPanel::shownCaption() const { return caption_->text(); }

void ProductOpsPanel::resizeEvent(QResizeEvent* event) {
  screens::DashboardPanel::resizeEvent(event);
  // The body's padding (16 each side) and the gaps between tiles.
  const int room = width() - 2 * 16 - 2;
  // needed is the widest tile's preferred width, so every column must fit the widest tile.
  int needed = 0;
  for (const ProductActionTile* tile : tiles_) {
    needed = std::max(needed, tile->sizeHint().width());
  }
  int columns = int(tiles_.size());
  // Drops one column at a time until each column is at least needed wide, never going below one.
  // For example, at width 800: room is 766, three columns get (766 - 24) / 3 = 247. If needed is
  // 260, two columns get (766 - 12) / 2 = 377, so two are used.
  while (columns > 1 && (room - (columns - 1) * grid_->horizontalSpacing()) / columns < needed) {
    --columns;
  }
  _arrange(columns);
}

void ProductOpsPanel::_arrange(int columns) {
  // Resizes that keep the same count do not rebuild the grid.
  if (columns == columns_) {
    return;
  }
  columns_ = columns;
  for (ProductActionTile* tile : tiles_) {
    grid_->removeWidget(tile);
  }
  // A grid keeps its column count after widgets are removed. Clearing every old stretch stops an
  // unused column from still taking space.
  for (int i = 0; i < grid_->columnCount(); ++i) {
    grid_->setColumnStretch(i, 0);
  }
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    // Tiles are placed row-major. With two columns, tiles 0 and 1 fill row 0, and tile 2 starts
    // row 1.
    grid_->addWidget(tiles_[i], int(i) / columns, int(i) % columns);
  }
  // Used columns share the width equally.
  for (int i = 0; i < columns; ++i) {
    grid_->setColumnStretch(i, 1);
  }
}

void ProductOpsPanel::setActionRunning(bool running) {
  if (running == running_) {
    return;
  }
  running_ = running;
  caption_->setText(captionText(running));
  if (running) {
    // Disabling the tile that holds the focus would pass the focus along the chain, and the
    // page's scroll area would scroll to wherever it lands (the top of the page). The panel
    // keeps the focus instead, so the page stays where the user clicked.
    const QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && isAncestorOf(focused)) {
      setFocus(Qt::OtherFocusReason);
    }
  }
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    // Tile i gets actions_[i]. While running, an empty function disables every tile.
    tiles_[i]->setAction(running ? std::function<void()>() : actions_[i]);
  }
}

}  // namespace zorvane::screens
