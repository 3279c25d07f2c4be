#pragma once

// One known return with the trade date and stock it belongs to, as the interval estimates need
// it: returns of one day move together and the same stock recurs, so both are kept beside the value.

#include <string_view>

namespace zorvane::effectiveness {

struct ReturnSample {
  double value = 0;
  // The row's trade date ("" when none) and stock code ("" when none); views into the records.
  std::string_view date;
  std::string_view code;
};

}  // namespace zorvane::effectiveness
