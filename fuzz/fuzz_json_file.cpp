// The JSON file reader that every store file goes through: any bytes either decode or fail
// with a ReportError; whatever decodes and can be written reads back as the same value.

#include "fuzz_scratch.h"

#include "store/json_file.h"
#include "store/json_values.h"
#include "store/report_error.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvane;
  const std::string file = (fuzz::scratchFolder() / "input.json").string();
  fuzz::writeBytes(file, fuzz::asText(data, size));
  store::Json value;
  try {
    value = store::readJsonFile(file);
  } catch (const store::ReportError&) {
    return 0;
  }
  // The lenient readers never fail on what the reader gives them.
  (void)store::_textForm(value);
  (void)store::_stringValue(value, "-");
  (void)store::_numberValue(value);
  (void)store::_textList(value);
  std::string encoded;
  try {
    encoded = store::encodeJson(value);
  } catch (const std::invalid_argument&) {
    return 0;  // ±Infinity read from a number beyond the doubles cannot be written back
  }
  const std::string copy = (fuzz::scratchFolder() / "copy.json").string();
  fuzz::writeBytes(copy, encoded);  // (the atomic writer's fsync would slow every run)
  if (store::readJsonFile(copy) != value) std::abort();
  return 0;
}
