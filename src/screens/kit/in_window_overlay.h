#pragma once

// A layer inside a top-level window that covers all of it and dims what lies behind. While it is
// shown it keeps the keyboard to itself: the window's shortcuts do nothing, Tab cycles through
// its own controls only, a key that still reaches a control behind it is dropped, and Escape
// closes it.

#include <QWidget>

namespace zorvane::screens {

class InWindowOverlay : public QWidget {
 public:
  // Covers the top-level window of `context` (follows its size).
  explicit InWindowOverlay(QWidget* context);
  ~InWindowOverlay() override;

 protected:
  // Places the overlay's content after the overlay took its window's size.
  virtual void placeContent() {}

  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  bool _isBehind(const QObject* object) const;

  bool filtering_ = false;
};

}  // namespace zorvane::screens
