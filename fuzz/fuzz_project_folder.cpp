// A whole project folder packed into one input, unpacked into a fresh folder and loaded.
//
// Packing: parts separated by the byte 0x1E; the first byte of a part picks the file (its
// value modulo the number of files, in the order of kFiles), the rest is the file's content.
// A later part for the same file replaces an earlier one.

#include "fuzz_scratch.h"

#include "snapshot/snapshot_loader.h"
#include "store/report_error.h"

#include <array>
#include <filesystem>

namespace {

constexpr std::array<const char*, 8> kFiles = {
    "reports/latest/market_scan_shadow.json",
    "reports/latest/stock_terminal.latest.json",
    ".pipeline-stage/data-cache/candidates/fused_candidates.json",
    "reports/latest/pipeline_status.json",
    "reports/latest/recommendation_effectiveness.json",
    "data-cache/market-scan-shadow/recommendations.jsonl",
    "data-cache/manual-trading/manual_positions.json",
    "data-cache/app/user_accounts.json",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvane;
  const std::filesystem::path root = fuzz::scratchFolder() / "project";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);

  std::string_view rest = fuzz::asText(data, size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\x1e');
    const std::string_view part = rest.substr(0, end);
    if (!part.empty()) {
      const auto index = static_cast<unsigned char>(part[0]) % kFiles.size();
      fuzz::writeBytes(root / kFiles[index], part.substr(1));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }

  const store::Clock clock = [] { return store::_timeFromEpoch(1'778'220'235); };
  try {
    (void)snapshot::SnapshotLoader(root.string()).load(clock);
  } catch (const store::ReportError&) {
  }
  return 0;
}
