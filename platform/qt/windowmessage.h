// Window messages between widgets, as events: a message registered by name has
// one event type for the whole process, the same for every caller that names it,
// and a message carries two parameters and the receiver's answer.
#pragma once

#include <QEvent>
#include <QtGlobal>

namespace plat {

// The event type of the message with this name, registered on first use.
QEvent::Type RegisterWindowMessage(const char* name);

class WindowMessage : public QEvent {
public:
  explicit WindowMessage(QEvent::Type type, quintptr wParam = 0, qintptr lParam = 0)
      : QEvent(type), wParam(wParam), lParam(lParam) {}
  quintptr wParam;
  qintptr lParam;
  qintptr result = 0;  // the answer; 0 when nobody answered
};

}  // namespace plat
