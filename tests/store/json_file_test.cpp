#include "store/json_file.h"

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
#include <unistd.h>

namespace zorvane::store {
namespace {

namespace fs = std::filesystem;

class JsonFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("zorvane-json-file-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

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
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST(EncodeJson, LayoutMatchesTheFileFormat) {
  Json value = Json::object();
  value["b"] = 1;
  value["a"] = Json::array({10.0, 0.5, -3, true, nullptr, Json::object(), Json::array()});
  value["text"] = "中文 \"q\" \\ \n\t\x01\x1f/\x7f";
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
  EXPECT_EQ(encodeJson(Json(1e20)), "100000000000000000000.0");
}

TEST(EncodeJson, RoundTripsThroughTheDecoder) {
  const Json value = Json::parse(
      R"({"z":[1,2.5,{"y":"\u0000\b\f\r"}],"a":{"b":-0.0,"c":123456789012},"d":"𝄞"})");
  EXPECT_EQ(Json::parse(encodeJson(value)), value);
}

TEST(EncodeJson, NonFiniteNumbersThrow) {
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
    const Json value = Json::object({{"list", Json::array({1, bad})}});
    EXPECT_THROW(encodeJson(value), std::invalid_argument);
  }
}

TEST_F(JsonFileTest, WritesCreatingParentsWithoutTrailingLineBreak) {
  const std::string file = path("a/b/c/data.json");
  writeJsonFile(file, Json::object({{"v", 10.0}}));
  EXPECT_EQ(read(file), "{\n  \"v\": 10.0\n}");
  writeJsonFile(file, Json::array());
  EXPECT_EQ(read(file), "[]");
  EXPECT_EQ(entries(), std::vector<std::string>{"a"});
  // No temporary file is left next to the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a/b/c"), fs::directory_iterator()), 1);
}

TEST_F(JsonFileTest, KeepsThePermissionsOfTheReplacedFile) {
  const std::string file = path("data.json");
  write(file, "{}");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  writeJsonFile(file, Json::object({{"x", 1}}));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(JsonFileTest, NonFiniteValueFailsBeforeAnythingIsTouched) {
  const std::string file = path("data.json");
  const std::string old = "{\n  \"keep\": \"me\"\n}";
  write(file, old);
  const Json bad = Json::object({{"price", std::numeric_limits<double>::quiet_NaN()}});
  EXPECT_THROW(writeJsonFile(file, bad), std::invalid_argument);
  EXPECT_EQ(read(file), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"data.json"});

  // Nor is a missing parent folder created.
  EXPECT_THROW(writeJsonFile(path("new/data.json"), bad), std::invalid_argument);
  EXPECT_FALSE(fs::exists(dir_ / "new"));
}

TEST_F(JsonFileTest, FailedWriteLeavesTheOldFileByteForByte) {
  const std::string file = path("data.json");
  const std::string old = "{\n  \"keep\": \"\xE4\xB8\xAD\"\n}";
  write(file, old);

  // Simulate a full disk: a file size limit below the new content makes write() fail.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = saved;
  tight.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  bool threw = false;
  try {
    writeJsonFile(file, Json::object({{"long", std::string(200, 'x')}}));
  } catch (const ReportError& error) {
    threw = true;
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    EXPECT_EQ(error.path(), file);
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(read(file), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"data.json"});  // temporary file removed
}

TEST_F(JsonFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string file = path("ro/data.json");
  fs::create_directories(dir_ / "ro");
  write(file, "{\"old\": 1}");
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(writeJsonFile(file, Json::object({{"new", 2}})), ReportError);
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
  EXPECT_EQ(read(file), "{\"old\": 1}");
}

TEST_F(JsonFileTest, TargetThatIsADirectoryFails) {
  fs::create_directories(dir_ / "taken.json");
  EXPECT_THROW(writeJsonFile(path("taken.json"), Json::object()), ReportError);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.json"));
  EXPECT_EQ(entries(), std::vector<std::string>{"taken.json"});
}

TEST_F(JsonFileTest, WritingThroughASymbolicLinkKeepsTheLink) {
  fs::create_directories(dir_ / "real");
  write(path("real/data.json"), "{}");
  fs::create_symlink(dir_ / "real/data.json", dir_ / "link.json");
  writeJsonFile(path("link.json"), Json::object({{"a", 1}}));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
  EXPECT_EQ(read(path("real/data.json")), "{\n  \"a\": 1\n}");
}

TEST_F(JsonFileTest, AbsurdNestingIsRefusedInsteadOfExhaustingTheStack) {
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
  EXPECT_EQ(_readJsonObject(path("texts.json"))["a"].get<std::string>().size(), 5001u);
}

TEST_F(JsonFileTest, AFifoAtThePathDoesNotHang) {
  ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0);
  EXPECT_THROW(_readJsonObject(path("pipe.json"), true), ReportError);
}

TEST_F(JsonFileTest, ReadsOneDocument) {
  write(path("ok.json"), "{\"name\": \"\xE4\xB8\xAD\", \"n\": 1.0}");
  const Json value = readJsonFile(path("ok.json"));
  EXPECT_EQ(value["name"], "中");
  EXPECT_TRUE(value["n"].is_number_float());
}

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
      {"huge.json", "{\"a\": 1e400}"},
      // The decoder alone would stop at a NUL byte and take what came before it.
      {"zero-padded.json", std::string("{\"a\": 1}\0\0\0\0", 12)},
      {"nul-then-text.json", std::string("[1]\0garbage", 11)},
      {"nul-in-string.json", std::string("{\"a\": \"x\0y\"}", 12)},
  };
  for (const auto& c : cases) {
    const std::string file = path(c.name);
    write(file, c.bytes);
    for (const bool optional : {false, true}) {
      try {
        _readJsonObject(file, optional);
        ADD_FAILURE() << c.name << " decoded";
      } catch (const ReportError& error) {
        EXPECT_EQ(error.kind(), ReportError::Kind::Format) << c.name;
        EXPECT_EQ(error.path(), file);
        EXPECT_FALSE(error.message().empty());
        EXPECT_NE(std::string(error.what()).find(file), std::string::npos);
        EXPECT_EQ(error.message().find("[json.exception"), std::string::npos);
      }
    }
  }
}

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
  EXPECT_EQ(_readJsonObject(path("folder.json"), true), Json::object());
  EXPECT_THROW(_readJsonObject(path("folder.json")), ReportError);
  // A path through a regular file counts as missing.
  write(path("plain"), "{}");
  EXPECT_EQ(_readJsonObject(path("plain/inner.json"), true), Json::object());

  // Valid JSON that is not an object gives an empty object.
  for (const char* text : {"[1, 2]", "\"text\"", "42", "null", "true"}) {
    write(path("shape.json"), text);
    EXPECT_EQ(_readJsonObject(path("shape.json")), Json::object()) << text;
  }
  // Objects keep their key order.
  write(path("order.json"), "{\"z\": 1, \"a\": 2, \"m\": 3}");
  const Json ordered = _readJsonObject(path("order.json"));
  std::vector<std::string> keys;
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
}

TEST_F(JsonFileTest, UnreadableFileIsAFileSystemError) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string file = path("locked.json");
  write(file, "{}");
  fs::permissions(file, fs::perms::none);
  try {
    _readJsonObject(file, true);
    ADD_FAILURE() << "unreadable file read";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    EXPECT_NE(error.message(), "未找到报告文件");
  }
}

}  // namespace
}  // namespace zorvane::store
