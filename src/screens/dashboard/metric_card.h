#pragma once

// One card of the metric strip: accent bar, title / value / caption, and a round icon badge,
// all in the card's tone. A caption too wide for its room wraps onto a second line rather than
// being cut.

#include "screens/kit/dashboard_panel.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace zorvane::screens {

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

  // The caption's font, and the width left for the caption beside the badge at the card's
  // current size.
  static QFont captionFont();
  int captionWidth() const;
  // `caption` as drawn in `width`: one line when it fits, else broken onto two lines (the second
  // cut with an ellipsis only when even two lines are not enough).
  static QStringList captionLines(const QString& caption, const QFont& font, int width);

 private:
  class Face;

  QString title_;
  QString value_;
  QString caption_;
  QString icon_;
  QColor tone_;
  QWidget* face_;
};

}  // namespace zorvane::screens
