#pragma once

// A read buffer for history lines with the padding the decoder needs after the parsed bytes,
// the decoder that works on it, and the rows it found.

#include "effectiveness/history_row_batch.h"
#include "store/json_depth_limit.h"

#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace zorvane::effectiveness {

// The history is read in pieces of this size (grown only for a longer line), so memory does
// not grow with the file.
inline constexpr std::size_t historyChunkBytes = std::size_t{4} << 20;
// A history row is about a kilobyte; a line longer than this fails the load at once instead of
// being read into memory whole.
inline constexpr std::size_t maxHistoryLineBytes = std::size_t{64} << 20;
inline constexpr const char* maxHistoryLineText = "64 MB";

class HistoryParseBuffer {
 public:
  HistoryParseBuffer() {
    // Capacity grows with the longest line; the depth limit stays. simdjson counts a scalar
    // inside the deepest container as one more level.
    if (parser.allocate(std::size_t{1} << 16, store::maxJsonDepth + 1) != simdjson::SUCCESS) {
      throw std::bad_alloc();
    }
  }

  char* data() { return buffer_.get(); }
  std::size_t capacity() const { return capacity_; }

  // At least `bytes` of room; the content is not kept.
  void reserve(std::size_t bytes) {
    if (capacity_ >= bytes) return;
    buffer_.reset();
    buffer_.reset(new char[bytes + simdjson::SIMDJSON_PADDING]);
    capacity_ = bytes;
  }

  // More room for a line longer than the buffer, keeping the first `used` bytes; never much
  // beyond the longest line accepted.
  void grow(std::size_t used) {
    const std::size_t bytes =
        std::min(std::max<std::size_t>(capacity_ * 2, historyChunkBytes), maxHistoryLineBytes + 2);
    std::unique_ptr<char[]> larger(new char[bytes + simdjson::SIMDJSON_PADDING]);
    std::memcpy(larger.get(), buffer_.get(), used);
    buffer_ = std::move(larger);
    capacity_ = bytes;
  }

  simdjson::dom::parser parser;
  HistoryRowBatch rows;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace zorvane::effectiveness
