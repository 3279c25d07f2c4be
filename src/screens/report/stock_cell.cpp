/*
 * Stacks the name and code labels, 2 pixels apart, with no margins and equal stretch above and
 * below, so the pair sits vertically centred at any cell height.
 */
#include "screens/report/stock_cell.h"

#include "screens/report/elided_label.h"
#include "screens/report/palette.h"

#include <QVBoxLayout>

namespace zorvane::report {

StockCell::StockCell(const QString& name, const QString& code, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  name_ = new ElidedLabel(name, Palette::heavyFont(14), Palette::ink());
  code_ = new ElidedLabel(code, Palette::font(12), Palette::mutedGrey());
  column->addStretch(1);
  column->addWidget(name_);
  column->addWidget(code_);
  column->addStretch(1);
}

}  // namespace zorvane::report
