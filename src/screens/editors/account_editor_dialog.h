#pragma once

// Adds a local account or renames one; hands back an AppAccount and writes nothing itself.

#include "screens/kit/editor_dialog.h"
#include "store/app_account.h"
#include "store/clock.h"

#include <optional>

namespace zorvane::screens {

class HoldingTextField;

class AccountEditorDialog : public EditorDialog {
  Q_OBJECT

 public:
  // A new account's id is "account_" and the clock's time in milliseconds since the epoch.
  explicit AccountEditorDialog(const std::optional<store::AppAccount>& initial,
                               const store::Clock& clock = store::systemClock(),
                               QWidget* parent = nullptr);

  const std::optional<store::AppAccount>& result() const { return result_; }
  HoldingTextField* nameField() const { return name_; }

  static constexpr int kWidth = 500;

 public slots:
  void save() override;

 private:
  std::optional<store::AppAccount> initial_;
  store::Clock clock_;
  std::optional<store::AppAccount> result_;
  HoldingTextField* name_;
};

}  // namespace zorvane::screens
