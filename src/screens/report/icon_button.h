#pragma once

// A small flat button that shows one Material icon in a colour, with a tooltip. Give it a menu
// (setMenu) for a pop-up menu button; the menu opens on press.

#include <QColor>
#include <QString>
#include <QToolButton>

namespace zorvane::report {

class IconButton : public QToolButton {
  Q_OBJECT

 public:
  IconButton(const QString& icon, const QColor& color, const QString& toolTip, int iconSize = 18,
             QWidget* parent = nullptr);

  const QString& iconName() const { return icon_; }
  QColor iconColor() const { return color_; }
  void setIconName(const QString& icon, const QColor& color);
  // A light tinted background behind the icon (transparent when not set).
  void setBackground(const QColor& background);

 private:
  void _applyStyle();

  QString icon_;
  QColor color_;
  QColor background_ = Qt::transparent;
  int iconSize_;
};

}  // namespace zorvane::report
