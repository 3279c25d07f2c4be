#pragma once

// Adds or edits one entry of the current account's watchlist; hands back a WatchlistItem and
// writes nothing itself.

#include "screens/kit/editor_dialog.h"
#include "store/watchlist_item.h"

#include <optional>

namespace zorvane::screens {

class HoldingTextField;

class WatchlistEditorDialog : public EditorDialog {
  Q_OBJECT

 public:
  explicit WatchlistEditorDialog(const std::optional<store::WatchlistItem>& initial,
                                 QWidget* parent = nullptr);

  const std::optional<store::WatchlistItem>& result() const { return result_; }
  HoldingTextField* codeField() const { return code_; }
  HoldingTextField* nameField() const { return name_; }
  HoldingTextField* noteField() const { return note_; }

  static constexpr int kWidth = 500;

 public slots:
  void save() override;

 private:
  std::optional<store::WatchlistItem> result_;
  HoldingTextField* code_;
  HoldingTextField* name_;
  HoldingTextField* note_;
};

}  // namespace zorvane::screens
