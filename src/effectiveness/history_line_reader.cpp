#include "effectiveness/history_line_reader.h"

#include "effectiveness/history_line_parser.h"
#include "effectiveness/history_parse_buffer.h"
#include "store/load_cancelled.h"
#include "store/report_error.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

namespace {

namespace dom = simdjson::dom;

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

}  // namespace

unsigned HistoryLineReader::defaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 4 ? 2 : 1;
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
                                                  HistoryRowSelection& into,
                                                  HistoryLineReader::Track& track,
                                                  unsigned threads,
                                                  const std::function<bool()>& cancelled) {
  const bool parallel = expected > historyChunkBytes && threads > 1;
  const std::size_t slotCount = parallel ? 2 : 1;
  // Declared before the pending parts: a part still parsing when an error unwinds is waited
  // for (by its future's destructor) before its buffer and parser go away.
  std::vector<HistoryParseBuffer> slots(slotCount);
  struct PendingPart {
    std::future<HistoryLineParser::Result> result;
    HistoryParseBuffer* slot;
  };
  std::deque<PendingPart> pending;
  HistoryLineReader::Result result;
  result.end = offset;
  std::size_t lines = linesBefore;

  const auto merge = [&](HistoryLineParser::Result part, HistoryParseBuffer& slot) {
    if (part.exception) std::rethrow_exception(part.exception);
    if (part.failure) _throwHistoryLine(lines + part.failure->line, part.failure->reason, path);
    lines += part.lines;
    into.absorb(slot.rows);
  };
  const auto mergeNext = [&] {
    PendingPart next = std::move(pending.front());
    pending.pop_front();
    merge(next.result.get(), *next.slot);
  };
  const auto mergeAll = [&] {
    while (!pending.empty()) mergeNext();
  };
  const auto parseNow = [&](HistoryParseBuffer& slot, const char* begin, std::size_t size) {
    HistoryLineParser::Result part;
    HistoryLineParser(slot.parser, slot.rows, part).run(begin, begin + size);
    return part;
  };

  std::string carry;  // the start of a line that the previous piece cut off
  std::uint64_t position = offset;
  bool atEof = false;
  for (std::size_t piece = 0; !atEof; ++piece) {
    if (cancelled && cancelled()) throw store::LoadCancelled(path);
    if (pending.size() == slotCount) mergeNext();
    HistoryParseBuffer& target = slots[piece % slotCount];
    const std::uint64_t readSoFar = position - offset;
    const std::uint64_t left = expected > readSoFar ? expected - readSoFar : 0;
    target.reserve(std::max<std::size_t>(
        {std::min<std::uint64_t>(historyChunkBytes, left + carry.size() + 4096), carry.size() * 2,
         4096}));
    std::memcpy(target.data(), carry.data(), carry.size());
    std::size_t filled = carry.size();
    carry.clear();
    std::size_t cut = 0;
    while (true) {
      const std::size_t scanned = filled;
      while (!atEof && filled < target.capacity()) {
        const ssize_t n = ::pread(fd, target.data() + filled, target.capacity() - filled,
                                  static_cast<off_t>(position));
        if (n < 0) {
          if (errno == EINTR) continue;
          throw store::ReportError::fromErrno(errno, path);
        }
        if (n == 0) atEof = true;
        filled += static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
      }
      if (const void* nul = std::memchr(target.data() + scanned, '\0', filled - scanned)) {
        // The lines before the NUL byte's line keep their own errors; then that line fails.
        mergeAll();
        const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - target.data());
        const std::size_t before = _lastLineEnd(target.data(), at, true);
        std::memset(target.data() + before, 0, simdjson::SIMDJSON_PADDING);
        merge(parseNow(target, target.data(), before), target);
        _throwHistoryLine(lines + 1, "NUL byte in the line", path);
      }
      cut = _lastLineEnd(target.data(), filled, atEof);
      if (cut > 0 || atEof) break;
      if (filled > maxHistoryLineBytes) {
        mergeAll();
        _throwHistoryLine(lines + 1, std::string("line longer than ") + maxHistoryLineText, path);
      }
      target.grow(filled);  // one line longer than the piece: make room and read on
    }
    carry.assign(target.data() + cut, filled - cut);
    if (cut == 0) continue;
    track.add(target.data(), cut);
    result.lastByte = target.data()[cut - 1];
    result.end += cut;
    std::memset(target.data() + cut, 0, simdjson::SIMDJSON_PADDING);
    const char* begin = target.data();
    if (!parallel) {
      merge(parseNow(target, begin, cut), target);
      continue;
    }
    HistoryParseBuffer* slot = &target;
    pending.push_back(
        {std::async(std::launch::async,
                    [slot, begin, cut] {
                      HistoryLineParser::Result part;
                      try {
                        HistoryLineParser(slot->parser, slot->rows, part).run(begin, begin + cut);
                      } catch (...) {
                        part.exception = std::current_exception();
                      }
                      return part;
                    }),
         slot});
  }
  mergeAll();
  result.lines = lines - linesBefore;
  result.tail = std::move(carry);
  result.size = position;
  return result;
}

}  // namespace zorvane::effectiveness
