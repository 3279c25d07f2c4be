// Measures the shadow history load on generated histories of realistic ~1 KB rows.
//
//   history_load_bench [--lines N]... [--keep] [--python SCRIPT]
//
// For each size (default 100000 and 1000000 lines) it writes a project folder into a fresh
// temporary folder, then loads it in a child process and prints the history load's time,
// throughput and the child's peak resident memory (getrusage). With --python it also runs the
// Python baseline (bench/python_baseline.py) on the same file and prints the speed ratio.

#include "effectiveness/effectiveness_stats.h"
#include "effectiveness/shadow_history_loader.h"
#include "store/json_values.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zorvane::store::Json;

constexpr const char* kHistory = "/data-cache/market-scan-shadow/recommendations.jsonl";

const char* const kNames[] = {"贵州茅台", "宁德时代", "招商银行", "比亚迪", "中国平安", "隆基绿能",
                              "药明康德", "恒瑞医药", "海康威视", "立讯精密", "紫金矿业", "东方财富"};
const char* const kReasons[] = {"放量突破", "均线多头排列", "MACD金叉", "北向资金加仓", "行业景气上行",
                                "机构调研密集", "业绩预增", "筹码集中", "缩量回踩", "板块轮动领涨"};
const char* const kLevels[] = {"high", "medium", "low"};

// A trading calendar: weekdays from 2000-01-03 on.
std::vector<std::string> tradingDays(std::size_t count) {
  std::vector<std::string> days;
  std::tm first{};
  first.tm_year = 100;
  first.tm_mon = 0;
  first.tm_mday = 3;
  first.tm_hour = 12;
  first.tm_isdst = -1;
  std::time_t t = std::mktime(&first);
  while (days.size() < count) {
    std::tm local{};
    ::localtime_r(&t, &local);
    if (local.tm_wday != 0 && local.tm_wday != 6) {
      char text[40];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday);
      days.push_back(text);
    }
    t += 86400;
  }
  return days;
}

// Writes `lines` history rows: every trading day three pipeline runs, each listing ranks
// 1 to 50; outcomes are filled for all but the latest days. Returns the file size.
std::uintmax_t writeHistory(const std::string& root, std::size_t lines) {
  constexpr int kRanks = 50;
  constexpr int kRuns = 3;
  const std::size_t dayCount = lines / (kRanks * kRuns) + 1;
  const auto days = tradingDays(dayCount);
  const fs::path file = root + kHistory;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto round2 = [](double x) { return std::round(x * 100) / 100; };
  const char* runTimes[] = {"09:35:12.481", "12:05:44.019", "15:32:08.733"};
  std::size_t written = 0;
  for (std::size_t d = 0; d < days.size() && written < lines; ++d) {
    for (int run = 0; run < kRuns && written < lines; ++run) {
      for (int rank = 1; rank <= kRanks && written < lines; ++rank, ++written) {
        const double price = round2(5 + unit(random) * 195);
        const double score = round2(95 - rank * 0.8 - unit(random) * 3);
        Json row = Json::object();
        row["trade_date"] = days[d];
        row["created_at"] = days[d] + "T" + runTimes[run];
        row["run_id"] = "shadow-" + days[d] + "-" + std::to_string(run + 1);
        row["rank"] = rank;
        row["code"] = (random() % 2 ? "60" : "00") + std::to_string(1000 + random() % 9000);
        row["name"] = kNames[random() % std::size(kNames)];
        row["price"] = price;
        row["pct_chg"] = round2(unit(random) * 14 - 4);
        row["shadow_rank_score"] = score;
        row["scan_score"] = round2(score - unit(random) * 5);
        Json reasons = Json::array();
        for (int k = 0, n = 2 + static_cast<int>(random() % 4); k < n; ++k) {
          reasons.push_back(kReasons[random() % std::size(kReasons)]);
        }
        row["scan_reasons"] = reasons;
        row["shadow_entry_plan"] = {{"entry_target", round2(price * 0.985)},
                                    {"entry_high", round2(price * 1.005)},
                                    {"entry_low", round2(price * 0.96)},
                                    {"no_chase_above", round2(price * 1.04)},
                                    {"invalid_below", round2(price * 0.93)},
                                    {"plan_note", "回踩确认后分批介入，不追高"}};
        row["evidence_quality"] = {{"level", kLevels[random() % 3]},
                                   {"score", round2(unit(random) * 100)},
                                   {"sources", {"lhb", "northbound", "announcements"}}};
        row["anomaly_guard"] = {{"flags", random() % 7 == 0 ? Json::array({"gap_up"}) : Json::array()},
                                {"checked", true}};
        Json outcomes = Json::object();
        const std::size_t age = days.size() - 1 - d;
        const std::pair<const char*, std::size_t> horizons[] = {{"1d", 1}, {"3d", 3}, {"5d", 5}, {"10d", 10}};
        for (const auto& [key, span] : horizons) {
          if (age < span) continue;
          const double r = round2((unit(random) - 0.47) * 4 * std::sqrt(static_cast<double>(span)));
          outcomes[key] = {{"return_pct", r},
                           {"max_gain_pct", round2(std::max(r, 0.0) + unit(random) * 3)},
                           {"max_drawdown_pct", round2(-unit(random) * 4)},
                           {"close", round2(price * (1 + r / 100))}};
        }
        row["outcomes"] = outcomes;
        const bool sameDay = unit(random) < 0.3;
        const bool nextDay = unit(random) < 0.5;
        row["entry_buyability"] = {
            {"same_day", {{"buyable", sameDay}, {"first_buyable_at", sameDay ? "09:47" : ""}}},
            {"next_day", {{"buyable", nextDay}, {"first_buyable_at", nextDay ? "10:02" : ""}}},
            {"3d", {{"buyable", true}, {"first_buyable_at", "13:15"}}}};
        row["factor_scores"] = {{"momentum", round2(unit(random))}, {"volume", round2(unit(random))},
                                {"value", round2(unit(random))}, {"quality", round2(unit(random))}};
        out << row.dump() << '\n';
      }
    }
  }
  out.close();
  return fs::file_size(file);
}

