#include "effectiveness/shadow_history_loader.h"

#include "effectiveness/history_statistics.h"
#include "effectiveness/shadow_history_cache.h"
#include "store/report_error.h"
#include "store/text_formats.h"

#include <simdjson.h>
#include <xxhash.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

namespace {

namespace dom = simdjson::dom;

// The history is read in pieces of this size (grown only for a longer line), so memory does
// not grow with the file. Up to two pieces are parsed at once while this thread reads the next
// one and merges finished ones in file order.
constexpr std::size_t _chunkBytes = std::size_t{4} << 20;
// The deepest nesting of arrays and objects accepted, as for the other report files.
constexpr std::size_t _maxDepth = 1000;
// A history row is about a kilobyte; a line longer than this fails the load at once instead of
// being read into memory whole.
constexpr std::size_t _maxLineBytes = std::size_t{64} << 20;
constexpr const char* _maxLineText = "64 MB";
// The reuse of a previous load checks this many bytes at the start of the file and before the
// end of what it parsed.
constexpr std::size_t _checkBytes = std::size_t{64} << 10;

std::string _platformError(int error) { return std::string(std::strerror(error)); }

[[noreturn]] void _throwFileSystem(int error, const std::string& path) {
  throw store::ReportError(store::ReportError::Kind::FileSystem, _platformError(error), path);
}

[[noreturn]] void _throwLine(std::size_t line, const std::string& reason, const std::string& path) {
  throw store::ReportError(store::ReportError::Kind::Format,
                           "line " + std::to_string(line) + ": " + reason, path);
}

// Heterogeneous lookup: the keys are looked up by views into a reused buffer.
struct _KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Rows keyed by trade date and rank in the order their keys were first retained; a later row
// replaces the retained one unless its "created_at" is smaller. Per row only its record (what
// the statistics need) and its "created_at" are kept.
class _Selection {
 public:
  // The slot the candidate goes into, or none when it loses to the retained row.
  std::optional<std::size_t> claim(std::string_view key, std::string_view createdAt) {
    const auto it = index_.find(key);
    if (it != index_.end()) {
      if (_compareCodeUnits(createdAt, createdAt_[it->second]) < 0) return std::nullopt;
      return it->second;
    }
    const std::size_t slot = records_.size();
    keys_.emplace_back(key);
    index_.emplace(keys_.back(), slot);
    createdAt_.emplace_back();
    records_.emplace_back();
    return slot;
  }

  std::string& createdAt(std::size_t slot) { return createdAt_[slot]; }
  ShadowHistoryRecord& record(std::size_t slot) { return records_[slot]; }

  // Takes over the rows of a later part of the file.
  void absorb(_Selection&& later) {
    if (empty()) {
      *this = std::move(later);
      later = _Selection();
      return;
    }
    for (std::size_t i = 0; i < later.records_.size(); ++i) {
      if (const auto slot = claim(later.keys_[i], later.createdAt_[i])) {
        createdAt_[*slot] = std::move(later.createdAt_[i]);
        records_[*slot] = std::move(later.records_[i]);
      }
    }
    later = _Selection();
  }

  // `compute` of the records with the rows of `later` (at most one line's worth) merged in as
  // `absorb` would; the selection is unchanged afterwards.
  template <typename Compute>
  auto withMerged(_Selection& later, Compute compute) {
    if (later.empty()) return compute(records_);
    const std::string& key = later.keys_.front();
    const auto it = index_.find(key);
    if (it == index_.end()) {
      records_.push_back(std::move(later.records_.front()));
      struct _PopBack {
        std::vector<ShadowHistoryRecord>& records;
        ShadowHistoryRecord& back;
        ~_PopBack() {
          back = std::move(records.back());
          records.pop_back();
        }
      } restore{records_, later.records_.front()};
      return compute(records_);
    }
    const std::size_t slot = it->second;
    if (_compareCodeUnits(later.createdAt_.front(), createdAt_[slot]) < 0) return compute(records_);
    std::swap(records_[slot], later.records_.front());
    struct _SwapBack {
      ShadowHistoryRecord& a;
      ShadowHistoryRecord& b;
      ~_SwapBack() { std::swap(a, b); }
    } restore{records_[slot], later.records_.front()};
    return compute(records_);
  }

