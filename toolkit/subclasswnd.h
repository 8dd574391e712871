// Lets an object that is not the widget see, answer or pass on every event of
// somebody else's widget without deriving from its class. Several objects may
// watch one widget: they form a chain, newest first, ending in the widget's own
// event(). The widget gets one shared event filter however many objects watch
// it, installed while at least one does.
//
// The filter always consumes the event; the widget sees it only when the chain
// passes it on, synchronously, so a hook can act before and after the widget.
// Event filters that other code installed on the widget before the first hook
// are therefore skipped while the widget is watched.
#pragma once

class QEvent;
class QWidget;

class CSubclassWnd {
public:
  // The event being served on this thread, as the widget's chain saw it.
  struct Message {
    QWidget* window = nullptr;
    QEvent* event = nullptr;
  };

  CSubclassWnd() = default;
  CSubclassWnd(const CSubclassWnd&) = delete;
  CSubclassWnd& operator=(const CSubclassWnd&) = delete;
  virtual ~CSubclassWnd();  // stops watching first

  // A widget starts watching it (leaving any widget watched before); null
  // stops watching. Always true.
  bool HookWindow(QWidget* window);
  QWidget* Window() const { return m_hWnd; }

  // Override to handle events; call this base version to pass one on to the
  // next older object, or to the widget itself after the oldest. The result
  // is what the handler that took the event answered.
  virtual bool WindowProc(QEvent* event);

  // Passes the thread's current event on, as the base WindowProc does.
  bool CallDefault();

  static Message CurrentMessage();
  static bool IsWatched(const QWidget* window);

private:
  friend class SubclassChain;

  QWidget* m_hWnd = nullptr;
  CSubclassWnd* m_pNext = nullptr;  // the object that hooked this widget before this one
};
