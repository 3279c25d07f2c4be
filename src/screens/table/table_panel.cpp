/*
 * Builds all of the panel's widgets once, in the constructor, inside a dashboard panel that fills
 * this widget; the accessors then hand them to callers.
 */
#include "screens/table/table_panel.h"

#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"

#include <QVBoxLayout>

namespace zorvane::screens::table {

TablePanel::TablePanel(const TableColumns& columns, const Layout& layout, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(layout.height);
  DashboardPanel* panel = DashboardPanel::fill(this);
  QVBoxLayout* column = panel->contentLayout();
  caption_ = panel->addTitleBar(layout.title);
  titleBar_ = panel->titleBar();
  list_ = new PaintedRowList(layout.rowHeight);
  if (layout.headingHeight > 0) {
    // The list exists before the header so the header can follow it, but it is added to the layout
    // after, so the band sits above the rows.
    header_ = new TableHeader(columns, layout.headingHeight);
    column->addWidget(header_);
    header_->followList(list_);
  }
  list_->setEmptyText(layout.emptyText);
  if (!layout.scrolls) {
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  column->addWidget(list_, 1);
  if (layout.footerHeight > 0) {
    footer_ = new ElidedLabel(QString(), Palette::font(12), Palette::secondaryGrey());
    panel->addFooter(footer_, layout.footerHeight);
  }
}

}  // namespace zorvane::screens::table
