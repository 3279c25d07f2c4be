/*
 * Builds the three-label heading row of the watchlist and returns the labels' texts. The labels
 * share one bold grey font and stretch in a fixed ratio. A trailing spacer matches the width of
 * the rows' menu column.
 */
#include "screens/report/left_table_header.h"

#include "screens/report/elided_label.h"
#include "screens/report/palette.h"
#include "screens/report/rail_empty.h"

#include <QHBoxLayout>

namespace zorvane::report {

LeftTableHeader::LeftTableHeader(const QString& first, const QString& second, const QString& third,
                                 QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  // The left margin reuses RailEmpty::kIndent, and the right margin is 4.
  row->setContentsMargins(RailEmpty::kIndent, 0, 4, 0);
  row->setSpacing(kColumnSpacing);
  const QFont font = Palette::boldFont(12);
  first_ = new ElidedLabel(first, font, Palette::secondaryGrey());
  second_ = new ElidedLabel(second, font, Palette::secondaryGrey(), Qt::AlignRight | Qt::AlignVCenter);
  third_ = new ElidedLabel(third, font, Palette::secondaryGrey(), Qt::AlignRight | Qt::AlignVCenter);
  for (auto* label : {first_, second_, third_}) {
    // With an Ignored horizontal policy the labels' size hints do not count, so the length of the
    // text does not change the 90:70:70 split.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  row->addWidget(first_, kFirstStretch);
  row->addWidget(second_, kSecondStretch);
  row->addWidget(third_, kThirdStretch);
  row->addSpacing(kMenuWidth);
}

QStringList LeftTableHeader::labels() const {
  return {first_->text(), second_->text(), third_->text()};
}

}  // namespace zorvane::report
