#pragma once

// A round icon button of the top navigation: a tooltip, an icon, an optional action (none means
// disabled) and a highlight (red icon on a light red background). While busy it shows a small
// spinning indicator instead of its icon.

#include <QString>
#include <QToolButton>

#include <functional>

class QTimer;

namespace zorvane::shell {

class TopActionButton : public QToolButton {
  Q_OBJECT

 public:
  TopActionButton(const QString& toolTip, const QString& icon, QWidget* parent = nullptr);

  // Sets icon, action and highlight at once; an empty action disables the button.
  void setup(const QString& icon, std::function<void()> action, bool highlighted);
  void setBusy(bool busy);

  const QString& iconName() const { return icon_; }
  bool highlighted() const { return highlighted_; }
  bool busy() const { return busy_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString icon_;
  std::function<void()> action_;
  bool highlighted_ = false;
  bool busy_ = false;
  int angle_ = 0;
  QTimer* spin_;
};

}  // namespace zorvane::shell
