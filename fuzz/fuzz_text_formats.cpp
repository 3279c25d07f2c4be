// The number, date and ISO time texts: parsing any text and formatting whatever it gives.

#include "fuzz_scratch.h"

#include "store/json_values.h"
#include "store/text_formats.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvane;
  const std::string_view text = fuzz::asText(data, size);

  (void)store::_trim(text);
  (void)store::_parseInputNumber(text);
  (void)store::_shortDateTime(text);
  if (const auto number = store::_parseNumberText(text)) {
    (void)store::_realText(*number);
    (void)store::formatSignedPercent(*number);
    for (const int digits : {0, 2, 6}) (void)store::formatNumber(*number, digits);
  }
  // Any double, from the first eight bytes.
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    (void)store::_realText(raw);
    (void)store::formatNumber(raw, data[0] % 8);
    (void)store::formatSignedPercent(raw);
  }
  if (const auto time = store::_parseDateTime(text)) {
    (void)store::_dateText(*time);
    (void)store::_clockText(*time);
    const std::string local = store::isoTimeText(*time);
    const std::string utc = store::isoTimeText(*time, true);
    (void)store::_shortDateTime(local);
    // The ISO texts read back as the same moment (to the microsecond).
    // (A time just outside the six-digit years, reached through an offset, has no such text.)
    const auto again = store::_parseDateTime(utc);
    const std::size_t yearDigits = utc.find('-', utc[0] == '-' ? 1 : 0) - (utc[0] == '-' ? 1 : 0);
    if (!again && yearDigits <= 6) __builtin_trap();
    if (!again) return 0;
    const auto micros = [](store::TimePoint t) {
      return std::chrono::floor<std::chrono::duration<store::TimeTicks, std::micro>>(t);
    };
    if (micros(*again) != micros(*time)) __builtin_trap();
  }
  return 0;
}
