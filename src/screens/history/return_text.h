#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace zorvane::screens {

// A return in percent: "-" in muted grey when absent, else the signed percent, bold, in the
// sign colour.
class ReturnText {
 public:
  static QString text(double value, bool present);
  static QColor color(double value, bool present);
  static void paint(QPainter& painter, const QRect& cell, double value, bool present);
};

}  // namespace zorvane::screens
