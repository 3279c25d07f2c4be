/*
 * Tests the JSON file layer. encodeJson writes a fixed two-space layout and refuses numbers that
 * are not finite. writeJsonFile and writeFileAtomically write through a temporary beside the
 * target, keep the replaced file's permissions, refuse targets that are not regular files and
 * links that leave an allowed folder, and remove stale temporaries. readJsonFile and
 * _readJsonObject enforce a size limit, a nesting limit and regular files only, read odd but
 * readable values leniently, and turn every failure into a ReportError with a kind and the path.
 * The fixture gives each test its own empty folder.
 */
#include "store/json_file.h"

#include "store/json_values.h"
#include "store/report_error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace zorvane::store {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a private folder under the system temporary directory and helpers
// to write, read and list it.
class JsonFileTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so concurrent runs and different tests
  // never share a folder.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("zorvane-json-file-" + std::to_string(::getpid()) + "-" + info->name());
    // Clears whatever an earlier, interrupted run of the same test left behind before recreating
    // the folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Tests that lock permissions down would otherwise keep remove_all from deleting what they made.
  void TearDown() override {
    std::error_code ec;
    // Adds owner rights back to the folder itself; errors are caught in ec so the cleanup never
    // throws.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Joins a relative name to the test folder.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Lists the names directly in the test folder, used to prove that no temporary or stray file was
  // left.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // Sorted, because the directory iteration order is not fixed.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Pins the exact text encodeJson writes: two-space indent, keys in insertion order, empty
// containers written as {} and [], and no trailing line break.
TEST(EncodeJson, LayoutMatchesTheFileFormat) {
  Json value = Json::object();
  value["b"] = 1;
  // A whole double such as 10.0 keeps its .0, while the integer -3 is written bare.
  value["a"] = Json::array({10.0, 0.5, -3, true, nullptr, Json::object(), Json::array()});
  value["text"] = "中文 \"q\" \\ \n\t\x01\x1f/\x7f";
  // 1e21 is written in exponent form, 1e+21, whereas 1e20 below is written in full digits.
  value["nested"] = Json::object({{"k", Json::array({Json::object({{"x", 1e21}})})}});
  value["empty"] = Json::object();
  value["b"] = 2;  // replacing keeps the key's place

  EXPECT_EQ(encodeJson(value),
            "{\n"
            "  \"b\": 2,\n"
            "  \"a\": [\n"
            "    10.0,\n"
            "    0.5,\n"
            "    -3,\n"
            "    true,\n"
            "    null,\n"
            "    {},\n"
            "    []\n"
            "  ],\n"
            "  \"text\": \"中文 \\\"q\\\" \\\\ \\n\\t\\u0001\\u001f/\x7f\",\n"
            "  \"nested\": {\n"
            "    \"k\": [\n"
            "      {\n"
            "        \"x\": 1e+21\n"
            "      }\n"
            "    ]\n"
            "  },\n"
            "  \"empty\": {}\n"
            "}");
  EXPECT_EQ(encodeJson(Json::object()), "{}");
  EXPECT_EQ(encodeJson(Json::array()), "[]");
  // Shows the switch to exponent form: 1e20 still fits in full digits and ends in .0.
  EXPECT_EQ(encodeJson(Json(1e20)), "100000000000000000000.0");
}

// Decoding the encoder's output must give the same value back: negative zero, a large integer, a
// character outside the basic plane and escaped controls.
TEST(EncodeJson, RoundTripsThroughTheDecoder) {
  const Json value = Json::parse(
      R"({"z":[1,2.5,{"y":"\u0000\b\f\r"}],"a":{"b":-0.0,"c":123456789012},"d":"𝄞"})");
  EXPECT_EQ(Json::parse(encodeJson(value)), value);
}

// NaN and both infinities are refused even inside a nested array, because the encoder checks every
// value.
TEST(EncodeJson, NonFiniteNumbersThrow) {
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
    const Json value = Json::object({{"list", Json::array({1, bad})}});
    // The exception is std::invalid_argument, not ReportError, since no file is involved.
    EXPECT_THROW(encodeJson(value), std::invalid_argument);
  }
}

