#include "effectiveness/history_line_parser.h"

#include "effectiveness/date_rank_slots.h"
#include "effectiveness/history_parse_buffer.h"
#include "effectiveness/history_row_fields.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"
#include "store/json_values.h"
#include "store/lenient_token.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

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

// The rows of one piece that can outlast the piece, found from its last line back: per trade
// date and rank, the last of the lines with the greatest "created_at" (the row that reading the
// lines in order would keep). Key k is the k-th key met from the end; its row is the k-th row
// the piece adds to the batch.
class LatestRows {
 public:
  struct Key {
    std::string createdAt;      // the greatest so far, from the end
    std::size_t firstLine = 0;  // the earliest line of the key seen so far
  };

  // The number of the key of `date` and `rank` (1 to 20); `created` is set when it is new.
  std::size_t at(std::string_view date, int rank, bool& created) {
    std::uint32_t& slot = *slots_.slot(date, rank, true);
    created = slot == DateRankSlots::none;
    if (created) {
      slot = static_cast<std::uint32_t>(keys_.size());
      keys_.emplace_back();
    }
    return slot;
  }

  std::size_t size() const { return keys_.size(); }
  Key& operator[](std::size_t index) { return keys_[index]; }

 private:
  DateRankSlots slots_;
  std::vector<Key> keys_;
};

}  // namespace

void HistoryLineParser::run(const char* begin, const char* end) {
  spans_.clear();
  _forEachLine(begin, end, [this](const char* from, const char* to) { spans_.emplace_back(from, to); });
  const std::size_t firstRow = rows_.size();
  if (spans_.size() > 1 && _runFromTheEnd()) {
    out_.lines += spans_.size();
    return;
  }
  // A failing line (or a single one): line by line from the start, so the rows before the
  // first failing line are kept and the failure names that line.
  rows_.truncate(firstRow);
  for (const auto& [from, to] : spans_) {
    ++out_.lines;
    dom::element value;
    if (parse(from, to, value)) offer(value);
    if (out_.failure) return;
  }
}

bool HistoryLineParser::_runFromTheEnd() {
  LatestRows latest;
  const std::size_t firstRow = rows_.size();
  std::string createdAt;
  for (std::size_t i = spans_.size(); i-- > 0;) {
    dom::element value;
    if (!parse(spans_[i].first, spans_[i].second, value)) {
      if (out_.failure) {
        out_.failure.reset();
        return false;
      }
      continue;  // a blank line
    }
    const HistoryRowFields<DomRowAccess> row(value);
    const auto rank = _retainedRank(row);
    if (!rank) continue;
    row.createdAtInto(createdAt);
    bool created = false;
    const std::size_t k = latest.at(tradeDate_, *rank, created);
    LatestRows::Key& key = latest[k];
    key.firstLine = i;
    // A later line of the key with a "created_at" as great or greater outlasts this one.
    if (!created && _compareCodeUnits(createdAt, key.createdAt) <= 0) continue;
    HistoryRowBatch::Row& candidate = created ? rows_.next() : rows_[firstRow + k];
    candidate.createdAt.swap(createdAt);
    key.createdAt.assign(candidate.createdAt);
    row.fill(candidate.record, tradeDate_, *rank, scratch_);
  }
  // The rows in the order their keys first appear, as reading in order would offer them.
  order_.resize(latest.size());
  for (std::size_t k = 0; k < latest.size(); ++k) order_[k] = k;
  std::sort(order_.begin(), order_.end(), [&latest](std::size_t a, std::size_t b) {
    return latest[a].firstLine < latest[b].firstLine;
  });
  rows_.arrange(firstRow, order_);
  return true;
}

// Calls `each` with the bounds of every line of [begin, end), in order.
template <typename Each>
void HistoryLineParser::_forEachLine(const char* begin, const char* end, Each each) {
  const char* p = begin;
  // Most files end their lines with LF alone: one look for a CR spares one per line.
  if (!std::memchr(begin, '\r', static_cast<std::size_t>(end - begin))) {
    while (p < end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!lf) {
        each(p, end);
        return;
      }
      each(p, lf);
      p = lf + 1;
    }
    return;
  }
  while (p < end) {
    const auto* lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const char* q = p;
    while (true) {
      const auto* cr =
          static_cast<const char*>(std::memchr(q, '\r', static_cast<std::size_t>(stop - q)));
      if (!cr) {
        if (q < stop || lf) each(q, stop);
        break;
      }
      each(q, cr);
      if (cr + 1 == stop) break;
      q = cr + 1;
    }
    if (!lf) break;
    p = lf + 1;
  }
}

bool HistoryLineParser::parse(const char* begin, const char* end, dom::element& value) {
  const auto length = static_cast<std::size_t>(end - begin);
  if (length > maxHistoryLineBytes) {
    fail(std::string("line longer than ") + maxHistoryLineText);
    return false;
  }
  if (_isBlank(begin, end)) return false;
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
    return false;
  }
  return true;
}

void HistoryLineParser::fail(std::string reason) {
  out_.failure = Result::Failure{out_.lines, std::move(reason)};
}

std::optional<int> HistoryLineParser::_retainedRank(const HistoryRowFields<DomRowAccess>& row) {
  const auto rank = row.rank();
  if (!rank || !top20Ranks.contains(*rank)) return std::nullopt;
  row.tradeDateInto(tradeDate_);
  if (tradeDate_.empty()) return std::nullopt;
  return static_cast<int>(*rank);
}

void HistoryLineParser::offer(dom::element value) {
  const HistoryRowFields<DomRowAccess> row(value);
  const auto rank = _retainedRank(row);
  if (!rank) return;
  HistoryRowBatch::Row& candidate = rows_.next();
  row.createdAtInto(candidate.createdAt);
  row.fill(candidate.record, tradeDate_, *rank, scratch_);
}

}  // namespace zorvane::effectiveness
