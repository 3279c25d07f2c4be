#pragma once

// Where an operation reports its outcome: the window's transient one-line notice. A failure may
// carry the system's own text behind the short text (`detail`), which the notice shows as its
// tooltip. Built from a callable taking the text alone (the detail is then dropped) or the text
// and the detail.

#include <QString>

#include <concepts>
#include <functional>
#include <utility>

namespace zorvane::integrations {

class Notify {
 public:
  Notify() = default;
  Notify(std::nullptr_t) {}  // NOLINT: like std::function

  template <typename F>
    requires(std::invocable<const F&, const QString&, const QString&> &&
             !std::same_as<std::decay_t<F>, Notify>)
  Notify(F f)  // NOLINT: implicit, like std::function
      : set_(_isSet(f)), call_(std::move(f)) {}

  template <typename F>
    requires(std::invocable<const F&, const QString&> &&
             !std::invocable<const F&, const QString&, const QString&> &&
             !std::same_as<std::decay_t<F>, Notify>)
  Notify(F f)  // NOLINT: implicit, like std::function
      : set_(_isSet(f)), call_([f = std::move(f)](const QString& text, const QString&) { f(text); }) {}

  void operator()(const QString& text, const QString& detail = QString()) const {
    if (set_) {
      call_(text, detail);
    }
  }
  explicit operator bool() const { return set_; }

 private:
  // An empty std::function (or null pointer) given in is no callback.
  template <typename F>
  static bool _isSet(const F& f) {
    if constexpr (std::constructible_from<bool, const F&>) {
      return static_cast<bool>(f);
    } else {
      return true;
    }
  }

  bool set_ = false;
  std::function<void(const QString&, const QString&)> call_;
};

}  // namespace zorvane::integrations