struct Measurement {
  double seconds = 0;
  long peakKb = 0;
  long startKb = 0;
  long long sampleCount = 0;
  long long closed = 0;
  double t10Avg = 0;
  double t10Win = 0;
  double lastCurveValue = 0;
  long long records = 0;
};

// Loads the history in a child process, so the peak memory is the load's own.
Measurement measureInChild(const std::string& root) {
  int fds[2];
  if (::pipe(fds) != 0) std::perror("pipe"), std::exit(1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Measurement m;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    m.startKb = usage.ru_maxrss;
    const auto start = std::chrono::steady_clock::now();
    const auto stats =
        zorvane::effectiveness::_loadShadowTop10Effectiveness(root, Json::object());
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &usage);
    m.peakKb = usage.ru_maxrss;
    m.sampleCount = stats.sampleCount;
    m.closed = stats.closedSampleCount;
    m.t10Avg = stats.t10.avgReturn;
    m.t10Win = stats.t10.winRate;
    m.lastCurveValue = stats.equityCurve.empty() ? 0 : stats.equityCurve.back().value;
    m.records = static_cast<long long>(stats.recentRecords.size());
    [[maybe_unused]] auto n = ::write(fds[1], &m, sizeof m);
    ::_exit(0);
  }
  ::close(fds[1]);
  Measurement m;
  const auto n = ::read(fds[0], &m, sizeof m);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (n != static_cast<ssize_t>(sizeof m) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the load failed in the child process\n");
    std::exit(1);
  }
  return m;
}

// Runs the Python baseline; its output's last line is "seconds=<s> peak_kb=<kb> ...".
std::string runPython(const std::string& script, const std::string& root) {
  const std::string output = root + "/python_baseline.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string history = root + kHistory;
  std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>(history.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return "python3 could not be started";
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ifstream in(output);
  std::string line;
  std::string last;
  while (std::getline(in, line)) last = line;
  return last;
}

double fieldOf(const std::string& text, const std::string& name) {
  const auto at = text.find(name + "=");
  return at == std::string::npos ? 0 : std::atof(text.c_str() + at + name.size() + 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  bool keep = false;
  std::string python;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lines" && i + 1 < argc) sizes.push_back(std::stoull(argv[++i]));
    else if (arg == "--keep") keep = true;
    else if (arg == "--python" && i + 1 < argc) python = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--lines N]... [--keep] [--python SCRIPT]\n", argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) sizes = {100000, 1000000};

  for (const std::size_t lines : sizes) {
    std::string pattern = (fs::temp_directory_path() / "zorvane-history-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return std::perror("mkdtemp"), 1;
    const std::string root = pattern;
    const auto genStart = std::chrono::steady_clock::now();
    const auto bytes = writeHistory(root, lines);
    const double genSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - genStart).count();
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("history: %zu lines, %.1f MB (%.0f bytes/line), generated in %.1f s\n", lines, mb,
                static_cast<double>(bytes) / static_cast<double>(lines), genSeconds);

    measureInChild(root);  // warm the page cache
    const Measurement m = measureInChild(root);
    std::printf("  load: %.3f s, %.0f MB/s, peak RSS %.1f MB (%.1f MB before the load)\n", m.seconds,
                mb / m.seconds, m.peakKb / 1024.0, m.startKb / 1024.0);
    std::printf("  result: top10 samples %lld, T+1 closed %lld, T+10 win %.4f avg %.6f, curve end %.6f, "
                "recent %lld\n",
                m.sampleCount, m.closed, m.t10Win, m.t10Avg, m.lastCurveValue, m.records);
    if (!python.empty()) {
      const std::string result = runPython(python, root);
      std::printf("  python: %s\n", result.c_str());
      const double seconds = fieldOf(result, "seconds");
      if (seconds > 0) {
        std::printf("  speed-up over Python json: %.1fx (python peak RSS %.1f MB)\n", seconds / m.seconds,
                    fieldOf(result, "peak_kb") / 1024.0);
      }
    }
    std::fflush(stdout);
    if (keep) {
      std::printf("  kept in %s\n", root.c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  }
  return 0;
}
