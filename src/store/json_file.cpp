#include "store/json_file.h"

#include "store/json_depth_limit.h"
#include "store/lenient_token.h"
#include "store/report_error.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <dirent.h>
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

constexpr const char* kNotRegularFile = "not a regular file";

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

// Offset of the bracket that opens nesting level maxJsonDepth + 1, or npos.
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
      if (++depth > maxJsonDepth) return i;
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
  // A device, FIFO or socket may never end (a link to /dev/urandom): only regular files are
  // read.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    _failFileSystem(error, path);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw ReportError(ReportError::Kind::FileSystem, kNotRegularFile, path);
  }
  const auto tooLarge = [&](std::uint64_t size) {
    ::close(fd);
    throw ReportError(ReportError::Kind::FileSystem,
                      "file too large: " + std::to_string(size) + " bytes (at most " +
                          std::to_string(kMaxJsonFileBytes) + ")",
                      path);
  };
  if (static_cast<std::uint64_t>(info.st_size) > kMaxJsonFileBytes) {
    tooLarge(static_cast<std::uint64_t>(info.st_size));
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > kMaxJsonFileBytes) tooLarge(bytes.size());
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

constexpr char kTemporaryAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporarySuffixLength = 10;

// ".NAME.tmp-" followed by kTemporarySuffixLength letters or digits.
std::string _temporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

std::string _temporaryName(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix;
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
    suffix += kTemporaryAlphabet[random() % (sizeof kTemporaryAlphabet - 1)];
  }
  return (target.parent_path() / (_temporaryPrefix(target) + suffix)).string();
}

// Removes the temporaries of `target` that an interrupted write left behind: regular files
// named as _temporaryName makes them and not changed for over a minute (a younger one may
// belong to a write still under way). Failures are ignored; they only leave litter.
void _removeStaleTemporaries(const std::filesystem::path& target) {
  constexpr std::time_t kStaleAfterSeconds = 60;
  const std::string prefix = _temporaryPrefix(target);
  const std::string folder =
      target.parent_path().empty() ? std::string(".") : target.parent_path().string();
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporarySuffixLength) {
      continue;
    }
    const std::string_view suffix = name.substr(prefix.size());
    if (suffix.find_first_not_of(kTemporaryAlphabet) != std::string_view::npos) continue;
    struct stat info {};
    if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || now - info.st_mtime <= kStaleAfterSeconds) continue;
    ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
}

// Whether `path` (already resolved) lies inside `folder`; an empty folder holds nothing.
bool _liesWithin(const std::filesystem::path& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  auto inside = path.begin();
  for (const auto& part : base) {
    // A trailing separator gives an empty last element.
    if (part.empty()) continue;
    if (inside == path.end() || *inside != part) return false;
    ++inside;
  }
  return inside != path.end();
}

// ---- Lenient decoding ----
//
// The decoder refuses a few things that still carry readable data: a lone surrogate escape,
// a real beyond the range of a double, an integer beyond 64 bits (which it would round). These are mended in place before decoding, keeping
// every byte offset (so the decoder's positions stay true), and numbers the decoder could not
// take are handed over by their order in the document.

// A value the decoder did not take, for the number with this ordinal in the document.
struct _NumberOverride {
  std::size_t ordinal;
  Json value;
};

// Mends `bytes` in place: a lone surrogate escape becomes "\ufffd"; an integer beyond 64 bits
// or a real beyond the doubles becomes "0" padded with blanks and is listed with its lenient
// value (its digits as text, or ±Infinity). Returns the list in document order.
std::vector<_NumberOverride> _mendLenientTokens(std::string& bytes) {
  std::vector<_NumberOverride> overrides;
  for (const LenientToken& token : _findLenientTokens(bytes)) {
    if (token.kind == LenientToken::Kind::LoneSurrogate) {
      bytes.replace(token.offset + 2, 4, "fffd");
      continue;
    }
    // A number that runs on into more number bytes fails the decoding anyway.
    if (token.runsOn) continue;
    Json value = token.kind == LenientToken::Kind::WideInteger
                     ? Json(bytes.substr(token.offset, token.length))
                     : Json(token.negative(bytes) ? -std::numeric_limits<double>::infinity()
                                                  : std::numeric_limits<double>::infinity());
    overrides.push_back({token.ordinal, std::move(value)});
    bytes[token.offset] = '0';
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(token.offset) + 1, token.length - 1, ' ');
  }
  return overrides;
}

