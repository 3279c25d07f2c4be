#include "store/json_file.h"

#include "store/report_error.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::store {

namespace {

void _appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0x0F];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// `indent` < 0 writes everything on one line.
void _encode(std::string& out, const Json& value, int indent, int level) {
  const auto lineBreak = [&](int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent * depth), ' ');
  };
  switch (value.type()) {
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        lineBreak(level + 1);
        _appendEscaped(out, it.key());
        out += indent < 0 ? ":" : ": ";
        _encode(out, it.value(), indent, level + 1);
      }
      lineBreak(level);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        lineBreak(level + 1);
        _encode(out, element, indent, level + 1);
      }
      lineBreak(level);
      out += ']';
      return;
    }
    case Json::value_t::string:
      _appendEscaped(out, value.get_ref<const std::string&>());
      return;
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      if (!std::isfinite(number)) {
        throw std::invalid_argument("JSON cannot hold the non-finite number " + _realText(number));
      }
      out += _realText(number);
      return;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::boolean:
    case Json::value_t::null:
    case Json::value_t::discarded:
      out += _textForm(value);
      return;
    case Json::value_t::binary:
      throw std::invalid_argument("JSON cannot hold binary data");
  }
}

std::string _errnoText(int error) { return std::strerror(error); }

[[noreturn]] void _failFileSystem(int error, const std::string& path) {
  throw ReportError(ReportError::Kind::FileSystem, _errnoText(error), path);
}

// Offset of the first byte that breaks UTF-8 well-formedness, or npos.
std::size_t _invalidUtf8Offset(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    const unsigned char b = at(i);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    if (i + length > n) return i;
    if (at(i + 1) < low || at(i + 1) > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      if ((at(i + k) & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// Deepest nesting of arrays and objects accepted. Decoded values are copied, compared and
// destroyed recursively, so an absurdly deep document would exhaust the stack.
constexpr std::size_t kMaxDepth = 1000;

// Offset of the bracket that opens nesting level kMaxDepth + 1, or npos.
std::size_t _tooDeepOffset(std::string_view bytes) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string _readWholeFile(const std::string& path) {
  // Non-blocking, so a FIFO at the path reads as empty instead of hanging.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) _failFileSystem(errno, path);
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      _failFileSystem(error, path);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

bool _writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string _temporaryName(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += kAlphabet[random() % (sizeof kAlphabet - 1)];
  return (target.parent_path() / ("." + target.filename().string() + ".tmp-" + suffix)).string();
}

}  // namespace

std::string encodeJson(const Json& value) {
  std::string out;
  _encode(out, value, 2, 0);
  return out;
}

std::string _encodeJsonCompact(const Json& value) {
  std::string out;
  _encode(out, value, -1, 0);
  return out;
}

void writeJsonFile(const std::string& path, const Json& value) {
  writeFileAtomically(path, encodeJson(value));
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  // A symbolic link stays in place; the file it points to is replaced.
  fs::path target(path);
  {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
      const fs::path resolved = fs::weakly_canonical(target, ec);
      if (!ec) target = resolved;
    }
  }
  if (target.filename().empty()) _failFileSystem(EISDIR, path);

  const fs::path parent = target.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw ReportError(ReportError::Kind::FileSystem, ec.message(), parent.string());
  }

  // The new file keeps the permission bits of the one it replaces.
  struct stat existing {};
  const std::string destination = target.string();
  const bool replaces = ::stat(destination.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) _failFileSystem(EISDIR, path);

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = _temporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) _failFileSystem(errno, path);
  }
  if (fd < 0) _failFileSystem(EEXIST, path);

  const auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    _failFileSystem(error, path);
  };
  if (!_writeAll(fd, bytes)) abandon(errno);
  if (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0) abandon(errno);
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    _failFileSystem(error, path);
  }
  if (::rename(temporary.c_str(), destination.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    _failFileSystem(error, path);
  }
  // Make the rename itself durable; a failure here no longer affects the content.
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

Json readJsonFile(const std::string& path) {
  const std::string bytes = _readWholeFile(path);
  const std::size_t bad = _invalidUtf8Offset(bytes);
  if (bad != std::string_view::npos) {
    throw ReportError(ReportError::Kind::Format,
                      "invalid UTF-8 byte at offset " + std::to_string(bad), path);
  }
  // The decoder would skip a byte order mark silently; as text it is not JSON white space.
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    throw ReportError(ReportError::Kind::Format,
                      "unexpected byte order mark at the start of the document", path);
  }
  // The decoder takes a NUL byte for the end of its input and would accept "{}" followed by
  // zero padding or anything else; a raw NUL is never valid JSON, in a string or outside one.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    throw ReportError(ReportError::Kind::Format,
                      "unexpected NUL byte at offset " + std::to_string(nul), path);
  }
  const std::size_t deep = _tooDeepOffset(bytes);
  if (deep != std::string_view::npos) {
    throw ReportError(ReportError::Kind::Format,
                      "nesting deeper than " + std::to_string(kMaxDepth) + " levels at offset " +
                          std::to_string(deep),
                      path);
  }
  try {
    return Json::parse(bytes);
  } catch (const Json::exception& error) {
    std::string reason = error.what();
    // Drop the decoder's "[json.exception.parse_error.101] " tag.
    if (reason.starts_with("[json.exception.")) {
      const auto close = reason.find("] ");
      if (close != std::string::npos) reason.erase(0, close + 2);
    }
    throw ReportError(ReportError::Kind::Format, reason, path);
  }
}

Json _readJsonObject(const std::string& path, bool optional) {
  struct stat info {};
  bool present = false;
  if (::stat(path.c_str(), &info) == 0) {
    present = !S_ISDIR(info.st_mode);
  } else if (errno != ENOENT && errno != ENOTDIR) {
    _failFileSystem(errno, path);
  }
  if (!present) {
    if (optional) return Json::object();
    throw ReportError(ReportError::Kind::FileSystem, "未找到报告文件", path);
  }
  Json value = readJsonFile(path);
  if (!value.is_object()) return Json::object();
  return value;
}

}  // namespace zorvane::store
