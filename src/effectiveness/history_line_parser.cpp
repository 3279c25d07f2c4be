#include "effectiveness/history_line_parser.h"

#include "effectiveness/history_parse_buffer.h"
#include "effectiveness/history_row_fields.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"
#include "store/json_values.h"
#include "store/lenient_token.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace zorvane::effectiveness {

namespace {

namespace dom = simdjson::dom;

// Rewrites the values of a line that simdjson refuses but that read leniently: a lone surrogate
// escape becomes "\uFFFD"; an integer beyond 64 bits becomes the text of its digits (its text
// form, and its number by the number grammar); a real beyond the double range becomes the text
// "Infinity" or "-Infinity" (which reads as that number). Everything else is copied unchanged,
// so the rewritten line is still validated in full. Returns whether anything changed.
bool _rewriteLenientLine(const char* begin, const char* end, std::string& out) {
  const std::string_view line(begin, static_cast<std::size_t>(end - begin));
  const auto tokens = store::_findLenientTokens(line);
  if (tokens.empty()) return false;
  out.clear();
  std::size_t copied = 0;
  for (const store::LenientToken& token : tokens) {
    out.append(line.substr(copied, token.offset - copied));
    switch (token.kind) {
      case store::LenientToken::Kind::LoneSurrogate:
        out += "\\uFFFD";
        break;
      case store::LenientToken::Kind::WideInteger:
        out += '"';
        out.append(line.substr(token.offset, token.length));
        out += '"';
        break;
      case store::LenientToken::Kind::HugeReal:
        out += token.negative(line) ? "\"-Infinity\"" : "\"Infinity\"";
        break;
    }
    copied = token.offset + token.length;
  }
  out.append(line.substr(copied));
  return true;
}

// A line holding nothing but white space (Unicode white space included) is skipped.
bool _isBlank(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f')) ++p;
  if (p == end) return true;
  if (static_cast<unsigned char>(*p) < 0x80) return false;
  return store::_trim(std::string_view(begin, static_cast<std::size_t>(end - begin))).empty();
}

}  // namespace

void HistoryLineParser::run(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end && !out_.failure) {
    const auto* lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const char* q = p;
    while (!out_.failure) {
      const auto* cr =
          static_cast<const char*>(std::memchr(q, '\r', static_cast<std::size_t>(stop - q)));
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

void HistoryLineParser::line(const char* begin, const char* end) {
  ++out_.lines;
  const auto length = static_cast<std::size_t>(end - begin);
  if (length > maxHistoryLineBytes) {
    fail(std::string("line longer than ") + maxHistoryLineText);
    return;
  }
  if (_isBlank(begin, end)) return;
  dom::element value;
  auto error =
      parser_.parse(reinterpret_cast<const std::uint8_t*>(begin), length, false).get(value);
  if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE ||
      error == simdjson::STRING_ERROR) {
    // Rare: only lines with such values take this path, and the rewritten line is parsed
    // (and so validated) in full.
    if (_rewriteLenientLine(begin, end, rewritten_)) {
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

void HistoryLineParser::fail(std::string reason) {
  out_.failure = Result::Failure{out_.lines, std::move(reason)};
}

void HistoryLineParser::offer(dom::element value) {
  const HistoryRowFields<DomRowAccess> row(value);
  const auto rank = row.rank();
  if (!rank || !top20Ranks.contains(*rank)) return;
  row.tradeDateInto(tradeDate_);
  if (tradeDate_.empty()) return;
  HistoryRowBatch::Row& candidate = rows_.next();
  row.createdAtInto(candidate.createdAt);
  row.fill(candidate.record, tradeDate_, static_cast<int>(*rank), scratch_);
}

}  // namespace zorvane::effectiveness
