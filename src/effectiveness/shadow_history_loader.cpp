#include "effectiveness/shadow_history_loader.h"

#include "effectiveness/shadow_history_cache.h"

namespace zorvane::effectiveness {

std::string shadowHistoryPathFor(const std::string& root) {
  return root + "/data-cache/market-scan-shadow/recommendations.jsonl";
}

EffectivenessStats _loadShadowTop10Effectiveness(const std::string& root,
                                                 const store::Json& report) {
  return _loadShadowTop10EffectivenessFrom(shadowHistoryPathFor(root), report);
}

EffectivenessStats _loadShadowTop10EffectivenessFrom(const std::string& historyPath,
                                                     const store::Json& report) {
  ShadowHistoryCache cache;
  return cache.load(historyPath, report);
}

}  // namespace zorvane::effectiveness