// Missing parent folders are created, a second write replaces the first, and no temporary is left
// behind.
TEST_F(JsonFileTest, WritesCreatingParentsWithoutTrailingLineBreak) {
  const std::string file = path("a/b/c/data.json");
  writeJsonFile(file, Json::object({{"v", 10.0}}));
  // The file ends at the closing brace, without a line break.
  EXPECT_EQ(read(file), "{\n  \"v\": 10.0\n}");
  writeJsonFile(file, Json::array());
  EXPECT_EQ(read(file), "[]");
  // Only the new chain of folders appears at the top level.
  EXPECT_EQ(entries(), std::vector<std::string>{"a"});
  // No temporary file is left next to the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a/b/c"), fs::directory_iterator()), 1);
}

// A replaced file keeps mode 0640 instead of getting the mode used for new files.
TEST_F(JsonFileTest, KeepsThePermissionsOfTheReplacedFile) {
  const std::string file = path("data.json");
  write(file, "{}");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  writeJsonFile(file, Json::object({{"x", 1}}));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The value is encoded before any file work begins, so a bad value leaves the old file, the folder
// listing and missing parents as they were.
TEST_F(JsonFileTest, NonFiniteValueFailsBeforeAnythingIsTouched) {
  const std::string file = path("data.json");
  const std::string old = "{\n  \"keep\": \"me\"\n}";
  write(file, old);
  const Json bad = Json::object({{"price", std::numeric_limits<double>::quiet_NaN()}});
  // The old content is still intact after the throw.
  EXPECT_THROW(writeJsonFile(file, bad), std::invalid_argument);
  EXPECT_EQ(read(file), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"data.json"});

  // Nor is a missing parent folder created.
  EXPECT_THROW(writeJsonFile(path("new/data.json"), bad), std::invalid_argument);
  // A missing parent folder is not created either when the value is refused.
  EXPECT_FALSE(fs::exists(dir_ / "new"));
}

// An 8-byte file size limit makes writing the 200-character value fail partway through. The target
// must still hold its old bytes, and the temporary must be gone.
TEST_F(JsonFileTest, FailedWriteLeavesTheOldFileByteForByte) {
  const std::string file = path("data.json");
  const std::string old = "{\n  \"keep\": \"\xE4\xB8\xAD\"\n}";
  write(file, old);

  // Simulate a full disk: a file size limit below the new content makes write() fail.
  struct rlimit saved {};
  // The current limit is saved so it can be put back before the checks run.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past the limit the kernel sends SIGXFSZ, which would end the process. Ignoring it makes the
  // write fail with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = saved;
  // 8 bytes is less than the encoded value, so the temporary cannot be written in full.
  tight.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  bool threw = false;
  try {
    // The failure must be a FileSystem ReportError naming the target, not the temporary.
    writeJsonFile(file, Json::object({{"long", std::string(200, 'x')}}));
  } catch (const ReportError& error) {
    threw = true;
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    EXPECT_EQ(error.path(), file);
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Restoring the limit and handler here, before the non-fatal checks below, keeps the tight limit
  // from reaching later tests.
  std::signal(SIGXFSZ, previousHandler);

  // Recorded in the catch block and checked after restoring, so a write that does not throw also
  // fails the test.
  EXPECT_TRUE(threw);
  EXPECT_EQ(read(file), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"data.json"});  // temporary file removed
}

// A write into a folder without write permission throws and leaves the old file. It is skipped for
// root, which permissions do not bind.
TEST_F(JsonFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string file = path("ro/data.json");
  fs::create_directories(dir_ / "ro");
  write(file, "{\"old\": 1}");
  // Read and execute only: the file stays readable, but nothing can be created or renamed in the
  // folder.
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(writeJsonFile(file, Json::object({{"new", 2}})), ReportError);
  // Write permission is restored before reading, so the check below does not depend on the
  // folder's mode.
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
  EXPECT_EQ(read(file), "{\"old\": 1}");
}

// A folder standing where the file should be is refused and left in place, and no temporary is
// left.
TEST_F(JsonFileTest, TargetThatIsADirectoryFails) {
  fs::create_directories(dir_ / "taken.json");
  EXPECT_THROW(writeJsonFile(path("taken.json"), Json::object()), ReportError);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.json"));
  EXPECT_EQ(entries(), std::vector<std::string>{"taken.json"});
}

