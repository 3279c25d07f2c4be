#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace zorvane::screens {

// A labelled line of the detail dialog; without a colour the value is drawn in ink.
struct DetailLine {
  QString label;
  QString value;
  std::optional<QColor> color;

  bool operator==(const DetailLine&) const = default;
};

}  // namespace zorvane::screens
