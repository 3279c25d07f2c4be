#include "screens/report/shadow_only_header.h"

namespace zorvane::report {

const TableColumns& ShadowOnlyHeader::tableColumns() {
  static const TableColumns columns{
      TableColumns::fixedColumn(QStringLiteral("排名"), 46),
      TableColumns::relativeColumn(QStringLiteral("股票"), 130),
      TableColumns::relativeColumn(QStringLiteral("评分"), 92),
      TableColumns::relativeColumn(QStringLiteral("现价"), 74),
      TableColumns::relativeColumn(QStringLiteral("涨跌幅"), 74),
      TableColumns::relativeColumn(QStringLiteral("参考买点"), 104),
      TableColumns::relativeColumn(QStringLiteral("不追高"), 82),
      TableColumns::relativeColumn(QStringLiteral("失效价"), 82),
      TableColumns::fixedColumn(QStringLiteral("执行"), 94),
  };
  return columns;
}

ShadowOnlyHeader::ShadowOnlyHeader(QWidget* parent)
    : TableHeader(tableColumns(), kHeight, parent) {}

}  // namespace zorvane::report
