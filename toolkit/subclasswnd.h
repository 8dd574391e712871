// Lets an object that is not the widget see, answer or pass on every event of
// somebody else's widget without deriving from its class. Several objects may
// watch one widget: they form a chain, newest first, ending in the widget's own
// event(). The widget gets one shared event filter however many objects watch
// it, installed while at least one does.
//
// A hook that answers an event without passing it on consumes it. An event that
// travels to the end of the chain goes on to what the widget had before any hook:
// the event filters installed on it earlier and then its own handler. Qt delivers
// it there once the chain has returned, so hooks act before the widget, never
// after it.
#pragma once

class QEvent;
class QWidget;

class CSubclassWnd {
public:
  // The event being served on this thread, as the widget's chain saw it.
  struct Message {
    QWidget* window = nullptr;
    QEvent* event = nullptr;
    bool passedOn = false;  // the chain reached its end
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
  // next older object, or, after the oldest, on to the widget's earlier filters
  // and its own handler (the base then answers false: not consumed).
  virtual bool WindowProc(QEvent* event);

  // Passes the thread's current event on, as the base WindowProc does.
  bool CallDefault();

  static Message CurrentMessage();  // tests only
  static bool IsWatched(const QWidget* window);  // tests only

private:
  friend class CSubclassWndMap;

  // What the widget had before its chain: its earlier filters and its own handler.
  using WndProc = bool (*)(QWidget* window, QEvent* event);
  static bool PassToWindow(QWidget* window, QEvent* event);

  QWidget* m_hWnd = nullptr;
  // The same for every object of a widget's chain; null while unhooked.
  WndProc m_pOldWndProc = nullptr;
  CSubclassWnd* m_pNext = nullptr;  // the object that hooked this widget before this one
};
