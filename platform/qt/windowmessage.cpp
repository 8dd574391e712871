/*
 * Looks up or reserves the process-wide event type for a message name under a lock, so every
 * caller that names the same message gets the same type.
 */
#include "platform/qt/windowmessage.h"

#include <QByteArray>
#include <QHash>

#include <mutex>

namespace plat {

QEvent::Type RegisterWindowMessage(const char* name) {
  // Static initializers may register before anything else runs.
  static std::mutex mutex;
  static QHash<QByteArray, QEvent::Type> types;
  std::lock_guard lock(mutex);
  const QByteArray key(name);
  auto it = types.constFind(key);
  if (it != types.cend()) return *it;
  const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  types.insert(key, type);
  return type;
}

}  // namespace plat
