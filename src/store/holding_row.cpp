#include "store/holding_row.h"

#include "store/json_file.h"
#include "store/project_layout.h"
#include "store/text_formats.h"

namespace zorvane::store {

namespace {

bool _isGiven(const Json& object, std::string_view key) { return !_field(object, key).is_null(); }

// ASCII upper case, plus the long s that upper-cases to "S".
std::string _upperSide(const std::string& side) {
  std::string upper;
  upper.reserve(side.size());
  for (std::size_t i = 0; i < side.size(); ++i) {
    const char c = side[i];
    if (c == '\xC5' && i + 1 < side.size() && side[i + 1] == '\xBF') {
      upper += 'S';
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      upper += static_cast<char>(c - 'a' + 'A');
    } else {
      upper += c;
    }
  }
  return upper;
}

// The key a read takes the hard stop from: the first given of the top-level "hard_stop" and
// "stop_loss"; empty when it comes from the plan.
const char* _topLevelHardStopKey(const Json& object) {
  if (_isGiven(object, "hard_stop")) return "hard_stop";
  if (_isGiven(object, "stop_loss")) return "stop_loss";
  return nullptr;
}

// A stored object must read back with the price lines the user saved. The plan alone cannot
// promise that: a top-level key set by the pipeline or by hand wins on reading, and a plan key
// is left alone by a cleared (0) value. So the key a read would take the value from gets the
// new value too, under its own name; nothing is removed.
void _keepSavedPriceLines(Json& out, double hardStop, double targetPrice) {
  const HoldingRow stored = HoldingRow::fromJson(out);
  if (stored.hardStop != hardStop) {
    if (const char* key = _topLevelHardStopKey(out)) {
      out[key] = hardStop;
    } else {
      out["risk_plan"]["hard_stop"] = hardStop;
    }
  }
  if (stored.targetPrice != targetPrice) {
    if (_isGiven(out, "target_price")) {
      out["target_price"] = targetPrice;
    } else {
      out["risk_plan"]["first_take_profit_zone"] = Json::array();
    }
  }
}

}  // namespace

HoldingRow HoldingRow::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  const Json& plan = _mapValue(_field(object, "risk_plan"));

  HoldingRow row;
  row.code = _stringValue(_field(object, "code"));
  row.name = _stringValue(_field(object, "name"), "-");
  row.side = _stringValue(_field(object, "side"), "BUY");
  row.buyPrice = _numberValue(_field(object, "buy_price"));
  row.shares = _numberValue(_field(object, "shares"));
  row.buyDate = _stringValue(_field(object, "buy_date"));

  if (_isGiven(object, "hard_stop")) {
    row.hardStop = _numberValue(_field(object, "hard_stop"));
  } else if (_isGiven(object, "stop_loss")) {
    row.hardStop = _numberValue(_field(object, "stop_loss"));
  } else {
    row.hardStop = _numberValue(_field(plan, "hard_stop"));
  }

  if (_isGiven(object, "target_price")) {
    row.targetPrice = _numberValue(_field(object, "target_price"));
  } else {
    const Json& zone = _field(plan, "first_take_profit_zone");
    if (zone.is_array() && !zone.empty()) row.targetPrice = _numberValue(zone.front());
  }

  row.note = _isGiven(object, "note") ? _stringValue(_field(object, "note"))
                                      : _stringValue(_field(plan, "note"));
  row.raw = object;
  return row;
}

HoldingRow HoldingRow::copyWith(const Changes& changes) const {
  HoldingRow row = *this;
  if (changes.code) row.code = *changes.code;
  if (changes.name) row.name = *changes.name;
  if (changes.side) row.side = *changes.side;
  if (changes.buyPrice) row.buyPrice = *changes.buyPrice;
  if (changes.shares) row.shares = *changes.shares;
  if (changes.buyDate) row.buyDate = *changes.buyDate;
  if (changes.hardStop) row.hardStop = *changes.hardStop;
  if (changes.targetPrice) row.targetPrice = *changes.targetPrice;
  if (changes.note) row.note = *changes.note;
  if (changes.raw) row.raw = *changes.raw;
  return row;
}

Json HoldingRow::toJsonPreservingRaw(const Clock& clock) const {
  // Setting an existing key keeps its place in the ordered object; a new key goes to the end.
  Json out = _mapValue(raw);
  const TimePoint now = clock();

  out["code"] = code;
  out["name"] = name;
  if (!_isGiven(out, "market")) out["market"] = "A-share";
  out["side"] = side;
  out["buy_date"] = buyDate.empty() ? _dateText(now) : buyDate;
  out["buy_price"] = static_cast<double>(buyPrice);
  if (shares > 0) {
    out["shares"] = static_cast<double>(shares);
  } else {
    out["shares"] = nullptr;
  }
  if (!_isGiven(out, "source")) out["source"] = "user_manual_input";
  out["updated_at"] = isoTimeText(now);
  if (!note.empty()) out["note"] = note;

  Json plan = _mapValue(_field(out, "risk_plan"));
  if (hardStop > 0) plan["hard_stop"] = static_cast<double>(hardStop);
  if (targetPrice > 0) plan["first_take_profit_zone"] = Json::array({static_cast<double>(targetPrice)});
  if (!note.empty()) plan["note"] = note;
  if (!plan.empty()) out["risk_plan"] = std::move(plan);
  _keepSavedPriceLines(out, hardStop, targetPrice);
  return out;
}

bool HoldingRow::isClosed() const { return _upperSide(side) == "CLOSED"; }

std::string HoldingRow::sideLabel() const { return isClosed() ? "已卖出" : "持有"; }

std::string HoldingRow::shareText() const {
  return shares > 0 ? "数量 " + formatNumber(shares, 0) : std::string("数量 -");
}

std::vector<HoldingRow> _loadPositions(const std::string& root) {
  const Json document =
      _readJsonObject(ProjectLayout(root).manualPositionsPath(), /*optional=*/true,
                      NumberTexts::Kept);
  std::vector<HoldingRow> rows;
  for (const Json& element : _listValue(_field(document, "positions"))) {
    HoldingRow row = HoldingRow::fromJson(_mapValue(element));
    if (!row.code.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace zorvane::store
