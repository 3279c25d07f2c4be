// Saving a 1 MB positions file with its automatic copy: the full change (read, decode, edit,
// encode, copy the current file aside, rotate the copies, write) against its parts, so the
// share of the copy can be read off.

#include "store/holding_row.h"
#include "store/json_file.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/stock_report_repository.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zorvane::store::Json;

// A project folder holding a positions file of about 1 MB; removed at the end.
class PositionsFolder {
 public:
  PositionsFolder() {
    root_ = (fs::temp_directory_path() / ("zorvane-save-bench-" + std::to_string(::getpid()))).string();
    const zorvane::store::StockReportRepository repository(root_);
    Json positions = Json::array();
    std::size_t bytes = 0;
    for (int i = 0; bytes < 1024 * 1024; ++i) {
      zorvane::store::HoldingRow row;
      row.code = std::to_string(100000 + i);
      row.name = "贵州茅台";
      row.buyPrice = 1500.5 + i;
      row.shares = 100;
      row.note = "分批建仓，跌破止损离场";
      Json stored = row.toJsonPreservingRaw();
      bytes += stored.dump().size();
      positions.push_back(std::move(stored));
    }
    Json document = Json::object();
    document["positions"] = std::move(positions);
    path_ = repository.layout().manualPositionsPath();
    zorvane::store::writeJsonFile(path_, document);
    size_ = fs::file_size(path_);
  }
  ~PositionsFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::string& root() const { return root_; }
  const std::string& path() const { return path_; }
  std::uintmax_t size() const { return size_; }

 private:
  std::string root_;
  std::string path_;
  std::uintmax_t size_ = 0;
};

// The whole save of one position as the window runs it, copies on.
void BM_SavePositionWithCopies(benchmark::State& state) {
  const PositionsFolder folder;
  const zorvane::store::StockReportRepository repository(folder.root());
  zorvane::store::HoldingRow row;
  row.code = "600519";
  row.name = "贵州茅台";
  for (auto _ : state) {
    row.buyPrice += 1;
    repository.upsertHolding(row);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(folder.size()));
}
BENCHMARK(BM_SavePositionWithCopies)->Unit(benchmark::kMillisecond);

// The copy step alone: the current file copied aside and the copies rotated.
void BM_CopyBeforeRewrite(benchmark::State& state) {
  const PositionsFolder folder;
  const zorvane::store::OwnFileBackups backups{zorvane::store::ProjectLayout(folder.root())};
  const zorvane::store::OwnFile& positions = *zorvane::store::_ownFileNamed("positions");
  const zorvane::store::Clock clock = zorvane::store::systemClock();
  for (auto _ : state) backups.copyBeforeRewrite(positions, clock);
}
BENCHMARK(BM_CopyBeforeRewrite)->Unit(benchmark::kMillisecond);

// The atomic write of the same document without any copy, for comparison.
void BM_WritePositionsFileOnly(benchmark::State& state) {
  const PositionsFolder folder;
  const Json document = zorvane::store::readJsonFile(folder.path());
  for (auto _ : state) zorvane::store::writeJsonFile(folder.path(), document);
}
BENCHMARK(BM_WritePositionsFileOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
