/*
 * Builds the shadow table's heading band from the same column layout that ShadowOnlyDataRow paints
 * with, so headings and cells line up.
 */
#include "screens/pool/shadow_only_header.h"

#include "screens/pool/shadow_only_data_row.h"

namespace zorvane::screens {

const table::TableColumns& ShadowOnlyHeader::tableColumns() {
  return ShadowOnlyDataRow::table().layout();
}

ShadowOnlyHeader::ShadowOnlyHeader(QWidget* parent)
    : table::TableHeader(tableColumns(), kHeight, parent) {}

}  // namespace zorvane::screens
