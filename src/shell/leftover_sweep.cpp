#include "shell/leftover_sweep.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::shell {

namespace {

// What a pass needs of /proc/PID/stat.
struct _ProcessStat {
  char state = '?';
  pid_t parent = 0;
  pid_t group = 0;
  unsigned long long started = 0;
};

// A small /proc file whole (they are generated, never larger than a few pages; an environment
// is cut at 1 MB, far beyond any real one).
std::optional<std::string> _readProcFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (text.size() < (1u << 20)) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return text;
}

template <typename Number>
bool _parseField(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Fields after the command name, which may itself hold spaces and parentheses: state (field 3),
// parent (4), process group (5) ... start time (22).
std::optional<_ProcessStat> _readStat(pid_t pid) {
  const auto text = _readProcFile("/proc/" + std::to_string(pid) + "/stat");
  if (!text) return std::nullopt;
  const std::size_t close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::vector<std::string_view> fields;
  std::string_view rest = std::string_view(*text).substr(close + 1);
  while (!rest.empty() && fields.size() < 20) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(" \n");
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  _ProcessStat stat;
  if (fields.size() < 20 || fields[0].size() != 1 || !_parseField(fields[1], stat.parent) ||
      !_parseField(fields[2], stat.group) || !_parseField(fields[19], stat.started)) {
    return std::nullopt;
  }
  stat.state = fields[0][0];
  return stat;
}

// Whether the process's environment holds `entry` ("NAME=value") exactly. A process of another
// user, or one that made itself undumpable, cannot be read and does not hold it.
bool _environmentHolds(pid_t pid, const std::string& entry) {
  const auto text = _readProcFile("/proc/" + std::to_string(pid) + "/environ");
  if (!text) return false;
  std::string_view rest(*text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    if (rest.substr(0, end) == entry) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// The children a QProcess owns: Qt starts them with a pidfd it keeps until it has reaped the
// child, and such a child is Qt's to collect, never ours.
std::set<pid_t> _childrenHeldByPidfd() {
  std::set<pid_t> held;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return held;
  while (const dirent* entry = ::readdir(fds)) {
    char target[64] = {};
    const ssize_t length =
        ::readlinkat(::dirfd(fds), entry->d_name, target, sizeof target - 1);
    if (length <= 0 || std::string_view(target, static_cast<std::size_t>(length)) !=
                           "anon_inode:[pidfd]") {
      continue;
    }
    const auto info = _readProcFile(std::string("/proc/self/fdinfo/") + entry->d_name);
    if (!info) continue;
    const std::size_t at = info->find("\nPid:");
    if (at == std::string::npos) continue;
    std::string_view value = std::string_view(*info).substr(at + 5);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    value = value.substr(0, value.find('\n'));
    pid_t pid = 0;
    if (_parseField(value, pid) && pid > 0) held.insert(pid);
  }
  ::closedir(fds);
  return held;
}

}  // namespace

std::string LeftoverSweep::newMark() {
  static std::atomic<unsigned> count{0};
  std::random_device random;
  return std::to_string(::getpid()) + "-" + std::to_string(++count) + "-" +
         std::to_string(random()) + std::to_string(random());
}

unsigned long long LeftoverSweep::clockTicks() {
  // The kernel counts a start time from boot with suspended time included.
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  const auto hertz = static_cast<unsigned long long>(::sysconf(_SC_CLK_TCK));
  return static_cast<unsigned long long>(now.tv_sec) * hertz +
         static_cast<unsigned long long>(now.tv_nsec) * hertz / 1'000'000'000ULL;
}

LeftoverSweep::LeftoverSweep(std::string mark, pid_t runGroup)
    : entry_(mark.empty() ? std::string() : std::string(kMarkVariable) + "=" + mark),
      runGroup_(runGroup) {}

LeftoverSweep::Found LeftoverSweep::pass(int signal, unsigned long long adoptedBefore,
                                         pid_t signalledGroup) {
  Found found;
  const pid_t self = ::getpid();
  std::optional<std::set<pid_t>> held;
  struct Live {
    pid_t pid;
    pid_t group;
  };
  std::vector<Live> live;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return found;
  while (const dirent* entry = ::readdir(processes)) {
    pid_t pid = 0;
    if (!_parseField(std::string_view(entry->d_name), pid) || pid <= 0 || pid == self) continue;
    const auto stat = _readStat(pid);
    if (!stat) continue;  // gone meanwhile
    const std::pair<pid_t, unsigned long long> key(pid, stat->started);
    bool adopted = false;
    if (stat->parent == self) {
      // Read once per pass, and only when a child turns up at all.
      if (!held) held = _childrenHeldByPidfd();
      adopted = !held->contains(pid);
    }
    const bool adoptedOrphan = adopted && adoptedBefore != 0 && stat->started < adoptedBefore;
    if (stat->state == 'Z' || stat->state == 'X') {
      // An ended child of ours that no QProcess owns: collected here, or it stays a zombie for
      // as long as this program runs.
      if (adopted && (adoptedOrphan || signalled_.contains(key)) &&
          ::waitpid(pid, nullptr, WNOHANG) == pid) {
        ++found.reaped;
        signalled_.erase(key);
      }
      continue;
    }
    if (!adoptedOrphan && (entry_.empty() || !_environmentHolds(pid, entry_))) continue;
    ++found.live;
    if (signal != 0) {
      signalled_.insert(key);
      live.push_back({pid, stat->group});
    }
  }
  ::closedir(processes);
  if (signal == 0) return found;
  // A group the run made (the pipeline's, or one a program of the run leads) also holds its
  // programs that are no orphans yet (their parent still runs): signalled as a whole, and its
  // members found here not once more, so a handler runs once per pass.
  std::set<pid_t> groups;
  for (const Live& process : live) {
    if (process.group == process.pid || (runGroup_ > 0 && process.group == runGroup_)) {
      groups.insert(process.group);
    }
  }
  for (const Live& process : live) {
    if (!groups.contains(process.group) && process.group != signalledGroup) {
      ::kill(process.pid, signal);
    }
  }
  for (const pid_t group : groups) {
    if (group != signalledGroup) ::kill(-group, signal);
  }
  return found;
}

}  // namespace zorvane::shell