// A FIFO, a link to a FIFO and a link to a character device are all refused with a FileSystem
// error. Each is left as it was.
TEST_F(JsonFileTest, TargetsThatAreNotRegularFilesAreRefused) {
  ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(path("linked-pipe").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "linked-pipe", dir_ / "link.json");
  // A link to the null device, which writing through would silently discard.
  fs::create_symlink("/dev/null", dir_ / "null.json");
  for (const char* name : {"pipe.json", "link.json", "null.json"}) {
    try {
      writeJsonFile(path(name), Json::object());
      ADD_FAILURE() << name << " replaced";
    } catch (const ReportError& error) {
      EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem) << name;
      EXPECT_EQ(error.path(), path(name));
    }
  }
  // Each special file and link survives, so the write replaced none of them.
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.json"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "linked-pipe"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "null.json"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"link.json", "linked-pipe", "null.json",
                                                 "pipe.json"}));
}

// A regular file is removed only when its name is a dot, the target's name, .tmp- and ten
// lowercase letters or digits, and it is 120 seconds old. A fresh temporary, another file's
// temporary, other names and a folder are all kept.
TEST_F(JsonFileTest, StaleTemporariesOfTheTargetAreRemoved) {
  const auto age = [&](const std::string& name, int seconds) {
    const struct timeval past[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimes(path(name).c_str(), past), 0) << name;
  };
  // A temporary of data.json that has aged, so the write removes it.
  const char* stale = ".data.json.tmp-abcdefgh12";
  write(path(stale), std::string(1000, 'x'));
  age(stale, 120);
  // Kept: a temporary that may still be written, one of another file, other names, a folder.
  const char* kept[] = {".data.json.tmp-0123456789", ".other.json.tmp-abcdefgh12",
                        ".data.json.tmp-short", ".data.json.tmp-ABCDEFGH12", "data.json.tmp-abcdefgh12"};
  // The first kept name is left fresh, since a temporary that new may still be in use; all the
  // others are aged like the stale one.
  write(path(kept[0]), "x");
  for (int i = 1; i < 5; ++i) {
    write(path(kept[i]), "x");
    age(kept[i], 120);
  }
  // A folder with a matching name is aged too, and is still kept because it is not a regular file.
  fs::create_directory(dir_ / ".data.json.tmp-zzzzzzzzzz");
  age(".data.json.tmp-zzzzzzzzzz", 120);

  // The cleanup runs as part of this write, and the write itself still succeeds.
  writeJsonFile(path("data.json"), Json::object());
  EXPECT_FALSE(fs::exists(dir_ / stale));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir_ / ".data.json.tmp-zzzzzzzzzz"));
  EXPECT_EQ(read(path("data.json")), "{}");
}

// With linksWithin set to the test folder, writing to a link whose target is inside it updates the
// target and leaves the link as a link.
TEST_F(JsonFileTest, WritingThroughASymbolicLinkKeepsTheLink) {
  fs::create_directories(dir_ / "real");
  write(path("real/data.json"), "{}");
  fs::create_symlink(dir_ / "real/data.json", dir_ / "link.json");
  // The linksWithin option names the folder that link targets must resolve into.
  writeJsonFile(path("link.json"), Json::object({{"a", 1}}), {.linksWithin = dir_.string()});
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
  EXPECT_EQ(read(path("real/data.json")), "{\n  \"a\": 1\n}");
}

