/*
 * Carries out the edits of the application's own files (positions, account settings, alert rules)
 * as one read-modify-write per call: take the file's FileUpdateLock, read it afresh with
 * _readForRewrite, change the parsed value, then encode it, back it up and replace it through
 * _rewriteOwnFile. Positions and alert rules are edited as the raw JSON the file holds. The root
 * comes from the caller, else the KOVEX_BASE environment variable, else a folder under the user's
 * home.
 */
#include "store/stock_report_repository.h"

#include "store/alert_rule_list.h"
#include "store/app_settings.h"
#include "store/file_update_lock.h"
#include "store/json_file.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/text_formats.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zorvane::store {

namespace {

// HOME is used when set and non-empty; otherwise the password entry of the real user id; with
// neither the result is empty, and defaultRoot then starts from a relative "kovex".
std::string _homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

// The "positions" elements of a positions document, each as an object (anything else becomes
// an empty object).
Json _positionObjects(const Json& document) {
  Json positions = Json::array();
  for (const Json& element : _listValue(_field(document, "positions"))) {
    positions.push_back(_mapValue(element));
  }
  return positions;
}

// The pointer from _ownFileNamed is dereferenced without a check, so callers pass only short names
// it knows.
const OwnFile& _ownFile(std::string_view shortName) { return *_ownFileNamed(shortName); }

// The settings a change edits: as _loadAppSettings reads them, but a file that is not an object
// is refused instead of read as empty settings.
AppSettings _settingsForRewrite(const ProjectLayout& layout) {
  const Json document = _ownFile("accounts")._readForRewrite(layout);
  if (document.empty()) return AppSettings::empty();
  return AppSettings::fromJson(document);
}

// Rewrites an own file: the value is encoded before anything is touched, then the current file
// is copied aside, then replaced. The caller holds the file's lock.
void _rewriteOwnFile(const ProjectLayout& layout, const OwnFile& file, const Json& value,
                     const Clock& clock) {
  const std::string path = file.path(layout);
  std::string text;
  try {
    // The encoder's invalid_argument is rethrown with the file's path appended, keeping the same
    // exception type for callers.
    text = encodeJson(value);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(std::string(error.what()) + ": " + path);
  }
  OwnFileBackups(layout).copyBeforeRewrite(file, clock);
  writeFileAtomically(path, text, {.linksWithin = layout.root()});
}

std::string _resolvedRoot(std::optional<std::string> root) {
  if (root) return std::move(*root);
  if (const char* base = std::getenv("KOVEX_BASE"); base != nullptr && *base != '\0') return base;
  return StockReportRepository::defaultRoot();
}

}  // namespace

StockReportRepository::StockReportRepository(std::optional<std::string> root)
    : layout_(_resolvedRoot(std::move(root))) {}

std::string StockReportRepository::defaultRoot() {
  // When the home folder is empty or relative, the joined path is made absolute against the
  // current directory; if that fails, the relative path is returned as is.
  std::filesystem::path folder = std::filesystem::path(_homeFolder()) / "kovex";
  if (!folder.is_absolute()) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error) folder = absolute;
  }
  return folder.string();
}

Json StockReportRepository::_readJsonObject(const std::string& path, bool optional) const {
  // The namespace qualification reaches the free function of the same name instead of calling this
  // member again.
  return ::zorvane::store::_readJsonObject(path, optional);
}

void StockReportRepository::upsertHolding(const HoldingRow& row, const Clock& clock) const {
  // The position's and the file's "updated_at" are the same moment.
  const TimePoint now = clock();
  // A fixed clock is passed on, so toJsonPreservingRaw and _writePositionsPayload cannot read two
  // different times.
  const Clock moment = [now] { return now; };
  const std::string file = layout_.manualPositionsPath();
  // The lock is taken before the read, so no other writer can change the file between this read
  // and the rewrite.
  const FileUpdateLock lock(file, root());
  // Numbers no double holds are kept as written, so a change elsewhere can still be saved.
  const Json document = _ownFile("positions")._readForRewrite(layout_);
  Json positions = _positionObjects(document);
  Json stored = row.toJsonPreservingRaw(moment);
  auto match = std::find_if(positions.begin(), positions.end(), [&](const Json& element) {
    return _stringValue(_field(element, "code")) == row.code;
  });
  if (match != positions.end()) {
    *match = std::move(stored);
  } else {
    positions.push_back(std::move(stored));
  }
  // The whole document goes along, so top-level keys other than "updated_at" and "positions" are
  // written back.
  _writePositionsPayload(file, document, positions, moment);
}

