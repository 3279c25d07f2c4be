/*
 * Dialog for adding or editing a manual position. When editing, the constructor fills nine fields
 * from the initial row. When adding, the fields start empty, except the status "持有" and a buy date
 * of today from the clock. The fields sit in three rows, with the note below. save requires a
 * code, a name and a positive buy price, builds a fresh HoldingRow from every field and carries
 * over the initial row's raw JSON. showHoldingEditorDialog creates the dialog and runs it through
 * EditorDialog::execForResult.
 */
#include "screens/editors/holding_editor_dialog.h"

#include "screens/kit/holding_choice_field.h"
#include "screens/kit/holding_text_field.h"
#include "screens/page/qt_text.h"
#include "store/json_values.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

namespace {

// A positive price or count in the editor's form; empty for 0 or less.
QString _numberField(double value, int digits) {
  // Prices use 3 digits and the share count uses 0.
  return value > 0 ? screens::toQString(store::formatNumber(value, digits)) : QString();
}

std::string _trimmed(const HoldingTextField* field) {
  return store::_trim(field->text().toStdString());
}

double _number(const HoldingTextField* field) {
  // Optional fields (shares, stop, target) store whatever this parse returns, with no range check
  // in save.
  return store::_parseInputNumber(field->text().toStdString());
}

}  // namespace

HoldingEditorDialog::HoldingEditorDialog(const std::optional<store::HoldingRow>& initial,
                                         const store::Clock& clock, QWidget* parent)
    : EditorDialog(initial ? QStringLiteral("编辑持仓") : QStringLiteral("新增持仓"), kWidth, parent),
      initial_(initial) {
  using Kind = HoldingTextField::Kind;
  // A default row lets the same code read fields in both modes; `editing` decides whether those
  // values are used.
  const store::HoldingRow row = initial.value_or(store::HoldingRow{});
  const bool editing = initial.has_value();
  const QString today = screens::toQString(store::_todayText(clock));

  code_ = new HoldingTextField(QStringLiteral("股票代码"), Kind::Text,
                               editing ? screens::toQString(row.code) : QString());
  name_ = new HoldingTextField(QStringLiteral("股票名称"), Kind::Text,
                               editing ? screens::toQString(row.name) : QString());
  status_ = new HoldingChoiceField(
      QStringLiteral("状态"),
      {{QStringLiteral("持有"), QStringLiteral("BUY")}, {QStringLiteral("已卖出"), QStringLiteral("CLOSED")}},
      editing && row.isClosed() ? QStringLiteral("CLOSED") : QStringLiteral("BUY"));
  status_->setFixedWidth(120);
  buyPrice_ = new HoldingTextField(QStringLiteral("买入价"), Kind::Number,
                                   editing ? _numberField(row.buyPrice, 3) : QString());
  shares_ = new HoldingTextField(QStringLiteral("数量"), Kind::Number,
                                 editing ? _numberField(row.shares, 0) : QString());
  // An edited row with an empty buy date also shows today.
  buyDate_ =
      new HoldingTextField(QStringLiteral("买入日期"), Kind::Text,
                           editing && !row.buyDate.empty() ? screens::toQString(row.buyDate) : today);
  hardStop_ = new HoldingTextField(QStringLiteral("硬止损"), Kind::Number,
                                   editing ? _numberField(row.hardStop, 3) : QString());
  targetPrice_ = new HoldingTextField(QStringLiteral("第一目标价"), Kind::Number,
                                      editing ? _numberField(row.targetPrice, 3) : QString());
  note_ = new HoldingTextField(QStringLiteral("备注"), Kind::MultiLine,
                               editing ? screens::toQString(row.note) : QString());

  auto* first = new QHBoxLayout;
  first->setSpacing(12);
  first->addWidget(code_, 1);
  first->addWidget(name_, 1);
  first->addWidget(status_, 0);
  auto* second = new QHBoxLayout;
  second->setSpacing(12);
  second->addWidget(buyPrice_, 1);
  second->addWidget(shares_, 1);
  second->addWidget(buyDate_, 1);
  auto* third = new QHBoxLayout;
  third->setSpacing(12);
  third->addWidget(hardStop_, 1);
  third->addWidget(targetPrice_, 1);
  fieldsLayout()->addLayout(first);
  fieldsLayout()->addLayout(second);
  fieldsLayout()->addLayout(third);
  fieldsLayout()->addWidget(note_);
  code_->setFocus();
}

void HoldingEditorDialog::save() {
  const std::string code = _trimmed(code_);
  const std::string name = _trimmed(name_);
  const double buyPrice = _number(buyPrice_);
  // !(buyPrice > 0) also rejects NaN, so unparseable price text fails here.
  if (code.empty() || name.empty() || !(buyPrice > 0)) {
    setValidationMessage(QStringLiteral("代码、名称、买入价必须填写。"));
    return;
  }
  // The row starts from a default HoldingRow, not from initial_, so any field not set below takes
  // its default.
  store::HoldingRow row;
  row.code = code;
  row.name = name;
  row.side = status_->value().toStdString();
  row.buyPrice = buyPrice;
  row.shares = _number(shares_);
  row.buyDate = _trimmed(buyDate_);
  row.hardStop = _number(hardStop_);
  row.targetPrice = _number(targetPrice_);
  row.note = _trimmed(note_);
  // Keys this editor does not know survive the rewrite.
  row.raw = initial_ ? initial_->raw : store::Json::object();
  result_ = std::move(row);
  accept();
}

std::optional<store::HoldingRow> showHoldingEditorDialog(
    QWidget* parent, const std::optional<store::HoldingRow>& initial, const store::Clock& clock) {
  auto* dialog = new HoldingEditorDialog(initial, clock, parent);
  // Delete-on-close is turned off, so closing the dialog does not by itself destroy it.
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  return EditorDialog::execForResult(dialog);
}

}  // namespace zorvane::screens
