/*
 * Heading band for the shadow list. Its columns come from ShadowOnlyDataRow::table(), the same
 * layout the rows paint into, so headings and cells line up.
 */
#include "screens/report/shadow_only_header.h"

#include "screens/report/shadow_only_data_row.h"

namespace zorvane::report {

const table::TableColumns& ShadowOnlyHeader::tableColumns() {
  return ShadowOnlyDataRow::table().layout();
}

ShadowOnlyHeader::ShadowOnlyHeader(QWidget* parent)
    : table::TableHeader(tableColumns(), kHeight, parent) {}

}  // namespace zorvane::report