  bool empty() const { return records_.empty(); }
  const std::vector<ShadowHistoryRecord>& records() const { return records_; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> createdAt_;
  std::vector<ShadowHistoryRecord> records_;
  std::unordered_map<std::string, std::size_t, _KeyHash, std::equal_to<>> index_;
};

// ---- Lenient readers over simdjson values (the same rules as the store's readers). ----

store::Json _toJson(dom::element value) {
  switch (value.type()) {
    case dom::element_type::ARRAY: {
      store::Json array = store::Json::array();
      for (dom::element item : dom::array(value)) array.push_back(_toJson(item));
      return array;
    }
    case dom::element_type::OBJECT: {
      store::Json object = store::Json::object();
      for (dom::key_value_pair field : dom::object(value)) {
        object[std::string(field.key)] = _toJson(field.value);
      }
      return object;
    }
    case dom::element_type::INT64:
      return std::int64_t(value);
    case dom::element_type::UINT64:
      return std::uint64_t(value);
    case dom::element_type::DOUBLE:
      return double(value);
    case dom::element_type::STRING:
      return std::string(std::string_view(value));
    case dom::element_type::BOOL:
      return bool(value);
    case dom::element_type::NULL_VALUE:
      break;
  }
  return nullptr;
}

template <typename Integer>
void _assignInteger(Integer number, std::string& out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.assign(digits, static_cast<std::size_t>(end - digits));
}

// The text form of a value (null gives "null") into `out`, reusing its storage.
void _textFormInto(dom::element value, std::string& out) {
  switch (value.type()) {
    case dom::element_type::STRING:
      out.assign(std::string_view(value));
      return;
    case dom::element_type::INT64:
      _assignInteger(std::int64_t(value), out);
      return;
    case dom::element_type::UINT64:
      _assignInteger(std::uint64_t(value), out);
      return;
    case dom::element_type::DOUBLE:
      out = store::_realText(double(value));
      return;
    case dom::element_type::BOOL:
      out.assign(bool(value) ? "true" : "false");
      return;
    case dom::element_type::NULL_VALUE:
      out.assign("null");
      return;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
      break;
  }
  out = store::_textForm(_toJson(value));
}

bool _mayNeedTrim(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  return first <= 0x20 || first >= 0x80 || last <= 0x20 || last >= 0x80;
}

// `_stringValue` into `out`: text form (absent or null gives ""), trimmed, `fallback` when
// empty.
void _stringInto(const std::optional<dom::element>& value, std::string& out,
                 std::string_view fallback = "") {
  if (!value || value->is_null()) {
    out.assign(fallback);
    return;
  }
  if (value->is_string()) {
    const std::string_view raw(*value);
    if (_mayNeedTrim(raw)) out = store::_trim(raw);
    else out.assign(raw);
  } else {
    _textFormInto(*value, out);
    if (_mayNeedTrim(out)) out = store::_trim(out);
  }
  if (out.empty()) out.assign(fallback);
}

// `_numberValue`: numbers as reals, texts by the number grammar, anything else 0 (the text
// forms of booleans, arrays and objects never parse).
double _numberValue(const std::optional<dom::element>& value) {
  if (!value) return 0;
  switch (value->type()) {
    case dom::element_type::INT64:
      return static_cast<double>(std::int64_t(*value));
    case dom::element_type::UINT64:
      return static_cast<double>(std::uint64_t(*value));
    case dom::element_type::DOUBLE:
      return double(*value);
    case dom::element_type::STRING:
      return store::_parseNumberText(std::string_view(*value)).value_or(0.0);
    default:
      return 0;
  }
}

// The last member named `key` (a repeated key keeps its last value); none for non-objects.
std::optional<dom::element> _field(const std::optional<dom::element>& object,
                                   std::string_view key) {
  std::optional<dom::element> found;
  if (!object || !object->is_object()) return found;
  for (dom::key_value_pair field : dom::object(*object)) {
    if (field.key == key) found = field.value;
  }
  return found;
}

// "return_pct" of one horizon's object: a number as it is, a text by the number grammar,
// anything else (null, missing, booleans, containers) none.
std::optional<double> _returnOf(const std::optional<dom::element>& period) {
  const auto value = _field(period, "return_pct");
  if (!value || value->is_null()) return std::nullopt;
  switch (value->type()) {
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
      return _numberValue(value);
    case dom::element_type::STRING:
      return store::_parseNumberText(std::string_view(*value));
    default:
      return std::nullopt;
  }
}

void _buyableSummaryInto(const std::optional<dom::element>& buyability, std::string& out,
                         std::string& scratch) {
  for (const char* key : {"same_day", "next_day", "3d"}) {
    const auto entry = _field(buyability, key);
    const auto buyable = _field(entry, "buyable");
    if (!buyable || !buyable->is_bool() || !bool(*buyable)) continue;
    _stringInto(_field(entry, "first_buyable_at"), scratch);
    out.assign(key);
    out += " 可买";
    if (!scratch.empty()) {
      out += ' ';
      out += scratch;
    }
    return;
  }
  out.assign("未触发买点");
}

void _textListInto(const std::optional<dom::element>& value, std::vector<std::string>& out) {
  if (!value || !value->is_array()) {
    out.clear();
    return;
  }
  const dom::array array(*value);
  std::size_t count = 0;
  for (dom::element item : array) {
    if (count == out.size()) out.emplace_back();
    _textFormInto(item, out[count++]);
  }
  out.resize(count);
}

// The members of a history row the selection and the statistics read.
struct _RowView {
  std::optional<dom::element> rank;
  std::optional<dom::element> tradeDate;
  std::optional<dom::element> createdAt;
  std::optional<dom::element> code;
  std::optional<dom::element> name;
  std::optional<dom::element> shadowRankScore;
  std::optional<dom::element> scanScore;
  std::optional<dom::element> outcomes;
  std::optional<dom::element> scanReasons;
  std::optional<dom::element> entryBuyability;

