#pragma once

// One card of the metric strip: accent bar, title / value / caption, and a round icon badge,
// all in the card's tone.

#include "screens/report/dashboard_panel.h"

#include <QColor>
#include <QString>

namespace zorvane::report {

class MetricCard : public DashboardPanel {
 public:
  MetricCard(const QString& title, const QString& value, const QString& caption,
             const QString& icon, const QColor& tone, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  const QString& value() const { return value_; }
  const QString& caption() const { return caption_; }
  const QString& icon() const { return icon_; }
  QColor tone() const { return tone_; }

  void setValue(const QString& value);

 private:
  class Face;

  QString title_;
  QString value_;
  QString caption_;
  QString icon_;
  QColor tone_;
  QWidget* face_;
};

}  // namespace zorvane::report
