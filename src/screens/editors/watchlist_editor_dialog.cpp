/*
 * Builds the add/edit form for one watchlist entry and turns it into a WatchlistItem. The
 * constructor prefills the code, name and note fields from `initial` when one is given and leaves
 * them empty otherwise. save() checks the form, fills result_ and only then accepts the dialog.
 */
#include "screens/editors/watchlist_editor_dialog.h"

#include "screens/kit/holding_text_field.h"
#include "screens/page/qt_text.h"
#include "store/json_values.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

WatchlistEditorDialog::WatchlistEditorDialog(const std::optional<store::WatchlistItem>& initial,
                                             QWidget* parent)
    : EditorDialog(initial ? QStringLiteral("编辑自选股") : QStringLiteral("新增自选股"), kWidth, parent) {
  using Kind = HoldingTextField::Kind;
  // Reads one string member through a pointer-to-member, so all three fields share one prefill
  // rule that gives an empty QString when there is no item.
  const auto text = [&](const std::string store::WatchlistItem::*field) {
    return initial ? toQString((*initial).*field) : QString();
  };
  code_ = new HoldingTextField(QStringLiteral("股票代码"), Kind::Text, text(&store::WatchlistItem::code));
  name_ = new HoldingTextField(QStringLiteral("股票名称"), Kind::Text, text(&store::WatchlistItem::name));
  note_ = new HoldingTextField(QStringLiteral("备注"), Kind::MultiLine, text(&store::WatchlistItem::note));
  auto* first = new QHBoxLayout;
  first->setSpacing(12);
  first->addWidget(code_, 1);
  first->addWidget(name_, 1);
  fieldsLayout()->addLayout(first);
  fieldsLayout()->addWidget(note_);
  code_->setFocus();
}

void WatchlistEditorDialog::save() {
  const std::string code = store::_trim(code_->text().toStdString());
  const std::string name = store::_trim(name_->text().toStdString());
  // Both values are checked after _trim, so a field holding only spaces counts as empty. The
  // dialog then stays open with the message and result_ is left as it was.
  if (code.empty() || name.empty()) {
    setValidationMessage(QStringLiteral("股票代码和名称必须填写。"));
    return;
  }
  store::WatchlistItem item;
  item.code = code;
  item.name = name;
  item.note = store::_trim(note_->text().toStdString());
  // In the shown code result_ is only set here, just before accept().
  result_ = std::move(item);
  accept();
}

}  // namespace zorvane::screens
