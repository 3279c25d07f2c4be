#pragma once

// The desktop notifications waiting to be sent, bounded. A notification of a kind takes the
// place of the one of that kind still waiting (its bubble would be replaced at once anyway);
// beyond `kMaxWaiting` the oldest waiting one is dropped. Not synchronised: the owner locks.

#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace zorvane::integrations {

class NotificationQueue {
 public:
  struct Entry {
    QString kind;
    QString summary;
    QString body;
  };

  static constexpr std::size_t kMaxWaiting = 8;

  void push(Entry entry) {
    for (Entry& waiting : waiting_) {
      if (waiting.kind == entry.kind) {
        waiting = std::move(entry);
        return;
      }
    }
    waiting_.push_back(std::move(entry));
    while (waiting_.size() > kMaxWaiting) {
      waiting_.pop_front();
    }
  }

  std::optional<Entry> pop() {
    if (waiting_.empty()) {
      return std::nullopt;
    }
    Entry entry = std::move(waiting_.front());
    waiting_.pop_front();
    return entry;
  }

  void clear() { waiting_.clear(); }
  std::size_t size() const { return waiting_.size(); }

 private:
  std::deque<Entry> waiting_;
};

}  // namespace zorvane::integrations
