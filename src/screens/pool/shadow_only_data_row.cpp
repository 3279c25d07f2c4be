/*
 * Paints one shadow-pool candidate as a table row and supplies the table declaration, entry
 * building and copy text that the panel and the pool page share. A candidate is wrapped in an
 * Entry: its rank, a pointer into the snapshot's pool and a reference score. The static
 * declaration turns an Entry into cells, and a custom painter draws the score next to a bar filled
 * in proportion to the reference score. The widget keeps its own copy of the row and tracks hover
 * and press to tint its background. It fires the click callback only when a left press is released
 * inside the row.
 */
#include "screens/pool/shadow_only_data_row.h"

#include "analytics/shadow_signals.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "screens/pool/shadow_only_header.h"
#include "screens/pool/shadow_tier.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/text_formats.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorvane::screens {

namespace {

QString _number(double value) { return toQString(store::formatNumber(value, 2)); }

}  // namespace

ShadowOnlyDataRow::ShadowOnlyDataRow(int rank, const store::ShadowRow& row, double referenceScore,
                                     QWidget* parent)
    : QWidget(parent), rank_(rank), row_(row), referenceScore_(referenceScore) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover, true);
}

double ShadowOnlyDataRow::barFraction(double score, double referenceScore) {
  // The negated test also rejects a NaN reference, because NaN > 0 is false. Zero and negative
  // references give an empty bar.
  if (!(referenceScore > 0)) {
    return 0;
  }
  const double share = score / referenceScore;
  // Example: a score of 45 against a reference of 90 gives 0.5. A score above the reference, such
  // as 120, is clamped to 1, a negative score gives 0, and a NaN share gives 0.
  return std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
}

double ShadowOnlyDataRow::referenceScore(const snapshot::DashboardSnapshot& snapshot) {
  // The first pool row's score scales all the bars. A missing or non-positive first score falls
  // back to 1, so each bar then shows the raw score clamped to 0..1.
  if (!snapshot.shadowRows.empty() && snapshot.shadowRows.front().score > 0) {
    return snapshot.shadowRows.front().score;
  }
  return 1.0;
}

namespace {

using ShadowOnlyEntry = ShadowOnlyDataRow::Entry;
using table::TableCell;

TableCell _figure(double value) { return TableCell::figure(_number(value), value, 2); }

void _paintScore(QPainter& painter, const QRect& scoreCell, const ShadowOnlyEntry& entry,
                 const TableCell& cell) {
  // The number in a 44-wide cell, then the bar over the rest.
  const QRect scoreText(scoreCell.left(), scoreCell.top(), std::min(44, scoreCell.width()),
                        scoreCell.height());
  CellPainter::text(painter, scoreText, cell.text, Palette::boldFont(13), Palette::ink());
  const int barLeft = scoreText.right() + 1;
  // The bar gets the rest of the width minus a 6-pixel gap on the right. Example: a 92-wide cell
  // at x=0 has right() 91, so barLeft is 44 and barWidth is 92-44-6 = 42.
  const int barWidth = scoreCell.right() + 1 - barLeft - 6;
  if (barWidth <= 0) {
    return;
  }
  // A 4-high track sits 1.5 pixels above the cell's vertical centre.
  const QRectF track(barLeft, scoreCell.center().y() - 1.5, barWidth, 4);
  // save/restore keeps the antialiasing, pen and brush changes from reaching later cells painted
  // with the same painter.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::lineGrey());
  painter.drawRoundedRect(track, 2, 2);
  const double fraction = ShadowOnlyDataRow::barFraction(entry.row->score, entry.referenceScore);
  // A zero fraction draws only the grey track.
  if (fraction > 0) {
    // The fill colour is the tier of the candidate's rank and row.
    painter.setBrush(ShadowTier::of(entry.rank, *entry.row).color);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction, 4), 2, 2);
  }
  painter.restore();
}

}  // namespace

