#pragma once

// The automatic refresh menu: a timer icon (slate on transparent for `off`, red on light red
// otherwise), tooltip "自动刷新：" + the mode's label, and a menu with one radio entry per mode.
// Choosing an entry calls the action with it, also when it is the current mode.

#include "shell/auto_refresh_mode.h"

#include <QToolButton>

#include <functional>

class QMenu;

namespace zorvane::shell {

class AutoRefreshMenuButton : public QToolButton {
  Q_OBJECT

 public:
  AutoRefreshMenuButton(AutoRefreshMode mode, std::function<void(AutoRefreshMode)> onSelected,
                        QWidget* parent = nullptr);

  void setMode(AutoRefreshMode mode);
  AutoRefreshMode mode() const { return mode_; }
  QMenu* modeMenu() const { return menu_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _rebuildMenu();

  AutoRefreshMode mode_;
  std::function<void(AutoRefreshMode)> onSelected_;
  QMenu* menu_;
};

}  // namespace zorvane::shell
