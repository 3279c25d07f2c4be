#pragma once

// The quality tier of a shadow row by its rank and evidence: it colours the score bar and is
// the tag handed to the detail dialog.

#include "store/shadow_row.h"

#include <QColor>
#include <QString>

namespace zorvane::screens {

struct ShadowTier {
  QString label;
  QColor color;

  // Ranks 1-3 "高质量" (red); anomaly flags or evidence exactly "medium"/"low" "波动增大"
  // (amber); otherwise "等回踩" (blue).
  static ShadowTier of(int rank, const store::ShadowRow& row);
};

}  // namespace zorvane::screens
