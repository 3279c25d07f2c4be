/*
 * Chooses whose generation time to show: today's staged fused candidates when they name a code,
 * otherwise the terminal report.
 */
#include "store/formal_report.h"

#include "store/json_file.h"
#include "store/json_values.h"
#include "store/text_formats.h"

namespace zorvane::store {

std::string _loadFormalRows(const ProjectLayout& layout, const Clock& clock) {
  const std::string today = _todayText(clock);
  const Json fused = _readJsonObject(layout.fusedCandidatesPath(), true);
  // A staged file from another day, or whose focus list has no entry with a non-empty code, falls
  // through to the terminal report.
  if (_stringValue(_field(fused, "date")) == today) {
    const Json& focus = _field(fused, "official_focus_list");
    bool namesACode = false;
    if (focus.is_array()) {
      for (const Json& entry : focus) {
        if (!_stringValue(_field(_mapValue(entry), "code")).empty()) {
          namesACode = true;
          break;
        }
      }
    }
    // Here a missing "generated_at" gives "-" rather than consulting the terminal report.
    if (namesACode) return _stringValue(_field(fused, "generated_at"), "-");
  }
  const Json terminal = _readJsonObject(layout.terminalReportPath(), true);
  return _stringValue(_field(terminal, "generated_at"), "-");
}

}  // namespace zorvane::store
