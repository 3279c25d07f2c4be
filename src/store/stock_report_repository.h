#pragma once

// The project folder: where every report and every file of the application lives, and the
// operations that rewrite the application's own files.

#include "store/alert_rule.h"
#include "store/app_account.h"
#include "store/app_config.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/json_values.h"
#include "store/project_layout.h"
#include "store/watchlist_item.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::store {

struct AppSettings;

class StockReportRepository {
 public:
  // `root` is used unchanged when given (even when empty); otherwise KOVEX_BASE when it is set
  // and not empty; otherwise `defaultRoot()`.
  explicit StockReportRepository(std::optional<std::string> root = std::nullopt);

  // "kovex" under the user's home folder, as an absolute path.
  static std::string defaultRoot();

  const std::string& root() const { return layout_.root(); }
  // Where each file under the root lives.
  const ProjectLayout& layout() const { return layout_; }

  // A JSON file as an object. Missing: an empty object when `optional`, else ReportError
  // "未找到报告文件" with the path. Not valid UTF-8 / JSON (a zero-byte file included): the
  // decoder's error. A top level that is not an object gives an empty object.
  Json _readJsonObject(const std::string& path, bool optional = false) const;

  // Every change below reads its file afresh, edits it and rewrites it whole while holding the
  // file's FileUpdateLock, so concurrent changes (other threads, other processes on the same
  // folder) are applied one after the other and none is lost.

  // Positions: replace the first entry with the row's code, or append; keys the system does not
  // know (per position and top level) survive.
  void upsertHolding(const HoldingRow& row, const Clock& clock = systemClock()) const;
  // Removes every position with `code`.
  void deleteHolding(const std::string& code, const Clock& clock = systemClock()) const;
  void _writePositionsPayload(const std::string& file, const Json& document, const Json& positions,
                              const Clock& clock = systemClock()) const;

  // Settings: each reads the file afresh, changes the record and rewrites the whole file.
  void upsertAccount(const AppAccount& account, bool makeActive = false,
                     const Clock& clock = systemClock()) const;
  void setActiveAccount(const std::string& id, const Clock& clock = systemClock()) const;
  // Removes every account with `id`, its watchlist with it. The active account (as the file names
  // it now) cannot be removed: std::invalid_argument, nothing written. No account with `id`:
  // nothing written.
  void deleteAccount(const std::string& id, const Clock& clock = systemClock()) const;
  void upsertWatchlistItem(const WatchlistItem& item, const Clock& clock = systemClock()) const;
  void deleteWatchlistItem(const std::string& code, const Clock& clock = systemClock()) const;
  void updateAppConfig(const AppConfig& config, const Clock& clock = systemClock()) const;
  void acceptDisclaimer(const Clock& clock = systemClock()) const;
  void _writeAppSettings(const AppSettings& settings, const Clock& clock = systemClock()) const;

  // Alert rules: each reads "alert_rules.json" afresh and rewrites it whole. Keys the program
  // does not know (per rule and top level) survive, and so do the rules a read skipped.
  // Replaces the rule with the same id, or appends it; a rule without an id gets the next free
  // one ("r" and the smallest positive integer not in use). Returns the rule's id.
  std::string upsertAlertRule(const AlertRule& rule, const Clock& clock = systemClock()) const;
  // Removes every rule with `id`; nothing is written when there is none.
  void deleteAlertRule(const std::string& id, const Clock& clock = systemClock()) const;
  void setAlertRuleEnabled(const std::string& id, bool enabled,
                           const Clock& clock = systemClock()) const;
  // Stamps "last_fired_at" of the rules `ids` with `firedAt`; an id no longer in the file is
  // passed over, and nothing is written when none is left.
  void markAlertRulesFired(const std::vector<std::string>& ids, TimePoint firedAt,
                           const Clock& clock = systemClock()) const;

 private:
  // Runs `edit` over the "rules" array of the file while its lock is held; writes the file when
  // `edit` answers true.
  void _editAlertRules(const std::function<bool(Json& rules)>& edit, const Clock& clock) const;

  ProjectLayout layout_;
};

}  // namespace zorvane::store