  explicit _RowView(dom::element row) {
    if (!row.is_object()) return;
    for (dom::key_value_pair field : dom::object(row)) {
      // Dispatch on the length first: most members of a row are not read at all.
      const std::string_view key = field.key;
      switch (key.size()) {
        case 4:
          if (key == "rank") rank = field.value;
          else if (key == "code") code = field.value;
          else if (key == "name") name = field.value;
          break;
        case 8:
          if (key == "outcomes") outcomes = field.value;
          break;
        case 10:
          if (key == "trade_date") tradeDate = field.value;
          else if (key == "created_at") createdAt = field.value;
          else if (key == "scan_score") scanScore = field.value;
          break;
        case 12:
          if (key == "scan_reasons") scanReasons = field.value;
          break;
        case 16:
          if (key == "entry_buyability") entryBuyability = field.value;
          break;
        case 17:
          if (key == "shadow_rank_score") shadowRankScore = field.value;
          break;
        default:
          break;
      }
    }
  }

  // Fills `result` in place, reusing the storage of the row it replaces.
  void fill(ShadowHistoryRecord& result, std::string_view tradeDateText, int rankValue,
            std::string& scratch) const {
    _stringInto(code, result.code);
    _stringInto(name, result.name, "-");
    result.tradeDate.assign(tradeDateText);
    result.rank = rankValue;
    const bool primaryScore = shadowRankScore && !shadowRankScore->is_null();
    result.score = _numberValue(primaryScore ? shadowRankScore : scanScore);
    // One pass over "outcomes" for all four horizons (a repeated key keeps its last value).
    std::optional<dom::element> horizon[4];
    if (outcomes && outcomes->is_object()) {
      for (dom::key_value_pair field : dom::object(*outcomes)) {
        const std::string_view key = field.key;
        if (key == "1d") horizon[0] = field.value;
        else if (key == "3d") horizon[1] = field.value;
        else if (key == "5d") horizon[2] = field.value;
        else if (key == "10d") horizon[3] = field.value;
      }
    }
    const auto set = [&horizon](int index, double& value, bool& known) {
      const auto r = _returnOf(horizon[index]);
      value = r.value_or(0.0);
      known = r.has_value();
    };
    set(0, result.t1Return, result.hasT1);
    set(1, result.t3Return, result.hasT3);
    set(2, result.t5Return, result.hasT5);
    set(3, result.t10Return, result.hasT10);
    _textListInto(scanReasons, result.scanReasons);
    _buyableSummaryInto(entryBuyability, result.buyableSummary, scratch);
  }
};

// ---- Lenient values that simdjson refuses. ----

bool _isDigit(char c) { return c >= '0' && c <= '9'; }

int _hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape starting at `p` (which holds at least `left` bytes).
int _escapeUnit(const char* p, std::size_t left) {
  if (left < 6 || p[0] != '\\' || p[1] != 'u') return -1;
  int unit = 0;
  for (int i = 2; i < 6; ++i) {
    const int digit = _hexValue(p[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// The length of a JSON number at the start of [p, end) by the strict grammar, 0 when none;
// `integer` tells whether it has neither fraction nor exponent.
std::size_t _numberLength(const char* p, const char* end, bool& integer) {
  const char* q = p;
  if (q < end && *q == '-') ++q;
  if (q == end || !_isDigit(*q)) return 0;
  if (*q == '0') ++q;
  else while (q < end && _isDigit(*q)) ++q;
  integer = true;
  if (q < end && *q == '.') {
    ++q;
    if (q == end || !_isDigit(*q)) return 0;
    while (q < end && _isDigit(*q)) ++q;
    integer = false;
  }
  if (q < end && (*q == 'e' || *q == 'E')) {
    ++q;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (q == end || !_isDigit(*q)) return 0;
    while (q < end && _isDigit(*q)) ++q;
    integer = false;
  }
  return static_cast<std::size_t>(q - p);
}

// Rewrites the values of a line that simdjson refuses but that read leniently: a lone surrogate
// escape becomes "\uFFFD"; an integer beyond 64 bits becomes the text of its digits (its text
// form, and its number by the number grammar); a real beyond the double range becomes the text
// "Infinity" or "-Infinity" (which reads as that number). Everything else is copied unchanged,
// so the rewritten line is still validated in full. Returns whether anything changed.
bool _rewriteLenient(const char* begin, const char* end, std::string& out) {
  out.clear();
  bool changed = false;
  // Only values are rewritten: a number where a member name belongs stays an error.
  std::vector<bool> inObject;
  bool expectName = false;
  const char* p = begin;
  while (p < end) {
    const char c = *p;
    switch (c) {
      case '{':
        inObject.push_back(true);
        expectName = true;
        break;
      case '[':
        inObject.push_back(false);
        expectName = false;
        break;
      case '}':
      case ']':
        if (!inObject.empty()) inObject.pop_back();
        expectName = false;
        break;
      case ',':
        expectName = !inObject.empty() && inObject.back();
        break;
      case ':':
        expectName = false;
        break;
      default:
        break;
    }
    if (c == '"') {
      out += c;
      ++p;
      while (p < end && *p != '"') {
        if (*p != '\\' || p + 1 >= end) {
          out += *p++;
          continue;
        }
        const int unit = _escapeUnit(p, static_cast<std::size_t>(end - p));
        if (unit < 0xD800 || unit > 0xDFFF) {  // also any other escape, copied as two bytes
          const std::size_t n = unit < 0 ? 2 : 6;
          out.append(p, n);
          p += n;
          continue;
        }
        if (unit <= 0xDBFF) {
          const int low = _escapeUnit(p + 6, static_cast<std::size_t>(end - p) - 6);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            out.append(p, 12);
            p += 12;
            continue;
          }
        }
        out += "\\uFFFD";
        p += 6;
        changed = true;
      }
      if (p < end) out += *p++;
      continue;
    }
    if ((c == '-' || _isDigit(c)) && !expectName) {
      bool integer = false;
      const std::size_t length = _numberLength(p, end, integer);
      if (length == 0) {
        out += *p++;
        continue;
      }
      const std::string_view token(p, length);
      bool quote = false;
      std::string_view replacement = token;
      if (integer) {
        std::int64_t signedValue = 0;
        std::uint64_t unsignedValue = 0;
        const bool fits =
            token.front() == '-'
                ? std::from_chars(token.data(), token.data() + length, signedValue).ec == std::errc()
                : std::from_chars(token.data(), token.data() + length, unsignedValue).ec == std::errc();
        quote = !fits;
      } else if (const auto number = store::_parseNumberText(token); number && std::isinf(*number)) {
        quote = true;
        replacement = *number < 0 ? "-Infinity" : "Infinity";
      }
      if (quote) {
        out += '"';
        out += replacement;
        out += '"';
        changed = true;
      } else {
        out += token;
      }
      p += length;
      continue;
    }
    if (c >= 'a' && c <= 'z') {  // a word (true, false, null or an error) stays as it is
      while (p < end && ((*p >= 'a' && *p <= 'z') || _isDigit(*p))) out += *p++;
      continue;
    }
    out += *p++;
  }
  return changed;
}

// ---- Lines. ----

struct _LineFailure {
  std::size_t line = 0;  // 1-based within its part of the file
  std::string reason;
};

// The outcome of parsing one part of the file.
struct _PartResult {
  _Selection rows;
  std::size_t lines = 0;
  std::optional<_LineFailure> failure;
  std::exception_ptr exception;
};

// A line holding nothing but white space (Unicode white space included) is skipped.
bool _isBlank(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f')) ++p;
  if (p == end) return true;
  if (static_cast<unsigned char>(*p) < 0x80) return false;
  return store::_trim(std::string_view(begin, static_cast<std::size_t>(end - begin))).empty();
}

class _PartParser {
 public:
  _PartParser(dom::parser& parser, _PartResult& out) : parser_(parser), out_(out) {}

  // Parses the lines of [begin, end); the memory after `end` must stay readable for
  // SIMDJSON_PADDING bytes. Stops at the first line that is not valid JSON.
  void run(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end && !out_.failure) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* stop = lf ? lf : end;
      const char* q = p;
      while (!out_.failure) {
        const auto* cr = static_cast<const char*>(std::memchr(q, '\r', static_cast<std::size_t>(stop - q)));
        if (!cr) {
          if (q < stop || lf) line(q, stop);
          break;
        }
        line(q, cr);
        if (cr + 1 == stop) break;
        q = cr + 1;
      }
      if (!lf) break;
      p = lf + 1;
    }
  }

 private:
  void line(const char* begin, const char* end) {
    ++out_.lines;
    const auto length = static_cast<std::size_t>(end - begin);
    if (length > _maxLineBytes) {
      fail(std::string("line longer than ") + _maxLineText);
      return;
    }
    if (_isBlank(begin, end)) return;
    dom::element value;
    auto error = parser_.parse(reinterpret_cast<const std::uint8_t*>(begin), length, false).get(value);
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE ||
        error == simdjson::STRING_ERROR) {
      // Rare: only lines with such values take this path, and the rewritten line is parsed
      // (and so validated) in full.
      if (_rewriteLenient(begin, end, rewritten_)) {
        const std::size_t size = rewritten_.size();
        rewritten_.append(simdjson::SIMDJSON_PADDING, '\0');
        error = parser_.parse(reinterpret_cast<const std::uint8_t*>(rewritten_.data()), size, false)
                    .get(value);
      }
    }
    if (error == simdjson::MEMALLOC || error == simdjson::CAPACITY) throw std::bad_alloc();
    if (error) {
      fail(simdjson::error_message(error));
      return;
    }
    offer(value);
  }

  void fail(std::string reason) { out_.failure = _LineFailure{out_.lines, std::move(reason)}; }

  void offer(dom::element value) {
    const _RowView row(value);
    const double rankValue = _numberValue(row.rank);
    if (!std::isfinite(rankValue)) return;
    const std::int64_t rounded = _roundHalfAway(rankValue);
    if (rounded < 1 || rounded > 20) return;
    _stringInto(row.tradeDate, tradeDate_);
    if (tradeDate_.empty()) return;
    const int rank = static_cast<int>(rounded);
    key_.assign(tradeDate_);
    key_ += ':';
    char digits[4];
    key_.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + 4, rank).ptr - digits));
    _stringInto(row.createdAt, createdAt_);
    if (const auto slot = out_.rows.claim(key_, createdAt_)) {
      out_.rows.createdAt(*slot).assign(createdAt_);
      row.fill(out_.rows.record(*slot), tradeDate_, rank, scratch_);
    }
  }

  dom::parser& parser_;
  _PartResult& out_;
  std::string key_;
  std::string tradeDate_;
  std::string createdAt_;
  std::string scratch_;
  std::string rewritten_;
};

