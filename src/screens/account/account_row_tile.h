#pragma once

// One local account in the account list (62 high, a line-grey line above): its name in bold,
// the badge "当前账号" for the current account, the edit button ("编辑账号"), "设为当前"
// (disabled for the current account) and "删除账号" (absent for the current account, which cannot
// be deleted). The current account's row has a faint red background.

#include "screens/table/table_columns.h"
#include "store/app_account.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

namespace zorvane::screens {
class BadgePill;
class ElidedLabel;
}  // namespace zorvane::screens

namespace zorvane::screens {

class AccountRowTile : public QWidget {
  Q_OBJECT

 public:
  AccountRowTile(const store::AppAccount& account, bool isCurrent,
                 std::function<void(const QString& id)> onSetCurrent,
                 std::function<void(const store::AppAccount& account)> onEdit,
                 std::function<void(const store::AppAccount& account)> onDelete = {},
                 QWidget* parent = nullptr);

  // 账号, 状态, 操作.
  static const screens::table::TableColumns& tableColumns();

  const store::AppAccount& account() const { return account_; }
  bool isCurrent() const { return current_; }
  screens::ElidedLabel* nameLabel() const { return name_; }
  screens::BadgePill* badge() const { return badge_; }
  QToolButton* editButton() const { return edit_; }
  QPushButton* setCurrentButton() const { return setCurrent_; }
  // Null for the current account.
  QPushButton* deleteButton() const { return delete_; }

  static constexpr int kHeight = 62;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  store::AppAccount account_;
  bool current_;
  screens::ElidedLabel* name_;
  screens::BadgePill* badge_ = nullptr;
  QWidget* operations_;
  QToolButton* edit_;
  QPushButton* setCurrent_;
  QPushButton* delete_ = nullptr;
};

}  // namespace zorvane::screens
