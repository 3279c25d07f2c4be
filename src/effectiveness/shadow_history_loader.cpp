#include "effectiveness/shadow_history_loader.h"

#include "effectiveness/history_statistics.h"
#include "store/report_error.h"
#include "store/text_formats.h"

#include <simdjson.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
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

// Rows keyed by trade date and rank in the order their keys were first retained; a later row
// replaces the retained one unless its "created_at" is smaller. Per row only its record (what
// the statistics need) and its "created_at" are kept.
class _RetainedRows {
 public:
  // Parts of the file keep their keys for the merge; the rows of the whole file need none.
  explicit _RetainedRows(bool keepKeys) : keepKeys_(keepKeys) {}

  // The slot the candidate goes into, or none when it loses to the retained row.
  std::optional<std::size_t> claim(const std::string& key, std::string_view createdAt) {
    const auto it = index_.find(key);
    if (it != index_.end()) {
      if (_compareCodeUnits(createdAt, createdAt_[it->second]) < 0) return std::nullopt;
      return it->second;
    }
    const std::size_t slot = records_.size();
    index_.emplace(key, slot);
    if (keepKeys_) keys_.push_back(key);
    createdAt_.emplace_back();
    records_.emplace_back();
    return slot;
  }

  void fill(std::size_t slot, std::string createdAt, ShadowHistoryRecord record) {
    createdAt_[slot] = std::move(createdAt);
    records_[slot] = std::move(record);
  }

  // Takes over the rows of a later part of the file.
  void absorb(_RetainedRows&& later) {
    for (std::size_t i = 0; i < later.records_.size(); ++i) {
      if (const auto slot = claim(later.keys_[i], later.createdAt_[i])) {
        fill(*slot, std::move(later.createdAt_[i]), std::move(later.records_[i]));
      }
    }
    later = _RetainedRows(later.keepKeys_);
  }

  bool empty() const { return records_.empty(); }

  // The records in key order; the selection state is released.
  std::vector<ShadowHistoryRecord> takeRecords() {
    index_ = {};
    keys_ = {};
    createdAt_ = {};
    return std::move(records_);
  }

