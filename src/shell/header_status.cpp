/*
 * Builds the header's two right-aligned status lines and the coloured dot from a dashboard
 * snapshot. setState derives the texts and colours through the static firstLine, secondLine and
 * statusColor. It then stores the dot colour and staleness and calls update, so that paintEvent
 * draws the dot in dotColor_ next to the second label's shown text.
 */
#include "shell/header_status.h"

#include "analytics/system_health.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvane::shell {

using screens::Palette;

namespace {
// kDotRoom is the dot plus a 6-pixel gap. It is kept as the second row's left margin, so the dot
// still fits when the text fills the row.
constexpr int kDotSize = 7;
constexpr int kDotRoom = kDotSize + 6;
}  // namespace

HeaderStatus::HeaderStatus(QWidget* parent) : QWidget(parent) {
  // At least 300 wide; the header gives it all its free width (the text is right-aligned).
  setMinimumWidth(kMinimumWidth);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  first_ = new screens::ElidedLabel(QString(), Palette::font(12), Palette::secondaryGrey(),
                                   Qt::AlignRight | Qt::AlignVCenter);
  second_ = new screens::ElidedLabel(QString(), Palette::font(12), Palette::red(),
                                    Qt::AlignRight | Qt::AlignVCenter);
  for (auto* label : {first_, second_}) {
    // The Ignored horizontal policy keeps the labels' text width from widening the header; the
    // labels take whatever width the layout gives them.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  auto* secondRow = new QHBoxLayout;
  secondRow->setContentsMargins(kDotRoom, 0, 0, 0);
  secondRow->addWidget(second_, 1);
  // The stretches above and below centre the two lines vertically.
  column->addStretch(1);
  column->addWidget(first_);
  column->addLayout(secondRow);
  column->addStretch(1);
}

QString HeaderStatus::firstLine(const snapshot::DashboardSnapshot& snapshot) {
  if (analytics::reportStale(snapshot)) {
    return QStringLiteral("报告过期  ") + screens::toQString(analytics::reportAgeLabel(snapshot));
  }
  return QStringLiteral("数据时间  ") + screens::toQString(analytics::displayDataTime(snapshot));
}

QString HeaderStatus::secondLine(const snapshot::DashboardSnapshot& snapshot,
                                 const std::optional<QString>& statusMessage) {
  const QString tail = statusMessage ? *statusMessage : screens::toQString(snapshot.pipeline.summary());
  QString market = screens::toQString(analytics::marketState(snapshot));
  // With the calendar on, a market closed for the rest of the day names the next trading day.
  if (snapshot.calendar.enabled) {
    // Both today's date and the time of day come from loadedAt, not the current clock. The time is
    // compared as text: a snapshot loaded at 15:01:00 on a trading day counts as after the close
    // and names the next trading day.
    const std::string today = store::_dateText(snapshot.loadedAt);
    const bool closedToday = snapshot.calendar.isClosed(today);
    const bool dayOver = store::_clockText(snapshot.loadedAt) > "15:00:59";
    if (closedToday || dayOver) {
      market += QStringLiteral(" · 下一交易日 ") +
                screens::toQString(snapshot.calendar.nextTradingDay(today));
    }
  }
  return market + QStringLiteral(" · ") + tail;
}

QColor HeaderStatus::statusColor(const snapshot::DashboardSnapshot& snapshot, bool systemRefreshRunning) {
  if (systemRefreshRunning || analytics::reportStale(snapshot)) {
    return Palette::amber();
  }
  return snapshot.pipeline.isHealthy() ? Palette::red() : Palette::green();
}

void HeaderStatus::setState(const snapshot::DashboardSnapshot& snapshot, bool systemRefreshRunning,
                            const std::optional<QString>& statusMessage) {
  stale_ = analytics::reportStale(snapshot);
  first_->setText(firstLine(snapshot));
  first_->setFont(stale_ ? Palette::boldFont(12) : Palette::font(12));
  first_->setColor(stale_ ? Palette::amber() : Palette::secondaryGrey());
  dotColor_ = statusColor(snapshot, systemRefreshRunning);
  second_->setText(secondLine(snapshot, statusMessage));
  second_->setColor(dotColor_);
  // The dot sits just left of the second line's text.
  update();
}

QString HeaderStatus::firstLineText() const {
  return first_->text();
}

QString HeaderStatus::secondLineText() const {
  return second_->text();
}

void HeaderStatus::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(second_->font());
  // This is the width of the text actually shown, capped at the label's width. Because the text is
  // right-aligned, it starts at right minus that width.
  const int textWidth = qMin(metrics.horizontalAdvance(second_->displayedText()), second_->width());
  const QRect line = second_->geometry();
  // For example, with the label's right edge at 400 and a shown text 120 wide: x = 400 - 120 - 13
  // + 2 = 269. A negative x is clamped to 0 when drawing.
  const double x = line.right() - textWidth - kDotRoom + 2;
  const double y = line.center().y() - kDotSize / 2.0 + 1;
  painter.setPen(Qt::NoPen);
  painter.setBrush(dotColor_);
  painter.drawEllipse(QRectF(qMax(0.0, x), y, kDotSize, kDotSize));
}

}  // namespace zorvane::shell
