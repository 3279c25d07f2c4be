/*
 * Checks that ShadowHistoryCache, which keeps state from one load of a JSONL history to the next,
 * always gives the same EffectivenessStats or the same error text as a fresh
 * _loadShadowTop10EffectivenessFrom of the same bytes. EditedHistory owns a temporary file, a copy
 * of its content and one kept cache. Each edit goes to both the file and the copy, and check then
 * loads through the kept cache and afresh and compares the two outcomes. Scripted edit sequences,
 * random edits, same-size edits with the modification time put back, cancellation, reads split
 * into parts and loads from several threads cover the cases where the cache may reuse earlier
 * parsing and the cases where it must read the whole file. lastParsedFrom tells an appended-only
 * parse (the previous end) from a whole read (zero).
 */
#include "effectiveness/shadow_history_cache.h"

#include "effectiveness/history_line_reader.h"
#include "effectiveness/history_parse_buffer.h"
#include "effectiveness/shadow_history_loader.h"
#include "store/load_cancelled.h"
#include "store/report_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace zorvane::effectiveness {
namespace cache_test {

using store::Json;
using test_support::TempDir;

// Location of the history under each TempDir. TempDir::write returns the full path, and that path
// is what the loads are given.
constexpr const char* kHistory = "/data-cache/market-scan-shadow/recommendations.jsonl";

// A load's outcome: the statistics or the error's text.
using Outcome = std::variant<EffectivenessStats, std::string>;

// Only store::ReportError becomes text; any other exception leaves the test. Two failures
// therefore match only when their what() texts agree, line number included.
Outcome outcomeOf(const std::function<EffectivenessStats()>& load) {
  try {
    return load();
  } catch (const store::ReportError& error) {
    return std::string(error.what());
  }
}

// Gives a short text for assertion messages. It shows the error, or the fields most likely to
// differ.
std::string describe(const Outcome& outcome) {
  if (const auto* error = std::get_if<std::string>(&outcome)) return "error: " + *error;
  const auto& stats = std::get<EffectivenessStats>(outcome);
  return stats.label + " samples " + std::to_string(stats.sampleCount) + " recent " +
         std::to_string(stats.recentRecords.size()) + " generatedAt " + stats.generatedAt;
}

// Builds one JSONL line with no line break. The key is (day, rank). run sets the created_at hour
// to 1<run>, so a higher run is a later time. The code is 60 followed by rank*7+day in four
// digits: row(1, 2, 0) gives 600015. t1 is the 1d return and -t1 the 10d return. extra goes inside
// the object after scan_reasons, so it must begin with a comma.
std::string row(int day, int rank, int run, double t1 = 1.5, const std::string& extra = "") {
  char text[400];
  std::snprintf(text, sizeof text,
                R"({"trade_date":"2026-05-%02d","rank":%d,"created_at":"2026-05-%02dT1%d:00:00",)"
                R"("code":"60%04d","outcomes":{"1d":{"return_pct":%.2f},"10d":{"return_pct":%.2f}},)"
                R"("scan_reasons":["r%d"]%s})",
                day, rank, day, run, rank * 7 + day, t1, -t1, run, extra.c_str());
  return text;
}

// One history file edited step by step; after every step a kept cache and a fresh load of the
// same bytes must agree.
class EditedHistory {
 public:
  // The kept cache splits its reads into up to `parts` parts of at least `minPartBytes`.
  explicit EditedHistory(unsigned parts = 0, std::size_t minPartBytes = historyPartMinBytes)
      : cache_(parts, minPartBytes) {
    // Creates the empty file first, so the first check loads an existing empty history rather than
    // a missing one.
    path_ = dir_.write(kHistory, "");
  }

  const std::string& path() const { return path_; }
  std::string content() const { return content_; }

