#pragma once

#include "integrations/tonghuashun_handover.h"
#include "store/shadow_row.h"

#include <memory>

class QString;
class QWidget;

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class StockDetailDialog;

// Opens the detail dialog of one shadow candidate (ShadowDetailContent) over the window of
// `context`.
StockDetailDialog* showShadowDetail(QWidget* context, const snapshot::DashboardSnapshot& snapshot,
                                    const store::ShadowRow& row, int rank, const QString& tag,
                                    integrations::Notify notify);

}  // namespace zorvane::screens
