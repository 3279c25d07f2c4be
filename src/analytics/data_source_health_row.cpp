/*
 * Describes one project input file. fromPath checks the file system once, recording whether the
 * file exists and its stat modification time. The label, tone and staleness methods then judge
 * that stored time against a clock passed in on each call, and nothing is re-read after
 * construction.
 */
#include "analytics/data_source_health_row.h"

#include "store/text_formats.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace zorvane::analytics {

namespace {

// Read from stat() itself: the file clock and the system clock hold 64-bit nanosecond counts
// with different epochs, so converting between them wraps for some years.
std::optional<store::TimePoint> _modifiedAt(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return store::_fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

}  // namespace

DataSourceHealthRow DataSourceHealthRow::fromPath(std::string label, std::string path,
                                                  bool optional) {
  DataSourceHealthRow row;
  std::error_code error;
  // A file system error counts as missing, and so does a directory at the path.
  row.exists = std::filesystem::is_regular_file(path, error) && !error;
  if (row.exists) {
    row.modifiedAt = _modifiedAt(path);
  }
  row.label = std::move(label);
  row.path = std::move(path);
  row.optional = optional;
  return row;
}

bool DataSourceHealthRow::stale(const store::Clock& clock) const {
  // Without a time the file is never stale, so an existing file whose stat failed still shows 正常.
  if (!modifiedAt) {
    return false;
  }
  // duration_cast truncates toward zero: 23h59m counts as 23 hours and is not stale, while 24h is
  // stale. A modification time after the clock's now gives negative hours and is never stale.
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(clock() - *modifiedAt);
  return hours.count() > 23;
}

std::string DataSourceHealthRow::statusLabel(const store::Clock& clock) const {
  if (!exists) {
    return optional ? "可选缺失" : "缺失";
  }
  return stale(clock) ? "可能过期" : "正常";
}

store::Tone DataSourceHealthRow::tone(const store::Clock& clock) const {
  if (!exists) {
    return optional ? store::Tone::caution : store::Tone::negative;
  }
  return stale(clock) ? store::Tone::caution : store::Tone::positive;
}

std::string DataSourceHealthRow::modifiedText() const {
  if (!modifiedAt) {
    return "-";
  }
  return store::_shortDateTime(store::isoTimeText(*modifiedAt));
}

}  // namespace zorvane::analytics
