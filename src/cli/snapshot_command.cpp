#include "cli/snapshot_command.h"

#include "cli/snapshot_json.h"
#include "store/dashboard_snapshot.h"
#include "store/stock_report_repository.h"

#include <cctype>
#include <ctime>
#include <exception>
#include <ostream>

namespace zorvane::cli {

namespace {

bool _digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      return false;
    }
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool _leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int _daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && _leapYear(year) ? 29 : days[month - 1];
}

void _usageError(std::ostream& err, const std::string& message) {
  err << "zorvane-cli snapshot: " << message << "\n"
      << "usage: zorvane-cli snapshot [--root DIR] [--now YYYY-MM-DDTHH:MM:SS]\n";
}

}  // namespace

std::optional<store::TimePoint> _parseNowArgument(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int year, month, day, hour, minute, second;
  if (!_digits(text, 0, 4, year) || !_digits(text, 5, 2, month) || !_digits(text, 8, 2, day) ||
      !_digits(text, 11, 2, hour) || !_digits(text, 14, 2, minute) ||
      !_digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > _daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t raw = std::mktime(&local);
  if (raw == static_cast<std::time_t>(-1) && !(year == 1969 || year == 1970)) {
    return std::nullopt;
  }
  return std::chrono::time_point_cast<store::TimePoint::duration>(
      std::chrono::system_clock::from_time_t(raw));
}

int runSnapshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> root;
  std::optional<store::TimePoint> now;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name != "--root" && name != "--now") {
      _usageError(err, "unknown argument " + arg);
      return 2;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        _usageError(err, name + " needs a value");
        return 2;
      }
      value = args[++i];
    }
    if (name == "--root") {
      root = *value;
    } else {
      now = _parseNowArgument(*value);
      if (!now) {
        _usageError(err, "--now expects a local time YYYY-MM-DDTHH:MM:SS, got " + *value);
        return 2;
      }
    }
  }

  const store::Clock clock =
      now ? store::Clock([fixed = *now] { return fixed; }) : store::systemClock();
  std::string document;
  try {
    const store::StockReportRepository repository(root);
    const auto snapshot = repository.load(clock);
    document = snapshotJsonText(*snapshot, clock);
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return 1;
  }
  out << document;
  out.flush();
  return 0;
}

}  // namespace zorvane::cli
