#pragma once

// One product tool as an outlined button with rounded corners (radius 8), its content
// left-aligned: a red icon (24), then the title in bold above the subtitle in small grey text,
// each on one line with an ellipsis. Without an action the tile is disabled.

#include <QAbstractButton>
#include <QString>

#include <functional>

namespace zorvane::screens {

class ProductActionTile : public QAbstractButton {
  Q_OBJECT

 public:
  ProductActionTile(const QString& title, const QString& subtitle, const QString& icon,
                    std::function<void()> action, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  const QString& subtitle() const { return subtitle_; }
  // Replaces the action; none disables the tile.
  void setAction(std::function<void()> action);

  // As wide as the title and the subtitle need to show whole on one line.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {160, kHeight}; }

  static constexpr int kHeight = 84;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString title_;
  QString subtitle_;
  QString icon_;
  std::function<void()> action_;
  bool hovered_ = false;
};

}  // namespace zorvane::screens
