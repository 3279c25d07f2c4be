#include "effectiveness/shadow_history_cache.h"

#include "effectiveness/history_line_parser.h"
#include "effectiveness/history_line_reader.h"
#include "effectiveness/history_parse_buffer.h"
#include "effectiveness/history_row_selection.h"
#include "store/report_error.h"
#include "store/text_formats.h"
#include "store/unfinished_line_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <memory>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

namespace {

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string _modificationText(const struct stat& info) {
  using namespace std::chrono;
  const auto sinceEpoch =
      seconds(info.st_mtim.tv_sec) + duration_cast<microseconds>(nanoseconds(info.st_mtim.tv_nsec));
  return store::isoTimeText(
      store::TimePoint(duration_cast<store::TimePoint::duration>(sinceEpoch)));
}

// `size` bytes at `offset`; none when the file holds fewer.
std::optional<std::string> _readAt(int fd, std::uint64_t offset, std::size_t size,
                                   const std::string& path) {
  std::string bytes(size, '\0');
  for (std::size_t done = 0; done < size;) {
    const std::size_t n = _readSome(fd, bytes.data() + done, size - done, offset + done, path);
    if (n == 0) return std::nullopt;
    done += n;
  }
  return bytes;
}

bool _sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether `time` lies within `window` seconds before `reference` (or after it): a change in
// the same time-stamp tick as the read could leave every status field as it was.
bool _recent(const struct timespec& time, const struct timespec& reference) {
  constexpr long window = 2;
  return time.tv_sec >= reference.tv_sec - window;
}

}  // namespace

// What the previous load kept.
struct ShadowHistoryCache::State {
  bool valid = false;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified {};
  struct timespec changed {};
  bool statusRacy = true;   // the status fields alone cannot vouch for the bytes
  std::uint64_t size = 0;   // the bytes the previous load saw
  std::uint64_t end = 0;    // the offset after its last complete line
  std::size_t lines = 0;    // the lines before `end`
  bool endsWithCr = false;  // a CR LF may be split at `end`
  // The bytes before `end`, hashed part by part.
  std::vector<HistoryLineReader::Segment> segments;
  std::uint64_t parsedFrom = 0;
  HistoryRowSelection rows;
  // The statistics of `rows` alone (any generated-at text) at the cost `statsCost`, once
  // computed.
  std::optional<EffectivenessStats> stats;
  double statsCost = 0;

  void reset() { *this = State(); }
};

namespace {

// Whether the file is exactly what the previous load parsed: its status (size, times, inode)
// as that load saw it, not within a time stamp of that read, and no bytes after the parsed
// lines.
bool _untouched(const ShadowHistoryCache::State& state, const struct stat& info) {
  return state.valid && !state.statusRacy && state.device == info.st_dev &&
         state.inode == info.st_ino && static_cast<std::uint64_t>(info.st_size) == state.size &&
         state.size == state.end && _sameTime(info.st_mtim, state.modified) &&
         _sameTime(info.st_ctim, state.changed);
}

// Whether the kept selection still describes the file's first `state.end` bytes: every
// segment of them hashes as it did.
bool _stillValid(int fd, const ShadowHistoryCache::State& state, const struct stat& info,
                 const std::string& path) {
  if (!state.valid || state.device != info.st_dev || state.inode != info.st_ino ||
      static_cast<std::uint64_t>(info.st_size) < state.size) {
    return false;
  }
  // Blocks small enough to stay in the cache between the copy and the hash.
  constexpr std::size_t block = std::size_t{128} << 10;
  const auto buffer = std::make_unique<char[]>(block);
  std::uint64_t at = 0;
  for (const auto& segment : state.segments) {
    HistoryLineReader::Track track;
    while (at < segment.end) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(block, segment.end - at));
      const std::size_t n = _readSome(fd, buffer.get(), want, at, path);
      if (n == 0) return false;
      track.add(buffer.get(), n);
      at += n;
    }
    if (track.digest() != segment.digest) return false;
  }
  return at == state.end;
}

// The statistics of the kept rows with the rows of an unfinished last line.
EffectivenessStats _statsOf(ShadowHistoryCache::State& state, HistoryRowBatch& tailRows,
                            const store::Json& report, const std::string& generatedAt,
                            double cost) {
  if (state.rows.empty() && tailRows.empty()) return EffectivenessStats::fromJson(report);
  if (tailRows.empty()) {
    if (!state.stats || state.statsCost != cost) {
      state.stats = EffectivenessStats::fromShadowTop10Records({}, state.rows.records(), cost);
      state.statsCost = cost;
    }
    EffectivenessStats stats = *state.stats;
    stats.generatedAt = generatedAt;
    return stats;
  }
  return state.rows.withMerged(tailRows, [&](const std::vector<ShadowHistoryRecord>& records) {
    return EffectivenessStats::fromShadowTop10Records(generatedAt, records, cost);
  });
}

