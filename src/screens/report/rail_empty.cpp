/*
 * Shows a placeholder as one muted 13-pixel label, inset by kIndent at the sides and 14 above and
 * below. text() reads it back from that label.
 */
#include "screens/report/rail_empty.h"

#include "screens/report/elided_label.h"
#include "screens/report/palette.h"

#include <QVBoxLayout>

namespace zorvane::report {

RailEmpty::RailEmpty(const QString& text, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kIndent, 14, kIndent, 14);
  label_ = new ElidedLabel(text, Palette::font(13), Palette::mutedGrey());
  column->addWidget(label_);
}

QString RailEmpty::text() const {
  return label_->text();
}

}  // namespace zorvane::report
