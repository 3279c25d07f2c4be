#pragma once

// The user settings file: local accounts, the active one, the configuration and the
// disclaimer acceptance.

#include "store/app_account.h"
#include "store/app_config.h"
#include "store/clock.h"
#include "store/json_values.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::store {

// The disclaimer version the user has to accept.
inline constexpr std::string_view currentDisclaimerVersion = "2026-06-30-v1";

struct AppSettings {
  // Always the id of one of `accounts` when `accounts` is not empty.
  std::string activeAccountId = "main";
  std::vector<AppAccount> accounts = {AppAccount::defaultAccount()};
  AppConfig config;
  std::string disclaimerAcceptedVersion;
  std::string disclaimerAcceptedAt;

  // Fields to change in `copyWith`; an absent field keeps the current value.
  // Designated initializers must follow this (the record's) order.
  struct Changes {
    std::optional<std::string> activeAccountId{};
    std::optional<std::vector<AppAccount>> accounts{};
    std::optional<AppConfig> config{};
    std::optional<std::string> disclaimerAcceptedVersion{};
    std::optional<std::string> disclaimerAcceptedAt{};
  };

  // Active id "main", only the default account, default configuration, nothing accepted.
  static AppSettings empty();
  // Lenient; a document without usable accounts gives `empty()` (its configuration and
  // acceptance are ignored too).
  static AppSettings fromJson(const Json& object);
  // The file layout, stamped with "updated_at" from `clock`.
  Json toJson(const Clock& clock = systemClock()) const;

  // After applying the changes, an active id that names no account becomes the first account's.
  AppSettings copyWith(const Changes& changes) const;
  // `account` in place of the first account with its id, or appended.
  AppSettings replaceAccount(const AppAccount& account) const;

  // The first account with the active id; else the first account; else a default account.
  AppAccount activeAccount() const;
  // The current version accepted at a recorded time.
  bool disclaimerAccepted() const;

  bool operator==(const AppSettings&) const = default;
};

// The settings of the project folder `root`. A missing file gives `AppSettings::empty()`; a file
// that is not valid JSON throws.
AppSettings _loadAppSettings(const std::string& root);

}  // namespace zorvane::store
