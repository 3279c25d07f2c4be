/*
 * Bridges a shadow candidate to the generic dialog. It builds ShadowDetailContent from the
 * snapshot and row, then hands each field to showStockDetailDialog. The vectors are moved, since
 * the local content is not used afterwards.
 */
#include "screens/stock_detail/show_shadow_detail.h"

#include "screens/stock_detail/shadow_detail_content.h"
#include "screens/stock_detail/stock_detail_dialog.h"

namespace zorvane::screens {

StockDetailDialog* showShadowDetail(QWidget* context, const snapshot::DashboardSnapshot& snapshot,
                                    const store::ShadowRow& row, int rank, const QString& tag,
                                    integrations::Notify notify) {
  ShadowDetailContent content = ShadowDetailContent::of(snapshot, row, rank, tag);
  return showStockDetailDialog(context, content.code, std::move(content.lines),
                               std::move(content.metrics), content.note, content.subtitle,
                               content.title, content.appName, std::move(notify));
}

}  // namespace zorvane::screens
