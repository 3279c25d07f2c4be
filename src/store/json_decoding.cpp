#include "store/json_decoding.h"

#include "store/json_depth_limit.h"
#include "store/lenient_token.h"
#include "store/report_error.h"
#include "store/utf8_char.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvane::store {

namespace {

// Offset of the first byte that breaks UTF-8 well-formedness, or npos.
std::size_t _invalidUtf8Offset(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = Utf8Char::at(bytes, i);
    if (!c.wellFormed) return i;
    i += c.length;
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

// ---- Lenient decoding ----
//
// The decoder refuses a few things that still carry readable data: a lone surrogate escape,
// a real beyond the range of a double, an integer beyond 64 bits (which it would round). These are
// mended in place before decoding, keeping every byte offset (so the decoder's positions stay
// true), and numbers the decoder could not take are handed over by their order in the document.

// A value the decoder did not take, for the number with this ordinal in the document.
struct NumberOverride {
  std::size_t ordinal;
  Json value;
};

// Mends `bytes` in place: a lone surrogate escape becomes "\ufffd"; an integer beyond 64 bits
// or a real beyond the doubles becomes "0" padded with blanks and is listed with its lenient
// value (its digits as text, or ±Infinity). Returns the list in document order.
std::vector<NumberOverride> _mendLenientTokens(std::string& bytes, NumberTexts numbers) {
  std::vector<NumberOverride> overrides;
  for (const LenientToken& token : _findLenientTokens(bytes)) {
    if (token.kind == LenientToken::Kind::LoneSurrogate) {
      bytes.replace(token.offset + 2, 4, "fffd");
      continue;
    }
    // A number that runs on into more number bytes fails the decoding anyway.
    if (token.runsOn) continue;
    Json value = numbers == NumberTexts::Kept
                     ? _keptNumber(bytes.substr(token.offset, token.length))
                 : token.kind == LenientToken::Kind::WideInteger
                     ? Json(bytes.substr(token.offset, token.length))
                     : Json(token.negative(bytes) ? -std::numeric_limits<double>::infinity()
                                                  : std::numeric_limits<double>::infinity());
    overrides.push_back({token.ordinal, std::move(value)});
    bytes[token.offset] = '0';
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(token.offset) + 1, token.length - 1,
                ' ');
  }
  return overrides;
}

// Builds the document from the decoder's events. Members are appended in order without the
// ordered object's linear search per key; keys already present are found through an index
// that is built only for objects with many members, so decoding stays linear in the input.
// A repeated key keeps its first place and takes the last value, as the ordered object does.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::vector<NumberOverride> overrides)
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
    auto& storage = static_cast<Json::object_t::Container&>(top.value->get_ref<Json::object_t&>());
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

  std::vector<NumberOverride> overrides_;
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

Json _decodeJsonBytes(std::string bytes, const std::string& path, NumberTexts numbers) {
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
  DocumentBuilder builder(_mendLenientTokens(bytes, numbers));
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

Json decodeJson(std::string bytes, const std::string& source, NumberTexts numbers) {
  try {
    return _decodeJsonBytes(std::move(bytes), source, numbers);
  } catch (const std::bad_alloc&) {
    throw ReportError::fromErrno(ENOMEM, source);
  }
}

}  // namespace zorvane::store
