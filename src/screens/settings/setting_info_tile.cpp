/*
 * Builds an information tile as a row: a vertically centred icon, then a column with the label
 * above the value, both elided. paintEvent draws only the rounded box behind these child widgets.
 */
#include "screens/settings/setting_info_tile.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

SettingInfoTile::SettingInfoTile(const QString& label, const QString& value, const QString& icon,
                                 QWidget* parent)
    : QWidget(parent), label_(label), value_(value) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(12);
  row->addWidget(new screens::IconLabel(icon, Palette::red(), 24), 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  // Equal stretches above and below keep the label and value pair centred within the fixed height.
  column->addStretch(1);
  column->addWidget(new screens::ElidedLabel(label, Palette::font(12), Palette::secondaryGrey()));
  column->addWidget(new screens::ElidedLabel(value, Palette::boldFont(15), Palette::ink()));
  column->addStretch(1);
  row->addLayout(column, 1);
}

void SettingInfoTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Palette::lineGrey(), 1));
  painter.setBrush(Palette::boxBackground());
  // The half-pixel inset keeps the 1-pixel border fully inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace zorvane::screens
