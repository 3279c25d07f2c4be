// Measures the shadow history load on generated histories of realistic ~1 KB rows.
//
//   history_load_bench [--lines N]... [--keep] [--python SCRIPT]
//   history_load_bench --reload [--lines N]... [--repeats N] [--cli ZORVANE_CLI] [--idle-seconds S]
//   history_load_bench --profile ROOT [--repeats N]
//
// For each size (default 100000 and 1000000 lines) it writes a project folder into a fresh
// temporary folder, then loads its snapshot in a child process and prints the load's time,
// throughput and the child's peak resident memory (getrusage). With --python it also runs the
// Python baseline (bench/python_baseline.py) on the same file and prints the speed ratio.
//
// With --reload it measures the snapshot load with a kept loader instead (medians of wall
// and CPU time): a full read, a re-read with the history unchanged, a re-read after 1,000
// appended lines, one after the last 1,000 lines written again, the history part of a full
// read against simdjson parsing every line and nothing else, the memory over 100 incremental
// re-reads, and (with --cli) the CPU that `zorvane-cli watch` uses while nothing changes.
//
// With --profile it only loads the history of an existing project folder (one kept with --keep)
// the given number of times, for a profiler to watch without the generator in the way, each
// time followed by the bare parse for comparison.

#include "effectiveness/effectiveness_stats.h"
#include "effectiveness/history_line_reader.h"
#include "effectiveness/history_row_selection.h"
#include "effectiveness/shadow_history_cache.h"
#include "effectiveness/shadow_history_loader.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/json_values.h"

#include <simdjson.h>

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
#include <iterator>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <vector>

// Handed to both posix_spawn calls so the Python baseline and the watched CLI run with this
// process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using zorvane::store::Json;

// Appended to a project root; the loader, the bare parse, the profile mode and the Python baseline
// all read this same file.
constexpr const char* kHistory = "/data-cache/market-scan-shadow/recommendations.jsonl";

// Drawn at random for each row's name field, so names repeat across codes.
const char* const kNames[] = {"贵州茅台", "宁德时代", "招商银行", "比亚迪", "中国平安", "隆基绿能",
                              "药明康德", "恒瑞医药", "海康威视", "立讯精密", "紫金矿业", "东方财富"};
// Each row lists two to five of these, drawn with repeats allowed.
const char* const kReasons[] = {"放量突破", "均线多头排列", "MACD金叉", "北向资金加仓", "行业景气上行",
                                "机构调研密集", "业绩预增", "筹码集中", "缩量回踩", "板块轮动领涨"};
const char* const kLevels[] = {"high", "medium", "low"};

