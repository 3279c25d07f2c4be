/*
 * A fixed-height, full-width tile that shows a red icon beside a small grey label over a bold
 * value, on a rounded, bordered box it paints itself.
 */
#include "screens/manage/setting_info_tile.h"

#include "screens/report/elided_label.h"
#include "screens/report/icon_label.h"
#include "screens/report/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvane::manage {

using report::Palette;

SettingInfoTile::SettingInfoTile(const QString& label, const QString& value, const QString& icon,
                                 QWidget* parent)
    : QWidget(parent), label_(label), value_(value) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(12);
  row->addWidget(new report::IconLabel(icon, Palette::red(), 24), 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  // The stretches above and below centre the label and value pair vertically in the tile.
  column->addStretch(1);
  column->addWidget(new report::ElidedLabel(label, Palette::font(12), Palette::secondaryGrey()));
  column->addWidget(new report::ElidedLabel(value, Palette::boldFont(15), Palette::ink()));
  column->addStretch(1);
  row->addLayout(column, 1);
}

void SettingInfoTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Palette::lineGrey(), 1));
  painter.setBrush(Palette::boxBackground());
  // Inset by half a pixel so the 1-pixel pen falls on whole pixels and its border is not cut off
  // at the widget's edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace zorvane::manage
