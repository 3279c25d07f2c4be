/*
 * Lays out the win-rate curve column: a title, a legend row whose caption stretches, the curve
 * view taking the spare height, and a risk caption below. setSnapshot fills both captions from the
 * snapshot's effectiveness statistics. It also hands the curve list and evidence to the view as
 * shared pointers that keep the whole snapshot alive.
 */
#include "screens/winrate/curve_section.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "screens/winrate/chart_legend.h"
#include "screens/winrate/curve_view.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

CurveSection::CurveSection(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  column->addWidget(new ElidedLabel(QStringLiteral("影子Top10真实累计收益曲线"),
                                    Palette::boldFont(12), Palette::secondaryGrey()));
  auto* legendRow = new QHBoxLayout;
  legendRow->setSpacing(10);
  legendRow->addWidget(new ChartLegend(Palette::red(), QStringLiteral("Top10 T+10复合")));
  caption_ = new ElidedLabel(QString(), Palette::font(11), Palette::mutedGrey());
  legendRow->addWidget(caption_, 1);
  column->addLayout(legendRow);
  curve_ = new CurveView;
  column->addWidget(curve_, 1);
  risk_ = new ElidedLabel(QString(), Palette::font(11), Palette::secondaryGrey());
  column->addWidget(risk_);
}

void CurveSection::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot leaves the current captions and curve as they are.
  if (!snapshot) {
    return;
  }
  const auto& stats = snapshot->effectiveness;
  // "-" for generatedAt means no report. The caption says so, but the curve and evidence are still
  // passed on below.
  if (stats.generatedAt == "-") {
    caption_->setText(QStringLiteral("有效性报告未生成"));
  } else {
    // The caption gives the number of curve points and the last point's signed value, or "-" when
    // the curve is empty.
    const QString latest =
        stats.equityCurve.empty()
            ? QStringLiteral("-")
            : toQString(store::formatSignedPercent(stats.equityCurve.back().value));
    caption_->setText(QStringLiteral("样本日期 ") + QString::number(stats.equityCurve.size()) +
                      QStringLiteral(" 个 · 最新 ") + latest);
  }
  // The list lives as long as the snapshot; its identity tells the painter to repaint.
  curve_->setPoints(CurvePainter::Points(snapshot, &snapshot->effectiveness.equityCurve));
  // The evidence also uses the aliasing constructor, so the view holding it keeps the snapshot
  // alive as well.
  curve_->setEvidence(std::shared_ptr<const effectiveness::EffectivenessEvidence>(
      snapshot, &snapshot->effectiveness.evidence));
  const auto& risk = stats.evidence.curveRisk;
  // The risk line is empty when the evidence has no curve risk.
  risk_->setText(risk ? toQString(risk->captionText()) : QString());
}

}  // namespace zorvane::screens
