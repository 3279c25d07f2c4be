/*
 * After a load whose settings lack the acceptance, a zero-delay timer calls `show()`, which opens
 * the dialog through EditFlows. When the dialog finishes, a decline is noted in the status line,
 * and an acceptance is saved through `EditFlows::runChange`. `dialogOpen_` keeps a second dialog
 * from opening until that whole flow ends.
 */
#include "shell/required_disclaimer.h"

#include "screens/disclaimer/disclaimer_dialog.h"
#include "screens/disclaimer/disclaimer_text.h"

#include <QDialog>
#include <QTimer>

namespace zorvane::shell {

RequiredDisclaimer::RequiredDisclaimer(bool required, store::Clock clock, EditFlows& edits, StatusLine& status,
                                       QObject* parent)
    : QObject(parent), required_(required), clock_(std::move(clock)), edits_(edits), status_(status) {}

void RequiredDisclaimer::checkAfterLoad(const snapshot::DashboardSnapshot& snapshot) {
  if (!required_ || snapshot.settings.disclaimerAccepted()) {
    return;
  }
  // After the new frame has been drawn.
  QTimer::singleShot(0, this, [this] { show(); });
}

void RequiredDisclaimer::show() {
  if (dialogOpen_) {
    return;
  }
  dialogOpen_ = true;
  auto* dialog = new screens::DisclaimerDialog(true, edits_.dialogParent());
  connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
    const bool wasAccepted = result == QDialog::Accepted;
    // deleteLater, because this runs inside the dialog's own `finished` signal.
    dialog->deleteLater();
    if (!wasAccepted) {
      status_.sayWithDetail(screens::DisclaimerText::requiredStatusMessage(), QString());
      emit stateChanged();
      dialogOpen_ = false;
      return;
    }
    edits_.runChange(
        [clock = clock_](const store::StockReportRepository& repository) { repository.acceptDisclaimer(clock); },
        QStringLiteral("免责协议确认保存失败："), [this](bool ok) {
          // Cleared only once the save reports back, so a load during the save cannot open a
          // second dialog. `accepted` follows only a successful save.
          dialogOpen_ = false;
          if (ok) {
            emit accepted();
          }
        });
  });
  edits_.openDialog(dialog);
}

}  // namespace zorvane::shell
