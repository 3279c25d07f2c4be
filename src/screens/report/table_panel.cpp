/*
 * Assembles a fixed-height table panel inside a DashboardPanel: a title bar with an initially
 * empty caption, a heading band, the row list taking all spare height, and an optional footer.
 */
#include "screens/report/table_panel.h"

#include "screens/report/dashboard_panel.h"
#include "screens/report/elided_label.h"
#include "screens/report/painted_row_list.h"
#include "screens/report/palette.h"
#include "screens/report/panel_title_bar.h"
#include "screens/report/table_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::report {

TablePanel::TablePanel(const TableColumns& columns, const Layout& layout, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(layout.height);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new DashboardPanel;
  outer->addWidget(panel);
  QVBoxLayout* column = panel->contentLayout();
  caption_ = PanelTitleBar::caption(QString());
  column->addWidget(new PanelTitleBar(layout.title, caption_));
  column->addWidget(new TableHeader(columns, layout.headingHeight));
  list_ = new PaintedRowList(layout.rowHeight);
  list_->setEmptyText(layout.emptyText);
  // Without scrolling, the vertical scroll bar is never shown.
  if (!layout.scrolls) {
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  column->addWidget(list_, 1);
  // The footer exists only for a positive footer height. It is a 12-pixel grey label inset 16 at
  // each side.
  if (layout.footerHeight > 0) {
    footer_ = new ElidedLabel(QString(), Palette::font(12), Palette::secondaryGrey());
    auto* footerBox = new QWidget;
    auto* footerRow = new QHBoxLayout(footerBox);
    footerRow->setContentsMargins(16, 0, 16, 0);
    footerRow->addWidget(footer_);
    footerBox->setFixedHeight(layout.footerHeight);
    column->addWidget(footerBox);
  }
}

}  // namespace zorvane::report