  // "ab" always writes at the end of the same inode; the copy grows the same way.
  void append(const std::string& bytes) {
    std::FILE* out = std::fopen(path_.c_str(), "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    content_ += bytes;
  }
  // The same file (inode) written from the start.
  void rewrite(const std::string& bytes) {
    // "r+b" does not truncate. Bytes shorter than the old content leave its tail in place. The
    // copy does the same: over "abcdef", rewrite("XY") gives "XYcdef".
    std::FILE* out = std::fopen(path_.c_str(), "r+b");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    if (bytes.size() > content_.size()) content_ = bytes;
    else content_.replace(0, bytes.size(), bytes);
  }
  // Writing past the end extends the file. A gap left by fseek reads back as zeros, and the resize
  // pads the copy with '\0' to match before replace, which keeps replace in range.
  void overwriteAt(std::size_t at, const std::string& bytes) {
    std::FILE* out = std::fopen(path_.c_str(), "r+b");
    std::fseek(out, static_cast<long>(at), SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    if (at + bytes.size() > content_.size()) content_.resize(at + bytes.size());
    content_.replace(at, bytes.size(), bytes);
  }
  // ASSERT_EQ here only returns from truncate. A size above the current one extends with zeros, as
  // resize does.
  void truncate(std::size_t size) {
    ASSERT_EQ(::truncate(path_.c_str(), static_cast<off_t>(size)), 0);
    content_.resize(size);
  }
  // A new file renamed over the old one (a new inode).
  void replace(const std::string& bytes) {
    // Writes a temporary file next to the history and renames it over the path. The cache then
    // sees the same path with a new file behind it.
    const std::string temporary = path_ + ".new";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::filesystem::rename(temporary, path_);
    content_ = bytes;
  }

  // Loads with the kept cache and afresh and expects the same outcome.
  void check(const std::string& step) {
    const auto kept = outcomeOf([&] { return cache_.load(path_, Json::object()); });
    const auto fresh = outcomeOf([&] { return _loadShadowTop10EffectivenessFrom(path_, Json::object()); });
    ASSERT_TRUE(kept == fresh) << step << "\n kept:  " << describe(kept) << "\n fresh: " << describe(fresh);
  }

  // Gives tests the kept cache, to read lastParsedFrom or to share it between threads.
  ShadowHistoryCache& cache() { return cache_; }

 private:
  TempDir dir_;
  std::string path_;
  std::string content_;
  // Declared after dir_, so it is destroyed before the temporary directory is removed.
  ShadowHistoryCache cache_;
};

// One named edit applied to the history before the next comparison.
struct Step {
  std::string name;
  std::function<void(EditedHistory&)> edit;
};

struct Sequence {
  std::string name;
  std::vector<Step> steps;
};

TEST(ShadowHistoryCache, EditSequencesMatchAFreshLoadAfterEveryStep) {
  const std::string big(70 << 10, ' ');  // pushes rows out of the first 64 KB
  // Each sequence starts from its own empty EditedHistory. Edits cover partial lines, CR LF split
  // between loads, failing lines, rewrites, truncation, replacement, removal and repeated lines.
  const std::vector<Sequence> sequences = {
      {"appends",
       {{"first rows", [](auto& h) { h.append(row(1, 1, 0) + "\n" + row(1, 2, 0) + "\n"); }},
        {"a later run replaces", [](auto& h) { h.append(row(1, 1, 1, 9) + "\n"); }},
        {"an earlier run loses", [](auto& h) { h.append(row(1, 2, 0, -3) + "\n" + row(1, 2, 0, 4) + "\n"); }},
        {"nothing changed", [](auto&) {}},
        {"a new day", [](auto& h) { h.append(row(2, 1, 0) + "\r\n\r\n" + row(2, 11, 0) + "\r"); }}}},
      {"partial lines",
       {{"rows", [](auto& h) { h.append(row(1, 1, 0) + "\n"); }},
        {"half a line (not valid JSON yet)", [](auto& h) { h.append(row(1, 1, 2).substr(0, 30)); }},
        {"the rest of it", [](auto& h) { h.append(row(1, 1, 2).substr(30) + "\n"); }},
        {"a whole line without its end", [](auto& h) { h.append(row(1, 3, 0)); }},
        {"same, unchanged", [](auto&) {}},
        {"a later run of a new key, unfinished", [](auto& h) { h.append("\n" + row(3, 4, 0)); }},
        {"its line end", [](auto& h) { h.append("\n"); }}}},
      {"CR LF split between loads",
       {{"ends in CR", [](auto& h) { h.append(row(1, 1, 0) + "\r"); }},
        {"the LF follows, then a bad line", [](auto& h) { h.append("\n" + row(1, 2, 0) + "\nnot json\n"); }}}},
      {"CR LF split, line numbers",
       {{"ends in CR", [](auto& h) { h.append(row(1, 1, 0) + "\r"); }},
        {"LF alone", [](auto& h) { h.append("\n"); }},
        {"a bad line", [](auto& h) { h.append("{]\n"); }}}},
      {"a lone CR then more",
       {{"ends in CR", [](auto& h) { h.append(row(1, 1, 0) + "\r"); }},
        {"no LF: a new line", [](auto& h) { h.append(row(1, 2, 0) + "\r" + "{]\r"); }}}},
      {"a failed load is followed by a full read",
       {{"rows", [](auto& h) { h.append(row(1, 1, 0) + "\n"); }},
        {"a bad line", [](auto& h) { h.append("{bad\n"); }},
        {"the bad line mended in place", [](auto& h) { h.overwriteAt(h.content().size() - 5, "[1]\n\n"); }},
        {"more", [](auto& h) { h.append(row(1, 5, 1) + "\n"); }}}},
      {"rewrites and truncation",
       {{"rows", [](auto& h) { h.append(row(1, 1, 0) + "\n" + row(1, 2, 0) + "\n"); }},
        {"rewritten in place, same size", [](auto& h) { h.rewrite(row(1, 1, 0, 7.25) + "\n"); }},
        {"truncated to one line", [](auto& h) { h.truncate(row(1, 1, 0).size() + 1); }},
        {"truncated to nothing", [](auto& h) { h.truncate(0); }},
        {"grown again", [](auto& h) { h.append(row(4, 1, 0) + "\n"); }},
        {"truncated into a line", [](auto& h) { h.truncate(10); }}}},
      {"replaced",
       {{"rows", [](auto& h) { h.append(row(1, 1, 0) + "\n"); }},
        {"a new file, longer", [](auto& h) { h.replace(row(1, 1, 0) + "\n" + row(1, 1, 1, -2) + "\n"); }},
        {"appended to the new file", [](auto& h) { h.append(row(1, 2, 1) + "\n"); }}}},
      {"a change inside the checked window of a large file",
       {{"large", [&big](auto& h) { h.append(row(1, 1, 0) + "\n" + big + "\n" + row(1, 2, 0) + "\n"); }},
        {"the last row changed in place",
         [](auto& h) { h.overwriteAt(h.content().rfind("\"return_pct\":1.5") + 13, "7"); }},
        {"appended", [](auto& h) { h.append(row(2, 2, 0) + "\n"); }},
        {"the first row changed in place",
         [](auto& h) { h.overwriteAt(h.content().find("\"return_pct\":1.5") + 13, "9"); }}}},
      {"lines written again",
       {{"rows", [](auto& h) { h.append(row(1, 1, 0) + "\n" + row(1, 2, 0) + "\n"); }},
        {"the same lines again", [](auto& h) { h.append(row(1, 1, 0) + "\n" + row(1, 2, 0) + "\n"); }},
        {"a later run, other reasons", [](auto& h) { h.append(row(1, 1, 1) + "\n"); }},
        {"a later run, another return", [](auto& h) { h.append(row(1, 2, 1, -0.5) + "\n"); }},
        {"the last lines again", [](auto& h) { h.append(row(1, 1, 1) + "\n" + row(1, 2, 1, -0.5) + "\n"); }},
        {"an earlier run loses", [](auto& h) { h.append(row(1, 2, 0, 8) + "\n"); }},
        {"a new key among repeats", [](auto& h) { h.append(row(1, 1, 1) + "\n" + row(1, 3, 0) + "\n"); }}}},
      {"removed and recreated",
       {{"rows", [](auto& h) { h.append(row(1, 1, 0) + "\n"); }},
        {"removed", [](auto& h) { std::filesystem::remove(h.path()); }},
        {"recreated", [](auto& h) { h.replace(row(2, 2, 0) + "\n"); }}}},
  };
  // A fresh history per sequence keeps one sequence's cache state out of the next.
  for (const auto& sequence : sequences) {
    EditedHistory history;
    history.check(sequence.name + ": empty file");
    for (const auto& step : sequence.steps) {
      step.edit(history);
      history.check(sequence.name + ": " + step.name);
      // ASSERT in check only ends check, so the whole test stops here at the first mismatch rather
      // than piling up later ones.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Appended lines alone are parsed; an edit anywhere before the previous end, even one that
// keeps the size, the inode and the modification time, is seen and read whole.
TEST(ShadowHistoryCache, ParsesOnlyAppendedLinesOfAnUntouchedPrefix) {
  // Two 200 KB blank gaps make the file large enough that a whole reparse and an appended-only
  // parse are told apart.
  EditedHistory history;
  const std::string gap((200 << 10), ' ');
  history.append(row(1, 1, 0) + "\n" + gap + "\n" + row(1, 2, 0) + "\n" + gap + "\n");
  history.check("start");
  // The end of the already parsed content. An append alone must be parsed from exactly here.
  const std::size_t before = history.content().size();
  history.append(row(1, 3, 0) + "\n");
  history.check("append");
  EXPECT_EQ(history.cache().lastParsedFrom(), before);
  // Lands 100 KB into the first gap, which is a line of spaces. "{]" turns that blank line into a
  // bad one without changing the size. The append that follows changes the size, so only the
  // earlier bytes show the edit. Both loads must then report the same failing line, and the kept
  // cache must have read from zero.
  const std::size_t at = row(1, 1, 0).size() + 1 + (100 << 10);
  history.overwriteAt(at, "{]");  // not valid JSON, far from the start and the end
  history.append(row(1, 4, 0) + "\n");
  history.check("edit in the middle, then append");
  EXPECT_EQ(history.cache().lastParsedFrom(), 0u);
}

// A history of unique Top10 rows, each line padded to about 200 bytes.
std::string uniqueRow(int i, const char* tenDay) {
  // Every i gives a distinct (date, rank) key. Within a block of ten i values the date is fixed
  // and the ranks are 1 to 10. The day, month and year parts step with i/10, i/250 and i/3000, so
  // no date repeats: i = 257 gives month index 1, day index 0, rank 8. tenDay is copied in as raw
  // JSON number text.
  char text[400];
  std::snprintf(text, sizeof text,
                R"({"trade_date":"%04d-%02d-%02d","rank":%d,"created_at":"2020-01-01T10:00:00",)"
                R"("code":"6%05d","outcomes":{"1d":{"return_pct":0.5},"10d":{"return_pct":%s}},)"
                R"("scan_reasons":["r%d"],"pad":"%s"})",
                2000 + i / 3000, 1 + (i / 250) % 12, 1 + (i / 10) % 25, 1 + i % 10, i % 100000,
                tenDay, i % 7, std::string(40, 'p').c_str());
  return text;
}

TEST(ShadowHistoryCache, SameSizeEditsInPlaceAreSeenAnywhere) {
  // Lines around the middle and on both sides of every piece boundary of the parallel read.
  std::string text;
  std::vector<std::size_t> lineStarts;
  // Grows past two chunk boundaries plus 64 KB, so the read has pieces on both sides of each
  // boundary. lineStarts records where each line begins.
  for (int i = 0; text.size() < 2 * historyChunkBytes + (64 << 10); ++i) {
    lineStarts.push_back(text.size());
    text += uniqueRow(i, "-1.0127") + "\n";
  }
  const auto lineAt = [&](std::size_t offset) {
    return std::size_t(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) -
                       lineStarts.begin() - 1);
  };
  struct Case {
    std::string name;
    std::size_t line;
  };
  const std::vector<Case> cases = {
      {"first line", 0},
      {"middle", lineAt(text.size() / 2)},
      {"line across the first boundary", lineAt(historyChunkBytes)},
      {"line after the first boundary", lineAt(historyChunkBytes) + 1},
      {"line across the second boundary", lineAt(2 * historyChunkBytes)},
      {"last line", lineStarts.size() - 1},
  };
  // Every case with one and two parts; seven parts of about a megabyte for two of them.
  for (const auto& c : cases) {
    // The replacement has the same length as the value it replaces, so the file size stays
    // unchanged.
    const std::size_t at = text.find("-1.0127", lineStarts[c.line]);
    std::string edited = text;
    edited.replace(at, 7, "-9.0127");
    TempDir freshDir;
    // The expected result comes from a separate file holding the edited bytes.
    const auto fresh = _loadShadowTop10EffectivenessFrom(freshDir.write(kHistory, edited), Json::object());
    std::vector<unsigned> threadCounts{1u, 2u};
    if (c.name == "middle" || c.name == "last line") threadCounts.push_back(7u);
    for (const unsigned threads : threadCounts) {
      SCOPED_TRACE(c.name + ", threads " + std::to_string(threads));
      TempDir dir;
      const std::string path = dir.write(kHistory, text);
      // Up to `threads` parts of at least 1 MB each, so a multi-megabyte file really splits.
      ShadowHistoryCache cache(threads, std::size_t{1} << 20);
      // Primes the cache with the unedited file.
      const auto before = cache.load(path, Json::object());

      // The times are read before the write so they can be restored. Size, inode and modification
      // time then all match the primed state.
      struct stat status {};
      ASSERT_EQ(::stat(path.c_str(), &status), 0);
      std::FILE* out = std::fopen(path.c_str(), "r+b");
      std::fseek(out, static_cast<long>(at), SEEK_SET);
      std::fputs("-9.0127", out);
      std::fclose(out);
      // The modification time put back as it was: only the bytes tell.
      const struct timespec times[2] = {status.st_atim, status.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

      auto kept = cache.load(path, Json::object());
      // The 10d return changed, so the statistics must differ from the primed result.
      EXPECT_FALSE(kept == before);
      kept.generatedAt = fresh.generatedAt;  // the fresh copy is another file
      EXPECT_TRUE(kept == fresh);
      // Zero shows the kept cache reread the file from the start.
      EXPECT_EQ(cache.lastParsedFrom(), 0u);
    }
  }
}

// A load asked to stop gives up at the next part of the file; the next one reads it whole.
TEST(ShadowHistoryCache, ACancelledLoadStopsAtTheNextPart) {
  std::string text;
  // Just over one chunk, so the single-thread load crosses at least one part boundary.
  for (int i = 0; text.size() < historyChunkBytes + (64 << 10); ++i) text += uniqueRow(i, "1.5") + "\n";
  TempDir dir;
  const std::string path = dir.write(kHistory, text);
  ShadowHistoryCache cache(1);
  int asked = 0;
  // Returns false on its first call and true on its second. The load must pass one check and throw
  // at the next. asked being exactly 2 shows no further check runs once it has thrown.
  cache.setCancelCheck([&asked] { return ++asked > 1; });
  EXPECT_THROW(cache.load(path, Json::object()), store::LoadCancelled);
  EXPECT_EQ(asked, 2);
  // An empty function removes the check.
  cache.setCancelCheck({});
  // After the cancelled load, the next one matches a fresh load and reads from zero, so nothing
  // from the cancelled load is reused.
  EXPECT_TRUE(cache.load(path, Json::object()) == _loadShadowTop10EffectivenessFrom(path, Json::object()));
  EXPECT_EQ(cache.lastParsedFrom(), 0u);
}

// Random appends, partial lines, rewrites, truncations and replacements, each followed by the
// comparison with a fresh load.
TEST(ShadowHistoryCache, RandomEditsMatchAFreshLoad) {
  // A fixed seed makes every round reproducible from the round and step in the message.
  std::mt19937 random(20261216);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Covers LF, CR LF, a lone CR, a blank line, and a trailing space before CR LF.
  const char* breaks[] = {"\n", "\r\n", "\r", "\n\n", " \r\n"};
  // Builds 1 to 4 lines, since the loop runs pick(4) + 1 times. About 1 line in 12 is a bad JSON
  // fragment and 1 in 12 only spaces. The rest are rows on days 1 to 3 with ranks 1 to 22, so some
  // fall beyond 20, runs 0 to 3 and t1 from -20.0 to 19.9.
  const auto someLines = [&] {
    std::string text;
    for (int i = pick(4); i >= 0; --i) {
      switch (pick(12)) {
        case 0: text += "{\"rank\": 1,"; break;  // not valid JSON
        case 1: text += "   "; break;
        default: text += row(1 + pick(3), 1 + pick(22), pick(4), pick(400) / 10.0 - 20);
      }
      text += breaks[pick(5)];
    }
    return text;
  };
  const auto start = std::chrono::steady_clock::now();
  int rounds = 0;
  // Bounded by both time and rounds, so slow machines still finish.
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500) && rounds < 400) {
    // Every other round the kept cache reads in up to seven parts of a few bytes.
    EditedHistory history(rounds % 2 == 0 ? 1 : 7, rounds % 2 == 0 ? historyPartMinBytes : 16);
    for (int step = 0; step < 12; ++step) {
      // Out of 20: 10 whole appends, 4 partial appends, 2 truncations, 2 one-byte overwrites, and
      // the rest replacements. On an empty file, truncation and overwrite fall through to
      // replacement.
      const int kind = pick(20);
      std::string name;
      if (kind < 10) {
        name = "append";
        history.append(someLines());
      } else if (kind < 14) {
        name = "append a piece of a line";
        const std::string text = someLines();
        // Cuts at any length from 0 to the whole text, so lines often stop mid-token or between CR
        // and LF.
        history.append(text.substr(0, static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1))));
      } else if (kind < 16 && !history.content().empty()) {
        name = "truncate";
        history.truncate(static_cast<std::size_t>(pick(static_cast<int>(history.content().size()))));
      } else if (kind < 18 && !history.content().empty()) {
        name = "overwrite in place";
        const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(history.content().size())));
        // Picks one character of that eight-character string: a letter, a line break, a bracket, a
        // digit or a space.
        history.overwriteAt(at, std::string(1, "x\n{]0 9\r"[pick(8)]));
      } else {
        name = "replace";
        history.replace(someLines());
      }
      // The full content goes into the message so a failing case can be rebuilt.
      history.check("round " + std::to_string(rounds) + " step " + std::to_string(step) + " " + name +
                    "\ncontent: " + history.content());
      if (::testing::Test::HasFatalFailure()) return;
    }
    ++rounds;
  }
  EXPECT_GT(rounds, 0);
}