// A link is written through only when its resolved target lies under linksWithin, or when
// followLink is set. With default options even a link inside the project is refused.
TEST_F(JsonFileTest, ALinkIsFollowedOnlyIntoTheProjectOrWhenTheUserNamedIt) {
  // The "project" is dir_/project; dir_/outside.json stands for any file of the user's.
  const fs::path project = dir_ / "project";
  // Lays out the project folder, a file outside it and the links to test: absolute, relative, into
  // the project, dangling, and into a folder whose name only starts like the project's.
  fs::create_directories(project / "app");
  write(path("outside.json"), "keep");
  write(path("project/app/real.json"), "{}");
  fs::create_symlink(dir_ / "outside.json", project / "app/out.json");
  fs::create_symlink("../../outside.json", project / "app/relative-out.json");
  fs::create_symlink(project / "app/real.json", project / "app/in.json");
  fs::create_symlink(dir_ / "missing.json", project / "app/dangling.json");
  // A folder whose name merely starts like the project's is not inside it.
  fs::create_directories(dir_ / "project-other");
  // project-other shares the project's name as a prefix. Being refused shows that containment is
  // checked by path components, not by comparing text.
  fs::create_symlink(dir_ / "project-other/x.json", project / "app/sibling.json");

  struct Case {
    const char* link;
    AtomicWriteOptions options;
    bool written;
  };
  // Each case is a link name, the options, and whether the write may go through. A trailing slash
  // on linksWithin still counts as the same project.
  const Case cases[] = {
      {"out.json", {.linksWithin = project.string()}, false},
      {"relative-out.json", {.linksWithin = project.string()}, false},
      {"dangling.json", {.linksWithin = project.string()}, false},
      {"sibling.json", {.linksWithin = project.string()}, false},
      {"out.json", {}, false},
      {"in.json", {}, false},
      {"in.json", {.linksWithin = project.string()}, true},
      {"in.json", {.linksWithin = project.string() + "/"}, true},
      {"out.json", {.followLink = true}, true},
  };
  // Every case either writes through the link or throws a FileSystem error whose message mentions
  // a symbolic link, and each link stays a link.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + (c.options.followLink ? " named by the user" : ""));
    // Both real files are reset each time, so a case that wrote cannot change what the next one
    // sees.
    write(path("outside.json"), "keep");
    write(path("project/app/real.json"), "{}");
    // The path given is the link itself, inside project/app.
    const std::string target = (project / "app" / c.link).string();
    if (c.written) {
      EXPECT_NO_THROW(writeFileAtomically(target, "new", c.options));
    } else {
      try {
        writeFileAtomically(target, "new", c.options);
        ADD_FAILURE() << "written through the link";
      } catch (const ReportError& error) {
        EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
        EXPECT_EQ(error.path(), target);
        // The error message must say a symbolic link caused the refusal.
        EXPECT_NE(error.message().find("symbolic link"), std::string::npos) << error.what();
      }
      EXPECT_EQ(read(path("outside.json")), "keep");
      EXPECT_FALSE(fs::exists(dir_ / "missing.json"));
      EXPECT_FALSE(fs::exists(dir_ / "project-other/x.json"));
    }
    // The link survives whichever way the case went.
    EXPECT_TRUE(fs::is_symlink(project / "app" / c.link));
  }
}

// Even with umask 022, which would allow 0644, a newly created file is made 0600.
TEST_F(JsonFileTest, NewFilesAreReadableByTheOwnerOnly) {
  // The previous mask is restored right after the write, so other tests keep their own mask.
  const mode_t previous = ::umask(022);
  writeFileAtomically(path("new.json"), "{}");
  ::umask(previous);
  EXPECT_EQ(fs::status(path("new.json")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// A file one byte over kMaxJsonFileBytes is refused, from its size alone, whether the file is
// required or optional. A file exactly at the limit is read and fails only on its content.
TEST_F(JsonFileTest, FilesAboveTheSizeLimitAreRefusedBeforeReading) {
  // Sparse: no disk space is used, and reading it whole would take 64 MB of memory.
  const std::string file = path("huge.json");
  write(file, "");
  // resize_file makes the file sparse, so it costs no disk space.
  fs::resize_file(file, kMaxJsonFileBytes + 1);
  // Optional does not help: a file too large is an error either way.
  for (const bool optional : {false, true}) {
    try {
      _readJsonObject(file, optional);
      ADD_FAILURE() << "huge file read";
    } catch (const ReportError& error) {
      EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
      EXPECT_EQ(error.path(), file);
      EXPECT_EQ(error.message(), "file too large: 67108865 bytes (at most 67108864)");
    }
  }
  // Exactly at the limit is read (and fails only as the NUL bytes it holds).
  fs::resize_file(file, kMaxJsonFileBytes);
  // At exactly the limit the file is read; its content is all NUL bytes, which fail as a Format
  // error.
  try {
    _readJsonObject(file);
    ADD_FAILURE() << "NUL bytes decoded";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::Format);
  }
}

// 100000 opening brackets are refused with a Format error rather than recursing that deep.
TEST_F(JsonFileTest, AbsurdNestingIsRefusedInsteadOfExhaustingTheStack) {
  // Each bracket opens one more nested array, so the document is 100001 levels deep.
  write(path("deep.json"), "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  try {
    _readJsonObject(path("deep.json"));
    ADD_FAILURE() << "deep document decoded";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::Format);
  }
  // Brackets inside texts do not count; ordinary depth is fine.
  write(path("texts.json"),
        "{\"a\": \"" + std::string(5000, '[') + "\\\"\", \"b\": " + std::string(50, '[') +
            std::string(50, ']') + "}");
  // 5000 brackets inside a string do not count toward the depth, and 50 real levels are accepted.
  // The string is the 5000 brackets plus the escaped quote, 5001 characters in all.
  EXPECT_EQ(_readJsonObject(path("texts.json"))["a"].get<std::string>().size(), 5001u);
}

// Opening a FIFO for reading would wait for a writer. The reader must throw instead, even for an
// optional file.
TEST_F(JsonFileTest, AFifoAtThePathDoesNotHang) {
  ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0);
  // optional is true, yet the FIFO still throws rather than counting as missing.
  EXPECT_THROW(_readJsonObject(path("pipe.json"), true), ReportError);
}