// Builds the document from the decoder's events. Members are appended in order without the
// ordered object's linear search per key; keys already present are found through an index
// that is built only for objects with many members, so decoding stays linear in the input.
// A repeated key keeps its first place and takes the last value, as the ordered object does.
class _DocumentBuilder {
 public:
  explicit _DocumentBuilder(std::vector<_NumberOverride> overrides)
      : overrides_(std::move(overrides)) {}

  Json& result() { return root_; }
  const std::string& error() const { return error_; }

  bool null() { return _place(Json(nullptr)); }
  bool boolean(bool value) { return _place(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return _placeNumber(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return _placeNumber(Json(value)); }
  // An integer beyond 64 bits never arrives here: the mending hands it over as its digits.
  bool number_float(Json::number_float_t value, const std::string& /*token*/) {
    return _placeNumber(Json(value));
  }
  bool string(std::string& value) { return _place(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return _place(Json(std::move(value))); }

  bool start_object(std::size_t /*size*/) {
    open_.push_back({_store(Json::object()), {}});
    return true;
  }
  bool key(std::string& name) {
    OpenContainer& top = open_.back();
    auto& members = top.value->get_ref<Json::object_t&>();
    auto& storage = static_cast<Json::object_t::Container&>(members);
    if (Json* existing = _findMember(top, name)) {
      member_ = existing;
      return true;
    }
    if (!top.index.empty() || storage.size() >= kIndexFrom) {
      if (top.index.empty()) {
        for (std::size_t k = 0; k < storage.size(); ++k) top.index.emplace(storage[k].first, k);
      }
      top.index.emplace(name, storage.size());
    }
    storage.emplace_back(std::move(name), nullptr);
    member_ = &storage.back().second;
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*size*/) {
    open_.push_back({_store(Json::array()), {}});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) {
    error_ = error.what();
    return false;
  }

 private:
  static constexpr std::size_t kIndexFrom = 16;

  struct OpenContainer {
    Json* value;
    std::unordered_map<std::string, std::size_t> index;
  };

  Json* _findMember(OpenContainer& top, const std::string& name) {
    auto& storage =
        static_cast<Json::object_t::Container&>(top.value->get_ref<Json::object_t&>());
    if (!top.index.empty()) {
      const auto found = top.index.find(name);
      return found == top.index.end() ? nullptr : &storage[found->second].second;
    }
    for (auto& member : storage) {
      if (member.first == name) return &member.second;
    }
    return nullptr;
  }

  bool _placeNumber(Json value) {
    if (next_ < overrides_.size() && overrides_[next_].ordinal == numbers_) {
      value = std::move(overrides_[next_].value);
      ++next_;
    }
    ++numbers_;
    return _place(std::move(value));
  }

  bool _place(Json value) {
    _store(std::move(value));
    return true;
  }

  // Stores the value where the document expects the next one and returns where it now lives.
  Json* _store(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& top = *open_.back().value;
    if (top.is_array()) {
      auto& elements = top.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  std::vector<_NumberOverride> overrides_;
  std::size_t next_ = 0;
  std::size_t numbers_ = 0;
  Json root_;
  std::vector<OpenContainer> open_;
  Json* member_ = nullptr;
  std::string error_;
};

// Keeps an error text short when the decoder quotes a long piece of the input.
std::string _shortenQuotedInput(std::string reason) {
  constexpr std::size_t kExcerpt = 40;
  static constexpr std::string_view kMarker = "last read: '";
  const std::size_t start = reason.find(kMarker);
  if (start == std::string::npos) return reason;
  const std::size_t quoted = start + kMarker.size();
  if (reason.size() <= quoted + kExcerpt + 1) return reason;
  std::size_t cut = quoted + kExcerpt;
  // Never cut through a UTF-8 sequence.
  while (cut > quoted && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
  reason.erase(cut);
  reason += "...'";
  return reason;
}

Json _decodeJsonBytes(std::string bytes, const std::string& path) {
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
                      "nesting deeper than " + std::to_string(maxJsonDepth) + " levels at offset " +
                          std::to_string(deep),
                      path);
  }
  _DocumentBuilder builder(_mendLenientTokens(bytes));
  if (Json::sax_parse(bytes, &builder)) return std::move(builder.result());
  std::string reason = builder.error();
  // Drop the decoder's "[json.exception.parse_error.101] " tag.
  if (reason.starts_with("[json.exception.")) {
    const auto close = reason.find("] ");
    if (close != std::string::npos) reason.erase(0, close + 2);
  }
  throw ReportError(ReportError::Kind::Format, _shortenQuotedInput(std::move(reason)), path);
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

void writeJsonFile(const std::string& path, const Json& value, const AtomicWriteOptions& options) {
  writeFileAtomically(path, encodeJson(value), options);
}

void writeFileAtomically(const std::string& path, const std::string& bytes,
                         const AtomicWriteOptions& options) {
  namespace fs = std::filesystem;
  // A symbolic link that may be followed stays in place; the file it points to is replaced.
  fs::path target(path);
  {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
      // Link by link, so a link to a file that does not exist yet (or to another link) is judged
      // by where it finally leads, not taken for a plain path.
      fs::path next = target;
      for (int hops = 0; fs::is_symlink(fs::symlink_status(next, ec)); ++hops) {
        if (hops == 40) _failFileSystem(ELOOP, path);
        const fs::path link = fs::read_symlink(next, ec);
        if (ec) _failFileSystem(ec.value(), path);
        next = link.is_absolute() ? link : next.parent_path() / link;
      }
      const fs::path resolved = fs::weakly_canonical(next, ec);
      if (ec) _failFileSystem(ec.value(), path);
      if (!options.followLink && !_liesWithin(resolved, options.linksWithin)) {
        throw ReportError(ReportError::Kind::FileSystem,
                          "symbolic link leads outside the project folder to " + resolved.string(),
                          path);
      }
      target = resolved;
    }
  }
  if (target.filename().empty()) _failFileSystem(EISDIR, path);

  const fs::path parent = target.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw ReportError(ReportError::Kind::FileSystem, ec.message(), parent.string());
  }

  // The new file keeps the permission bits of the one it replaces. Only a regular file is
  // replaced: a FIFO, a device or a socket at the path is refused, not swapped for a file.
  struct stat existing {};
  const std::string destination = target.string();
  const bool replaces = ::stat(destination.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) _failFileSystem(EISDIR, path);
  if (replaces && !S_ISREG(existing.st_mode)) {
    throw ReportError(ReportError::Kind::FileSystem, kNotRegularFile, path);
  }

  _removeStaleTemporaries(target);

  // Created with the final permission bits, so the content is never readable by more users
  // than the finished file allows.
  const mode_t mode = replaces ? (existing.st_mode & 07777) : 0600;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = _temporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (fd < 0 && errno != EEXIST) _failFileSystem(errno, path);
  }
  if (fd < 0) _failFileSystem(EEXIST, path);

  const auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    _failFileSystem(error, path);
  };
  // The umask may have narrowed the bits further; set them exactly before any content.
  if (replaces && ::fchmod(fd, mode) != 0) abandon(errno);
  if (!_writeAll(fd, bytes)) abandon(errno);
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
  try {
    return _decodeJsonBytes(_readWholeFile(path), path);
  } catch (const std::bad_alloc&) {
    _failFileSystem(ENOMEM, path);
  }
}

Json decodeJson(std::string bytes, const std::string& source) {
  try {
    return _decodeJsonBytes(std::move(bytes), source);
  } catch (const std::bad_alloc&) {
    _failFileSystem(ENOMEM, source);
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
