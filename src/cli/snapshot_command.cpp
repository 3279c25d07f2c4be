/*
 * Holds the snapshot command and the --now helpers that the export command also calls. The parser
 * checks the shape of the text, the reader stores the result in an optional, and the clock builder
 * turns that optional into a fixed or a system clock, so the load sees one time source. The
 * snapshot is loaded and turned into text in full before anything is written, so a failure leaves
 * `out` empty.
 */
#include "cli/snapshot_command.h"
#include "cli/command_options.h"

#include "cli/snapshot_json.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/text_formats.h"

#include <exception>
#include <ostream>

namespace zorvane::cli {

namespace {

const CommandOptions _snapshotOptions("snapshot",
                                      "usage: zorvane-cli snapshot [--root DIR] [--now YYYY-MM-DDTHH:MM:SS]\n",
                                      CommandOptions::Form::named, {"--root", "--now"});

}  // namespace

// Checks only the shape here: 19 characters with separators at positions 4, 7, 13 and 16, and
// either 'T' or a space at position 10.
std::optional<store::TimePoint> _parseNowArgument(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // The other fourteen positions must be digits, so a sign or padding space is refused before the
  // shared parser sees the text.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  // Range checks and the local-time conversion are the shared date parser's.
  return store::_parseDateTime(text);
}

// Stores the result in `now` even on failure, where it becomes empty; the caller treats a returned
// message as a usage error.
std::optional<std::string> _takeNowArgument(const std::string& value, std::optional<store::TimePoint>& now) {
  now = _parseNowArgument(value);
  if (!now) {
    return "--now expects a local time YYYY-MM-DDTHH:MM:SS, got " + value;
  }
  return std::nullopt;
}

store::Clock _commandClock(const std::optional<store::TimePoint>& now) {
  // The lambda keeps its own copy of the time, so the clock stays valid after `now` is gone.
  return now ? store::Clock([fixed = *now] { return fixed; }) : store::systemClock();
}

int runSnapshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> root;
  std::optional<store::TimePoint> now;
  const auto take = [&](const std::string& name,
                        const std::string& value) -> std::optional<std::string> {
    if (name == "--root") {
      root = value;
      return std::nullopt;
    }
    // The option list has only --root and --now, so every other name is --now.
    return _takeNowArgument(value, now);
  };
  if (const auto code = _snapshotOptions.read(args, take, out, err)) {
    return *code;
  }

  const store::Clock clock = _commandClock(now);
  std::string document;
  try {
    const snapshot::SnapshotLoader loader(root);
    // The load and the text building share one try, so any exception from either prints only its
    // message and exits 1.
    const auto snapshot = loader.load(clock);
    document = snapshotJsonText(*snapshot, clock);
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return 1;
  }
  // Written only after the whole document was built.
  out << document;
  out.flush();
  return 0;
}

}  // namespace zorvane::cli
