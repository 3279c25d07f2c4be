#pragma once

// The keyboard focus made visible: a rounded outline in the palette's blue (information) drawn around
// whichever control has the keyboard focus, on every page and dialog, whatever the control's own
// style sheet draws. It appears when focus arrives from the keyboard (Tab, Shift+Tab, a
// shortcut) and stays with the control while it moves or scrolls; a mouse click that moves the
// focus puts it away, as desktop programs do. A control that keeps its focus on a part of
// itself (FocusMarkArea) has that part outlined.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zorvane::screens {

class FocusMark : public QObject {
 public:
  // Starts marking the focus for the whole application (once; later calls return the same mark).
  static FocusMark* install();

  // The keyboard acts in `widget` (it has the focus and moved a current row, say): mark it even
  // when a click gave it the focus, and place the mark again where it shows a part of itself
  // (FocusMarkArea). Does nothing until the mark is installed.
  static void keyboardUsed(QWidget* widget);
  // The part that `widget` shows as focused moved (a list scrolled): the mark follows it, if it
  // is on `widget`.
  static void areaMoved(QWidget* widget);

  // Whether the mark is on `widget` now.
  static bool isMarked(const QWidget* widget);

  // The control marked now (null when none is).
  QWidget* target() const { return target_.data(); }
  // The outline drawn around it (null or hidden when none is marked).
  QWidget* outline() const { return outline_.data(); }

  static constexpr int kWidth = 2;
  static constexpr int kGap = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  void _follow(QWidget* target);
  void _place();

  QPointer<QWidget> target_;
  // A child of the marked control's window, so it goes with that window.
  QPointer<QWidget> outline_;
};

}  // namespace zorvane::screens
