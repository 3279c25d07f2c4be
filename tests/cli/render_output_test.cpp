// `zorvane-cli render` without a display or desktop session says nothing but real problems, and
// writes its picture as every file of the program is written.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::cli {
namespace {

namespace fs = std::filesystem;

// Runs a shell command; its exit status and everything it wrote to either stream.
std::pair<int, std::string> _run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return {-1, output};
  }
  std::array<char, 4096> buffer{};
  std::size_t read = 0;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    output.append(buffer.data(), read);
  }
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(RenderOutputTest, OffscreenRenderWithoutSessionPrintsNoPlatformNotices) {
  const std::string program = ZORVANE_BINARY_DIR "/src/zorvane-cli";
  // A program that was not built fails the test: a broken build must not pass.
  ASSERT_TRUE(fs::exists(program)) << "zorvane-cli is not built: " << program;
  const fs::path root = fs::temp_directory_path() / ("zorvane-render-" + std::to_string(::getpid()));
  fs::remove_all(root);
  ASSERT_EQ(_run("python3 '" ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py' '" + root.string() +
                 "' >/dev/null").first,
            0);

  // As scripts/run.sh calls it on a machine without a display or desktop session.
  for (const char* page : {"shadow", "settings"}) {
    const fs::path out = root / (std::string(page) + ".png");
    const auto [code, output] =
        _run("env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY '" + program +
             "' render --root '" + root.string() + "' --page " + page + " --out '" + out.string() +
             "'");
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(output, "") << page;
    EXPECT_TRUE(fs::exists(out)) << page;
  }
  fs::remove_all(root);
}

TEST(RenderOutputTest, ThePictureIsPrivateWhenNewAndKeepsTheModeOfTheFileItReplaces) {
  const std::string program = ZORVANE_BINARY_DIR "/src/zorvane-cli";
  ASSERT_TRUE(fs::exists(program)) << "zorvane-cli is not built: " << program;
  const fs::path root = fs::temp_directory_path() / ("zorvane-render-mode-" + std::to_string(::getpid()));
  fs::remove_all(root);
  ASSERT_EQ(_run("python3 '" ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py' '" + root.string() +
                 "' >/dev/null").first,
            0);
  const fs::path out = root / "status.png";
  const auto render = [&] {
    // A permissive umask, as many desktops have: the mode must not come from it.
    return _run("umask 022; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                program + "' render --root '" + root.string() + "' --page status --out '" +
                out.string() + "'");
  };
  const auto mode = [&] {
    struct stat info {};
    return ::stat(out.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
  };

  auto [code, output] = render();
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(mode(), 0600) << "a new picture";

  ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
  std::tie(code, output) = render();
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(mode(), 0640) << "a picture written over one the user made readable";
  // Written whole under a temporary name and renamed: no temporary is left beside it.
  int temporaries = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++temporaries;
  }
  EXPECT_EQ(temporaries, 0);
  fs::remove_all(root);
}

}  // namespace
}  // namespace zorvane::cli
