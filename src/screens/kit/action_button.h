#pragma once

// The text buttons of the window: filled red (the primary action), outlined, or plain text,
// each with an optional leading Material icon.

#include <QPushButton>
#include <QString>

namespace zorvane::screens {

class ActionButton : public QPushButton {
  Q_OBJECT

 public:
  enum class Kind { Filled, Outlined, Text };

  ActionButton(const QString& text, Kind kind, const QString& icon = QString(),
               QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  const QString& iconName() const { return icon_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void _applyIcon();

  Kind kind_;
  QString icon_;
};

}  // namespace zorvane::screens
