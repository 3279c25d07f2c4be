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
#include <cstdarg>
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

// Appends printf-style text (rows are written by hand: building them as documents would make
// the generator slower than the load it feeds).
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out.append(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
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
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) std::perror("fopen"), std::exit(1);
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto round2 = [](double x) { return std::round(x * 100) / 100; };
  const char* runTimes[] = {"09:35:12.481", "12:05:44.019", "15:32:08.733"};
  std::string row;
  std::size_t written = 0;
  for (std::size_t d = 0; d < days.size() && written < lines; ++d) {
    const char* date = days[d].c_str();
    for (int run = 0; run < kRuns && written < lines; ++run) {
      for (int rank = 1; rank <= kRanks && written < lines; ++rank, ++written) {
        const double price = round2(5 + unit(random) * 195);
        const double score = round2(95 - rank * 0.8 - unit(random) * 3);
        row.clear();
        appendf(row, R"({"trade_date":"%s","created_at":"%sT%s","run_id":"shadow-%s-%d","rank":%d,)",
                date, date, runTimes[run], date, run + 1, rank);
        appendf(row, R"("code":"%s%04d","name":"%s","price":%.2f,"pct_chg":%.2f,)",
                random() % 2 ? "60" : "00", static_cast<int>(1000 + random() % 9000),
                kNames[random() % std::size(kNames)], price, round2(unit(random) * 14 - 4));
        appendf(row, R"("shadow_rank_score":%.2f,"scan_score":%.2f,"scan_reasons":[)", score,
                round2(score - unit(random) * 5));
        for (int k = 0, n = 2 + static_cast<int>(random() % 4); k < n; ++k) {
          appendf(row, R"(%s"%s")", k ? "," : "", kReasons[random() % std::size(kReasons)]);
        }
        appendf(row,
                R"(],"shadow_entry_plan":{"entry_target":%.2f,"entry_high":%.2f,"entry_low":%.2f,)"
                R"("no_chase_above":%.2f,"invalid_below":%.2f,"plan_note":"回踩确认后分批介入，不追高"},)",
                round2(price * 0.985), round2(price * 1.005), round2(price * 0.96),
                round2(price * 1.04), round2(price * 0.93));
        appendf(row,
                R"("evidence_quality":{"level":"%s","score":%.2f,"sources":["lhb","northbound","announcements"]},)"
                R"("anomaly_guard":{"flags":[%s],"checked":true},"outcomes":{)",
                kLevels[random() % 3], round2(unit(random) * 100),
                random() % 7 == 0 ? R"("gap_up")" : "");
        const std::size_t age = days.size() - 1 - d;
        const std::pair<const char*, std::size_t> horizons[] = {{"1d", 1}, {"3d", 3}, {"5d", 5}, {"10d", 10}};
        bool first = true;
        for (const auto& [key, span] : horizons) {
          if (age < span) continue;
          const double r = round2((unit(random) - 0.47) * 4 * std::sqrt(static_cast<double>(span)));
          appendf(row,
                  R"(%s"%s":{"return_pct":%.2f,"max_gain_pct":%.2f,"max_drawdown_pct":%.2f,"close":%.2f})",
                  first ? "" : ",", key, r, round2(std::max(r, 0.0) + unit(random) * 3),
                  round2(-unit(random) * 4), round2(price * (1 + r / 100)));
          first = false;
        }
        const bool sameDay = unit(random) < 0.3;
        const bool nextDay = unit(random) < 0.5;
        appendf(row,
                R"(},"entry_buyability":{"same_day":{"buyable":%s,"first_buyable_at":"%s"},)"
                R"("next_day":{"buyable":%s,"first_buyable_at":"%s"},)"
                R"("3d":{"buyable":true,"first_buyable_at":"13:15"}},)",
                sameDay ? "true" : "false", sameDay ? "09:47" : "", nextDay ? "true" : "false",
                nextDay ? "10:02" : "");
        appendf(row,
                R"("factor_scores":{"momentum":%.2f,"volume":%.2f,"value":%.2f,"quality":%.2f}})"
                "\n",
                round2(unit(random)), round2(unit(random)), round2(unit(random)),
                round2(unit(random)));
        std::fwrite(row.data(), 1, row.size(), out);
      }
    }
  }
  std::fclose(out);
  return fs::file_size(file);
}

double cpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Measurement {
  double seconds = 0;
  double cpu = 0;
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
    const double cpuStart = cpuSeconds(usage);
    const auto start = std::chrono::steady_clock::now();
    const auto stats =
        zorvane::effectiveness::_loadShadowTop10Effectiveness(root, Json::object());
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &usage);
    m.peakKb = usage.ru_maxrss;
    m.cpu = cpuSeconds(usage) - cpuStart;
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
    std::printf("  load: %.3f s (%.3f s CPU), %.0f MB/s, peak RSS %.1f MB (%.1f MB before the load)\n",
                m.seconds, m.cpu, mb / m.seconds, m.peakKb / 1024.0, m.startKb / 1024.0);
    std::printf("  result: top10 samples %lld, T+1 closed %lld, T+10 win %.4f avg %.6f, curve end %.6f, "
                "recent %lld\n",
                m.sampleCount, m.closed, m.t10Win, m.t10Avg, m.lastCurveValue, m.records);
    if (!python.empty()) {
      const std::string result = runPython(python, root);
      std::printf("  python: %s\n", result.c_str());
      const double seconds = fieldOf(result, "seconds");
      if (seconds > 0) {
        std::printf("  speed-up over Python json: %.1fx wall, %.1fx CPU (python peak RSS %.1f MB)\n",
                    seconds / m.seconds, fieldOf(result, "cpu") / m.cpu,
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
