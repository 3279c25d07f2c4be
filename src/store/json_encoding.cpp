/*
 * Turns a decoded JSON value into text, either indented by two blanks per level or on a single
 * line. _encode walks the value recursively and appends everything to one shared output string.
 * Strings go through _appendEscaped, reals through _realText, other scalars through _textForm, and
 * kept numbers as their stored text. A value the format cannot hold throws Unencodable, and each
 * enclosing object or array adds its key or index to the path as the exception unwinds.
 * _encodeWith turns the failure into std::invalid_argument, putting the path in front of the
 * reason when there is one.
 */
#include "store/json_encoding.h"

#include <stdexcept>
#include <string_view>

namespace zorvane::store {

namespace {

// A value the format cannot hold; `where` names it inside the document as it unwinds
// ("positions[2].shares").
struct Unencodable {
  std::string reason;
  std::string where;

  void within(const std::string& step) {
    where = where.empty() || where.front() == '[' ? step + where : step + "." + where;
  }
};

void _appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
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
    // Writes indent * depth blanks, so an indent of 2 at depth 3 gives six blanks.
    out.append(static_cast<std::size_t>(indent * depth), ' ');
  };
  switch (value.type()) {
    case Json::value_t::object: {
      // Empty containers get no line breaks, so they stay "{}" and "[]" even in the indented form.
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
        // The handler rethrows with a bare throw, which keeps the same Unencodable object, so the
        // path grows level by level up to the top.
        try {
          _encode(out, it.value(), indent, level + 1);
        } catch (Unencodable& failure) {
          failure.within(it.key());
          throw;
        }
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
      std::size_t index = 0;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        lineBreak(level + 1);
        try {
          _encode(out, element, indent, level + 1);
        } catch (Unencodable& failure) {
          failure.within("[" + std::to_string(index) + "]");
          throw;
        }
        ++index;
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
      // NaN and the infinities have no JSON form; _realText still supplies their name for the
      // message.
      if (!std::isfinite(number)) {
        throw Unencodable{"JSON cannot hold the non-finite number " + _realText(number), {}};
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
      // Binary data is written only when it carries the kept-number subtype, as the number text it
      // was read from.
      if (const auto kept = _keptNumberText(value)) {
        out += *kept;
        return;
      }
      throw Unencodable{"JSON cannot hold binary data", {}};
  }
}

std::string _encodeWith(const Json& value, int indent) {
  std::string out;
  try {
    _encode(out, value, indent, 0);
  } catch (const Unencodable& failure) {
    // A failure at the top level has an empty path and gives just the reason.
    throw std::invalid_argument(failure.where.empty() ? failure.reason
                                                      : failure.where + ": " + failure.reason);
  }
  return out;
}

}  // namespace

std::string encodeJson(const Json& value) { return _encodeWith(value, 2); }

std::string _encodeJsonCompact(const Json& value) { return _encodeWith(value, -1); }

}  // namespace zorvane::store