// A trading calendar: weekdays from 2000-01-03 on.
std::vector<std::string> tradingDays(std::size_t count) {
  std::vector<std::string> days;
  std::tm first{};
  // tm_year counts from 1900. Noon is chosen so that stepping by 86400 seconds stays on the next
  // calendar date even when a daylight-saving shift moves the clock by an hour; tm_isdst = -1 lets
  // mktime decide whether daylight saving applies.
  first.tm_year = 100;
  first.tm_mon = 0;
  first.tm_mday = 3;
  first.tm_hour = 12;
  first.tm_isdst = -1;
  std::time_t t = std::mktime(&first);
  while (days.size() < count) {
    std::tm local{};
    ::localtime_r(&t, &local);
    // Only Saturdays (6) and Sundays (0) are skipped; holidays still count as trading days.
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
  // Each formatted piece must fit in 511 bytes, so every appendf call below stays well under that.
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the full length it wanted, so it is clamped to what the buffer held; longer
  // output is cut, not grown.
  out.append(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// Together these give 150 rows per trading day: three runs of 50 ranks each.
constexpr int kRanks = 50;
constexpr int kRuns = 3;

// Writes history rows `first` to `first + count` of the sequence: every trading day three
// pipeline runs, each listing ranks 1 to 50; outcomes are filled for all but the latest days
// (of a history of `total` rows).
void writeRows(std::FILE* out, std::size_t first, std::size_t count, std::size_t total) {
  const std::size_t perDay = kRanks * kRuns;
  // One extra day covers a partial last day. For example, 100000 rows / 150 = 666 whole days, so
  // 667 dates (indices 0 to 666) are made.
  const auto days = tradingDays(std::max(total, first + count) / perDay + 1);
  // The day index of the newest row; outcomes are measured back from it, so rows near the end get
  // fewer horizons.
  const std::size_t lastDay = total / perDay;
  // The seed depends on `first`, so the same call always writes the same rows, while an appended
  // batch draws different values from the rows before it.
  std::mt19937_64 random(42 + first);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto round2 = [](double x) { return std::round(x * 100) / 100; };
  const char* runTimes[] = {"09:35:12.481", "12:05:44.019", "15:32:08.733"};
  std::string row;
  for (std::size_t line = first; line < first + count; ++line) {
    const std::size_t d = line / perDay;
    const int run = static_cast<int>(line / kRanks % kRuns);
    const int rank = static_cast<int>(line % kRanks) + 1;
    {
      const char* date = days[d].c_str();
      {
        // Price is uniform between 5 and 200. Score drops 0.8 per rank, minus up to 3 of noise, so
        // rank 1 scores about 91 to 94.
        const double price = round2(5 + unit(random) * 195);
        const double score = round2(95 - rank * 0.8 - unit(random) * 3);
        row.clear();
        appendf(row, R"({"trade_date":"%s","created_at":"%sT%s","run_id":"shadow-%s-%d","rank":%d,)",
                date, date, runTimes[run], date, run + 1, rank);
        // Codes are "60" or "00" followed by four digits from 1000 to 9999, so the same code can
        // appear on many rows of a day.
        appendf(row, R"("code":"%s%04d","name":"%s","price":%.2f,"pct_chg":%.2f,)",
                random() % 2 ? "60" : "00", static_cast<int>(1000 + random() % 9000),
                kNames[random() % std::size(kNames)], price, round2(unit(random) * 14 - 4));
        appendf(row, R"("shadow_rank_score":%.2f,"scan_score":%.2f,"scan_reasons":[)", score,
                round2(score - unit(random) * 5));
        // n is fixed once, when the loop starts: 2 plus a value from 0 to 3, so 2 to 5 reasons.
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
        // Days between this row and the newest day. It is zero for rows on the newest day, or on
        // the day after it in a partial batch.
        const std::size_t age = lastDay > d ? lastDay - d : 0;
        const std::pair<const char*, std::size_t> horizons[] = {{"1d", 1}, {"3d", 3}, {"5d", 5}, {"10d", 10}};
        // This local `first` only tracks whether a comma is needed; it hides the parameter of the
        // same name inside this block.
        bool first = true;
        for (const auto& [key, span] : horizons) {
          // A horizon is written only once enough days have passed. For example, age 4 writes 1d
          // and 3d but not 5d or 10d, and rows of the newest day get an empty outcomes object.
          if (age < span) continue;
          // (u - 0.47) * 4 lies between -1.88 and 2.12, so returns lean slightly positive and
          // widen with the square root of the span (10d spreads about 3.2 times as far as 1d).
          const double r = round2((unit(random) - 0.47) * 4 * std::sqrt(static_cast<double>(span)));
          appendf(row,
                  R"(%s"%s":{"return_pct":%.2f,"max_gain_pct":%.2f,"max_drawdown_pct":%.2f,"close":%.2f})",
                  first ? "" : ",", key, r, round2(std::max(r, 0.0) + unit(random) * 3),
                  round2(-unit(random) * 4), round2(price * (1 + r / 100)));
          first = false;
        }
        // Same-day entries are buyable about 30 % of the time and next-day entries about 50 %;
        // when not buyable, the time is an empty string.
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
        // Each row already ends in '\n', so the file is one JSON document per line.
        std::fwrite(row.data(), 1, row.size(), out);
      }
    }
  }
}

// Writes a history of `lines` rows, and the one report a snapshot needs besides; returns the
// history's size.
std::uintmax_t writeHistory(const std::string& root, std::size_t lines) {
  // The snapshot loader also expects this report; its empty top_rows keeps it from adding work
  // beyond the history.
  const fs::path shadow = root + "/reports/latest/market_scan_shadow.json";
  fs::create_directories(shadow.parent_path());
  std::ofstream(shadow) << R"({"date": "2026-05-08", "generated_at": "2026-05-08 09:50:00", "top_rows": []})";
  const fs::path file = root + kHistory;
  fs::create_directories(file.parent_path());
  std::FILE* out = std::fopen(file.c_str(), "wb");
  // A file that cannot be opened ends the whole benchmark.
  if (!out) std::perror("fopen"), std::exit(1);
  // Passing total = lines makes the newest days of this history the ones without outcomes.
  writeRows(out, 0, lines, lines);
  std::fclose(out);
  // Returned so that main can report the size in bytes per line and the load speed in MB/s.
  return fs::file_size(file);
}

// Appends the rows that follow the first `existing` ones.
void appendHistory(const std::string& root, std::size_t existing, std::size_t count) {
  std::FILE* out = std::fopen((root + kHistory).c_str(), "ab");
  if (!out) std::perror("fopen"), std::exit(1);
  // total is set to the new end of the file, so the newest of the appended rows lack outcomes, as
  // a live writer's would.
  writeRows(out, existing, count, existing + count);
  std::fclose(out);
}

// Appends the file's last `count` lines again, as a writer that repeats its last run does.
void repeatLastLines(const std::string& root, std::size_t count) {
  const std::string path = root + kHistory;
  std::ifstream in(path, std::ios::binary);
  const auto size = static_cast<std::streamoff>(fs::file_size(path));
  // Only the last 8 MiB are read, so `count` lines must fit in it; 1,000 rows of about 1 KB do.
  const std::streamoff from = std::max<std::streamoff>(0, size - std::streamoff{8} * 1024 * 1024);
  in.seekg(from);
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = tail.size();
  // Scans backward, counting newlines. The file's final '\n' is the first one found, so stopping
  // at the (count + 1)-th leaves `start` just after it. Example: with count 2 and tail
  // "a\nb\nc\n", the third newline is at index 1, so start = 2 and "b\nc\n" is appended. With
  // fewer lines, start reaches 0 and the whole tail is copied.
  for (std::size_t found = 0; found <= count && start > 0;) {
    --start;
    if (tail[start] == '\n' && ++found > count) ++start;
  }
  std::FILE* out = std::fopen(path.c_str(), "ab");
  if (!out) std::perror("fopen"), std::exit(1);
  std::fwrite(tail.data() + start, 1, tail.size() - start, out);
  std::fclose(out);
}

double cpuSeconds(const rusage& usage) {
  // Seconds and microseconds of user and system time are summed separately, then combined.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sent from child to parent as raw bytes through a pipe, so it must stay a plain, trivially
// copyable struct.
struct Measurement {
  double seconds = 0;
  double cpu = 0;
  long peakKb = 0;
  // ru_maxrss before the load, in kilobytes on Linux. It already includes what the forked child
  // shares with the parent, so peakKb minus startKb is roughly the load's own growth.
  long startKb = 0;
  long long sampleCount = 0;
  long long closed = 0;
  double t10Avg = 0;
  double t10Win = 0;
  double lastCurveValue = 0;
  long long records = 0;
};

// Loads the snapshot in a child process, so the peak memory is the load's own.
Measurement measureInChild(const std::string& root) {
  int fds[2];
  if (::pipe(fds) != 0) std::perror("pipe"), std::exit(1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Measurement m;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // The child has its own rusage, so this maximum covers only the memory already mapped at the
    // fork and not any earlier peak of the parent.
    m.startKb = usage.ru_maxrss;
    const double cpuStart = cpuSeconds(usage);
    const auto start = std::chrono::steady_clock::now();
    // The whole snapshot, as `zorvane-cli snapshot` loads it.
    const auto snapshot = zorvane::snapshot::SnapshotLoader(root).load();
    const auto& stats = snapshot->effectiveness;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &usage);
    m.peakKb = usage.ru_maxrss;
    m.cpu = cpuSeconds(usage) - cpuStart;
    m.sampleCount = stats.sampleCount;
    m.closed = stats.closedSampleCount;
    m.t10Avg = stats.t10.avgReturn;
    m.t10Win = stats.t10.winRate;
    // Derived from the loaded statistics so that runs can be checked for the same result; an empty
    // equity curve reports 0.
    m.lastCurveValue = stats.equityCurve.empty() ? 0 : stats.equityCurve.back().value;
    m.records = static_cast<long long>(stats.recentRecords.size());
    // A single write of a struct this small on a pipe is not split, so the parent's single read
    // below gets all of it.
    [[maybe_unused]] auto n = ::write(fds[1], &m, sizeof m);
    ::_exit(0);
  }
  ::close(fds[1]);
  Measurement m;
  const auto n = ::read(fds[0], &m, sizeof m);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A short read, a crash (not WIFEXITED) or a non-zero exit all stop the benchmark, so a failed
  // load is never printed as a timing.
  if (n != static_cast<ssize_t>(sizeof m) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the load failed in the child process\n");
    std::exit(1);
  }
  return m;
}

// Runs the Python baseline; its output's last line is "seconds=<s> peak_kb=<kb> ...".
std::string runPython(const std::string& script, const std::string& root) {
  // Written inside the project folder, so it is removed together with the folder unless --keep is
  // given.
  const std::string output = root + "/python_baseline.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the child's stdout goes to the file; stderr stays on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string history = root + kHistory;
  std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>(history.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks python3 up on PATH.
  if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    // Returned as the result line. fieldOf finds no "seconds=" in it, so main skips the speed-up
    // line.
    return "python3 could not be started";
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit status is not checked; whatever the last line of output is gets returned, and it is
  // empty if there was no output.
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

// ---- Reloads (--reload). ----

struct Timing {
  double wall = 0;
  double cpu = 0;
};

// RUSAGE_SELF counts the CPU of every thread in this process, so a multi-threaded load can show
// more CPU time than wall time.
template <typename Work>
Timing timed(Work&& work) {
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  work();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  return {wall, cpuSeconds(after) - cpuSeconds(before)};
}

struct Medians {
  std::vector<double> wall;
  std::vector<double> cpu;
  void add(const Timing& t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
  // Takes the vector by value so that sorting leaves the stored samples in run order.
  static double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For an even count, the two middle values are averaged: {1, 3, 5, 7} gives (3 + 5) / 2 = 4.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }
  std::string text() const {
    char out[160];
    std::snprintf(out, sizeof out, "median %.1f ms wall, %.1f ms CPU (%zu runs)", median(wall) * 1e3,
                  median(cpu) * 1e3, wall.size());
    return out;
  }
};

// Every line parsed by simdjson's DOM parser and nothing else, reading as the loader does.
std::size_t bareParse(const std::string& path) {
  simdjson::dom::parser parser;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::perror("open"), std::exit(1);
  // Reads 4 MiB at a time; the buffer starts at two chunks plus the padding simdjson requires past
  // the end of its input.
  constexpr std::size_t kChunk = std::size_t{4} << 20;
  std::vector<char> buffer(2 * kChunk + simdjson::SIMDJSON_PADDING);
  std::size_t filled = 0;
  std::size_t parsed = 0;
  while (true) {
    const ssize_t n = ::read(fd, buffer.data() + filled, kChunk);
    if (n < 0) std::perror("read"), std::exit(1);
    filled += static_cast<std::size_t>(n);
    const char* p = buffer.data();
    const char* end = buffer.data() + filled;
    while (true) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      // A partial line with more data still to come is kept for the next read. At end of file (n
      // == 0), the unterminated last piece is parsed instead.
      if (!lf && n > 0) break;
      const char* stop = lf ? lf : end;
      // Empty lines, such as two newlines in a row, are skipped and not counted.
      if (stop > p) {
        simdjson::dom::element value;
        // realloc_if_needed = false makes simdjson parse in place without copying; this relies on
        // SIMDJSON_PADDING bytes being readable after every line, which the sizing of the buffer
        // provides.
        if (parser.parse(reinterpret_cast<const std::uint8_t*>(p), static_cast<std::size_t>(stop - p), false)
                .get(value)) {
          std::fprintf(stderr, "bare parse failed\n"), std::exit(1);
        }
        ++parsed;
      }
      if (!lf) break;
      p = lf + 1;
    }
    if (n == 0) break;
    // The unfinished line moves to the front, so the next read appends directly after it.
    const std::size_t rest = static_cast<std::size_t>(end - p);
    std::memmove(buffer.data(), p, rest);
    filled = rest;
    // Grows the buffer when a long leftover line plus a full chunk would reach into the padding.
    if (filled + kChunk > buffer.size() - simdjson::SIMDJSON_PADDING) buffer.resize(filled + kChunk + simdjson::SIMDJSON_PADDING);
  }
  ::close(fd);
  return parsed;
}

// Reads Linux's /proc/self/status; atol skips the spaces after the field name and stops at " kB".
// It returns 0 if the field is missing.
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

// CPU seconds (user + system) of another process so far.
double processCpu(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may itself contain spaces, so fields are counted from the last
  // ')'. The first field after it is field 3 (the state).
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 14 and 15 of /proc/<pid>/stat are user and system time in clock ticks.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  // Dividing by the ticks per second turns ticks into seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void reloadBench(const std::string& root, std::size_t lines, int repeats, const std::string& cli,
                 int idleSeconds) {
  using zorvane::snapshot::SnapshotLoader;
  const std::string history = root + kHistory;
  // Counts the rows written so far, so that each append continues the sequence where the file
  // ends.
  std::size_t total = lines;

  Medians full, unchanged, appended, repeated, historyPart, bare;
  for (int r = 0; r < repeats; ++r) {
    // A new loader each time, so every sample is a cold full read that keeps no state from earlier
    // loads.
    full.add(timed([&] { SnapshotLoader(root).load(); }));
  }
  SnapshotLoader kept(root);
  // The first load of the kept loader is not timed; it fills the loader's state so the following
  // loads can be incremental.
  kept.load();
  for (int r = 0; r < repeats; ++r) unchanged.add(timed([&] { kept.load(); }));
  for (int r = 0; r < repeats; ++r) {
    // Each round leaves the file 1,000 rows longer, so later measurements run on a slightly larger
    // history.
    appendHistory(root, total, 1000);
    total += 1000;
    appended.add(timed([&] { kept.load(); }));
  }
  for (int r = 0; r < repeats; ++r) {
    repeatLastLines(root, 1000);
    // The repeated rows are also counted, so the memory child's appends start after them.
    total += 1000;
    repeated.add(timed([&] { kept.load(); }));
  }
  // A check of correctness, not a timing: the kept loader's statistics must equal those of a fresh
  // loader reading the same file.
  const bool same = kept.load()->effectiveness == SnapshotLoader(root).load()->effectiveness;
  for (int r = 0; r < repeats; ++r) {
    historyPart.add(timed([&] {
      // Only the history step of the load, on the same file, so that it can be set against the
      // bare parse below.
      zorvane::effectiveness::_loadShadowTop10EffectivenessFrom(history, Json::object());
    }));
    bare.add(timed([&] { bareParse(history); }));
  }
  std::printf("  whole snapshot, full read:            %s\n", full.text().c_str());
  std::printf("  whole snapshot, history unchanged:    %s\n", unchanged.text().c_str());
  std::printf("  whole snapshot, 1,000 lines appended: %s\n", appended.text().c_str());
  std::printf("  whole snapshot, last 1,000 lines again: %s\n", repeated.text().c_str());
  // Shares below 100 % show how much of a full read's CPU an incremental re-read still costs.
  std::printf("  CPU share of a full read: appended %.1f %%, last lines again %.1f %%\n",
              100 * Medians::median(appended.cpu) / Medians::median(full.cpu),
              100 * Medians::median(repeated.cpu) / Medians::median(full.cpu));
  std::printf("  full read / unchanged re-read: %.0fx wall; full / appended: %.0fx wall\n",
              Medians::median(full.wall) / Medians::median(unchanged.wall),
              Medians::median(full.wall) / Medians::median(appended.wall));
  std::printf("  incremental result equals a fresh load: %s\n", same ? "yes" : "NO");
  std::printf("  history part of a full read:          %s\n", historyPart.text().c_str());
  std::printf("  simdjson bare parse of every line:    %s\n", bare.text().c_str());
  std::printf("  history part / bare parse: %.2fx CPU, %.2fx wall\n",
              Medians::median(historyPart.cpu) / Medians::median(bare.cpu),
              Medians::median(historyPart.wall) / Medians::median(bare.wall));
  std::fflush(stdout);

  // Memory over 100 incremental re-reads, in a child so the figures are its own.
  const pid_t child = ::fork();
  if (child == 0) {
    SnapshotLoader loader(root);
    loader.load();
    std::size_t count = total;
    // Indexed by the number of re-reads done; rss[0] stays unused.
    long rss[101] = {};
    for (int i = 1; i <= 100; ++i) {
      appendHistory(root, count, 10);
      count += 10;
      loader.load();
      rss[i] = statusKb("VmRSS:");
    }
    std::printf("  100 incremental re-reads: RSS %.1f MB after 1, %.1f MB after 10, %.1f MB after 50, "
                "%.1f MB after 100; peak (VmHWM, includes the first full read) %.1f MB\n",
                rss[1] / 1024.0, rss[10] / 1024.0, rss[50] / 1024.0, rss[100] / 1024.0,
                statusKb("VmHWM:") / 1024.0);
    // _exit does not flush stdio, so the child's line must be flushed here or it is lost.
    std::fflush(stdout);
    ::_exit(0);
  }
  // Waiting keeps the child's line ahead of the watch results and stops both processes from
  // touching the folder at once.
  int status = 0;
  ::waitpid(child, &status, 0);

  // The idle measurement runs only with --cli and a positive --idle-seconds.
  if (!cli.empty() && idleSeconds > 0) {
    const std::string output = root + "/watch.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv = {const_cast<char*>(cli.c_str()), const_cast<char*>("watch"),
                               const_cast<char*>("--root"), const_cast<char*>(root.c_str()), nullptr};
    pid_t pid = 0;
    // Unlike runPython, posix_spawn does no PATH lookup, so --cli must name the binary by a path.
    if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      std::printf("  watch: could not start %s\n", cli.c_str());
      return;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::sleep(10);  // the first (full) load
    // Only CPU used between these two readings counts. Nothing touches the folder meanwhile, so it
    // is the cost of watching an unchanged history.
    const double before = processCpu(pid);
    ::sleep(static_cast<unsigned>(idleSeconds));
    const double after = processCpu(pid);
    ::kill(pid, SIGTERM);
    int watchStatus = 0;
    ::waitpid(pid, &watchStatus, 0);
    // Example: 0.060 s of CPU over 60 s gives 0.100 % of one core. The exit code is -1 if SIGTERM
    // killed watch instead of letting it exit.
    std::printf("  watch idle: %.3f s CPU over %d s = %.3f %% of one core; exit %d after SIGTERM\n",
                after - before, idleSeconds, 100.0 * (after - before) / idleSeconds,
                WIFEXITED(watchStatus) ? WEXITSTATUS(watchStatus) : -1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  bool keep = false;
  std::string python;
  bool reload = false;
  int repeats = 5;
  std::string cli;
  int idleSeconds = 60;
  std::string profileRoot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option missing its value falls through to the usage message. A non-number after --lines
    // makes stoull throw.
    if (arg == "--lines" && i + 1 < argc) sizes.push_back(std::stoull(argv[++i]));
    else if (arg == "--keep") keep = true;
    else if (arg == "--python" && i + 1 < argc) python = argv[++i];
    else if (arg == "--reload") reload = true;
    else if (arg == "--repeats" && i + 1 < argc) repeats = std::atoi(argv[++i]);
    else if (arg == "--cli" && i + 1 < argc) cli = argv[++i];
    else if (arg == "--idle-seconds" && i + 1 < argc) idleSeconds = std::atoi(argv[++i]);
    else if (arg == "--profile" && i + 1 < argc) profileRoot = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: %s [--lines N]... [--keep] [--python SCRIPT]\n"
                   "       [--reload [--repeats N] [--cli ZORVANE_CLI] [--idle-seconds S]]\n"
                   "       %s --profile ROOT [--repeats N]\n",
                   argv[0], argv[0]);
      return 2;
    }
  }
  // Profile mode works on an existing folder and returns before anything is generated, so --lines,
  // --reload and --python are ignored.
  if (!profileRoot.empty()) {
    namespace eff = zorvane::effectiveness;
    const std::string path = profileRoot + kHistory;
    Medians loads, single, bare, statistics;
    for (int r = 0; r < repeats; ++r) {
      loads.add(timed([&] { eff::_loadShadowTop10EffectivenessFrom(path, Json::object()); }));
      // ShadowHistoryCache(1) is the run the output labels "one thread", timed against the default
      // history load above.
      single.add(timed([&] { eff::ShadowHistoryCache(1).load(path, Json::object()); }));
      bare.add(timed([&] { bareParse(path); }));
    }
    // The statistics alone, from rows read once.
    eff::HistoryRowSelection rows;
    {
      // The file is read once, from offset 0 to its full size, so the statistics loop below times
      // only the computation.
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat info {};
      ::fstat(fd, &info);
      eff::HistoryLineReader::read(fd, path, 0, static_cast<std::uint64_t>(info.st_size), 0, rows);
      ::close(fd);
    }
    for (int r = 0; r < repeats; ++r) {
      statistics.add(timed([&] { eff::EffectivenessStats::fromShadowTop10Records("", rows.records()); }));
    }
    std::printf("history part: %s (%u threads)\n", loads.text().c_str(),
                eff::HistoryLineReader::defaultThreads());
    std::printf("one thread:   %s\n", single.text().c_str());
    // Example: single 2.0 s wall against loads 0.5 s gives a 4.00x speed-up; loads CPU 1.2 s
    // against single 1.0 s prints +20.0 %.
    std::printf("  speed-up %.2fx wall for %+.1f %% CPU\n",
                Medians::median(single.wall) / Medians::median(loads.wall),
                100 * (Medians::median(loads.cpu) / Medians::median(single.cpu) - 1));
    std::printf("bare parse:   %s\nratio %.2fx CPU (one thread %.2fx)\n", bare.text().c_str(),
                Medians::median(loads.cpu) / Medians::median(bare.cpu),
                Medians::median(single.cpu) / Medians::median(bare.cpu));
    std::printf("statistics:   %s (%zu rows)\n", statistics.text().c_str(), rows.records().size());
    return 0;
  }
  // Without --lines, two sizes are run, 100,000 and 1,000,000 lines, each in its own folder.
  if (sizes.empty()) sizes = {100000, 1000000};

  for (const std::size_t lines : sizes) {
    std::string pattern = (fs::temp_directory_path() / "zorvane-history-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so a new folder is created on every run.
    if (!::mkdtemp(pattern.data())) return std::perror("mkdtemp"), 1;
    const std::string root = pattern;
    const auto genStart = std::chrono::steady_clock::now();
    const auto bytes = writeHistory(root, lines);
    const double genSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - genStart).count();
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("history: %zu lines, %.1f MB (%.0f bytes/line), generated in %.1f s\n", lines, mb,
                static_cast<double>(bytes) / static_cast<double>(lines), genSeconds);

    // Reload mode replaces the child-process load and the Python comparison for this size.
    if (reload) {
      reloadBench(root, lines, repeats, cli, idleSeconds);
      if (!keep) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
      }
      continue;
    }
    // The first child's result is thrown away; it only pulls the file into the page cache, so the
    // second run measures the load instead of the disk.
    measureInChild(root);  // warm the page cache
    const Measurement m = measureInChild(root);
    // Throughput uses decimal megabytes (1e6 bytes), while RSS is shown in 1024-kilobyte
    // megabytes.
    std::printf("  load: %.3f s (%.3f s CPU), %.0f MB/s, peak RSS %.1f MB (%.1f MB before the load)\n",
                m.seconds, m.cpu, mb / m.seconds, m.peakKb / 1024.0, m.startKb / 1024.0);
    std::printf("  result: top10 samples %lld, T+1 closed %lld, T+10 win %.4f avg %.6f, curve end %.6f, "
                "recent %lld\n",
                m.sampleCount, m.closed, m.t10Win, m.t10Avg, m.lastCurveValue, m.records);
    if (!python.empty()) {
      const std::string result = runPython(python, root);
      std::printf("  python: %s\n", result.c_str());
      const double seconds = fieldOf(result, "seconds");
      // Without a "seconds=" field, for example when python3 could not be started, no ratios are
      // printed.
      if (seconds > 0) {
        std::printf("  speed-up over Python json: %.1fx wall, %.1fx CPU (python peak RSS %.1f MB)\n",
                    seconds / m.seconds, fieldOf(result, "cpu") / m.cpu,
                    fieldOf(result, "peak_kb") / 1024.0);
      }
    }
    std::fflush(stdout);
    // A kept folder can be passed to --profile later.
    if (keep) {
      std::printf("  kept in %s\n", root.c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  }
  return 0;
}
