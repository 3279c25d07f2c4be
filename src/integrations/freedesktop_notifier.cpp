#include "integrations/freedesktop_notifier.h"

#include "integrations/notification_queue.h"
#include "integrations/session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <map>
#include <mutex>

namespace zorvane::integrations {

namespace {

std::atomic<int> _connectionCounter{0};

// The service may read the body as simple markup: the characters that open markup are written
// as entities ("现价 9.00 <= 止损 9.200" stays readable).
QString _escapeMarkup(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out;
}

QString _cutLine(const QString& line) {
  if (line.size() <= FreedesktopNotifier::kMaxLineLength) {
    return line;
  }
  qsizetype keep = FreedesktopNotifier::kMaxLineLength - 1;
  // Never split a surrogate pair.
  if (line.at(keep - 1).isHighSurrogate()) {
    --keep;
  }
  return line.left(keep) + QChar(0x2026);
}

}  // namespace

// The notifications waiting for the worker, and the id of the last bubble of each kind. Shared
// with the worker's task, which may outlive a call of `notify`.
struct FreedesktopNotifier::Queue {
  std::mutex mutex;
  NotificationQueue waiting;
  bool draining = false;
  // Touched only by the one worker task that drains the queue.
  std::map<QString, uint> lastIds;
};

QString FreedesktopNotifier::sessionBusAddress() { return SessionBus::address(); }

QString FreedesktopNotifier::cutLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    line = _cutLine(line);
  }
  return lines.join(QLatin1Char('\n'));
}

FreedesktopNotifier::FreedesktopNotifier(const QString& busAddress)
    : address_(busAddress.isEmpty() ? sessionBusAddress() : busAddress),
      connectionName_(QStringLiteral("zorvane-notifications-") + QString::number(++_connectionCounter)),
      queue_(std::make_shared<Queue>()) {
  pool_.setMaxThreadCount(1);
  pool_.setExpiryTimeout(30000);
}

FreedesktopNotifier::~FreedesktopNotifier() {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->waiting.clear();
  }
  pool_.clear();
  pool_.waitForDone();
  QDBusConnection::disconnectFromBus(connectionName_);
}

void FreedesktopNotifier::notify(const QString& summary, const QString& body, const QString& kind) {
  if (address_.isEmpty()) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->waiting.push({kind, cutLines(summary), _escapeMarkup(cutLines(body))});
    if (queue_->draining) {
      return;
    }
    queue_->draining = true;
  }
  pool_.start([address = address_, name = connectionName_, queue = queue_] {
    for (;;) {
      NotificationQueue::Entry next;
      {
        std::lock_guard<std::mutex> lock(queue->mutex);
        std::optional<NotificationQueue::Entry> waiting = queue->waiting.pop();
        if (!waiting) {
          queue->draining = false;
          return;
        }
        next = std::move(*waiting);
      }
      QDBusConnection connection = QDBusConnection::connectToBus(address, name);
      if (!connection.isConnected()) {
        // Try afresh with the next notification.
        QDBusConnection::disconnectFromBus(name);
        continue;
      }
      QDBusMessage call = QDBusMessage::createMethodCall(
          QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
          QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
      QVariantMap hints;
      hints.insert(QStringLiteral("desktop-entry"), iconName());
      const auto last = queue->lastIds.find(next.kind);
      const uint replaces = last == queue->lastIds.end() ? 0u : last->second;
      call << QStringLiteral("Zorvane") << replaces << iconName() << next.summary << next.body
           << QStringList() << hints << -1;
      // Waiting for the reply keeps the calls in order, bounds each one and gives the bubble's
      // id for the next notification of its kind.
      const QDBusMessage reply = connection.call(call, QDBus::Block, kCallTimeoutMs);
      if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        queue->lastIds[next.kind] = reply.arguments().constFirst().toUInt();
      }
    }
  });
}

std::shared_ptr<DesktopNotifier> platformDesktopNotifier() {
  return std::make_shared<FreedesktopNotifier>();
}

}  // namespace zorvane::integrations
