#include "effectiveness/history_line_parser.h"

#include "effectiveness/history_parse_buffer.h"
#include "effectiveness/history_row_fields.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"
#include "store/json_values.h"
#include "store/lenient_token.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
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
// lines in order would keep). Only those rows are filled in; each remembers the first line of
// its key, so they can be handed on in the order their keys first appear.
class LatestRows {
 public:
  static constexpr int maxRank = top20Ranks.last;

  struct Key {
    std::string createdAt;      // the greatest so far, from the end
    std::size_t row = 0;        // its row in the batch
    std::size_t firstLine = 0;  // the earliest line of the key seen so far
  };

  // The key of `date` and `rank` (1 to 20); `created` is set when the key is new.
  Key& at(const std::string& date, int rank, bool& created) {
    if (lastDate_ == _none || date != dates_[lastDate_]) {
      auto it = dateIds_.find(date);
      if (it == dateIds_.end()) {
        it = dateIds_.emplace(date, static_cast<std::uint32_t>(dates_.size())).first;
        dates_.push_back(date);
        slots_.emplace_back();
        slots_.back().fill(_none);
      }
      lastDate_ = it->second;
    }
    std::uint32_t& slot = slots_[lastDate_][static_cast<std::size_t>(rank - 1)];
    created = slot == _none;
    if (created) {
      slot = static_cast<std::uint32_t>(keys_.size());
      if (used_ == keys_.size()) keys_.emplace_back();
      Key& key = keys_[used_++];
      key.createdAt.clear();
      return key;
    }
    return keys_[slot];
  }

  std::size_t size() const { return used_; }
  const Key& operator[](std::size_t index) const { return keys_[index]; }

 private:
  static constexpr std::uint32_t _none = 0xFFFFFFFF;

  std::vector<std::string> dates_;
  std::unordered_map<std::string, std::uint32_t> dateIds_;
  std::vector<std::array<std::uint32_t, maxRank>> slots_;
  std::uint32_t lastDate_ = _none;
  std::vector<Key> keys_;
  std::size_t used_ = 0;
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
    const auto rank = row.rank();
    if (!rank || !top20Ranks.contains(*rank)) continue;
    row.tradeDateInto(tradeDate_);
    if (tradeDate_.empty()) continue;
    row.createdAtInto(createdAt);
    bool created = false;
    LatestRows::Key& key = latest.at(tradeDate_, static_cast<int>(*rank), created);
    key.firstLine = i;
    // A later line of the key with a "created_at" as great or greater outlasts this one.
    if (!created && _compareCodeUnits(createdAt, key.createdAt) <= 0) continue;
    if (created) {
      rows_.next();
      key.row = rows_.size() - 1;
    }
    HistoryRowBatch::Row& candidate = rows_[key.row];
    candidate.createdAt.swap(createdAt);
    key.createdAt.assign(candidate.createdAt);
    row.fill(candidate.record, tradeDate_, static_cast<int>(*rank), scratch_);
  }
  // The rows in the order their keys first appear, as reading in order would offer them.
  order_.resize(latest.size());
  for (std::size_t k = 0; k < latest.size(); ++k) order_[k] = k;
  std::sort(order_.begin(), order_.end(), [&latest](std::size_t a, std::size_t b) {
    return latest[a].firstLine < latest[b].firstLine;
  });
  rows_.arrange(firstRow, order_, [&latest](std::size_t k) { return latest[k].row; });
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
