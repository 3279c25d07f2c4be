#pragma once

// The project folder: where every report and every file of the application lives, and the
// operations that rewrite the application's own files.

#include "store/app_account.h"
#include "store/app_config.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/json_values.h"
#include "store/project_layout.h"
#include "store/watchlist_item.h"

#include <optional>
#include <string>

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

 private:
  ProjectLayout layout_;
};

}  // namespace zorvane::store
