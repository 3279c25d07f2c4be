/*
 * Builds the metric tile's widgets once in the constructor, then lets setSpec rewrite them in
 * place, so a tile can be updated without being rebuilt.
 */
#include "screens/manage/system_status_metric.h"

#include "screens/report/elided_label.h"
#include "screens/report/icon_label.h"
#include "screens/report/palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::manage {

using report::Palette;

SystemStatusMetric::SystemStatusMetric(const Spec& spec, QWidget* parent)
    : report::DashboardPanel(nullptr, parent) {
  auto* face = new QWidget;
  auto* row = new QHBoxLayout(face);
  row->setContentsMargins(16, 0, 12, 0);
  row->setSpacing(12);
  icon_ = new report::IconLabel(spec.icon, spec.color, 28);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addStretch(1);
  label_ = new report::ElidedLabel(spec.label, Palette::font(12), Palette::secondaryGrey());
  // Created empty because setSpec, at the end of the constructor, fills it, so text and colour
  // come from one place.
  value_ = new report::ElidedLabel(QString(), Palette::heavyFont(18), spec.color);
  column->addWidget(label_);
  column->addWidget(value_);
  column->addStretch(1);
  row->addLayout(column, 1);
  contentLayout()->addWidget(face);
  setSpec(spec);
}

QString SystemStatusMetric::shownValue() const {
  return spec_.value.isEmpty() ? QStringLiteral("-") : spec_.value;
}

// Stores the spec, then pushes the icon, colour, label and shown value into the existing widgets.
void SystemStatusMetric::setSpec(const Spec& spec) {
  spec_ = spec;
  icon_->setIcon(spec.icon, spec.color);
  label_->setText(spec.label);
  value_->setText(shownValue());
  value_->setColor(spec.color);
}

}  // namespace zorvane::manage