// ---- Splitting the byte stream at line ends. ----

// The end of the last complete line in [0, size); a carriage return in the last byte may be
// the first half of CR LF, so it does not count unless nothing follows (`final`).
std::size_t _lastLineEnd(const char* data, std::size_t size, bool final) {
  for (std::size_t i = size; i > 0; --i) {
    const char c = data[i - 1];
    if (c == '\n') return i;
    if (c == '\r' && (i < size || final)) return i;
  }
  return 0;
}

class _FileHandle {
 public:
  explicit _FileHandle(int fd) : fd_(fd) {}
  ~_FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  _FileHandle(const _FileHandle&) = delete;
  _FileHandle& operator=(const _FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A read buffer with the padding simdjson needs after the parsed bytes, and the parser that
// works on it.
class _Slot {
 public:
  _Slot() {
    // Capacity grows with the longest line; the depth limit stays. simdjson counts a scalar
    // inside the deepest container as one more level.
    if (parser.allocate(std::size_t{1} << 16, _maxDepth + 1) != simdjson::SUCCESS) {
      throw std::bad_alloc();
    }
  }

  char* data() { return buffer_.get(); }
  std::size_t capacity() const { return capacity_; }

  // At least `bytes` of room; the content is not kept.
  void reserve(std::size_t bytes) {
    if (capacity_ >= bytes) return;
    buffer_.reset();
    buffer_.reset(new char[bytes + simdjson::SIMDJSON_PADDING]);
    capacity_ = bytes;
  }

  // More room for a line longer than the buffer, keeping the first `used` bytes; never much
  // beyond the longest line accepted.
  void grow(std::size_t used) {
    const std::size_t bytes =
        std::min(std::max<std::size_t>(capacity_ * 2, _chunkBytes), _maxLineBytes + 2);
    std::unique_ptr<char[]> larger(new char[bytes + simdjson::SIMDJSON_PADDING]);
    std::memcpy(larger.get(), buffer_.get(), used);
    buffer_ = std::move(larger);
    capacity_ = bytes;
  }

  dom::parser parser;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
};

// The first and the last bytes of what was parsed, for the checks of the next load.
struct _Track {
  std::string head;
  std::string window;

  void add(const char* bytes, std::size_t n) {
    if (head.size() < _checkBytes) head.append(bytes, std::min(n, _checkBytes - head.size()));
    if (n >= _checkBytes) {
      window.assign(bytes + n - _checkBytes, _checkBytes);
      return;
    }
    window.append(bytes, n);
    if (window.size() > 2 * _checkBytes) window.erase(0, window.size() - _checkBytes);
  }

  void finish() {
    if (window.size() > _checkBytes) window.erase(0, window.size() - _checkBytes);
  }
};

struct _ReadResult {
  std::uint64_t end = 0;       // the offset after the last complete line
  std::size_t lines = 0;       // lines read before `end`
  std::optional<char> lastByte;  // the last byte before `end`, when any line was read
  std::string tail;            // the bytes after the last line end (a line still being written)
  std::uint64_t size = 0;      // the offset where reading stopped (the end of the file)
};

unsigned _workerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 2 ? 2 : 1;
}

// Reads the file from `offset` to its end. Complete lines are merged into `into`, numbered on
// from `linesBefore`; their bytes go to `track`. A NUL byte, which is never valid in a line,
// and a line longer than the limit fail at once, without reading on. `expected` (how much the
// file holds after `offset`) only sizes the buffers.
_ReadResult _readLines(int fd, const std::string& path, std::uint64_t offset,
                       std::uint64_t expected, std::size_t linesBefore, _Selection& into,
                       _Track& track) {
  const bool parallel = expected > _chunkBytes && _workerCount() > 1;
  const std::size_t slotCount = parallel ? 2 : 1;
  // Declared before the pending parts: a part still parsing when an error unwinds is waited
  // for (by its future's destructor) before its buffer and parser go away.
  std::vector<_Slot> slots(slotCount);
  std::deque<std::future<_PartResult>> pending;
  _ReadResult result;
  result.end = offset;
  std::size_t lines = linesBefore;

  const auto merge = [&](_PartResult part) {
    if (part.exception) std::rethrow_exception(part.exception);
    if (part.failure) _throwLine(lines + part.failure->line, part.failure->reason, path);
    lines += part.lines;
    into.absorb(std::move(part.rows));
  };
  const auto mergeAll = [&] {
    while (!pending.empty()) {
      auto next = std::move(pending.front());
      pending.pop_front();
      merge(next.get());
    }
  };
  const auto parseNow = [&](_Slot& slot, const char* begin, std::size_t size) {
    _PartResult part;
    _PartParser(slot.parser, part).run(begin, begin + size);
    return part;
  };

  std::string carry;  // the start of a line that the previous piece cut off
  std::uint64_t position = offset;
  bool atEof = false;
  for (std::size_t piece = 0; !atEof; ++piece) {
    if (pending.size() == slotCount) {
      auto next = std::move(pending.front());
      pending.pop_front();
      merge(next.get());
    }
    _Slot& target = slots[piece % slotCount];
    const std::uint64_t readSoFar = position - offset;
    const std::uint64_t left = expected > readSoFar ? expected - readSoFar : 0;
    target.reserve(std::max<std::size_t>(
        {std::min<std::uint64_t>(_chunkBytes, left + carry.size() + 4096), carry.size() * 2, 4096}));
    std::memcpy(target.data(), carry.data(), carry.size());
    std::size_t filled = carry.size();
    carry.clear();
    std::size_t cut = 0;
    while (true) {
      const std::size_t scanned = filled;
      while (!atEof && filled < target.capacity()) {
        const ssize_t n = ::pread(fd, target.data() + filled, target.capacity() - filled,
                                  static_cast<off_t>(position));
        if (n < 0) {
          if (errno == EINTR) continue;
          _throwFileSystem(errno, path);
        }
        if (n == 0) atEof = true;
        filled += static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
      }
      if (const void* nul = std::memchr(target.data() + scanned, '\0', filled - scanned)) {
        // The lines before the NUL byte's line keep their own errors; then that line fails.
        mergeAll();
        const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - target.data());
        const std::size_t before = _lastLineEnd(target.data(), at, true);
        std::memset(target.data() + before, 0, simdjson::SIMDJSON_PADDING);
        merge(parseNow(target, target.data(), before));
        _throwLine(lines + 1, "NUL byte in the line", path);
      }
      cut = _lastLineEnd(target.data(), filled, atEof);
      if (cut > 0 || atEof) break;
      if (filled > _maxLineBytes) {
        mergeAll();
        _throwLine(lines + 1, std::string("line longer than ") + _maxLineText, path);
      }
      target.grow(filled);  // one line longer than the piece: make room and read on
    }
    carry.assign(target.data() + cut, filled - cut);
    if (cut == 0) continue;
    track.add(target.data(), cut);
    result.lastByte = target.data()[cut - 1];
    result.end += cut;
    std::memset(target.data() + cut, 0, simdjson::SIMDJSON_PADDING);
    const char* begin = target.data();
    if (!parallel) {
      _PartResult part;
      _PartParser(target.parser, part).run(begin, begin + cut);
      // Straight into the selection: nothing to keep apart when one part is parsed at a time.
      if (part.failure) _throwLine(lines + part.failure->line, part.failure->reason, path);
      lines += part.lines;
      into.absorb(std::move(part.rows));
      continue;
    }
    dom::parser* parser = &target.parser;
    pending.push_back(std::async(std::launch::async, [parser, begin, cut] {
      _PartResult part;
      try {
        _PartParser(*parser, part).run(begin, begin + cut);
      } catch (...) {
        part.exception = std::current_exception();
      }
      return part;
    }));
  }
  mergeAll();
  track.finish();
  result.lines = lines - linesBefore;
  result.tail = std::move(carry);
  result.size = position;
  return result;
}