// Links to endless devices and a FIFO are refused as not regular files, whether required or
// optional. A link to a regular file is read normally.
TEST_F(JsonFileTest, OnlyRegularFilesAreRead) {
  // A link to an endless device would never finish reading; a FIFO may never be written.
  fs::create_symlink("/dev/urandom", dir_ / "random.json");
  fs::create_symlink("/dev/zero", dir_ / "zero.json");
  ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0);
  // The check applies after links are followed, since two of the three names are links.
  for (const char* name : {"random.json", "zero.json", "pipe.json"}) {
    const std::string file = path(name);
    for (const bool optional : {false, true}) {
      try {
        _readJsonObject(file, optional);
        ADD_FAILURE() << name << " read";
      } catch (const ReportError& error) {
        EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem) << name;
        EXPECT_EQ(error.message(), "not a regular file") << name;
        EXPECT_EQ(error.path(), file);
      }
    }
  }
  // A link to a regular file is read as usual.
  write(path("real.json"), "{\"a\": 1}");
  fs::create_symlink(dir_ / "real.json", dir_ / "link.json");
  // Reading follows the link to the real file.
  EXPECT_EQ(_readJsonObject(path("link.json"))["a"], 1);
}

// Escaped lone surrogates become U+FFFD, while a valid escaped pair becomes one character. Numbers
// outside a double's range become infinity or zero, and integers too wide for 64 bits keep their
// exact digits as text alongside the nearest double.
TEST_F(JsonFileTest, ReadableOddValuesAreReadLeniently) {
  // The UTF-8 bytes of U+FFFD, the replacement character.
  const std::string replacement = "\xEF\xBF\xBD";
  const double infinity = std::numeric_limits<double>::infinity();
  const std::string wide = "123456789012345678901234567890";
  // A 401-digit integer, far above the largest double.
  const std::string beyondDoubles = "9" + std::string(400, '0');
  write(path("odd.json"),
        "{\"high\": \"\\ud83d\", \"low\": \"a\\udc00b\", \"pair\": \"\\ud83d\\ude00\",\n"
        " \"high-then-other\": \"\\ud83d\\u0041\", \"two-highs\": \"\\ud83d\\ud83d\\ude00\",\n"
        " \"\\udfff\": 1, \"escaped-backslash\": \"\\\\ud83d\",\n"
        " \"big\": 1e400, \"negative-big\": -1.5E+400, \"tiny\": 1e-400, \"plain\": 2.5,\n"
        " \"wide\": " + wide + ", \"negative-wide\": -" + wide + ",\n"
        " \"wide-neighbour\": " + wide.substr(0, 29) + "1,\n"
        " \"beyond\": " + beyondDoubles + ", \"list\": [1e400, 7, -1e999, 8, 18446744073709551615]}");
  // readJsonFile must accept every one of these values rather than fail the whole document.
  const Json value = readJsonFile(path("odd.json"));

  // A high surrogate at the end of a string is replaced.
  EXPECT_EQ(value["high"], replacement);
  EXPECT_EQ(value["low"], "a" + replacement + "b");
  EXPECT_EQ(value["pair"], "\xF0\x9F\x98\x80");
  EXPECT_EQ(value["high-then-other"], replacement + "A");
  // The first high surrogate has no low one after it and is replaced; the second pairs with the
  // low surrogate that follows.
  EXPECT_EQ(value["two-highs"], replacement + "\xF0\x9F\x98\x80");
  EXPECT_EQ(value[replacement], 1);
  // An escaped backslash before ud83d is plain text, not an escape.
  EXPECT_EQ(value["escaped-backslash"], "\\ud83d");

  // 1e400 overflows a double and reads as infinity; the negative one reads as minus infinity.
  EXPECT_EQ(_numberValue(value["big"]), infinity);
  EXPECT_EQ(_numberValue(value["negative-big"]), -infinity);
  // 1e-400 underflows to zero instead of failing.
  EXPECT_EQ(_numberValue(value["tiny"]), 0.0);
  EXPECT_EQ(_numberValue(value["plain"]), 2.5);
  EXPECT_EQ(value["list"].size(), 5u);
  EXPECT_EQ(_numberValue(value["list"][0]), infinity);
  EXPECT_EQ(_numberValue(value["list"][1]), 7);
  EXPECT_EQ(_numberValue(value["list"][2]), -infinity);
  EXPECT_EQ(_numberValue(value["list"][3]), 8);
  // The largest unsigned 64-bit value stays exact in its text form.
  EXPECT_EQ(_textForm(value["list"][4]), "18446744073709551615");

  // Integers beyond 64 bits: exact digits as text, nearest double as number.
  EXPECT_EQ(_stringValue(value["wide"]), wide);
  // The wide integer's nearest double, which keeps only about 17 significant digits.
  EXPECT_EQ(_numberValue(value["wide"]), 1.2345678901234568e+29);
  EXPECT_EQ(_stringValue(value["negative-wide"]), "-" + wide);
  EXPECT_EQ(_numberValue(value["negative-wide"]), -1.2345678901234568e+29);
  // wide-neighbour differs from wide only in its last digit, which the nearest double cannot tell
  // apart, so the text forms must differ.
  EXPECT_NE(_stringValue(value["wide-neighbour"]), _stringValue(value["wide"]));
  EXPECT_EQ(_stringValue(value["beyond"]), beyondDoubles);
  EXPECT_EQ(_numberValue(value["beyond"]), infinity);
}

