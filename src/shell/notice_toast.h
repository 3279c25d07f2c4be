#pragma once

// The transient one-line notice at the bottom of the window: a dark rounded bar that fades out
// after a few seconds. A new notice replaces the one shown.

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace zorvane::shell {

class NoticeToast : public QWidget {
  Q_OBJECT

 public:
  explicit NoticeToast(QWidget* parent);

  void showNotice(const QString& text);
  QString text() const;

  static constexpr int kDurationMs = 3200;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _place();

  QLabel* label_;
  QTimer* hide_;
};

}  // namespace zorvane::shell
