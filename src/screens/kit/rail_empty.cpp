/*
 * Shows a left-rail section's empty message as a single eliding label, padded by kIndent on both
 * sides and 14 pixels above and below.
 */
#include "screens/kit/rail_empty.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"

#include <QVBoxLayout>

namespace zorvane::screens {

RailEmpty::RailEmpty(const QString& text, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kIndent, 14, kIndent, 14);
  label_ = new ElidedLabel(text, Palette::font(13), Palette::mutedGrey());
  column->addWidget(label_);
}

QString RailEmpty::text() const {
  return label_->text();
}

}  // namespace zorvane::screens
