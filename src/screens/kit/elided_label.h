#pragma once

// A one-line text that is cut with an ellipsis when it gets less width than it needs; it never
// wraps. The full text is kept (text()) and shown as tooltip when cut, as text even where it
// looks like markup.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace zorvane::screens {

class ElidedLabel : public QWidget {
  Q_OBJECT

 public:
  ElidedLabel(const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  Qt::Alignment alignment() const { return alignment_; }

  // The text as drawn at the current width.
  QString displayedText() const;
  bool isElided() const { return displayedText() != text_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _updateToolTip();

  QString text_;
  QColor color_;
  Qt::Alignment alignment_;
};

}  // namespace zorvane::screens
