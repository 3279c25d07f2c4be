// The shadow recommendation history loader, fed one input as the history file (most seeds hold
// one line): every line is decoded and read leniently the way a load does it.

#include "fuzz_scratch.h"

#include "effectiveness/shadow_history_loader.h"
#include "store/report_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvane;
  const std::string file = (fuzz::scratchFolder() / "recommendations.jsonl").string();
  fuzz::writeBytes(file, fuzz::asText(data, size));
  try {
    (void)effectiveness::_loadShadowTop10EffectivenessFrom(file, store::Json::object());
  } catch (const store::ReportError&) {
  }
  return 0;
}
