#include "toolkit/subclasswnd.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QWidget>

namespace {
thread_local CSubclassWnd::Message t_current;
}  // namespace

// The map from each watched widget to its newest object, and the one filter all
// watched widgets share. UI thread only; only the creation is guarded (a
// function-local static).
class CSubclassWndMap final : public QObject {
public:
  static CSubclassWndMap& Instance() {
    static CSubclassWndMap chain;
    return chain;
  }

  CSubclassWnd* First(const QWidget* window) const {
    auto it = m_map.constFind(window);
    return it == m_map.cend() ? nullptr : it->first;
  }

  void Hook(CSubclassWnd& hook, QWidget* window) {
    auto it = m_map.find(window);
    if (it != m_map.end()) {
      hook.m_pNext = it->first;
      hook.m_pOldWndProc = it->first->m_pOldWndProc;
      it->first = &hook;
    } else {
      hook.m_pNext = nullptr;
      hook.m_pOldWndProc = &CSubclassWnd::PassToWindow;
      Entry entry{&hook, {}};
      // The chain lets go of the widget before the widget's own destruction
      // goes further, as it would before a window's last message.
      entry.destroyed = QObject::connect(window, &QObject::destroyed, this,
                                         [this, window] { Release(window); });
      m_map.insert(window, entry);
      window->installEventFilter(this);
    }
    hook.m_hWnd = window;
  }

  void Unhook(CSubclassWnd& hook) {
    QWidget* window = hook.m_hWnd;
    auto it = m_map.find(window);
    if (it != m_map.end()) {
      if (it->first == &hook) {
        if (hook.m_pNext) {
          it->first = hook.m_pNext;
        } else {
          QObject::disconnect(it->destroyed);
          m_map.erase(it);
          window->removeEventFilter(this);
        }
      } else {
        for (CSubclassWnd* p = it->first; p; p = p->m_pNext) {
          if (p->m_pNext == &hook) {
            p->m_pNext = hook.m_pNext;
            break;
          }
        }
      }
    }
    hook.m_hWnd = nullptr;
    hook.m_pNext = nullptr;
    hook.m_pOldWndProc = nullptr;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    CSubclassWnd* first = First(window);
    if (!first) return false;  // not ours: let Qt deliver it
    const CSubclassWnd::Message saved = t_current;
    t_current = {window, event, false};
    const bool consumed = first->WindowProc(event);
    const bool passedOn = t_current.passedOn;
    t_current = saved;
    // Passed on: Qt goes on with the filters installed before the chain and the
    // widget's own handler. Propagation to parents follows the accept flag.
    return consumed && !passedOn;
  }

private:
  struct Entry {
    CSubclassWnd* first;
    QMetaObject::Connection destroyed;
  };

  // Detaches every object of a widget that is going away.
  void Release(QWidget* window) {
    while (CSubclassWnd* first = First(window)) Unhook(*first);
  }

  QHash<const QWidget*, Entry> m_map;
};

CSubclassWnd::~CSubclassWnd() {
  if (m_hWnd) HookWindow(nullptr);
}

bool CSubclassWnd::HookWindow(QWidget* window) {
  if (m_hWnd == window) return true;
  if (m_hWnd) CSubclassWndMap::Instance().Unhook(*this);
  if (window) CSubclassWndMap::Instance().Hook(*this, window);
  return true;
}

bool CSubclassWnd::WindowProc(QEvent* event) {
  if (m_pNext) return m_pNext->WindowProc(event);
  return m_pOldWndProc ? m_pOldWndProc(m_hWnd, event) : false;
}

bool CSubclassWnd::PassToWindow(QWidget*, QEvent* event) {
  // Qt delivers it there once the chain has returned.
  if (t_current.event == event) t_current.passedOn = true;
  return false;
}

bool CSubclassWnd::CallDefault() {
  return t_current.event ? CSubclassWnd::WindowProc(t_current.event) : false;
}

CSubclassWnd::Message CSubclassWnd::CurrentMessage() { return t_current; }

bool CSubclassWnd::IsWatched(const QWidget* window) {
  return CSubclassWndMap::Instance().First(window) != nullptr;
}
