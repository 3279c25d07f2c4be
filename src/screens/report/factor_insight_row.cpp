#include "screens/report/factor_insight_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "screens/report/return_text.h"
#include "store/text_formats.h"

namespace zorvane::report {

const TableColumns& FactorInsightRow::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("因子/理由"), 28),
      TableColumns::relativeColumn(QStringLiteral("样本"), 12),
      TableColumns::relativeColumn(QStringLiteral("胜率"), 14),
      TableColumns::relativeColumn(QStringLiteral("均值"), 14),
      TableColumns::relativeColumn(QStringLiteral("建议"), 18),
  };
  return columns;
}

QColor FactorInsightRow::suggestionColor(const std::string& suggestion) {
  if (suggestion == "建议加权") {
    return Palette::red();
  }
  if (suggestion == "建议降权") {
    return Palette::green();
  }
  return Palette::amber();
}

QString FactorInsightRow::winCell(const effectiveness::FactorInsight& insight) {
  return QString::fromStdString(store::formatNumber(insight.winRate, 2)) + QStringLiteral("%");
}

void FactorInsightRow::paint(QPainter& painter, const QRect& rect,
                             const effectiveness::FactorInsight& insight) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::text(painter, cells[0], QString::fromStdString(insight.reason), Palette::boldFont(13),
                    Palette::ink());
  CellPainter::text(painter, cells[1], QString::number(insight.count), Palette::font(13),
                    Palette::ink());
  CellPainter::text(painter, cells[2], winCell(insight), Palette::font(13), Palette::ink());
  ReturnText::paint(painter, cells[3], insight.avgReturn, true);
  CellPainter::badge(painter, cells[4], QString::fromStdString(insight.suggestion),
                     suggestionColor(insight.suggestion));
}

}  // namespace zorvane::report
