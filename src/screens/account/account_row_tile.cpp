/*
 * Builds one account row from a copy of the account. It holds the name label, a badge made only
 * for the current account, and an operations strip with edit, set-current and, for other accounts
 * only, delete. Each button calls its callback, when set, with the stored copy. resizeEvent places
 * the three parts in the cells of the three relative columns, and paintEvent draws the background
 * and the line at the top.
 */
#include "screens/account/account_row_tile.h"

#include "screens/kit/action_button.h"
#include "screens/kit/badge_pill.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorvane::screens {

using screens::Palette;
using screens::table::TableColumns;

AccountRowTile::AccountRowTile(const store::AppAccount& account, bool isCurrent,
                               std::function<void(const QString& id)> onSetCurrent,
                               std::function<void(const store::AppAccount& account)> onEdit,
                               std::function<void(const store::AppAccount& account)> onDelete,
                               QWidget* parent)
    : QWidget(parent), account_(account), current_(isCurrent) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  name_ = new screens::ElidedLabel(toQString(account.name), Palette::boldFont(14),
                                  Palette::ink(), Qt::AlignLeft | Qt::AlignVCenter, this);
  if (current_) {
    badge_ = new screens::BadgePill(QStringLiteral("当前账号"), Palette::red(), QString(), this);
  }
  operations_ = new QWidget(this);
  auto* row = new QHBoxLayout(operations_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  edit_ = new screens::IconButton(QStringLiteral("edit"), Palette::secondaryGrey(),
                                 QStringLiteral("编辑账号"));
  setCurrent_ =
      new screens::ActionButton(QStringLiteral("设为当前"), screens::ActionButton::Kind::Text);
  // The current account's set-current button stays visible but cannot be clicked.
  setCurrent_->setEnabled(!current_);
  row->addWidget(edit_);
  row->addWidget(setCurrent_);
  // delete_ stays null for the current account, so no delete button or connection exists there.
  if (!current_) {
    delete_ = new screens::ActionButton(QStringLiteral("删除账号"), screens::ActionButton::Kind::Text);
    row->addWidget(delete_);
    // onDelete defaults to an empty function, hence the check before each call.
    connect(delete_, &QPushButton::clicked, this, [this, onDelete] {
      if (onDelete) {
        onDelete(account_);
      }
    });
  }
  row->addStretch(1);

  connect(edit_, &QToolButton::clicked, this, [this, onEdit] {
    if (onEdit) {
      onEdit(account_);
    }
  });
  connect(setCurrent_, &QPushButton::clicked, this, [this, onSetCurrent] {
    if (onSetCurrent) {
      onSetCurrent(toQString(account_.id));
    }
  });
}

const screens::table::TableColumns& AccountRowTile::tableColumns() {
  // Built once on first use; the widths 44 : 22 : 34 are relative, and resizeEvent splits the row
  // by them.
  static const screens::table::TableColumns columns{
      screens::table::TableColumns::relativeColumn(QStringLiteral("账号"), 44),
      screens::table::TableColumns::relativeColumn(QStringLiteral("状态"), 22),
      screens::table::TableColumns::relativeColumn(QStringLiteral("操作"), 34),
  };
  return columns;
}

void AccountRowTile::resizeEvent(QResizeEvent*) {
  // cells gives one rect per column: 0 name, 1 status, 2 operations.
  const auto cells = tableColumns().cells(rect());
  name_->setGeometry(cells[0]);
  if (badge_ != nullptr) {
    const QSize hint = badge_->sizeHint();
    // The badge keeps its hinted height but is no wider than its cell. It is centred one pixel
    // low: with a cell centre at y 31 and a hint height of 20, its top is 31 − 10 + 1 = 22.
    const int width = std::min(hint.width(), cells[1].width());
    badge_->setGeometry(cells[1].left(), cells[1].center().y() - hint.height() / 2 + 1, width,
                        hint.height());
  }
  // The operations strip spans the whole cell width at its hinted height, centred the same way as
  // the badge.
  const int height = operations_->sizeHint().height();
  operations_->setGeometry(cells[2].left(), cells[2].center().y() - height / 2 + 1,
                           cells[2].width(), height);
}

void AccountRowTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The white fill comes first, so the current account's row shows a 4 % red tint over white.
  painter.fillRect(rect(), Palette::white());
  if (current_) {
    painter.fillRect(rect(), Palette::withOpacity(Palette::red(), 0.04));
  }
  // A 1-pixel line across the top separates each row from the one above.
  painter.fillRect(QRect(0, 0, width(), 1), Palette::lineGrey());
}

}  // namespace zorvane::screens
