#pragma once

// A small flat button that shows one Material icon in a colour, with a tooltip. Give it a menu
// (setMenu) for a pop-up menu button; the menu opens on press.

#include <QColor>
#include <QString>
#include <QToolButton>

#include <functional>

class QMenu;

namespace zorvane::screens {

class IconButton : public QToolButton {
  Q_OBJECT

 public:
  IconButton(const QString& icon, const QColor& color, const QString& toolTip, int iconSize = 18,
             QWidget* parent = nullptr);

  const QString& iconName() const { return icon_; }
  QColor iconColor() const { return color_; }

  // The "more_vert" button at the end of a rail row, as wide as the rail's menu column and 28
  // high, with the menu "编辑" / "删除" calling `edit` / `remove` while `context` lives.
  static IconButton* rowMenu(const QString& toolTip, std::function<void()> edit,
                             std::function<void()> remove, QObject* context);
  // The menu of such a button on its own ("编辑" / "删除"), for rows without a button.
  static QMenu* rowActionsMenu(std::function<void()> edit, std::function<void()> remove,
                               QObject* context, QWidget* parent);

 private:
  QString icon_;
  QColor color_;
  int iconSize_;
};

}  // namespace zorvane::screens
