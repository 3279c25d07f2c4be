/*
 * Builds, writes and edits one local account. fromJson fills in fallbacks and filters the
 * watchlist, toJson writes the three keys back, and copyWith replaces only the fields a Changes
 * sets.
 */
#include "store/app_account.h"

namespace zorvane::store {

AppAccount AppAccount::defaultAccount() { return AppAccount{"main", "主账号", {}}; }

AppAccount AppAccount::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  AppAccount account;
  account.id = _stringValue(_field(object, "id"), "main");
  account.name = _stringValue(_field(object, "name"), "主账号");
  for (const Json& element : _listValue(_field(object, "watchlist"))) {
    // An item whose code comes out empty is dropped here, so toJson never writes it back.
    WatchlistItem item = WatchlistItem::fromJson(_mapValue(element));
    if (!item.code.empty()) account.watchlist.push_back(std::move(item));
  }
  return account;
}

Json AppAccount::toJson() const {
  Json items = Json::array();
  for (const WatchlistItem& item : watchlist) items.push_back(item.toJson());
  Json out = Json::object();
  out["id"] = id;
  out["name"] = name;
  out["watchlist"] = std::move(items);
  return out;
}

AppAccount AppAccount::copyWith(const Changes& changes) const {
  AppAccount account = *this;
  if (changes.name) account.name = *changes.name;
  if (changes.watchlist) account.watchlist = *changes.watchlist;
  return account;
}

}  // namespace zorvane::store
