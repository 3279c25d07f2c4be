#pragma once

// The transient one-line notice at the bottom of the window: a dark rounded bar that hides
// itself after a few seconds (kDurationMs unless the caller names another time). A failure
// notice (one with the system's text as its detail) stays at least kFailureDurationMs, while the
// mouse rests on it, and until it is clicked or its time is up, so the reason can be read.
// A new notice replaces the one shown and starts its own time. The text and the detail are
// shown as plain text, never as markup. It is shown on the top-level window of the widget it
// was made for, above everything in it (a dialog's dimmed overlay included), and goes with that
// widget.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

namespace zorvane::screens {

class NoticeToast : public QWidget {
  Q_OBJECT

 public:
  explicit NoticeToast(QWidget* parent);

  static constexpr int kDurationMs = 3200;
  static constexpr int kFailureDurationMs = 8000;

  // `detail` (a failure's system text) becomes the tooltip and makes the notice a failure
  // notice; without one the notice lets the mouse through to what lies below.
  void showNotice(const QString& text, int durationMs = kDurationMs,
                  const QString& detail = QString());
  QString text() const;
  // How long the current (or last) notice stays up, in milliseconds.
  int durationMs() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _place();

 public:
  // Where a notice of `toast` size goes on a window of `host` size: centred 24 px above the
  // bottom, unless an open dialog (`dialog`, in the window's coordinates) covers that place;
  // then just below the dialog, or just above it, where it fits.
  static QPoint placement(const QSize& host, const QSize& toast, const std::optional<QRect>& dialog);

 private:
  // Moves the notice onto the top-level window of the anchor, above its other children.
  void _raiseOnWindow();

  QPointer<QWidget> anchor_;

  QLabel* label_;
  QTimer* hide_;
};

}  // namespace zorvane::screens