EffectivenessStats _loadInto(ShadowHistoryCache::State& state, const std::string& path,
                             const store::Json& report, double cost, unsigned parseThreads,
                             std::size_t minPartBytes,
                             const std::function<bool()>& cancelled) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      state.reset();
      return EffectivenessStats::fromJson(report);
    }
    throw store::ReportError::fromErrno(errno, path);
  }
  // A folder in its place counts as no history.
  if (S_ISDIR(info.st_mode)) {
    state.reset();
    return EffectivenessStats::fromJson(report);
  }
  const std::string notRegular = "not a regular file";
  // A pipe or a device would never end (or block the open itself).
  if (!S_ISREG(info.st_mode)) {
    throw store::ReportError(store::ReportError::Kind::FileSystem, notRegular, path);
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw store::ReportError::fromErrno(errno, path);
  FileHandle file(fd);
  if (::fstat(fd, &info) != 0) throw store::ReportError::fromErrno(errno, path);
  if (!S_ISREG(info.st_mode)) {
    throw store::ReportError(store::ReportError::Kind::FileSystem, notRegular, path);
  }
  const std::string generatedAt = _modificationText(info);
  const auto fileSize = static_cast<std::uint64_t>(info.st_size);

  if (_untouched(state, info)) {
    state.parsedFrom = state.end;
    HistoryRowBatch none;
    return _statsOf(state, none, report, generatedAt, cost);
  }

  struct timespec readStart {};
  ::clock_gettime(CLOCK_REALTIME, &readStart);
  std::uint64_t offset = 0;
  bool skippedLf = false;
  if (_stillValid(fd, state, info, path)) {
    offset = state.end;
    if (state.endsWithCr) {
      // The LF of a CR LF that the previous end split ends no further line.
      if (const auto next = _readAt(fd, offset, 1, path); next && (*next)[0] == '\n') {
        HistoryLineReader::Track track;
        track.add(next->data(), 1);
        ++offset;
        state.segments.push_back(HistoryLineReader::Segment{offset, track.digest()});
        skippedLf = true;
      }
    }
  } else {
    state.reset();
  }
  // From here on a failure leaves nothing to reuse.
  state.valid = false;
  const std::uint64_t revisionBefore = state.rows.revision();
  HistoryLineReader::Result read =
      HistoryLineReader::read(fd, path, offset, fileSize > offset ? fileSize - offset : 0,
                              state.lines, state.rows, parseThreads, cancelled,
                              minPartBytes);
  // Lines that only repeat retained rows leave the statistics as they were.
  if (state.rows.revision() != revisionBefore) state.stats.reset();

  state.device = info.st_dev;
  state.inode = info.st_ino;
  state.modified = info.st_mtim;
  state.changed = info.st_ctim;
  // Bytes appended after the status was read leave it behind; so may a change within its tick.
  state.statusRacy = read.size != static_cast<std::uint64_t>(info.st_size) ||
                     _recent(info.st_mtim, readStart) || _recent(info.st_ctim, readStart);
  state.parsedFrom = offset;
  state.size = read.size;
  state.end = read.end;
  state.lines += read.lines;
  if (read.lastByte)
    state.endsWithCr = *read.lastByte == '\r';
  else if (skippedLf)
    state.endsWithCr = false;
  state.segments.insert(state.segments.end(), read.segments.begin(), read.segments.end());
  state.valid = true;

  // A last line without its line end counts as it is, but is read again next time; when it
  // fails, the complete lines before it stay kept.
  HistoryLineParser::Result tail;
  HistoryRowBatch tailRows;
  if (!read.tail.empty()) {
    read.tail.append(simdjson::SIMDJSON_PADDING, '\0');
    HistoryParseBuffer slot;
    HistoryLineParser(slot.parser, tailRows, tail)
        .run(read.tail.data(), read.tail.data() + read.tail.size() - simdjson::SIMDJSON_PADDING);
    if (tail.failure) {
      throw store::UnfinishedLineError(
          store::ReportError::Kind::Format,
          "line " + std::to_string(state.lines + tail.failure->line) + ": " +
              tail.failure->reason,
          path);
    }
  }

  return _statsOf(state, tailRows, report, generatedAt, cost);
}

}  // namespace

ShadowHistoryCache::ShadowHistoryCache(unsigned parseThreads, std::size_t minPartBytes)
    : parseThreads_(parseThreads == 0 ? HistoryLineReader::defaultThreads() : parseThreads),
      minPartBytes_(minPartBytes),
      state_(std::make_unique<State>()) {}
ShadowHistoryCache::~ShadowHistoryCache() = default;

EffectivenessStats ShadowHistoryCache::load(const std::string& historyPath,
                                            const store::Json& report, double roundTripCostPct) {
  const std::lock_guard<std::mutex> lock(mutex_);
  try {
    return _loadInto(*state_, historyPath, report, roundTripCostPct, parseThreads_,
                     minPartBytes_, cancelled_);
  } catch (const store::UnfinishedLineError&) {
    throw;
  } catch (const std::bad_alloc&) {
    state_->reset();
    throw store::ReportError(store::ReportError::Kind::FileSystem,
                             "out of memory while reading the history", historyPath);
  } catch (...) {
    state_->reset();
    throw;
  }
}

std::uint64_t ShadowHistoryCache::lastParsedFrom() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return state_->parsedFrom;
}

void ShadowHistoryCache::setCancelCheck(std::function<bool()> cancelled) {
  const std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = std::move(cancelled);
}

void ShadowHistoryCache::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  state_->reset();
}

}  // namespace zorvane::effectiveness