std::string _modificationText(const struct stat& info) {
  using namespace std::chrono;
  const auto sinceEpoch = seconds(info.st_mtim.tv_sec) +
                          duration_cast<microseconds>(nanoseconds(info.st_mtim.tv_nsec));
  return store::isoTimeText(store::TimePoint(duration_cast<store::TimePoint::duration>(sinceEpoch)));
}

std::uint64_t _hash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// `size` bytes at `offset`; none when the file holds fewer.
std::optional<std::string> _readAt(int fd, std::uint64_t offset, std::size_t size,
                                   const std::string& path) {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      _throwFileSystem(errno, path);
    }
    if (n == 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

// What the previous load kept.
struct ShadowHistoryCache::State {
  bool valid = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;  // the bytes the previous load saw
  std::uint64_t end = 0;   // the offset after its last complete line
  std::size_t lines = 0;   // the lines before `end`
  bool endsWithCr = false;  // a CR LF may be split at `end`
  std::size_t headSize = 0;
  std::uint64_t headHash = 0;
  std::size_t windowSize = 0;
  std::uint64_t windowHash = 0;
  _Selection rows;
  // The statistics of `rows` alone (any generated-at text), once computed.
  std::optional<EffectivenessStats> stats;

  void reset() { *this = State(); }
};

namespace {

// Whether the kept selection still describes the file's first `state.end` bytes; the checked
// bytes start `track`.
bool _stillValid(int fd, const ShadowHistoryCache::State& state, const struct stat& info,
                 _Track& track, const std::string& path) {
  if (!state.valid || state.device != info.st_dev || state.inode != info.st_ino ||
      static_cast<std::uint64_t>(info.st_size) < state.size) {
    return false;
  }
  auto head = _readAt(fd, 0, state.headSize, path);
  if (!head || _hash(*head) != state.headHash) return false;
  auto window = _readAt(fd, state.end - state.windowSize, state.windowSize, path);
  if (!window || _hash(*window) != state.windowHash) return false;
  track.head = std::move(*head);
  track.window = std::move(*window);
  return true;
}

EffectivenessStats _loadInto(ShadowHistoryCache::State& state, const std::string& path,
                             const store::Json& report) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      state.reset();
      return EffectivenessStats::fromJson(report);
    }
    _throwFileSystem(errno, path);
  }
  // A folder in its place counts as no history.
  if (S_ISDIR(info.st_mode)) {
    state.reset();
    return EffectivenessStats::fromJson(report);
  }
  const std::string notRegular = "not a regular file";
  // A pipe or a device would never end (or block the open itself).
  if (!S_ISREG(info.st_mode)) {
    throw store::ReportError(store::ReportError::Kind::FileSystem, notRegular, path);
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) _throwFileSystem(errno, path);
  _FileHandle file(fd);
  if (::fstat(fd, &info) != 0) _throwFileSystem(errno, path);
  if (!S_ISREG(info.st_mode)) {
    throw store::ReportError(store::ReportError::Kind::FileSystem, notRegular, path);
  }
  const std::string generatedAt = _modificationText(info);
  const auto fileSize = static_cast<std::uint64_t>(info.st_size);

  _Track track;
  std::uint64_t offset = 0;
  bool skippedLf = false;
  if (_stillValid(fd, state, info, track, path)) {
    offset = state.end;
    if (state.endsWithCr) {
      // The LF of a CR LF that the previous end split ends no further line.
      if (const auto next = _readAt(fd, offset, 1, path); next && (*next)[0] == '\n') {
        track.add(next->data(), 1);
        ++offset;
        skippedLf = true;
      }
    }
  } else {
    state.reset();
  }
  // From here on a failure leaves nothing to reuse.
  state.valid = false;
  _ReadResult read = _readLines(fd, path, offset, fileSize > offset ? fileSize - offset : 0,
                                state.lines, state.rows, track);
  if (read.lines > 0) state.stats.reset();

  // A last line without its line end counts as it is, but is read again next time.
  _PartResult tail;
  if (!read.tail.empty()) {
    read.tail.append(simdjson::SIMDJSON_PADDING, '\0');
    _Slot slot;
    _PartParser(slot.parser, tail).run(read.tail.data(),
                                       read.tail.data() + read.tail.size() - simdjson::SIMDJSON_PADDING);
    if (tail.failure) _throwLine(state.lines + read.lines + tail.failure->line, tail.failure->reason, path);
  }

  state.device = info.st_dev;
  state.inode = info.st_ino;
  state.size = read.size;
  state.end = read.end;
  state.lines += read.lines;
  if (read.lastByte) state.endsWithCr = *read.lastByte == '\r';
  else if (skippedLf) state.endsWithCr = false;
  state.headSize = track.head.size();
  state.headHash = _hash(track.head);
  state.windowSize = track.window.size();
  state.windowHash = _hash(track.window);
  state.valid = true;

  if (state.rows.empty() && tail.rows.empty()) return EffectivenessStats::fromJson(report);
  if (tail.rows.empty()) {
    if (!state.stats) state.stats = EffectivenessStats::fromShadowTop10Records({}, state.rows.records());
    EffectivenessStats stats = *state.stats;
    stats.generatedAt = generatedAt;
    return stats;
  }
  return state.rows.withMerged(tail.rows, [&](const std::vector<ShadowHistoryRecord>& records) {
    return EffectivenessStats::fromShadowTop10Records(generatedAt, records);
  });
}

}  // namespace

