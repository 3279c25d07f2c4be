#pragma once

// The transient one-line notice at the bottom of the window: a dark rounded bar that hides
// itself after a few seconds (kDurationMs unless the caller names another time). A new notice
// replaces the one shown and starts its own time.

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace zorvane::shell {

class NoticeToast : public QWidget {
  Q_OBJECT

 public:
  explicit NoticeToast(QWidget* parent);

  static constexpr int kDurationMs = 3200;

  // `detail` (a failure's system text) becomes the tooltip; without one the notice lets the
  // mouse through to what lies below.
  void showNotice(const QString& text, int durationMs = kDurationMs,
                  const QString& detail = QString());
  QString text() const;
  // How long the current (or last) notice stays up, in milliseconds.
  int durationMs() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _place();

  QLabel* label_;
  QTimer* hide_;
};

}  // namespace zorvane::shell
