/*
 * Builds one watchlist row whose cells are placed by hand. The constructor creates the name
 * column, price, change and menu as children, resizeEvent fits them into LeftTableHeader's cells,
 * and paintEvent fills the background chosen once from the row, plus a bottom separator.
 */
#include "screens/rail/watch_row.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/left_table_header.h"
#include "screens/kit/palette.h"
#include "screens/kit/rail_empty.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvane::screens {

QColor WatchRow::background(const analytics::WatchlistRow& row) {
  if (!row.inShadowPool) {
    return Palette::outsidePoolBackground();
  }
  // A change of exactly 0 counts as rising, so pctChange 0 gets the rise background.
  return row.pctChange >= 0 ? Palette::poolRiseBackground() : Palette::poolFallBackground();
}

WatchRow::WatchRow(const analytics::WatchlistRow& row, std::function<void()> edit,
                   std::function<void()> remove, QWidget* parent)
    : QWidget(parent), background_(background(row)) {
  setFixedHeight(kHeight);
  // The cells are placed by the heading's column layout (resizeEvent), not by a box layout, so
  // that they line up with the headings whatever the texts' size hints.
  auto* nameColumn = new QWidget(this);
  nameColumn_ = nameColumn;
  auto* names = new QVBoxLayout(nameColumn);
  names->setContentsMargins(0, 0, 0, 0);
  names->setSpacing(1);
  name_ = new ElidedLabel(toQString(row.name), Palette::boldFont(13), Palette::ink());
  rank_ = new ElidedLabel(toQString(row.rankText()), Palette::font(10), Palette::mutedGrey());
  names->addStretch(1);
  names->addWidget(name_);
  names->addWidget(rank_);
  names->addStretch(1);

  price_ = new ElidedLabel(toQString(store::formatNumber(row.price, 2)), Palette::boldFont(13),
                           Palette::ink(), Qt::AlignRight | Qt::AlignVCenter, this);
  // Outside the pool the change cell shows a grey "-" instead of a signed percentage.
  if (row.inShadowPool) {
    change_ = new ElidedLabel(toQString(store::formatSignedPercent(row.pctChange)),
                              Palette::boldFont(13), Palette::signColor(row.pctChange),
                              Qt::AlignRight | Qt::AlignVCenter, this);
  } else {
    change_ = new ElidedLabel(QStringLiteral("-"), Palette::boldFont(13), Palette::mutedGrey(),
                              Qt::AlignRight | Qt::AlignVCenter, this);
  }

  menu_ = IconButton::rowMenu(QStringLiteral("自选股操作"), std::move(edit), std::move(remove), this);
  // setParent makes the button a direct child of the row, so the geometry that resizeEvent gives
  // it is in row coordinates.
  menu_->setParent(this);
}

void WatchRow::resizeEvent(QResizeEvent*) {
  // The row's cells above the one-pixel separator at the bottom.
  const auto cells = LeftTableHeader::cells(QRect(0, 0, width(), height() - 1));
  // The name column is a plain widget with its own vertical layout, so the name and rank centre
  // inside whatever cell it is given.
  nameColumn_->setGeometry(cells[0]);
  price_->setGeometry(cells[1]);
  change_->setGeometry(cells[2]);
  // The menu keeps its own size and is only centred vertically in the fourth cell; e.g. a 24-high
  // button in a 41-high cell sits at the cell's top plus 8.
  const QSize button = menu_->size();
  menu_->setGeometry(QRect(QPoint(cells[3].left(), cells[3].top() + (cells[3].height() - button.height()) / 2),
                           button));
}

void WatchRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::lineGrey());
}

}  // namespace zorvane::screens
