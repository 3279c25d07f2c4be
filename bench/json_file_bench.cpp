// Reading one JSON file whose top-level object has many members (80,000 members are about
// 1.2 MB): the time should grow linearly with the member count.

#include "store/json_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Writes {"code0":0,"code1":1,...}; each member adds about 15 bytes. The process id and member
// count keep the file name unique for each run and size.
std::string _objectFile(int members) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zorvane-json-bench-" + std::to_string(::getpid()) + "-" +
                             std::to_string(members) + ".json"))
                               .string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << '{';
  for (int i = 0; i < members; ++i) {
    if (i > 0) out << ',';
    out << "\"code" << i << "\":" << i;
  }
  out << '}';
  return path;
}

void BM_ReadObjectWithManyMembers(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::string path = _objectFile(members);
  for (auto _ : state) {
    // DoNotOptimize keeps the parsed result from being discarded, so the whole read is timed.
    benchmark::DoNotOptimize(zorvane::store::readJsonFile(path));
  }
  // With Complexity(oN), the benchmark fits the three timings to a linear curve in this N.
  state.SetComplexityN(members);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadObjectWithManyMembers)
    ->Arg(10'000)
    ->Arg(80'000)
    ->Arg(160'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
