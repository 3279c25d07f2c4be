#pragma once

// One known return with the trade date and stock it belongs to, as the interval estimates need
// it: returns of one day move together and the same stock recurs, so both are kept beside the value.

#include <cstdint>
#include <string_view>

namespace zorvane::effectiveness {

struct ReturnSample {
  double value = 0;
  // The row's trade date ("" when none) and stock code ("" when none); views into the records.
  std::string_view date;
  std::string_view code;
  // Optional numbers for the date and the code, given to every sample of a set or to none:
  // equal numbers for equal texts, and dates numbered in their order. They spare the estimates
  // grouping the texts again for each figure drawn from the same records.
  static constexpr std::uint32_t noKey = 0xFFFFFFFF;
  std::uint32_t dateKey = noKey;
  std::uint32_t codeKey = noKey;
};

}  // namespace zorvane::effectiveness
