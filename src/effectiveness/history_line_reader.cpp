#include "effectiveness/history_line_reader.h"

#include "effectiveness/history_line_parser.h"
#include "effectiveness/history_parse_buffer.h"
#include "store/load_cancelled.h"
#include "store/report_error.h"

#include <unistd.h>
#include <xxhash.h>
#if defined(__x86_64__)
// The library's runtime choice of the widest vector unit (AVX2 where there is one): the same
// digests, at about twice the speed of its SSE2 baseline.
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

namespace {

// The end of the last complete line in [0, size); a carriage return in the last byte may be
// the first half of CR LF, so it does not count unless nothing follows (`final`).
std::size_t _lastLineEnd(const char* data, std::size_t size, bool final) {
  for (std::size_t i = size; i > 0; --i) {
    const char c = data[i - 1];
    if (c == '\n') return i;
    if (c == '\r' && (i < size || final)) return i;
  }
  return 0;
}

// The first line start (the offset just after an LF) in [from, before), looked for in the
// next megabyte only; none when there is none. Only an LF is taken: a CR may be the first half
// of a CR LF.
std::optional<std::uint64_t> _lineStartIn(int fd, std::uint64_t from, std::uint64_t before,
                                          const std::string& path) {
  constexpr std::size_t block = std::size_t{64} << 10;
  constexpr std::uint64_t window = std::uint64_t{1} << 20;
  before = std::min(before, from + window);
  std::vector<char> bytes(block);
  // The LF may be the byte just before `from`.
  for (std::uint64_t at = from - 1; at + 1 < before;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(block, before - 1 - at));
    const std::size_t got = _readSome(fd, bytes.data(), want, at, path);
    if (got == 0) return std::nullopt;
    if (const void* lf = std::memchr(bytes.data(), '\n', got)) {
      return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
    }
    at += got;
  }
  return std::nullopt;
}

// What reading one part found.
struct PartOutcome {
  std::uint64_t end = 0;  // after its last complete line
  std::size_t lines = 0;
  std::optional<char> lastByte;
  std::optional<HistoryLineParser::Result::Failure> failure;  // numbered within the part
  std::exception_ptr exception;
  bool stopped = false;
  std::string tail;        // the last part's unfinished line
  std::uint64_t size = 0;  // where reading stopped
  std::uint64_t digest = 0;
};

// Reads the lines of [begin, limit) (to the end of the file without a limit) piece by piece
// into `into`, stopping at the first failing line or when `stop` says so.
void _readPart(int fd, const std::string& path, std::uint64_t begin,
               std::optional<std::uint64_t> limit, std::uint64_t expected,
               HistoryRowSelection& into, const std::function<bool()>& stop, PartOutcome& out) {
  HistoryParseBuffer slot;
  HistoryLineReader::Track track;
  out.end = begin;
  const auto parse = [&](std::size_t size) {
    HistoryLineParser::Result part;
    HistoryLineParser(slot.parser, slot.rows, part).run(slot.data(), slot.data() + size);
    if (part.failure) {
      out.failure = HistoryLineParser::Result::Failure{out.lines + part.failure->line,
                                                       std::move(part.failure->reason)};
      return false;
    }
    out.lines += part.lines;
    into.absorb(slot.rows);
    return true;
  };

  std::string carry;  // the start of a line that the previous piece cut off
  std::uint64_t position = begin;
  bool atEnd = false;
  while (!atEnd) {
    if (stop && stop()) {
      out.stopped = true;
      break;
    }
    const std::uint64_t readSoFar = position - begin;
    const std::uint64_t left = expected > readSoFar ? expected - readSoFar : 0;
    slot.reserve(std::max<std::size_t>(
        {std::min<std::uint64_t>(historyChunkBytes, left + carry.size() + 4096), carry.size() * 2,
         4096}));
    std::memcpy(slot.data(), carry.data(), carry.size());
    std::size_t filled = carry.size();
    carry.clear();
    std::size_t cut = 0;
    while (true) {
      const std::size_t scanned = filled;
      while (!atEnd && filled < slot.capacity()) {
        std::size_t want = slot.capacity() - filled;
        if (limit) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *limit - position));
        const std::size_t n = want == 0 ? 0 : _readSome(fd, slot.data() + filled, want, position, path);
        if (n == 0) atEnd = true;
        filled += n;
        position += n;
      }
      if (const void* nul = std::memchr(slot.data() + scanned, '\0', filled - scanned)) {
        // The lines before the NUL byte's line keep their own errors; then that line fails.
        const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - slot.data());
        const std::size_t before = _lastLineEnd(slot.data(), at, true);
        std::memset(slot.data() + before, 0, simdjson::SIMDJSON_PADDING);
        if (parse(before)) {
          out.failure = HistoryLineParser::Result::Failure{out.lines + 1, "NUL byte in the line"};
        }
        out.size = position;
        return;
      }
      cut = _lastLineEnd(slot.data(), filled, atEnd);
      if (cut > 0 || atEnd) break;
      if (filled > maxHistoryLineBytes) {
        out.failure = HistoryLineParser::Result::Failure{
            out.lines + 1, std::string("line longer than ") + maxHistoryLineText};
        out.size = position;
        return;
      }
      slot.grow(filled);  // one line longer than the piece: make room and read on
    }
    carry.assign(slot.data() + cut, filled - cut);
    if (cut == 0) continue;
    track.add(slot.data(), cut);
    std::memset(slot.data() + cut, 0, simdjson::SIMDJSON_PADDING);
    if (!parse(cut)) break;
    out.lastByte = slot.data()[cut - 1];
    out.end += cut;
  }
  out.tail = std::move(carry);
  out.size = position;
  out.digest = track.digest();
}

