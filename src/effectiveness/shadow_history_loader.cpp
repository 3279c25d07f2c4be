/*
 * Turns a project root or a history path into effectiveness statistics by loading the file through
 * a ShadowHistoryCache.
 */
#include "effectiveness/shadow_history_loader.h"

#include "effectiveness/shadow_history_cache.h"
#include "store/project_layout.h"

namespace zorvane::effectiveness {

EffectivenessStats _loadShadowTop10Effectiveness(const std::string& root,
                                                 const store::Json& report) {
  return _loadShadowTop10EffectivenessFrom(store::ProjectLayout(root).shadowHistoryPath(), report);
}

EffectivenessStats _loadShadowTop10EffectivenessFrom(const std::string& historyPath,
                                                     const store::Json& report) {
  // The cache lives only for this call, so each call parses the whole file, keeps nothing and uses
  // the default round-trip cost.
  ShadowHistoryCache cache;
  return cache.load(historyPath, report);
}

}  // namespace zorvane::effectiveness
