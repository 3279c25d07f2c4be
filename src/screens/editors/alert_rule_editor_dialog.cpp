/*
 * Dialog for adding or editing an alert rule. The constructor shows a stock line, a kind chooser
 * filled from the store's rule kinds, a threshold, an expiry and a note. For a new price-kind rule
 * the threshold starts at the current price. While adding, a kind change re-fills the threshold
 * only if the user has not typed over it. save checks the threshold and expiry, then copies the
 * edited fields onto the initial rule.
 */
#include "screens/editors/alert_rule_editor_dialog.h"

#include "screens/kit/holding_choice_field.h"
#include "screens/kit/holding_text_field.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/json_values.h"
#include "store/text_formats.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace zorvane::screens {

namespace {

// Each entry pairs the label the user sees with the key the field stores as its value.
std::vector<std::pair<QString, QString>> _kindEntries() {
  std::vector<std::pair<QString, QString>> entries;
  for (const store::AlertRuleKind kind : store::alertRuleKinds()) {
    entries.emplace_back(toQString(std::string(store::alertRuleKindLabel(kind))),
                         toQString(std::string(store::alertRuleKindKey(kind))));
  }
  return entries;
}

store::AlertRuleKind _kindOf(const HoldingChoiceField* field) {
  // An unknown key falls back to priceAbove.
  return store::_alertRuleKindOfKey(field->value().toStdString()).value_or(store::AlertRuleKind::priceAbove);
}

QString _priceText(double price) {
  // Only a positive, finite price is shown, with two decimals; 0 (no quote), negative or NaN gives
  // empty text, so the stock line has no "现价" part and no threshold is pre-filled.
  return price > 0 && std::isfinite(price) ? toQString(store::formatFixed(price, 2)) : QString();
}

}  // namespace

AlertRuleEditorDialog::AlertRuleEditorDialog(const store::AlertRule& rule, bool editing, double price,
                                             QWidget* parent)
    : EditorDialog(editing ? QStringLiteral("编辑提醒") : QStringLiteral("添加提醒"), kWidth, parent),
      initial_(rule),
      price_(price) {
  using Kind = HoldingTextField::Kind;
  QString stock = toQString(rule.code);
  if (!rule.name.empty()) stock += QLatin1Char(' ') + toQString(rule.name);
  if (!_priceText(price).isEmpty()) stock += QStringLiteral(" · 现价 ") + _priceText(price);
  stock_ = new QLabel(stock);
  stock_->setFont(Palette::boldFont(14));
  stock_->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(Palette::css(Palette::ink())));

  kind_ = new HoldingChoiceField(QStringLiteral("条件"), _kindEntries(),
                                 toQString(std::string(store::alertRuleKindKey(rule.kind))));
  kind_->setFixedWidth(150);
  // Editing shows the rule's own threshold. A new price rule starts at the price, and a new change
  // rule starts empty. The value is kept to detect later whether the user typed over it.
  filledThreshold_ = editing ? toQString(rule.thresholdText())
                             : store::_isPriceKind(rule.kind) ? _priceText(price) : QString();
  threshold_ = new HoldingTextField(QStringLiteral("阈值"), Kind::Number, filledThreshold_);
  expires_ = new HoldingTextField(QStringLiteral("到期日（可空）"), Kind::Text, toQString(rule.expires));
  expires_->lineEdit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
  note_ = new HoldingTextField(QStringLiteral("备注"), Kind::MultiLine, toQString(rule.note));

  auto* first = new QHBoxLayout;
  first->setSpacing(12);
  first->addWidget(kind_, 0);
  first->addWidget(threshold_, 1);
  first->addWidget(expires_, 1);
  fieldsLayout()->addWidget(stock_);
  fieldsLayout()->addLayout(first);
  fieldsLayout()->addWidget(note_);
  // Only a new rule re-fills its threshold on a kind change; an edited rule keeps its threshold.
  if (!editing) {
    connect(kind_->comboBox(), &QComboBox::currentIndexChanged, this, [this] { _kindChanged(); });
  }
  threshold_->setFocus();
}

void AlertRuleEditorDialog::_kindChanged() {
  // Only a threshold the dialog filled in follows; one the user typed stays.
  if (threshold_->text() != filledThreshold_) return;
  filledThreshold_ = store::_isPriceKind(_kindOf(kind_)) ? _priceText(price_) : QString();
  threshold_->setText(filledThreshold_);
}

void AlertRuleEditorDialog::save() {
  const store::AlertRuleKind kind = _kindOf(kind_);
  const std::string thresholdText = store::_trim(threshold_->text().toStdString());
  const double threshold = store::_parseInputNumber(thresholdText);
  // The emptiness check comes first; !(threshold > 0) also rejects NaN, and the isfinite check
  // rejects infinities.
  if (thresholdText.empty() || !std::isfinite(threshold) || !(threshold > 0)) {
    setValidationMessage(store::_isPriceKind(kind) ? QStringLiteral("请填写大于 0 的价格。")
                                                   : QStringLiteral("请填写大于 0 的涨跌幅（%）。"));
    return;
  }
  const std::string expires = store::_trim(expires_->text().toStdString());
  // An empty expiry is allowed; any other text must pass the date-only check.
  if (!expires.empty() && !store::_isDateOnlyText(expires)) {
    setValidationMessage(QStringLiteral("到期日请写成 YYYY-MM-DD，或留空。"));
    return;
  }
  // Id, name, switch, last firing and keys this editor does not know stay as they were.
  store::AlertRule rule = initial_;
  rule.kind = kind;
  rule.threshold = threshold;
  rule.expires = expires;
  // The note is trimmed like the other text fields.
  rule.note = store::_trim(note_->text().toStdString());
  result_ = std::move(rule);
  accept();
}

}  // namespace zorvane::screens