const table::TableDeclaration<ShadowOnlyEntry>& ShadowOnlyDataRow::table() {
  using table::CellWeight;
  using table::SortFirst;
  // Built once on the first call. ShadowOnlyHeader reads its layout and the pool page reads its
  // sort defaults, so a column change here changes both.
  static const table::TableDeclaration<ShadowOnlyEntry> declaration(
      QStringLiteral("影子推荐"),
      {
          {.heading = QStringLiteral("排名"),
           .width = 46,
           .fixed = true,
           .cell = [](const ShadowOnlyEntry& e) { return TableCell::integer(QString::number(e.rank), e.rank); },
           .look = {15, CellWeight::Bold},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("股票"),
           .width = 130,
           .cell = [](const ShadowOnlyEntry& e) { return TableCell::plain(toQString(e.row->name)); },
           .code = [](const ShadowOnlyEntry& e) { return TableCell::code(toQString(e.row->code)); },
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("评分"),
           .width = 92,
           .cell = [](const ShadowOnlyEntry& e) { return _figure(e.row->score); },
           .paint = &_paintScore,
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("现价"),
           .width = 74,
           .cell = [](const ShadowOnlyEntry& e) { return _figure(e.row->price); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("涨跌幅"),
           .width = 74,
           .cell =
               [](const ShadowOnlyEntry& e) {
                 return TableCell::percent(
                     toQString(store::formatSignedPercent(e.row->pctChange)),
                     e.row->pctChange, Palette::signColor(e.row->pctChange));
               },
           .look = {13, CellWeight::Heavy},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("参考买点"),
           .width = 104,
           .cell = [](const ShadowOnlyEntry& e) { return _figure(e.row->entryTarget); },
           .look = {13, CellWeight::Bold, Palette::red()},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("不追高"),
           .width = 82,
           .cell = [](const ShadowOnlyEntry& e) { return _figure(e.row->noChaseAbove); },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("失效价"),
           .width = 82,
           .cell = [](const ShadowOnlyEntry& e) { return _figure(e.row->invalidBelow); },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("执行"),
           .width = 94,
           .fixed = true,
           .cell =
               [](const ShadowOnlyEntry& e) {
                 // The execution badge is worked out from the row on each cell request instead of
                 // being stored.
                 const analytics::ExecutionSignal signal = analytics::_shadowSignal(*e.row);
                 TableCell cell = TableCell::plain(toQString(signal.label),
                                                   Palette::tone(signal.tone));
                 cell.icon = toQString(signal.icon);
                 return cell;
               },
           .look = {12, CellWeight::Heavy, {}, true},
           .sort = SortFirst::Ascending},
      });
  return declaration;
}

std::vector<ShadowOnlyEntry> ShadowOnlyDataRow::entries(const snapshot::DashboardSnapshot& snapshot,
                                              const std::vector<std::size_t>& positions) {
  const double reference = referenceScore(snapshot);
  std::vector<ShadowOnlyEntry> result;
  result.reserve(positions.size());
  for (const std::size_t position : positions) {
    if (position < snapshot.shadowRows.size()) {
      // Positions past the end of the pool are skipped, so the result can be shorter than
      // positions. Rank is position plus one, so position 0 gives rank 1. Each Entry points into
      // the snapshot and is valid only while that snapshot lives.
      result.push_back({int(position) + 1, &snapshot.shadowRows[position], reference});
    }
  }
  return result;
}

void ShadowOnlyDataRow::paintCells(QPainter& painter, const QRect& rect, int rank,
                                   const store::ShadowRow& row, double referenceScore) {
  // The temporary Entry points at the row passed in, which only has to live for this paint call.
  table().paint(painter, rect, ShadowOnlyEntry{rank, &row, referenceScore});
}

void ShadowOnlyDataRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The pressed tint wins over hover. Both are translucent red over a white base, stronger (0.08)
  // while pressed.
  painter.fillRect(rect(), Palette::white());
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
  // A click needs the press to have started on this row and the release to land inside it, so
  // moving off the row before release cancels it.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // pressed_ is cleared on every release, whatever the button.
  pressed_ = false;
  update();
  if (click && onClick_) {
    onClick_();
  }
}

void ShadowOnlyDataRow::contextMenuEvent(QContextMenuEvent* event) {
  // Without a menu callback the event goes to the default handling.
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

table::TableText ShadowOnlyDataRow::tableText(const snapshot::DashboardSnapshot& snapshot,
                                              const std::vector<std::size_t>& positions) {
  return table().text(entries(snapshot, positions));
}

table::TableText ShadowOnlyDataRow::poolText(const snapshot::DashboardSnapshot& snapshot) {
  // Positions 0..n-1, so every pool row is included in pool order.
  std::vector<std::size_t> all(snapshot.shadowRows.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i] = i;
  }
  return tableText(snapshot, all);
}

}  // namespace zorvane::screens
