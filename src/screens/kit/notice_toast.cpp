/*
 * Shows a timed notice bar on the top-level window of the widget it was made for. showNotice()
 * sets the text, tooltip and mouse behaviour, then reparents onto the window, sizes, places, shows
 * and starts the single-shot hide timer, in that order. placement() is the pure position rule that
 * _place() feeds with the window size and any open modal dialog. The event filter re-places the
 * notice when its current parent resizes. The hover and click handlers pause, restart or end the
 * timer.
 */
#include "screens/kit/notice_toast.h"

#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace zorvane::screens {

using screens::Palette;

NoticeToast::NoticeToast(QWidget* parent) : QWidget(parent), anchor_(parent) {
  // Starts transparent to the mouse; showNotice() turns this off only for notices with a detail.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(18, 10, 18, 10);
  label_ = new QLabel;
  // Texts come from data and servers as well: never read as markup.
  label_->setTextFormat(Qt::PlainText);
  label_->setFont(Palette::font(13, QFont::DemiBold));
  label_->setStyleSheet(QStringLiteral("color: white;"));
  row->addWidget(label_);
  hide_ = new QTimer(this);
  hide_->setSingleShot(true);
  hide_->setInterval(kDurationMs);
  connect(hide_, &QTimer::timeout, this, &QWidget::hide);
  // Watches the parent's resizes; _raiseOnWindow() moves this filter when the notice is
  // reparented.
  parent->installEventFilter(this);
  // Once moved onto the window, the notice still ends with the widget it was made for.
  connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
  hide();
}

void NoticeToast::_raiseOnWindow() {
  if (!anchor_) {
    return;
  }
  QWidget* host = anchor_->window();
  // Reparenting happens only when the window changed, so repeated notices keep one filter on the
  // same host.
  if (host != parentWidget()) {
    if (parentWidget() != nullptr) {
      parentWidget()->removeEventFilter(this);
    }
    setParent(host);
    host->installEventFilter(this);
  }
  raise();
}

void NoticeToast::showNotice(const QString& text, int durationMs, const QString& detail) {
  label_->setText(text);
  setToolTip(screens::plainToolTip(detail));
  // A notice with a detail must take the mouse, or its tooltip, hover pause and click-to-hide
  // would never fire.
  setAttribute(Qt::WA_TransparentForMouseEvents, detail.isEmpty());
  _raiseOnWindow();
  // The size must be updated for the new text before _place(), which reads sizeHint() and size().
  adjustSize();
  _place();
  show();
  // A non-positive duration means the default. A failure gets at least kFailureDurationMs, so
  // durationMs 3000 with a detail gives 8000.
  int duration = durationMs > 0 ? durationMs : kDurationMs;
  if (!detail.isEmpty()) {
    duration = std::max(duration, kFailureDurationMs);
  }
  // start(duration) also sets the interval, which durationMs() reports and leaveEvent()'s restart
  // reuses.
  hide_->start(duration);
}

void NoticeToast::mousePressEvent(QMouseEvent* event) {
  // Only a failure notice takes the mouse: a click puts it away.
  hide_->stop();
  hide();
  event->accept();
}

void NoticeToast::enterEvent(QEnterEvent* event) {
  // Reading the reason in the tooltip takes a while: the notice waits.
  hide_->stop();
  QWidget::enterEvent(event);
}

void NoticeToast::leaveEvent(QEvent* event) {
  if (isVisible()) {
    // Restarts with the full interval rather than the time that was left.
    hide_->start();
  }
  QWidget::leaveEvent(event);
}

QString NoticeToast::text() const {
  return label_->text();
}

int NoticeToast::durationMs() const {
  return hide_->interval();
}

QPoint NoticeToast::placement(const QSize& host, const QSize& toast, const std::optional<QRect>& dialog) {
  // Example: host 800 x 600 and toast 300 x 40 give x = 250 and a bottom position at y = 536.
  const int x = (host.width() - toast.width()) / 2;
  const QPoint bottom(x, host.height() - toast.height() - 24);
  if (!dialog || !dialog->intersects(QRect(bottom, toast))) {
    return bottom;
  }
  constexpr int kGap = 12;
  // QRect::bottom() is top + height - 1. A dialog at (200, 300) sized 400 x 260 has bottom 559,
  // and 559 + 12 + 40 = 611 exceeds 592, so this case fails. The next test then gives 300 - 12 -
  // 40 = 248.
  if (dialog->bottom() + kGap + toast.height() <= host.height() - 8) {
    return {x, dialog->bottom() + kGap};
  }
  if (dialog->top() - kGap - toast.height() >= 8) {
    return {x, dialog->top() - kGap - toast.height()};
  }
  // When neither side of the dialog fits within 8 pixels of the window edges, the notice stays at
  // the bottom even though it is covered.
  return bottom;
}

void NoticeToast::_place() {
  QWidget* host = parentWidget();
  // Caps the width at the host width minus 40, so a long text leaves at least 20 pixels on each
  // side and the label narrows to fit.
  const int width = qMin(sizeHint().width(), host->width() - 40);
  resize(width, sizeHint().height());
  // A dialog open over the window would hide the notice: it goes next to the dialog.
  std::optional<QRect> dialog;
  // The host window itself as the modal widget is excluded, since the notice already sits on it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != host->window() &&
                                                          modal->isVisible()) {
    const QRect frame = modal->frameGeometry();
    // frameGeometry() is in global coordinates for a top-level dialog; mapping its corner gives
    // the rectangle in the host's coordinates, as placement() expects.
    dialog = QRect(host->mapFromGlobal(frame.topLeft()), frame.size());
  }
  move(placement(host->size(), size(), dialog));
}

void NoticeToast::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::withOpacity(Palette::toastBackground(), 0.94));
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

bool NoticeToast::eventFilter(QObject* watched, QEvent* event) {
  // Only a resize of the current parent while the notice is visible re-places it; events still go
  // on to the base filter.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
    _place();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zorvane::screens
