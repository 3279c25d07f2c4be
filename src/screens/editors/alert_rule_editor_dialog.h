#pragma once

// Adds one of the trader's own alert rules for a stock, or edits one: its kind, threshold,
// expiry and note. Hands back an AlertRule and writes nothing itself.

#include "screens/kit/editor_dialog.h"
#include "store/alert_rule.h"

#include <optional>

class QLabel;

namespace zorvane::screens {

class HoldingChoiceField;
class HoldingTextField;

class AlertRuleEditorDialog : public EditorDialog {
  Q_OBJECT

 public:
  // `rule` is the rule to edit, or a new one holding only the stock's code and name (no id);
  // `price` is the stock's current price, 0 when there is no quote. A new price rule starts at
  // that price.
  AlertRuleEditorDialog(const store::AlertRule& rule, bool editing, double price,
                        QWidget* parent = nullptr);

  // The saved rule; none until "保存" succeeded.
  const std::optional<store::AlertRule>& result() const { return result_; }

  QLabel* stockLine() const { return stock_; }
  HoldingChoiceField* kindField() const { return kind_; }
  HoldingTextField* thresholdField() const { return threshold_; }
  HoldingTextField* expiresField() const { return expires_; }
  HoldingTextField* noteField() const { return note_; }

  static constexpr int kWidth = 520;

 public slots:
  void save() override;

 private:
  // A new rule switched between a price kind and a change kind: the threshold the dialog filled
  // in follows (the price, or empty).
  void _kindChanged();

  store::AlertRule initial_;
  double price_;
  std::optional<store::AlertRule> result_;
  QLabel* stock_;
  HoldingChoiceField* kind_;
  HoldingTextField* threshold_;
  HoldingTextField* expires_;
  HoldingTextField* note_;
  QString filledThreshold_;
};

}  // namespace zorvane::screens
