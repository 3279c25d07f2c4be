#pragma once

// The disclaimer the user must accept before using the dashboard: after a load whose settings
// do not have it accepted, the required dialog opens (once at a time). Declining it leaves a
// message in the status line; accepting it is saved as a change and followed by a quiet reload.

#include "shell/edit_flows.h"
#include "shell/status_line.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/clock.h"

#include <QObject>

namespace zorvane::shell {

class RequiredDisclaimer : public QObject {
  Q_OBJECT

 public:
  // `required` off: loads never open the dialog (rendering pages to files).
  RequiredDisclaimer(bool required, store::Clock clock, EditFlows& edits, StatusLine& status,
                     QObject* parent = nullptr);

  bool dialogOpen() const { return dialogOpen_; }
  // A load has shown `snapshot`: the dialog opens after the new frame has been drawn when the
  // disclaimer is not accepted there.
  void checkAfterLoad(const snapshot::DashboardSnapshot& snapshot);
  // Opens the required dialog unless it is open.
  void show();

 signals:
  // The status line changed (the dialog was declined).
  void stateChanged();
  // The acceptance was saved: the reports are to be read again, quietly.
  void accepted();

 private:
  bool required_;
  store::Clock clock_;
  EditFlows& edits_;
  StatusLine& status_;
  bool dialogOpen_ = false;
};

}  // namespace zorvane::shell
