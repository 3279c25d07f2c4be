/*
 * Implements AsyncTool's start and its thread-pool helper, and assembles the built-in tools.
 * start() without a callable returns an already failed future, so a missing tool is handled like
 * any failure. offUiThread carries anything thrown by the work into the future.
 */
#include "screens/settings/product_tools.h"

#include "integrations/local_backup.h"
#include "integrations/update_checker.h"
#include "screens/page/qt_text.h"

#include <QPromise>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::screens {

QFuture<QString> AsyncTool::start() const {
  if (start_) {
    return start_();
  }
  QPromise<QString> none;
  none.start();
  // The future is started, failed and finished before it is returned.
  none.setException(std::make_exception_ptr(std::runtime_error("未提供此功能")));
  none.finish();
  return none.future();
}

QFuture<QString> AsyncTool::offUiThread(std::function<QString()> work) {
  return QtConcurrent::run([work = std::move(work)](QPromise<QString>& promise) {
    try {
      promise.addResult(work());
    } catch (...) {
      promise.setException(std::current_exception());
    }
  });
}

ProductTools ProductTools::builtIn(integrations::UpdateEndpoints endpoints) {
  ProductTools tools;
  // The endpoints are copied into the callable, so it does not depend on the caller's copy.
  tools.checkForUpdate = [endpoints] { return integrations::UpdateChecker::checkOnce(endpoints); };
  tools.createLocalBackup = [](const snapshot::DashboardSnapshot& snapshot) {
    return toQString(integrations::_createLocalBackup(snapshot));
  };
  tools.exportTuningProposal = [](const snapshot::DashboardSnapshot& snapshot) {
    return toQString(integrations::_exportTuningProposalFile(snapshot));
  };
  return tools;
}

}  // namespace zorvane::screens
