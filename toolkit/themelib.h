// The theme library's functions without linking to it: the library is loaded
// when an object is made and each function is looked up by name when called.
// Where the library is absent (always so off Windows) every function answers
// a fixed fallback, so the toolkit draws without visual-style colours.
#pragma once

#include <QString>

#include <cstdint>

class QLibrary;

class CUxThemeApi {
public:
  using BOOL = int;
  using COLORREF = std::uint32_t;
  using HTHEME = void*;

  static constexpr char kLibraryName[] = "UxTheme.dll";

  CUxThemeApi();                                // loads kLibraryName
  explicit CUxThemeApi(const QString& library);  // loads another file (tests)
  ~CUxThemeApi();
  CUxThemeApi(const CUxThemeApi&) = delete;
  CUxThemeApi& operator=(const CUxThemeApi&) = delete;

  // Frees the library when loaded; the functions then answer their fallbacks.
  void Release();
  bool IsLoaded() const { return m_library != nullptr; }  // tests only

  // Forwarders; when the library is absent, or lacks the export, they return
  // FALSE and white (0x00FFFFFF).
  BOOL IsAppThemed() const;
  COLORREF GetThemeSysColor(HTHEME theme, int colorId) const;

private:
  template <typename Fn>
  Fn Bind(const char* name, Fn fallback) const;

  QLibrary* m_library = nullptr;  // shared per file; null when loading failed or after release
};
