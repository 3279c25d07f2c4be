#pragma once

// The dialog in which the user adds a manual position or edits one. It hands back a new
// HoldingRow and writes nothing itself.

#include "screens/kit/editor_dialog.h"
#include "store/clock.h"
#include "store/holding_row.h"

#include <optional>

namespace zorvane::screens {

class HoldingChoiceField;
class HoldingTextField;

class HoldingEditorDialog : public EditorDialog {
  Q_OBJECT

 public:
  // `initial` is the position to edit, or none to add one. Today's date comes from `clock`.
  explicit HoldingEditorDialog(const std::optional<store::HoldingRow>& initial,
                               const store::Clock& clock = store::systemClock(),
                               QWidget* parent = nullptr);

  // The saved position; none until "保存" succeeded.
  const std::optional<store::HoldingRow>& result() const { return result_; }

  HoldingTextField* codeField() const { return code_; }
  HoldingTextField* nameField() const { return name_; }
  HoldingChoiceField* statusField() const { return status_; }
  HoldingTextField* buyPriceField() const { return buyPrice_; }
  HoldingTextField* sharesField() const { return shares_; }
  HoldingTextField* buyDateField() const { return buyDate_; }
  HoldingTextField* hardStopField() const { return hardStop_; }
  HoldingTextField* targetPriceField() const { return targetPrice_; }
  HoldingTextField* noteField() const { return note_; }

  static constexpr int kWidth = 560;

 public slots:
  void save() override;

 private:
  std::optional<store::HoldingRow> initial_;
  std::optional<store::HoldingRow> result_;
  HoldingTextField* code_;
  HoldingTextField* name_;
  HoldingChoiceField* status_;
  HoldingTextField* buyPrice_;
  HoldingTextField* shares_;
  HoldingTextField* buyDate_;
  HoldingTextField* hardStop_;
  HoldingTextField* targetPrice_;
  HoldingTextField* note_;
};

// Opens the holding editor modally and returns the new position, or none when it was closed or
// cancelled.
std::optional<store::HoldingRow> showHoldingEditorDialog(
    QWidget* parent, const std::optional<store::HoldingRow>& initial = std::nullopt,
    const store::Clock& clock = store::systemClock());

}  // namespace zorvane::screens
