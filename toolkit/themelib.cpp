#include "toolkit/themelib.h"

#include <QString>
#include <QLibrary>

#include <map>
#include <memory>
#include <mutex>

namespace {

CUxThemeApi::BOOL FalseFallback() { return 0; }
CUxThemeApi::COLORREF WhiteFallback(CUxThemeApi::HTHEME, int) { return 0x00FFFFFF; }

// Loads are counted here, one QLibrary per file: Qt 6.4 drops the library for
// every QLibrary of a file once one of them is unloaded and destroyed, which
// would pull it from under another live object.
struct Loaded {
  std::unique_ptr<QLibrary> library;
  int count = 0;
};

std::mutex& LoadsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<QString, Loaded>& Loads() {
  static std::map<QString, Loaded> loads;
  return loads;
}

QLibrary* Acquire(const QString& file) {
  std::lock_guard lock(LoadsMutex());
  Loaded& entry = Loads()[file];
  if (entry.count == 0) {
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load()) {
      Loads().erase(file);
      return nullptr;
    }
    entry.library = std::move(library);
  }
  ++entry.count;
  return entry.library.get();
}

void Free(QLibrary* library) {
  std::lock_guard lock(LoadsMutex());
  for (auto it = Loads().begin(); it != Loads().end(); ++it) {
    if (it->second.library.get() != library) continue;
    if (--it->second.count == 0) {
      it->second.library->unload();
      Loads().erase(it);
    }
    return;
  }
}

}  // namespace

CUxThemeApi::CUxThemeApi() : CUxThemeApi(QString::fromLatin1(kLibraryName)) {}

CUxThemeApi::CUxThemeApi(const QString& library) : m_library(Acquire(library)) {}

CUxThemeApi::~CUxThemeApi() { Release(); }

void CUxThemeApi::Release() {
  if (m_library) Free(m_library);
  m_library = nullptr;
}

template <typename Fn>
Fn CUxThemeApi::Bind(const char* name, Fn fallback) const {
  // Never resolve through a released QLibrary: resolve() would load it again.
  if (!m_library) return fallback;
  auto bound = reinterpret_cast<Fn>(m_library->resolve(name));
  return bound ? bound : fallback;
}

CUxThemeApi::BOOL CUxThemeApi::IsAppThemed() const {
  return Bind<BOOL (*)()>("IsAppThemed", FalseFallback)();
}

CUxThemeApi::COLORREF CUxThemeApi::GetThemeSysColor(HTHEME theme, int colorId) const {
  return Bind<COLORREF (*)(HTHEME, int)>("GetThemeSysColor", WhiteFallback)(theme, colorId);
}
