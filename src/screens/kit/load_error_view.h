#pragma once

// Takes the place of the whole window body when loading the reports failed: a 520 x 220 panel,
// centred, with the heading "加载失败", the error's own text and the button "重新读取" that
// calls the retry action. When the load failed on a damaged own file, "从备份恢复…" stands
// beside it.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace zorvane::screens {

class LoadErrorView : public QWidget {
  Q_OBJECT

 public:
  LoadErrorView(const QString& error, std::function<void()> retry, QWidget* parent = nullptr);

  const QString& errorText() const { return error_; }
  QPushButton* retryButton() const { return retryButton_; }
  // Shows "从备份恢复…", which calls `restore`.
  void setRestoreAction(std::function<void()> restore);
  // Hidden until a restore action is set.
  QPushButton* restoreButton() const { return restoreButton_; }

 private:
  QString error_;
  QPushButton* retryButton_;
  QPushButton* restoreButton_;
  std::function<void()> restore_;
};

}  // namespace zorvane::screens