ShadowHistoryCache::ShadowHistoryCache() : state_(std::make_unique<State>()) {}
ShadowHistoryCache::~ShadowHistoryCache() = default;

EffectivenessStats ShadowHistoryCache::load(const std::string& historyPath,
                                            const store::Json& report) {
  const std::lock_guard<std::mutex> lock(mutex_);
  try {
    return _loadInto(*state_, historyPath, report);
  } catch (const std::bad_alloc&) {
    state_->reset();
    throw store::ReportError(store::ReportError::Kind::FileSystem,
                             "out of memory while reading the history", historyPath);
  } catch (...) {
    state_->reset();
    throw;
  }
}

void ShadowHistoryCache::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  state_->reset();
}

std::string shadowHistoryPathFor(const std::string& root) {
  return root + "/data-cache/market-scan-shadow/recommendations.jsonl";
}

EffectivenessStats _loadShadowTop10Effectiveness(const std::string& root,
                                                 const store::Json& report) {
  return _loadShadowTop10EffectivenessFrom(shadowHistoryPathFor(root), report);
}

EffectivenessStats _loadShadowTop10EffectivenessFrom(const std::string& historyPath,
                                                     const store::Json& report) {
  ShadowHistoryCache cache;
  return cache.load(historyPath, report);
}

}  // namespace zorvane::effectiveness
