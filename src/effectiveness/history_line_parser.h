#pragma once

// Parses complete history lines (JSON Lines; LF, CR or CR LF ends a line) and offers each row
// to a selection.

#include "effectiveness/history_row_selection.h"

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

    HistoryRowSelection rows;
    std::size_t lines = 0;
    std::optional<Failure> failure;
    std::exception_ptr exception;
  };

  HistoryLineParser(simdjson::dom::parser& parser, Result& out) : parser_(parser), out_(out) {}

  // Parses the lines of [begin, end); the memory after `end` must stay readable for
  // SIMDJSON_PADDING bytes. Stops at the first line that is not valid JSON.
  void run(const char* begin, const char* end);

 private:
  void line(const char* begin, const char* end);
  void fail(std::string reason);
  void offer(simdjson::dom::element value);

  simdjson::dom::parser& parser_;
  Result& out_;
  std::string key_;
  std::string tradeDate_;
  std::string createdAt_;
  std::string scratch_;
  std::string rewritten_;
};

}  // namespace zorvane::effectiveness
