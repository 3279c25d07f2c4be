/*
 * Reads, writes and edits the settings file. fromJson keeps only accounts with a non-empty id, and
 * falls back to empty() when none remain. Both fromJson and copyWith end in _validated, so the
 * active id names an existing account whenever there are accounts. replaceAccount goes through
 * copyWith and so through the same check.
 */
#include "store/app_settings.h"

#include "store/json_file.h"
#include "store/project_layout.h"
#include "store/text_formats.h"

#include <algorithm>

namespace zorvane::store {

namespace {

// An active id that names no account falls back to the first account's.
AppSettings _validated(AppSettings settings) {
  // With no accounts the id is kept as it is; activeAccount then gives a default account.
  if (settings.accounts.empty()) return settings;
  const bool known = std::any_of(settings.accounts.begin(), settings.accounts.end(),
                                 [&](const AppAccount& a) { return a.id == settings.activeAccountId; });
  // Accounts "main" and "a2" with active id "x" get active id "main"; a blank id falls back the
  // same way.
  if (!known) settings.activeAccountId = settings.accounts.front().id;
  return settings;
}

}  // namespace

AppSettings AppSettings::empty() {
  return AppSettings{"main", {AppAccount::defaultAccount()}, AppConfig{}, "", ""};
}

AppSettings AppSettings::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  std::vector<AppAccount> accounts;
  for (const Json& element : _listValue(_field(object, "accounts"))) {
    AppAccount account = AppAccount::fromJson(_mapValue(element));
    if (!account.id.empty()) accounts.push_back(std::move(account));
  }
  // Returning early also drops the config and disclaimer fields of a document whose "accounts"
  // yields no account with a non-empty id.
  if (accounts.empty()) return empty();

  AppSettings settings;
  settings.accounts = std::move(accounts);
  settings.activeAccountId = _stringValue(_field(object, "active_account_id"));
  settings.config = AppConfig::fromJson(_mapValue(_field(object, "config")));
  settings.disclaimerAcceptedVersion = _stringValue(_field(object, "disclaimer_accepted_version"));
  settings.disclaimerAcceptedAt = _stringValue(_field(object, "disclaimer_accepted_at"));
  return _validated(std::move(settings));
}

Json AppSettings::toJson(const Clock& clock) const {
  Json items = Json::array();
  for (const AppAccount& account : accounts) items.push_back(account.toJson());
  Json out = Json::object();
  // Taken from the clock at each call, so the output depends on the clock as well as on the
  // settings.
  out["updated_at"] = isoTimeText(clock());
  out["active_account_id"] = activeAccountId;
  out["config"] = config.toJson();
  out["disclaimer_accepted_version"] = disclaimerAcceptedVersion;
  out["disclaimer_accepted_at"] = disclaimerAcceptedAt;
  out["accounts"] = std::move(items);
  return out;
}

AppSettings AppSettings::copyWith(const Changes& changes) const {
  AppSettings settings = *this;
  if (changes.activeAccountId) settings.activeAccountId = *changes.activeAccountId;
  if (changes.accounts) settings.accounts = *changes.accounts;
  if (changes.config) settings.config = *changes.config;
  if (changes.disclaimerAcceptedVersion) {
    settings.disclaimerAcceptedVersion = *changes.disclaimerAcceptedVersion;
  }
  if (changes.disclaimerAcceptedAt) settings.disclaimerAcceptedAt = *changes.disclaimerAcceptedAt;
  return _validated(std::move(settings));
}

AppSettings AppSettings::replaceAccount(const AppAccount& account) const {
  std::vector<AppAccount> list = accounts;
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const AppAccount& a) { return a.id == account.id; });
  if (found != list.end()) {
    *found = account;
  } else {
    list.push_back(account);
  }
  // Going through copyWith runs _validated again, so the active id is rechecked against the new
  // list.
  return copyWith({.accounts = std::move(list)});
}

AppAccount AppSettings::activeAccount() const {
  for (const AppAccount& account : accounts) {
    if (account.id == activeAccountId) return account;
  }
  if (!accounts.empty()) return accounts.front();
  return AppAccount::defaultAccount();
}

bool AppSettings::disclaimerAccepted() const {
  // Both must hold: the current version with an empty time, or an older version with a time, is
  // not accepted.
  return disclaimerAcceptedVersion == currentDisclaimerVersion && !disclaimerAcceptedAt.empty();
}

AppSettings _loadAppSettings(const std::string& root) {
  const Json document =
      _readJsonObject(ProjectLayout(root).appSettingsPath(), /*optional=*/true,
                      NumberTexts::Kept);
  // An empty document goes straight to empty(); fromJson would reach the same result through its
  // no-accounts branch.
  if (document.empty()) return AppSettings::empty();
  return AppSettings::fromJson(document);
}

}  // namespace zorvane::store
