#include "screens/report/factor_insight_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "screens/report/return_text.h"
#include "store/text_formats.h"

namespace zorvane::report {

const table::TableColumns& FactorInsightRow::tableColumns() {
  static const table::TableColumns columns{
      table::TableColumns::relativeColumn(QStringLiteral("因子/理由"), 28),
      table::TableColumns::relativeColumn(QStringLiteral("样本"), 12),
      table::TableColumns::relativeColumn(QStringLiteral("胜率"), 14),
      table::TableColumns::relativeColumn(QStringLiteral("均值"), 14),
      table::TableColumns::relativeColumn(QStringLiteral("建议"), 18),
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

QStringList FactorInsightRow::cellTexts(const effectiveness::FactorInsight& insight) {
  return {QString::fromStdString(insight.reason), QString::number(insight.count), winCell(insight),
          ReturnText::text(insight.avgReturn, true), QString::fromStdString(insight.suggestion)};
}

void FactorInsightRow::paint(QPainter& painter, const QRect& rect,
                             const effectiveness::FactorInsight& insight) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(insight);
  CellPainter::text(painter, cells[0], texts[0], Palette::boldFont(13), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[2], Palette::font(13), Palette::ink());
  ReturnText::paint(painter, cells[3], insight.avgReturn, true);
  CellPainter::badge(painter, cells[4], texts[4], suggestionColor(insight.suggestion));
}

}  // namespace zorvane::report