// Objects of 3, 40 and 5000 members keep their key order. A repeated key takes the last value but
// keeps the place of its first appearance.
TEST_F(JsonFileTest, ManyMembersKeepOrderAndRepeatedKeysKeepTheirPlace) {
  // Each size is written and read separately, with the same repeated keys after the numbered ones.
  for (const int members : {3, 40, 5000}) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // A repeated key takes the last value and keeps its first place.
    text += "\"k1\": \"again\", \"last\": {\"k1\": 1, \"k1\": 2}}";
    write(path("many.json"), text);
    const Json value = readJsonFile(path("many.json"));
    ASSERT_EQ(value.size(), static_cast<std::size_t>(members) + 1) << members;
    auto it = value.begin();
    for (int i = 0; i < members; ++i, ++it) {
      ASSERT_EQ(it.key(), "k" + std::to_string(i));
      EXPECT_EQ(it.value(), i == 1 ? Json("again") : Json(i));
    }
    EXPECT_EQ(it.key(), "last");
    // Inside the nested object k1 appears twice and ends up as one key holding 2.
    EXPECT_EQ(it.value(), Json::object({{"k1", 2}}));
  }
}

// A one-megabyte bad number makes the error quote only a short excerpt of what was read.
TEST_F(JsonFileTest, ErrorsQuoteOnlyAShortExcerptOfTheInput) {
  // One invalid number token of a megabyte.
  write(path("long-token.json"), "[1" + std::string(1 << 20, '0') + ".x]");
  try {
    readJsonFile(path("long-token.json"));
    ADD_FAILURE() << "decoded";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::Format);
    // The whole message stays under 200 characters despite the megabyte token.
    EXPECT_LT(error.message().size(), 200u) << error.message().substr(0, 300);
    // The excerpt starts at the token and shows its opening digits.
    EXPECT_NE(error.message().find("last read: '1000"), std::string::npos) << error.message();
  }
}

// Valid UTF-8 text decodes, and 1.0 stays a floating-point number rather than becoming an integer.
TEST_F(JsonFileTest, ReadsOneDocument) {
  write(path("ok.json"), "{\"name\": \"\xE4\xB8\xAD\", \"n\": 1.0}");
  const Json value = readJsonFile(path("ok.json"));
  EXPECT_EQ(value["name"], "中");
  EXPECT_TRUE(value["n"].is_number_float());
}