void StockReportRepository::deleteHolding(const std::string& code, const Clock& clock) const {
  const std::string file = layout_.manualPositionsPath();
  const FileUpdateLock lock(file, root());
  // Numbers no double holds are kept as written, so a change elsewhere can still be saved.
  const Json document = _ownFile("positions")._readForRewrite(layout_);
  Json kept = Json::array();
  // Every matching entry is dropped; the file is rewritten even when none matched, which refreshes
  // "updated_at".
  for (const Json& element : _positionObjects(document)) {
    if (_stringValue(_field(element, "code")) != code) kept.push_back(element);
  }
  _writePositionsPayload(file, document, kept, clock);
}

void StockReportRepository::_writePositionsPayload(const std::string& file, const Json& document,
                                                   const Json& positions,
                                                   const Clock& clock) const {
  // An object document keeps its other keys; anything else starts from an empty object.
  Json payload = _mapValue(document);
  payload["updated_at"] = isoTimeText(clock());
  payload["positions"] = positions;
  // A path that is not one of the known own files is written directly, with no backup copy made
  // first.
  const OwnFile* own = _ownFileAt(layout_, file);
  if (own == nullptr) {
    writeJsonFile(file, payload, {.linksWithin = root()});
    return;
  }
  _rewriteOwnFile(layout_, *own, payload, clock);
}

void StockReportRepository::upsertAccount(const AppAccount& account, bool makeActive,
                                          const Clock& clock) const {
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  AppSettings settings = _settingsForRewrite(layout_).replaceAccount(account);
  // makeActive is applied after the replace, so the added or changed account becomes active in the
  // same write.
  if (makeActive) settings = settings.copyWith({.activeAccountId = account.id});
  _writeAppSettings(settings, clock);
}

void StockReportRepository::setActiveAccount(const std::string& id, const Clock& clock) const {
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  // The id is written as given; this method does not look it up among the accounts.
  _writeAppSettings(_settingsForRewrite(layout_).copyWith({.activeAccountId = id}), clock);
}

void StockReportRepository::deleteAccount(const std::string& id, const Clock& clock) const {
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  const AppSettings settings = _settingsForRewrite(layout_);
  // The comparison uses the active id as read under the lock, not the caller's earlier view.
  if (id == settings.activeAccountId) {
    throw std::invalid_argument("当前账号不能删除");
  }
  std::vector<AppAccount> accounts;
  for (const AppAccount& account : settings.accounts) {
    if (account.id != id) accounts.push_back(account);
  }
  // Equal sizes mean no account had the id, so the file is left untouched.
  if (accounts.size() == settings.accounts.size()) return;
  _writeAppSettings(settings.copyWith({.accounts = std::move(accounts)}), clock);
}

void StockReportRepository::upsertWatchlistItem(const WatchlistItem& item,
                                                const Clock& clock) const {
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  const AppSettings settings = _settingsForRewrite(layout_);
  // The item goes into whichever account activeAccount() returns for the settings as read now.
  const AppAccount account = settings.activeAccount();
  std::vector<WatchlistItem> watchlist = account.watchlist;
  // An item with the same code is replaced where it stands, keeping its place in the list;
  // otherwise it is appended.
  auto match = std::find_if(watchlist.begin(), watchlist.end(),
                            [&](const WatchlistItem& entry) { return entry.code == item.code; });
  if (match != watchlist.end()) {
    *match = item;
  } else {
    watchlist.push_back(item);
  }
  _writeAppSettings(settings.replaceAccount(account.copyWith({.watchlist = std::move(watchlist)})),
                    clock);
}

void StockReportRepository::deleteWatchlistItem(const std::string& code,
                                                const Clock& clock) const {
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  const AppSettings settings = _settingsForRewrite(layout_);
  const AppAccount account = settings.activeAccount();
  std::vector<WatchlistItem> watchlist;
  // Every item with the code is removed, and the file is rewritten even when none matched.
  for (const WatchlistItem& entry : account.watchlist) {
    if (entry.code != code) watchlist.push_back(entry);
  }
  _writeAppSettings(settings.replaceAccount(account.copyWith({.watchlist = std::move(watchlist)})),
                    clock);
}

void StockReportRepository::updateAppConfig(const AppConfig& config, const Clock& clock) const {
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  _writeAppSettings(_settingsForRewrite(layout_).copyWith({.config = config}), clock);
}

