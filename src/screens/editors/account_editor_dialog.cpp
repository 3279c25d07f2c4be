/*
 * Edits one account name. Saving trims the name and rejects an empty one. When editing, it passes
 * only the new name to copyWith on the initial account; a new account gets an id from the clock
 * and an empty watchlist. The dialog then accepts.
 */
#include "screens/editors/account_editor_dialog.h"

#include "screens/kit/holding_text_field.h"
#include "screens/page/qt_text.h"
#include "store/json_values.h"

#include <QVBoxLayout>

#include <chrono>

namespace zorvane::screens {

AccountEditorDialog::AccountEditorDialog(const std::optional<store::AppAccount>& initial,
                                         const store::Clock& clock, QWidget* parent)
    : EditorDialog(initial ? QStringLiteral("编辑账号") : QStringLiteral("新增账号"), kWidth, parent),
      initial_(initial),
      clock_(clock) {
  name_ = new HoldingTextField(QStringLiteral("账号名称"), HoldingTextField::Kind::Text,
                               initial ? toQString(initial->name) : QString());
  fieldsLayout()->addWidget(name_);
  name_->setFocus();
}

void AccountEditorDialog::save() {
  // Trimming makes a name of only spaces count as empty.
  const std::string name = store::_trim(name_->text().toStdString());
  if (name.empty()) {
    setValidationMessage(QStringLiteral("账号名称必须填写。"));
    return;
  }
  if (initial_) {
    result_ = initial_->copyWith({.name = name});
  } else {
    // The clock's time in milliseconds since the epoch makes the id; a clock at 1700000000000 ms
    // gives "account_1700000000000".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            clock_().time_since_epoch())
                            .count();
    store::AppAccount account;
    account.id = "account_" + std::to_string(millis);
    account.name = name;
    account.watchlist = {};
    result_ = std::move(account);
  }
  accept();
}

}  // namespace zorvane::screens
