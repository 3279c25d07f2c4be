/*
 * A clickable widget row for one shadow-list stock. It paints from the rank, row and reference
 * score given at construction, on the same columns as ShadowOnlyHeader, and tints itself while
 * hovered or pressed. A left press then release inside the row runs onClick_. A right-click passes
 * the global position to onMenu_ when one is set.
 */
#include "screens/report/shadow_only_data_row.h"

#include "analytics/shadow_signals.h"
#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "screens/report/shadow_only_header.h"
#include "screens/report/shadow_tier.h"
#include "store/dashboard_snapshot.h"
#include "store/text_formats.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorvane::report {

namespace {

QString _number(double value) { return QString::fromStdString(store::formatNumber(value, 2)); }

}  // namespace

ShadowOnlyDataRow::ShadowOnlyDataRow(int rank, const store::ShadowRow& row, double referenceScore,
                                     QWidget* parent)
    : QWidget(parent), rank_(rank), row_(row), referenceScore_(referenceScore) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover, true);
}

// Returns the share of the track to fill, as score / referenceScore clamped to 0..1. A zero,
// negative or NaN reference gives 0, and so does a NaN share. For example, 45 against 90 gives
// 0.5, and 120 against 90 gives 1.
double ShadowOnlyDataRow::barFraction(double score, double referenceScore) {
  if (!(referenceScore > 0)) {
    return 0;
  }
  const double share = score / referenceScore;
  return std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
}

// Uses the first shadow row's score when it is positive, otherwise 1.0. With 1.0, any score of 1
// or more fills the bar.
double ShadowOnlyDataRow::referenceScore(const store::DashboardSnapshot& snapshot) {
  if (!snapshot.shadowRows.empty() && snapshot.shadowRows.front().score > 0) {
    return snapshot.shadowRows.front().score;
  }
  return 1.0;
}

QStringList ShadowOnlyDataRow::textHeadings() {
  return {QStringLiteral("排名"), QStringLiteral("股票"), QStringLiteral("代码"),
          QStringLiteral("评分"), QStringLiteral("现价"), QStringLiteral("涨跌幅"),
          QStringLiteral("参考买点"), QStringLiteral("不追高"), QStringLiteral("失效价"),
          QStringLiteral("执行")};
}

QStringList ShadowOnlyDataRow::cellTexts(int rank, const store::ShadowRow& row) {
  // The ten texts follow textHeadings. The execution label comes from the same _shadowSignal that
  // picks the badge colour.
  return {QString::number(rank),
          QString::fromStdString(row.name),
          QString::fromStdString(row.code),
          _number(row.score),
          _number(row.price),
          QString::fromStdString(store::formatSignedPercent(row.pctChange)),
          _number(row.entryTarget),
          _number(row.noChaseAbove),
          _number(row.invalidBelow),
          QString::fromStdString(analytics::_shadowSignal(row).label)};
}

void ShadowOnlyDataRow::paintCells(QPainter& painter, const QRect& rect, int rank,
                                   const store::ShadowRow& row, double referenceScore) {
  const auto cells = ShadowOnlyHeader::tableColumns().cells(rect);
  const QColor ink = Palette::ink();
  const QStringList texts = cellTexts(rank, row);

  CellPainter::text(painter, cells[0], texts[0], Palette::boldFont(15), ink);
  CellPainter::stockCell(painter, cells[1], texts[1], texts[2]);

  // Score: the number in a 44-wide cell, then the bar over the rest.
  const QRect scoreCell = cells[2];
  // The number gets at most 44 pixels, and the bar takes the rest less 6. A cell at x 200, 120
  // wide, gives text 200 to 243 and a bar from 244 that is 320 - 244 - 6 = 70 wide.
  const QRect scoreText(scoreCell.left(), scoreCell.top(), std::min(44, scoreCell.width()),
                        scoreCell.height());
  CellPainter::text(painter, scoreText, texts[3], Palette::boldFont(13), ink);
  const int barLeft = scoreText.right() + 1;
  const int barWidth = scoreCell.right() + 1 - barLeft - 6;
  if (barWidth > 0) {
    const QRectF track(barLeft, scoreCell.center().y() - 1.5, barWidth, 4);
    // save and restore keep the antialiasing and brush set here away from the texts drawn after.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::lineGrey());
    painter.drawRoundedRect(track, 2, 2);
    const double fraction = barFraction(row.score, referenceScore);
    // The grey track is always drawn; the tier-coloured fill appears only for a positive share.
    if (fraction > 0) {
      painter.setBrush(ShadowTier::of(rank, row).color);
      painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction, 4), 2, 2);
    }
    painter.restore();
  }

  CellPainter::text(painter, cells[3], texts[4], Palette::boldFont(13), ink);
  CellPainter::text(painter, cells[4], texts[5], Palette::heavyFont(13),
                    Palette::signColor(row.pctChange));
  CellPainter::text(painter, cells[5], texts[6], Palette::boldFont(13), Palette::red());
  CellPainter::text(painter, cells[6], texts[7], Palette::font(13), ink);
  CellPainter::text(painter, cells[7], texts[8], Palette::font(13), ink);

  const analytics::ExecutionSignal signal = analytics::_shadowSignal(row);
  CellPainter::badge(painter, cells[8], texts[9], Palette::fromArgb(signal.color),
                     QString::fromStdString(signal.icon));
}

void ShadowOnlyDataRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Palette::white());
  // The press tint (8 % red) wins over the hover tint (3 %), both laid over white.
  if (pressed_) {
    painter.fillRect(rect(), Palette::withOpacity(Palette::red(), 0.08));
  } else if (hovered_) {
    painter.fillRect(rect(), Palette::withOpacity(Palette::red(), 0.03));
  }
  CellPainter::separatorAbove(painter, rect());
  paintCells(painter, rect(), rank_, row_, referenceScore_);
}

void ShadowOnlyDataRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    update();
  }
}

void ShadowOnlyDataRow::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs a left press and a left release inside the row, so dragging out before release
  // cancels it.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Press state is cleared and a repaint queued before onClick_ runs.
  pressed_ = false;
  update();
  if (click && onClick_) {
    onClick_();
  }
}

void ShadowOnlyDataRow::contextMenuEvent(QContextMenuEvent* event) {
  if (!onMenu_) {
    QWidget::contextMenuEvent(event);
    return;
  }
  onMenu_(event->globalPos());
  event->accept();
}

void ShadowOnlyDataRow::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void ShadowOnlyDataRow::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

}  // namespace zorvane::report
