/*
 * Wraps a borderless, transparent QComboBox in a widget that paints the shared outlined decoration
 * behind it. Each entry's stored value is held as the item's data, and value() and setValue() work
 * through that data rather than the shown text.
 */
#include "screens/kit/holding_choice_field.h"

#include "screens/kit/holding_text_field.h"
#include "screens/kit/palette.h"

#include <QComboBox>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

HoldingChoiceField::HoldingChoiceField(const QString& label,
                                       const std::vector<std::pair<QString, QString>>& entries,
                                       const QString& value, QWidget* parent)
    : QWidget(parent), label_(label) {
  auto* column = new QVBoxLayout(this);
  // The top margin of 14 leaves room for the label that floats on the border.
  column->setContentsMargins(6, 14, 6, 4);
  combo_ = new QComboBox;
  combo_->setFont(Palette::font(14));
  combo_->setAccessibleName(label);
  combo_->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; color: %1;"
                                       " padding-left: 4px; min-height: 24px; }")
                            .arg(Palette::css(Palette::ink())));
  for (const auto& [text, entryValue] : entries) {
    combo_->addItem(text, entryValue);
  }
  // Called after the entries are added, since findData searches the items.
  setValue(value);
  column->addWidget(combo_);
  // Focus given to the field goes to the combo box.
  setFocusProxy(combo_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString HoldingChoiceField::value() const {
  return combo_->currentData().toString();
}

void HoldingChoiceField::setValue(const QString& value) {
  const int index = combo_->findData(value);
  // An unknown value leaves the current entry as it was: after construction the first entry, or
  // none when there are no entries.
  if (index >= 0) {
    combo_->setCurrentIndex(index);
  }
}

void HoldingChoiceField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  holdingInputDecoration(painter, rect(), label_, combo_->hasFocus());
}

}  // namespace zorvane::screens
