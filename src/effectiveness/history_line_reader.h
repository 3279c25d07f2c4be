#pragma once

// Reads the complete lines of a history file from an offset to its end into a selection,
// parsing pieces of the file on both cores while the next piece is read.

#include "effectiveness/history_row_selection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvane::effectiveness {

// ReportError (Format) naming the file and the line.
[[noreturn]] void _throwHistoryLine(std::size_t line, const std::string& reason,
                                    const std::string& path);

class HistoryLineReader {
 public:
  // A running hash of every byte parsed, in file order: the next load reuses what this one
  // kept only when the same bytes hash the same.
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

  struct Result {
    std::uint64_t end = 0;         // the offset after the last complete line
    std::size_t lines = 0;         // lines read before `end`
    std::optional<char> lastByte;  // the last byte before `end`, when any line was read
    std::string tail;              // the bytes after the last line end (a line still being written)
    std::uint64_t size = 0;        // the offset where reading stopped (the end of the file)
  };

  // Pieces are parsed on a second thread only where two threads have cores of their own to
  // spare: on a two-core machine the second thread mostly competes with the first (and with the
  // window), costing about a third more CPU for a few percent of wall time.
  static unsigned defaultThreads();

  // Reads the file from `offset` to its end, parsing on `threads` (1 or 2) threads. Complete lines
  // are merged into `into`, numbered on from `linesBefore`; their bytes go to `track`. A NUL byte,
  // which is never valid in a line, and a line longer than the limit fail at once, without reading
  // on. `expected` (how much the file holds after `offset`) only sizes the buffers.
  // `cancelled`, when given, is asked before each piece; when it says so, the read stops with
  // store::LoadCancelled.
  static Result read(int fd, const std::string& path, std::uint64_t offset, std::uint64_t expected,
                     std::size_t linesBefore, HistoryRowSelection& into, Track& track,
                     unsigned threads = defaultThreads(),
                     const std::function<bool()>& cancelled = {});
};

}  // namespace zorvane::effectiveness
