#pragma once

// Parses complete history lines (JSON Lines; LF, CR or CR LF ends a line) and adds each row
// that may be retained (a rank of 1 to 20 and a trade date) to a batch.

#include "effectiveness/history_row_batch.h"

#include <simdjson.h>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

namespace zorvane::effectiveness {

class HistoryLineParser {
 public:
  // The outcome of parsing one part of the file.
  struct Result {
    struct Failure {
      std::size_t line = 0;  // 1-based within its part of the file
      std::string reason;
    };

    std::size_t lines = 0;
    std::optional<Failure> failure;
    std::exception_ptr exception;
  };

  HistoryLineParser(simdjson::dom::parser& parser, HistoryRowBatch& rows, Result& out)
      : parser_(parser), rows_(rows), out_(out) {}

  // Parses the lines of [begin, end); the memory after `end` must stay readable for
  // SIMDJSON_PADDING bytes. Stops at the first line that is not valid JSON.
  void run(const char* begin, const char* end);

 private:
  void line(const char* begin, const char* end);
  void fail(std::string reason);
  void offer(simdjson::dom::element value);

  simdjson::dom::parser& parser_;
  HistoryRowBatch& rows_;
  Result& out_;
  std::string tradeDate_;
  std::string scratch_;
  std::string rewritten_;
};

}  // namespace zorvane::effectiveness
