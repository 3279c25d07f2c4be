/*
 * Builds one left-rail position tile: a three-line text column and a right-aligned price in a
 * horizontal box, plus the row menu wired to the caller's edit and remove callbacks. paintEvent
 * draws only the bottom separator line.
 */
#include "screens/rail/holding_row_tile.h"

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

QString HoldingRowTile::stopLine(const store::HoldingRow& row) {
  return QStringLiteral("止损 ") + toQString(store::formatNumber(row.hardStop, 3)) +
         QStringLiteral(" · ") + toQString(row.shareText());
}

HoldingRowTile::HoldingRowTile(const store::HoldingRow& row, std::function<void()> edit,
                               std::function<void()> remove, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* line = new QHBoxLayout(this);
  // The left indent is RailEmpty's, so tile text lines up with the empty-state messages; the
  // 1-pixel bottom margin keeps content off the separator painted in paintEvent.
  line->setContentsMargins(RailEmpty::kIndent, 0, 4, 1);
  line->setSpacing(LeftTableHeader::kColumnSpacing);

  auto* left = new QVBoxLayout;
  left->setSpacing(1);
  name_ = new ElidedLabel(toQString(row.name), Palette::heavyFont(13), Palette::ink());
  code_ = new ElidedLabel(toQString(row.code), Palette::font(12), Palette::mutedGrey());
  stop_ = new ElidedLabel(stopLine(row), Palette::font(10), Palette::mutedGrey());
  // The Ignored horizontal policy lets the labels shrink below their text width, so a long name is
  // cut by the ElidedLabel instead of widening the rail.
  for (auto* label : {name_, code_, stop_}) {
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  // The stretches above and below centre the three lines vertically in the fixed 62-pixel height.
  left->addStretch(1);
  left->addWidget(name_);
  left->addWidget(code_);
  left->addWidget(stop_);
  left->addStretch(1);

  price_ = new ElidedLabel(toQString(store::formatNumber(row.buyPrice, 3)), Palette::boldFont(13),
                           row.isClosed() ? Palette::secondaryGrey() : Palette::red(),
                           Qt::AlignRight | Qt::AlignVCenter);
  price_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  menu_ = IconButton::rowMenu(QStringLiteral("持仓操作"), std::move(edit), std::move(remove), this);

  // Stretch factor 1 gives the text column all spare width, while the price and the menu keep
  // their fixed sizes.
  line->addLayout(left, 1);
  line->addWidget(price_, 0, Qt::AlignVCenter);
  line->addWidget(menu_, 0, Qt::AlignVCenter);
}

void HoldingRowTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::lineGrey());
}

}  // namespace zorvane::screens