void StockReportRepository::acceptDisclaimer(const Clock& clock) const {
  // The acceptance time and the file's "updated_at" are the same moment.
  const TimePoint now = clock();
  // The clock was read before this lock, so the acceptance time is the call's time even when the
  // wait for the lock is long.
  const FileUpdateLock lock(layout_.appSettingsPath(), root());
  const AppSettings settings = _settingsForRewrite(layout_).copyWith({
      .disclaimerAcceptedVersion = std::string(currentDisclaimerVersion),
      .disclaimerAcceptedAt = isoTimeText(now),
  });
  _writeAppSettings(settings, [now] { return now; });
}

void StockReportRepository::_writeAppSettings(const AppSettings& settings,
                                              const Clock& clock) const {
  _rewriteOwnFile(layout_, _ownFile("accounts"), settings.toJson(clock), clock);
}

void StockReportRepository::_editAlertRules(const std::function<bool(Json& rules)>& edit,
                                            const Clock& clock) const {
  const OwnFile& own = _ownFile("rules");
  const FileUpdateLock lock(own.path(layout_), root());
  // Numbers no double holds are kept as written, so a change elsewhere can still be saved.
  Json document = own._readForRewrite(layout_);
  // A missing or non-array "rules" is edited as an empty array, and replaces the stored value only
  // when the edit answers true.
  Json rules = _field(document, "rules").is_array() ? document["rules"] : Json::array();
  // A false answer leaves the file unwritten; the lock is released on return.
  if (!edit(rules)) return;
  document["rules"] = std::move(rules);
  _rewriteOwnFile(layout_, own, document, clock);
}

std::string StockReportRepository::upsertAlertRule(const AlertRule& rule, const Clock& clock) const {
  std::string id = rule.id;
  _editAlertRules(
      [&](Json& rules) {
        // The id is chosen inside the edit, under the lock, so two callers adding rules without
        // ids cannot pick the same free one.
        if (id.empty()) id = _nextAlertRuleId(rules);
        AlertRule stored = rule.copyWithId(id);
        for (Json& element : rules) {
          if (element.is_object() && _stringValue(_field(element, "id")) == id) {
            // The edit goes onto the rule as the file holds it now: keys written since the rule
            // was read, and the time of a firing that came meanwhile, stay.
            stored.raw = element;
            Json edited = stored.toJsonPreservingRaw();
            // "last_fired_at" comes from the file, never from the caller's rule; a stored rule
            // without one gets an empty string.
            edited["last_fired_at"] = element.contains("last_fired_at") ? element["last_fired_at"] : Json("");
            element = std::move(edited);
            // Returning here edits only the first object with the id; later duplicates stay as
            // they are.
            return true;
          }
        }
        // An appended rule is written from the caller's rule alone, as there is no stored entry to
        // carry keys from.
        rules.push_back(stored.toJsonPreservingRaw());
        return true;
      },
      clock);
  return id;
}

void StockReportRepository::deleteAlertRule(const std::string& id, const Clock& clock) const {
  _editAlertRules(
      [&](Json& rules) {
        Json kept = Json::array();
        for (const Json& element : rules) {
          // Elements that are not objects are always kept, so entries the program cannot read stay
          // in the file.
          if (!element.is_object() || _stringValue(_field(element, "id")) != id) {
            kept.push_back(element);
          }
        }
        const bool changed = kept.size() != rules.size();
        rules = std::move(kept);
        return changed;
      },
      clock);
}

void StockReportRepository::setAlertRuleEnabled(const std::string& id, bool enabled,
                                                const Clock& clock) const {
  _editAlertRules(
      [&](Json& rules) {
        bool changed = false;
        for (Json& element : rules) {
          // Every object with the id is changed, and the file is written even when the flag
          // already had that value.
          if (element.is_object() && _stringValue(_field(element, "id")) == id) {
            element["enabled"] = enabled;
            changed = true;
          }
        }
        return changed;
      },
      clock);
}

void StockReportRepository::markAlertRulesFired(const std::vector<std::string>& ids,
                                                TimePoint firedAt, const Clock& clock) const {
  const std::string stamp = isoTimeText(firedAt);
  _editAlertRules(
      [&](Json& rules) {
        bool changed = false;
        for (Json& element : rules) {
          if (!element.is_object()) continue;
          const std::string id = _stringValue(_field(element, "id"));
          if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            element["last_fired_at"] = stamp;
            changed = true;
          }
        }
        return changed;
      },
      clock);
}

}  // namespace zorvane::store
