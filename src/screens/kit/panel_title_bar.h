#pragma once

// The 46-high bar on top of a panel: a 3-pixel red stripe on the left, the title in heavy ink
// taking the free width, and a trailing element at the right end.

#include <QString>
#include <QWidget>

namespace zorvane::screens {

class ElidedLabel;

class PanelTitleBar : public QWidget {
  Q_OBJECT

 public:
  PanelTitleBar(const QString& title, QWidget* trailing, QWidget* parent = nullptr);

  // The usual trailing element: a one-line muted-grey 11-pixel caption, cut with an ellipsis.
  static ElidedLabel* caption(const QString& text);

  // Puts an info mark after the title whose tooltip says how the panel's figures are computed.
  void setMethodNote(const QString& text);

  ElidedLabel* titleLabel() const { return title_; }
  QWidget* trailing() const { return trailing_; }

  static constexpr int kHeight = 46;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* title_;
  QWidget* note_ = nullptr;
  QWidget* trailing_;
};

}  // namespace zorvane::screens
