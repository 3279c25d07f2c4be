#pragma once

// Parses complete history lines (JSON Lines; LF, CR or CR LF ends a line) and adds each row
// that may be retained (a rank of 1 to 20 and a trade date) to a batch.

#include "effectiveness/history_row_batch.h"
#include "effectiveness/history_row_fields.h"

#include <simdjson.h>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // SIMDJSON_PADDING bytes. Stops at the first line that is not valid JSON. The batch gets, per
  // trade date and rank, the row that reading the lines in order would keep at the end, in the
  // order the keys first appear: the lines are parsed from the last one back, so a row that a
  // later line replaces is never filled in. A failing line is found again reading in order.
  void run(const char* begin, const char* end);

 private:
  template <typename Each>
  static void _forEachLine(const char* begin, const char* end, Each each);
  bool _runFromTheEnd();
  // The line's value; false for a blank line and for a failing one (with `out_.failure` set).
  bool parse(const char* begin, const char* end, simdjson::dom::element& value);
  void fail(std::string reason);
  // The row's rank when it may be retained (a rank of 1 to 20 and a trade date, which is left
  // in `tradeDate_`); none otherwise.
  std::optional<int> _retainedRank(const HistoryRowFields<DomRowAccess>& row);
  void offer(simdjson::dom::element value);

  simdjson::dom::parser& parser_;
  HistoryRowBatch& rows_;
  Result& out_;
  std::string tradeDate_;
  std::string scratch_;
  std::string rewritten_;
  std::vector<std::pair<const char*, const char*>> spans_;
  std::vector<std::size_t> order_;
};

}  // namespace zorvane::effectiveness