// Joins the part threads however the read ends; they stop early once `stop` is set.
class PartThreads {
 public:
  explicit PartThreads(std::atomic<bool>& stop) : stop_(stop) {}
  ~PartThreads() {
    stop_ = true;
    join();
  }
  PartThreads(const PartThreads&) = delete;
  PartThreads& operator=(const PartThreads&) = delete;

  template <typename Work>
  void start(Work work) {
    threads_.emplace_back(std::move(work));
  }
  void join() {
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  std::atomic<bool>& stop_;
  std::vector<std::thread> threads_;
};

}  // namespace

std::size_t _readSome(int fd, char* data, std::size_t size, std::uint64_t offset,
                      const std::string& path) {
  while (true) {
    const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw store::ReportError::fromErrno(errno, path);
  }
}

unsigned HistoryLineReader::defaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, 8u);
}

void _throwHistoryLine(std::size_t line, const std::string& reason, const std::string& path) {
  throw store::ReportError(store::ReportError::Kind::Format,
                           "line " + std::to_string(line) + ": " + reason, path);
}

struct HistoryLineReader::Track::State {
  XXH3_state_t* hash = XXH3_createState();
  ~State() { XXH3_freeState(hash); }
};

HistoryLineReader::Track::Track() : state_(std::make_unique<State>()) {
  if (state_->hash == nullptr) throw std::bad_alloc();
  XXH3_64bits_reset(state_->hash);
}

HistoryLineReader::Track::~Track() = default;

void HistoryLineReader::Track::add(const char* bytes, std::size_t n) {
  XXH3_64bits_update(state_->hash, bytes, n);
}

std::uint64_t HistoryLineReader::Track::digest() const { return XXH3_64bits_digest(state_->hash); }

HistoryLineReader::Result HistoryLineReader::read(int fd, const std::string& path,
                                                  std::uint64_t offset, std::uint64_t expected,
                                                  std::size_t linesBefore,
                                                  HistoryRowSelection& into, unsigned threads,
                                                  const std::function<bool()>& cancelled,
                                                  std::size_t minPartBytes) {
  // Where the parts begin: at line starts near equal shares of the expected bytes.
  const std::uint64_t parts = std::clamp<std::uint64_t>(
      expected / std::max<std::size_t>(minPartBytes, 1), 1, std::max(threads, 1u));
  std::vector<std::uint64_t> starts{offset};
  for (std::uint64_t i = 1; i < parts; ++i) {
    const std::uint64_t nominal = offset + expected * i / parts;
    const std::uint64_t from = std::max(nominal, starts.back() + 1);
    // A part is left whole where no line ends near its nominal end.
    if (const auto start = _lineStartIn(fd, from, offset + expected, path)) {
      if (*start > starts.back() && *start < offset + expected) starts.push_back(*start);
    }
  }

  std::vector<PartOutcome> outcomes(starts.size());
  std::vector<HistoryRowSelection> selections(starts.size() - 1);
  std::atomic<bool> stop{false};
  {
    PartThreads workers(stop);
    for (std::size_t i = 1; i < starts.size(); ++i) {
      const std::optional<std::uint64_t> limit =
          i + 1 < starts.size() ? std::optional(starts[i + 1]) : std::nullopt;
      const std::uint64_t share = limit ? *limit - starts[i] : offset + expected - starts[i];
      workers.start([&, i, limit, share] {
        try {
          _readPart(fd, path, starts[i], limit, share, selections[i - 1],
                    [&stop] { return stop.load(std::memory_order_relaxed); }, outcomes[i]);
        } catch (...) {
          outcomes[i].exception = std::current_exception();
        }
      });
    }
    const std::optional<std::uint64_t> firstLimit =
        starts.size() > 1 ? std::optional(starts[1]) : std::nullopt;
    const std::uint64_t firstShare = firstLimit ? *firstLimit - offset : expected;
    try {
      _readPart(fd, path, offset, firstLimit, firstShare, into, cancelled, outcomes[0]);
    } catch (...) {
      outcomes[0].exception = std::current_exception();
    }
    // Nothing after a failing first part counts.
    if (outcomes[0].exception || outcomes[0].failure || outcomes[0].stopped) stop = true;
    workers.join();
  }

  Result result;
  result.end = offset;
  result.size = offset;
  std::size_t lines = linesBefore;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    PartOutcome& part = outcomes[i];
    if (part.exception) std::rethrow_exception(part.exception);
    if (part.stopped) throw store::LoadCancelled(path);
    if (part.failure) _throwHistoryLine(lines + part.failure->line, part.failure->reason, path);
    if (i > 0) into.absorb(selections[i - 1]);
    lines += part.lines;
    if (part.end > starts[i]) {
      result.end = part.end;
      result.lastByte = part.lastByte;
      result.segments.push_back(Segment{part.end, part.digest});
    }
    result.size = part.size;
    if (i + 1 == outcomes.size()) result.tail = std::move(part.tail);
  }
  result.lines = lines - linesBefore;
  return result;
}

}  // namespace zorvane::effectiveness
