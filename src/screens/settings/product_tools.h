#pragma once

// The work behind the settings page's tool tiles. Each gives its text (the update check's result
// line, or the path of the file written) or fails. The update check runs asynchronously on the UI
// thread (it ends at quit); the two file tools are plain work that the page runs off the UI
// thread.

#include "integrations/update_endpoints.h"
#include "snapshot/dashboard_snapshot.h"

#include <QFuture>
#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace zorvane::screens {

// A tool started on the UI thread whose future finishes there with the text, or fails with the
// error (std::exception; an integrations::UpdateError also carries the system's text). Built from
// a callable giving such a future, or from plain blocking work giving the text, which then runs
// off the UI thread.
class AsyncTool {
 public:
  AsyncTool() = default;

  template <typename F>
    requires std::same_as<std::invoke_result_t<const F&>, QFuture<QString>>
  AsyncTool(F start)  // NOLINT: implicit, like std::function
      : start_(std::move(start)) {}

  template <typename F>
    requires(!std::same_as<std::invoke_result_t<const F&>, QFuture<QString>> &&
             std::convertible_to<std::invoke_result_t<const F&>, QString>)
  AsyncTool(F work)  // NOLINT: implicit, like std::function
      : start_([work = std::move(work)] { return offUiThread(work); }) {}

  QFuture<QString> start() const;
  explicit operator bool() const { return static_cast<bool>(start_); }

  // Runs `work` on the thread pool; an exception it throws fails the future.
  static QFuture<QString> offUiThread(std::function<QString()> work);

 private:
  std::function<QFuture<QString>()> start_;
};

struct ProductTools {
  AsyncTool checkForUpdate;
  std::function<QString(const snapshot::DashboardSnapshot&)> createLocalBackup;
  std::function<QString(const snapshot::DashboardSnapshot&)> exportTuningProposal;

  // The update check against `endpoints` (the built-in server unless given), and the two files
  // of the integrations.
  static ProductTools builtIn(
      integrations::UpdateEndpoints endpoints = integrations::UpdateEndpoints::builtIn());
};

}  // namespace zorvane::screens