// Each case is a Format error naming the path, whether required or optional. Text that is not
// UTF-8, a byte order mark, NaN, trailing content and NUL bytes are all refused.
TEST_F(JsonFileTest, DecodingFailuresNameThePathAndTheReason) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.json", ""},
      {"truncated.json", "{\"a\": "},
      {"trailing.json", "{} {}"},
      {"comma.json", "{\"a\": 1,}"},
      {"bad-utf8-in-string.json", "{\"a\": \"\xC3\x28\"}"},
      {"overlong.json", "{\"a\": \"\xC0\xAF\"}"},
      {"surrogate-bytes.json", "{\"a\": \"\xED\xA0\x80\"}"},
      {"latin1.json", "{\"a\": \"caf\xE9\"}"},
      {"bom.json", "\xEF\xBB\xBF{}"},
      {"nan.json", "{\"a\": NaN}"},
      // The decoder alone would stop at a NUL byte and take what came before it.
      {"zero-padded.json", std::string("{\"a\": 1}\0\0\0\0", 12)},
      {"nul-then-text.json", std::string("[1]\0garbage", 11)},
      {"nul-in-string.json", std::string("{\"a\": \"x\0y\"}", 12)},
  };
  for (const auto& c : cases) {
    const std::string file = path(c.name);
    write(file, c.bytes);
    // Both modes must throw, because optional only forgives a missing file, not a broken one.
    for (const bool optional : {false, true}) {
      try {
        _readJsonObject(file, optional);
        ADD_FAILURE() << c.name << " decoded";
      } catch (const ReportError& error) {
        EXPECT_EQ(error.kind(), ReportError::Kind::Format) << c.name;
        EXPECT_EQ(error.path(), file);
        EXPECT_FALSE(error.message().empty());
        // what() includes the path, so the message shown is enough to find the file.
        EXPECT_NE(std::string(error.what()).find(file), std::string::npos);
        // The decoding library's exception prefix is not passed through into the message.
        EXPECT_EQ(error.message().find("[json.exception"), std::string::npos);
      }
    }
  }
}

// A missing required file is a FileSystem error with the not-found message. A missing optional
// one, or a folder standing in for it, gives an empty object. Valid JSON that is not an object
// also gives an empty object, and objects keep their key order.
TEST_F(JsonFileTest, ReadJsonObjectMissingFilesAndShapes) {
  // Missing required file.
  const std::string missing = path("reports/latest/market_scan_shadow.json");
  try {
    _readJsonObject(missing);
    ADD_FAILURE() << "missing file read";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    EXPECT_EQ(error.message(), "未找到报告文件");
    EXPECT_EQ(error.path(), missing);
    EXPECT_EQ(std::string(error.what()), "未找到报告文件: " + missing);
  }
  // Missing optional file, and a directory standing where the file should be.
  EXPECT_EQ(_readJsonObject(missing, true), Json::object());
  fs::create_directories(dir_ / "folder.json");
  // A folder at the path is treated as missing when optional, but makes a required read throw.
  EXPECT_EQ(_readJsonObject(path("folder.json"), true), Json::object());
  EXPECT_THROW(_readJsonObject(path("folder.json")), ReportError);
  // A path through a regular file counts as missing.
  write(path("plain"), "{}");
  // Looking inside a regular file as if it were a folder also counts as missing.
  EXPECT_EQ(_readJsonObject(path("plain/inner.json"), true), Json::object());

  // Valid JSON that is not an object gives an empty object.
  for (const char* text : {"[1, 2]", "\"text\"", "42", "null", "true"}) {
    write(path("shape.json"), text);
    // Arrays, strings, numbers, null and true all decode, and each becomes an empty object.
    EXPECT_EQ(_readJsonObject(path("shape.json")), Json::object()) << text;
  }
  // Objects keep their key order.
  write(path("order.json"), "{\"z\": 1, \"a\": 2, \"m\": 3}");
  // Keys come back in file order, not sorted.
  const Json ordered = _readJsonObject(path("order.json"));
  std::vector<std::string> keys;
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
}

// A file that exists but cannot be opened is a FileSystem error, even when optional, and does not
// use the not-found message. It is skipped for root.
TEST_F(JsonFileTest, UnreadableFileIsAFileSystemError) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string file = path("locked.json");
  write(file, "{}");
  // Removing every permission makes opening fail even though the file exists.
  fs::permissions(file, fs::perms::none);
  try {
    _readJsonObject(file, true);
    ADD_FAILURE() << "unreadable file read";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    // The message must differ from the not-found one, so a locked file is not reported as missing.
    EXPECT_NE(error.message(), "未找到报告文件");
  }
}

}  // namespace
}  // namespace zorvane::store