// A read split into parts merges them in file order: the later line wins a created_at tie
// across parts, and the first failing line in the file is the one reported.
TEST(ShadowHistoryCache, PartsGiveTheOutcomeOfOnePass) {
  const std::string good = row(3, 1, 1);
  const std::string bad = "{\"rank\": 1,";
  const std::string nul(1, '\0');
  struct Case {
    std::string name;
    std::string content;
  };
  std::string many;
  // 60 rows on 4 days with ranks 1 to 22 and runs 0 to 2. Every fifth line (i % 5 == 0) ends in CR
  // LF, so repeats of many recur across part boundaries.
  for (int i = 0; i < 60; ++i) many += row(1 + i % 4, 1 + i % 22, i % 3, i / 10.0 - 2) + (i % 5 ? "\n" : "\r\n");
  const std::vector<Case> cases = {
      {"keys repeated across parts", many + many + row(2, 2, 9) + "\n" + many},
      {"created_at ties and older rows later", many + row(1, 1, 0, 7) + "\n" + many + row(1, 1, 0, 8) + "\n" + many},
      {"a bad line in the last part", many + many + bad + "\n" + good + "\n"},
      {"bad lines in two parts", many + bad + "\n" + many + many + bad + "\n" + many},
      {"a NUL after an earlier bad line", many + bad + "\n" + many + many + good + nul + "\n" + many},
      {"a NUL line", many + many + "{\"a\": \"" + nul + "\"}\n" + many},
      {"carriage returns only", [&] { std::string t; for (int i = 0; i < 80; ++i) t += row(1 + i % 3, 1 + i % 20, i % 2) + "\r"; return t; }()},
      {"an unfinished last line", many + many + good.substr(0, 30)},
      {"blank lines at part ends", many + "\n\n   \n" + many + "\r\n\r\n" + many},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.write(kHistory, c.content);
    // A single-part cache gives the reference outcome.
    ShadowHistoryCache whole(1);
    const auto expected = outcomeOf([&] { return whole.load(path, Json::object()); });
    for (const unsigned parts : {2u, 7u}) {
      // A minimum part size of 1 byte lets the splits fall mid-content rather than only at
      // megabyte marks. The error text compared includes the line number, so the first failing
      // line must match too.
      ShadowHistoryCache split(parts, 1);
      const auto outcome = outcomeOf([&] { return split.load(path, Json::object()); });
      EXPECT_TRUE(outcome == expected) << c.name << ", " << parts << " parts\n split: " << describe(outcome)
                                       << "\n whole: " << describe(expected);
    }
  }
}

TEST(ShadowHistoryCache, ConcurrentLoadsShareOneCache) {
  EditedHistory history;
  std::string text;
  // 28 days × 20 ranks gives 560 rows, with three runs spread over the ranks.
  for (int day = 1; day <= 28; ++day) {
    for (int rank = 1; rank <= 20; ++rank) text += row(day, rank, rank % 3) + "\n";
  }
  history.append(text);
  const auto expected = _loadShadowTop10EffectivenessFrom(history.path(), Json::object());
  std::vector<EffectivenessStats> results(4);
  std::vector<std::thread> threads;
  // results is sized before the threads start, so each thread writes only its own element.
  for (auto& result : results) {
    threads.emplace_back([&history, &result] { result = history.cache().load(history.path(), Json::object()); });
  }
  // Joined before the results are read.
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_TRUE(result == expected);
}

}  // namespace cache_test
}  // namespace zorvane::effectiveness
