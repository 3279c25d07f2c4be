#pragma once

// Reads the complete lines of a history file from an offset to its end into a selection. A
// large read is split at line ends into parts, one per thread, each parsed into its own
// selection; the parts merge in file order, so the outcome is the one a single pass gives.

#include "effectiveness/history_row_selection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

// ReportError (Format) naming the file and the line.
[[noreturn]] void _throwHistoryLine(std::size_t line, const std::string& reason,
                                    const std::string& path);

// Up to `size` bytes of the file at `offset` into `data` (one read, retried when interrupted);
// 0 only at the end of the file. A failure is a ReportError naming `path`.
std::size_t _readSome(int fd, char* data, std::size_t size, std::uint64_t offset,
                      const std::string& path);

// A read is split into parts of at least this size: below it a thread costs more than it saves.
inline constexpr std::size_t historyPartMinBytes = std::size_t{8} << 20;

class HistoryLineReader {
 public:
  // A running hash of bytes, in the order they are added.
  class Track {
   public:
    Track();
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    void add(const char* bytes, std::size_t n);
    std::uint64_t digest() const;

   private:
    struct State;
    std::unique_ptr<State> state_;
  };

  // The bytes from the previous segment's end (or the file's start) to `end` hash to `digest`:
  // the next load reuses what this one kept only when every segment still hashes the same.
  struct Segment {
    std::uint64_t end = 0;
    std::uint64_t digest = 0;

    bool operator==(const Segment&) const = default;
  };

  struct Result {
    std::uint64_t end = 0;         // the offset after the last complete line
    std::size_t lines = 0;         // lines read before `end`
    std::optional<char> lastByte;  // the last byte before `end`, when any line was read
    std::string tail;              // the bytes after the last line end (a line still being written)
    std::uint64_t size = 0;        // the offset where reading stopped (the end of the file)
    std::vector<Segment> segments;  // the parsed bytes, one segment per part that read a line
  };

  // Every core, up to eight; one on a single-core machine.
  static unsigned defaultThreads();

  // Reads the file from `offset` to its end in up to `threads` parts of at least `minPartBytes`
  // each. Complete lines are merged into `into`, numbered on from `linesBefore`. A NUL byte,
  // which is never valid in a line, and a line longer than the limit fail their part at once,
  // without reading on; the first failure in file order is the one reported. `expected` (how
  // much the file holds after `offset`) places the parts; the last part reads on to the end.
  // `cancelled`, when given, is asked (on the calling thread) before each piece of the first
  // part; when it says so, the read stops with store::LoadCancelled.
  static Result read(int fd, const std::string& path, std::uint64_t offset, std::uint64_t expected,
                     std::size_t linesBefore, HistoryRowSelection& into,
                     unsigned threads = defaultThreads(),
                     const std::function<bool()>& cancelled = {},
                     std::size_t minPartBytes = historyPartMinBytes);
};

}  // namespace zorvane::effectiveness
