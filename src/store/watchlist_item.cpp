/*
 * Converts one watchlist entry to and from a JSON object.
 */
#include "store/watchlist_item.h"

namespace zorvane::store {

WatchlistItem WatchlistItem::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  WatchlistItem item;
  item.code = _stringValue(_field(object, "code"));
  // A missing name reads as "-", the same as the field's default.
  item.name = _stringValue(_field(object, "name"), "-");
  item.note = _stringValue(_field(object, "note"));
  return item;
}

Json WatchlistItem::toJson() const {
  Json out = Json::object();
  out["code"] = code;
  out["name"] = name;
  if (!note.empty()) out["note"] = note;
  return out;
}

}  // namespace zorvane::store