 private:
  bool keepKeys_;
  std::vector<std::string> keys_;
  std::vector<std::string> createdAt_;
  std::vector<ShadowHistoryRecord> records_;
  std::unordered_map<std::string, std::size_t> index_;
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

// The text form of a value (null gives "null").
std::string _textForm(dom::element value) {
  switch (value.type()) {
    case dom::element_type::STRING:
      return std::string(std::string_view(value));
    case dom::element_type::INT64:
      return std::to_string(std::int64_t(value));
    case dom::element_type::UINT64:
      return std::to_string(std::uint64_t(value));
    case dom::element_type::DOUBLE:
      return store::_realText(double(value));
    case dom::element_type::BOOL:
      return bool(value) ? "true" : "false";
    case dom::element_type::NULL_VALUE:
      return "null";
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
      break;
  }
  return store::_textForm(_toJson(value));
}

bool _mayNeedTrim(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  return first <= 0x20 || first >= 0x80 || last <= 0x20 || last >= 0x80;
}

// `_stringValue`: text form (absent or null gives ""), trimmed, `fallback` when empty.
std::string _stringValue(const std::optional<dom::element>& value, std::string_view fallback = "") {
  if (!value || value->is_null()) return std::string(fallback);
  std::string text;
  if (value->is_string()) {
    const std::string_view raw(*value);
    text = _mayNeedTrim(raw) ? store::_trim(raw) : std::string(raw);
  } else {
    text = store::_trim(_textForm(*value));
  }
  return text.empty() ? std::string(fallback) : text;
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

std::string _buyableSummary(const std::optional<dom::element>& buyability) {
  for (const char* key : {"same_day", "next_day", "3d"}) {
    const auto entry = _field(buyability, key);
    const auto buyable = _field(entry, "buyable");
    if (!buyable || !buyable->is_bool() || !bool(*buyable)) continue;
    const std::string at = _stringValue(_field(entry, "first_buyable_at"));
    return at.empty() ? std::string(key) + " 可买" : std::string(key) + " 可买 " + at;
  }
  return "未触发买点";
}

std::vector<std::string> _textList(const std::optional<dom::element>& value) {
  std::vector<std::string> texts;
  if (!value || !value->is_array()) return texts;
  const dom::array array(*value);
  texts.reserve(array.size());
  for (dom::element item : array) texts.push_back(_textForm(item));
  return texts;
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

  ShadowHistoryRecord record(std::string tradeDateText, int rankValue) const {
    ShadowHistoryRecord result;
    result.code = _stringValue(code);
    result.name = _stringValue(name, "-");
    result.tradeDate = std::move(tradeDateText);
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
    result.scanReasons = _textList(scanReasons);
    result.buyableSummary = _buyableSummary(entryBuyability);
    return result;
  }
};

// ---- Lines. ----

struct _LineFailure {
  std::size_t line = 0;  // 1-based within its part of the file
  std::string reason;
};

// The outcome of parsing one part of the file.
struct _PartResult {
  _RetainedRows rows{true};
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

// Whether arrays and objects nest deeper than the decoders accept (brackets inside texts do
// not count).
bool _nestingTooDeep(const char* begin, const char* end) {
  std::size_t depth = 0;
  bool inText = false;
  for (const char* p = begin; p < end; ++p) {
    const char c = *p;
    if (inText) {
      if (c == '\\') ++p;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > _maxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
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
    if (_isBlank(begin, end)) return;
    const auto length = static_cast<std::size_t>(end - begin);
    dom::element value;
    const auto error = parser_.parse(reinterpret_cast<const std::uint8_t*>(begin), length, false).get(value);
    if (!error) {
      offer(_RowView(value));
      return;
    }
    // simdjson refuses numbers beyond 64 bits that the document decoder accepts (as reals);
    // let that decoder decide such lines, so both agree on what is valid JSON.
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE) {
      if (std::string_view(begin, length).starts_with("\xEF\xBB\xBF")) {
        fail("unexpected byte order mark at the start of the line");
        return;
      }
      if (_nestingTooDeep(begin, end)) {
        fail(simdjson::error_message(simdjson::DEPTH_ERROR));
        return;
      }
      // The document decoder takes a NUL byte for the end of its input and would accept
      // "123456789012345678901234567890" followed by a NUL and anything else.
      if (std::memchr(begin, '\0', length) != nullptr) {
        fail("unexpected NUL byte in the line");
        return;
      }
      store::Json row;
      try {
        row = store::Json::parse(begin, end);
      } catch (const store::Json::exception& e) {
        std::string reason = e.what();
        // Drop the decoder's "[json.exception.parse_error.101] " tag.
        if (reason.starts_with("[json.exception.")) {
          const auto close = reason.find("] ");
          if (close != std::string::npos) reason.erase(0, close + 2);
        }
        fail(std::move(reason));
        return;
      }
      offerJson(row);
      return;
    }
    fail(simdjson::error_message(error));
  }

  void fail(std::string reason) { out_.failure = _LineFailure{out_.lines, std::move(reason)}; }

  // The row's key "<trade date>:<rank>", or none when the row is not selected.
  bool selectKey(double rankValue, const std::string& tradeDate, int& rank) {
    if (!std::isfinite(rankValue)) return false;
    const std::int64_t rounded = _roundHalfAway(rankValue);
    if (rounded < 1 || rounded > 20) return false;
    if (tradeDate.empty()) return false;
    rank = static_cast<int>(rounded);
    key_.assign(tradeDate);
    key_ += ':';
    key_ += std::to_string(rank);
    return true;
  }

  void offer(const _RowView& row) {
    int rank = 0;
    std::string tradeDate = _stringValue(row.tradeDate);
    if (!selectKey(_numberValue(row.rank), tradeDate, rank)) return;
    std::string createdAt = _stringValue(row.createdAt);
    if (const auto slot = out_.rows.claim(key_, createdAt)) {
      out_.rows.fill(*slot, std::move(createdAt), row.record(std::move(tradeDate), rank));
    }
  }

  void offerJson(const store::Json& row) {
    int rank = 0;
    const std::string tradeDate = store::_stringValue(store::_field(row, "trade_date"));
    if (!selectKey(store::_numberValue(store::_field(row, "rank")), tradeDate, rank)) return;
    std::string createdAt = store::_stringValue(store::_field(row, "created_at"));
    if (const auto slot = out_.rows.claim(key_, createdAt)) {
      out_.rows.fill(*slot, std::move(createdAt), ShadowHistoryRecord::fromJson(row));
    }
  }

  dom::parser& parser_;
  _PartResult& out_;
  std::string key_;
};

// ---- Splitting the byte stream at line ends. ----

// The end of the last complete line in [0, size); a carriage return in the last byte may be
// the first half of CR LF, so it does not count unless the file ends there.
std::size_t _lastLineEnd(const char* data, std::size_t size, bool atEof) {
  if (atEof) return size;
  for (std::size_t i = size; i > 0; --i) {
    const char c = data[i - 1];
    if (c == '\n') return i;
    if (c == '\r' && i < size) return i;
  }
  return 0;
}

std::string _platformError(int error) { return std::string(std::strerror(error)); }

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
    buffer_.reset(new char[bytes + simdjson::SIMDJSON_PADDING]);
    capacity_ = bytes;
  }

  // Doubles the room, keeping the first `used` bytes.
  void grow(std::size_t used) {
    const std::size_t bytes = std::max<std::size_t>(capacity_ * 2, _chunkBytes);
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

std::string _modificationText(const struct stat& info) {
  using namespace std::chrono;
  const auto sinceEpoch = seconds(info.st_mtim.tv_sec) +
                          duration_cast<microseconds>(nanoseconds(info.st_mtim.tv_nsec));
  return store::isoTimeText(store::TimePoint(duration_cast<store::TimePoint::duration>(sinceEpoch)));
}

unsigned _workerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 2 ? 2 : 1;
}

}  // namespace

std::string shadowHistoryPathFor(const std::string& root) {
  return root + "/data-cache/market-scan-shadow/recommendations.jsonl";
}

EffectivenessStats _loadShadowTop10Effectiveness(const std::string& root,
                                                 const store::Json& report) {
  return _loadShadowTop10EffectivenessFrom(shadowHistoryPathFor(root), report);
}

EffectivenessStats _loadShadowTop10EffectivenessFrom(const std::string& historyPath,
                                                     const store::Json& report) {
  struct stat info {};
  if (::stat(historyPath.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return EffectivenessStats::fromJson(report);
    throw store::ReportError(store::ReportError::Kind::FileSystem, _platformError(errno),
                             historyPath);
  }
  // A folder in its place counts as no history.
  if (S_ISDIR(info.st_mode)) return EffectivenessStats::fromJson(report);
  int fd = -1;
  do {
    fd = ::open(historyPath.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw store::ReportError(store::ReportError::Kind::FileSystem, _platformError(errno),
                             historyPath);
  }
  _FileHandle file(fd);
  if (::fstat(fd, &info) != 0) {
    throw store::ReportError(store::ReportError::Kind::FileSystem, _platformError(errno),
                             historyPath);
  }
  const std::string generatedAt = _modificationText(info);

  const std::size_t slots = _workerCount();
  // Declared before the pending parts: a part still parsing when an error unwinds is waited
  // for (by its future's destructor) before its buffer and parser go away.
  std::vector<_Slot> slot(slots);
  std::deque<std::future<_PartResult>> pending;
  _RetainedRows retained(false);
  std::size_t linesBefore = 0;

  const auto mergeOldest = [&] {
    _PartResult part = pending.front().get();
    pending.pop_front();
    if (part.exception) std::rethrow_exception(part.exception);
    if (part.failure) {
      throw store::ReportError(store::ReportError::Kind::Format,
                               "line " + std::to_string(linesBefore + part.failure->line) + ": " +
                                   part.failure->reason,
                               historyPath);
    }
    linesBefore += part.lines;
    retained.absorb(std::move(part.rows));
  };

  std::string carry;  // the start of a line that the previous piece cut off
  bool atEof = false;
  for (std::size_t piece = 0; !atEof || !carry.empty(); ++piece) {
    if (pending.size() == slots) mergeOldest();
    _Slot& target = slot[piece % slots];
    target.reserve(std::max(_chunkBytes, carry.size() * 2));
    std::memcpy(target.data(), carry.data(), carry.size());
    std::size_t filled = carry.size();
    carry.clear();
    std::size_t cut = 0;
    while (true) {
      while (!atEof && filled < target.capacity()) {
        const ssize_t n = ::read(fd, target.data() + filled, target.capacity() - filled);
        if (n < 0) {
          if (errno == EINTR) continue;
          throw store::ReportError(store::ReportError::Kind::FileSystem, _platformError(errno),
                                   historyPath);
        }
        if (n == 0) atEof = true;
        filled += static_cast<std::size_t>(n);
      }
      cut = _lastLineEnd(target.data(), filled, atEof);
      if (cut > 0 || filled == 0) break;
      target.grow(filled);  // one line longer than the piece: make room and read on
    }
    if (filled == 0) break;
    carry.assign(target.data() + cut, filled - cut);
    std::memset(target.data() + cut, 0, simdjson::SIMDJSON_PADDING);
    const char* begin = target.data();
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
  while (!pending.empty()) mergeOldest();

  if (retained.empty()) return EffectivenessStats::fromJson(report);
  return EffectivenessStats::fromShadowTop10Records(generatedAt, retained.takeRecords());
}

}  // namespace zorvane::effectiveness
