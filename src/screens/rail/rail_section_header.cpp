/*
 * Lays out a rail section heading: an eliding title that takes all spare width, and an optional
 * caller-supplied button pinned to the right. paintEvent fills the background, and title() reads
 * the label's current text.
 */
#include "screens/rail/rail_section_header.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/rail_empty.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorvane::screens {

RailSectionHeader::RailSectionHeader(const QString& title, QWidget* button, QWidget* parent)
    : QWidget(parent), button_(button) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(RailEmpty::kIndent, 0, 8, 0);
  row->setSpacing(6);
  title_ = new ElidedLabel(title, Palette::heavyFont(15), Palette::ink());
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->addWidget(title_, 1);
  // Without a button the title fills the row alone; with one, adding it to the layout reparents
  // the button into this header.
  if (button_ != nullptr) {
    row->addWidget(button_, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
}

QString RailSectionHeader::title() const {
  return title_->text();
}

void RailSectionHeader::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Palette::railHeaderBackground());
}

}  // namespace zorvane::screens
