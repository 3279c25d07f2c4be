#pragma once

#include <QColor>
#include <QString>

namespace zorvane::screens {

// A figure of the detail dialog, shown as a tile: small grey label over a large value.
struct DetailMetric {
  QString label;
  QString value;
  QColor color;

  bool operator==(const DetailMetric&) const = default;
};

}  // namespace zorvane::screens
