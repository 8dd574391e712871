/*
 * ReadLockKeys answers from the test reader when one is set, and otherwise from X11. The X11 path
 * loads Xlib at run time and looks up each lock indicator by its atom name.
 */
#include "platform/qt/lockkeys.h"

#include <QGuiApplication>
#include <QLibrary>

namespace plat {
namespace {

std::function<std::optional<LockKeys>()>& Reader() {
  static std::function<std::optional<LockKeys>()> reader;
  return reader;
}

// Xlib's keyboard extension, bound at run time so the program needs no X
// library to build or to run elsewhere.
std::optional<LockKeys> ReadFromX11() {
#if QT_CONFIG(xcb)
  // Off the xcb platform, for example on Wayland or offscreen, there is no X11 interface, so the
  // state is unknown.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  void* display = x11 ? static_cast<void*>(x11->display()) : nullptr;
  if (!display) return std::nullopt;
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using GetNamedIndicator = int (*)(void*, unsigned long, int*, int*, void*, int*);
  // Static, so the library is loaded and its symbols are resolved once per process.
  static QLibrary xlib(QStringLiteral("X11"), 6);
  static const auto internAtom = reinterpret_cast<InternAtom>(xlib.resolve("XInternAtom"));
  static const auto getNamed = reinterpret_cast<GetNamedIndicator>(xlib.resolve("XkbGetNamedIndicator"));
  if (!internAtom || !getNamed) return std::nullopt;
  auto on = [&](const char* name, bool& value) {
    // The last argument asks only for an existing atom. A server that lacks the name gives 0 and
    // creates no atom.
    const unsigned long atom = internAtom(display, name, 1);  // only if it exists
    int index = 0, state = 0, real = 0;
    if (!atom || !getNamed(display, atom, &index, &state, nullptr, &real)) return false;
    value = state != 0;
    return true;
  };
  LockKeys keys;
  bool any = on("Num Lock", keys.num);
  // on() is called first so that every indicator is read. The result is nullopt only when none of
  // the three were found, and a key that was not found stays false.
  any = on("Caps Lock", keys.caps) || any;
  any = on("Scroll Lock", keys.scroll) || any;
  if (!any) return std::nullopt;
  return keys;
#else
  return std::nullopt;
#endif
}

}  // namespace

std::optional<LockKeys> ReadLockKeys() { return Reader() ? Reader()() : ReadFromX11(); }

void SetLockKeysReader(std::function<std::optional<LockKeys>()> reader) { Reader() = std::move(reader); }

}  // namespace plat
