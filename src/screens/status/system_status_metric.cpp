/*
 * Builds one metric tile inside the dashboard panel's content layout: a 28-size icon on the left
 * and, to its right, a column with the label over the value, centred vertically by the stretches
 * above and below. The constructor creates the child widgets and then calls setLook, which writes
 * every text and colour. Construction and later updates therefore go through the same path.
 */
#include "screens/status/system_status_metric.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

SystemStatusMetric::SystemStatusMetric(const Look& look, QWidget* parent)
    : screens::DashboardPanel(nullptr, parent) {
  auto* face = new QWidget;
  auto* row = new QHBoxLayout(face);
  row->setContentsMargins(16, 0, 12, 0);
  row->setSpacing(12);
  icon_ = new screens::IconLabel(look.icon, look.color, 28);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addStretch(1);
  label_ = new screens::ElidedLabel(look.label, Palette::font(12), Palette::secondaryGrey());
  // The value label starts empty. setLook at the end fills it with shownValue(), so a look with an
  // empty value shows "-" from the start.
  value_ = new screens::ElidedLabel(QString(), Palette::heavyFont(18), look.color);
  column->addWidget(label_);
  column->addWidget(value_);
  column->addStretch(1);
  row->addLayout(column, 1);
  contentLayout()->addWidget(face);
  setLook(look);
}

QString SystemStatusMetric::shownValue() const {
  return look_.value.isEmpty() ? QStringLiteral("-") : look_.value;
}

void SystemStatusMetric::setLook(const Look& look) {
  look_ = look;
  icon_->setIcon(look.icon, look.color);
  label_->setText(look.label);
  value_->setText(shownValue());
  value_->setColor(look.color);
}

}  // namespace zorvane::screens
