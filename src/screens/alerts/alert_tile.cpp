/*
 * Builds one alert's tile from an icon, a title, a detail, a time and a colour. The row-based
 * constructors first take the alert table's cells for the row and then delegate to that builder,
 * so the tile shows the same text that copies write.
 */
#include "screens/alerts/alert_tile.h"

#include "analytics/alert_row.h"
#include "screens/alerts/alert_table.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/rail_empty.h"
#include "screens/page/qt_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

AlertTile::AlertTile(const QString& icon, const QString& title, const QString& detail,
                     const QString& time, const QColor& color, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(RailEmpty::kIndent, 6, RailEmpty::kIndent, 6);
  row->setSpacing(10);
  row->addWidget(new IconLabel(icon, color, 18), 0, Qt::AlignVCenter);

  auto* column = new QVBoxLayout;
  column->setSpacing(3);
  auto* firstLine = new QHBoxLayout;
  firstLine->setSpacing(6);
  title_ = new ElidedLabel(title, Palette::heavyFont(12), color);
  // Ignored lets the layout give the title less than its text's width, so the ElidedLabel cuts it
  // instead of widening the tile.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  time_ = new ElidedLabel(time, Palette::font(11), Palette::mutedGrey(), Qt::AlignRight | Qt::AlignVCenter);
  time_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The time is pinned to its own text's width, so only the title gives way on a narrow tile.
  time_->setFixedWidth(time_->sizeHint().width());
  firstLine->addWidget(title_, 1);
  firstLine->addWidget(time_, 0);
  detail_ = new ElidedLabel(detail, Palette::font(11), Palette::secondaryGrey());
  detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The stretches above and below centre the two lines vertically within the fixed height.
  column->addStretch(1);
  column->addLayout(firstLine);
  column->addWidget(detail_);
  column->addStretch(1);
  row->addLayout(column, 1);
}

AlertTile::AlertTile(const analytics::AlertRow& row, QWidget* parent)
    : AlertTile(row, AlertTable::table().cells(row), parent) {}

AlertTile::AlertTile(const analytics::AlertRow& row, const std::vector<table::TableCell>& cells,
                     QWidget* parent)
    // The title, time and detail are the alert table's cells, as copies and exports write them.
    : AlertTile(toQString(row.icon), cells[0].text, cells[2].text, cells[1].text,
                cells[0].color, parent) {}

}  // namespace zorvane::screens
