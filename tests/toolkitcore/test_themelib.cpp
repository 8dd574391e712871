/*
 * Tests CUxThemeApi: with no library, or with a stub exporting only IsAppThemed, calls answer
 * fallbacks where nothing can be called. On Unix, each object keeps the stub mapped until it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QtGlobal>

#include "toolkit/themelib.h"

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace {

constexpr CUxThemeApi::COLORREF kWhite = 0x00FFFFFF;

TEST(ThemeLibrary, AbsentLibraryAnswersTheFallbacks) {
  CUxThemeApi absent;  // this platform has no such library
  EXPECT_FALSE(absent.IsLoaded());
  EXPECT_EQ(absent.IsAppThemed(), 0);
  EXPECT_EQ(absent.GetThemeSysColor(nullptr, 15), kWhite);
}

TEST(ThemeLibrary, LoadedLibraryIsCalledAndMissingExportsFallBack) {
  CUxThemeApi api(QStringLiteral(UXTHEME_STUB_PATH));
  ASSERT_TRUE(api.IsLoaded());
  EXPECT_EQ(api.IsAppThemed(), 1);
  // The stub lacks this export, so the answer is the same fallback an absent library gives.
  EXPECT_EQ(api.GetThemeSysColor(nullptr, 15), kWhite);

  api.Release();
  EXPECT_FALSE(api.IsLoaded());
  EXPECT_EQ(api.IsAppThemed(), 0);  // not loaded again behind our back
}

#if defined(Q_OS_UNIX)
bool StubMapped() {
  // RTLD_NOLOAD only reports an existing mapping without loading, and the reference it takes is
  // dropped at once.
  void* handle = dlopen(UXTHEME_STUB_PATH, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(ThemeLibrary, EachObjectHoldsItsOwnLoadUntilReleased) {
  // Starting unmapped means any mapping seen below comes from these objects alone.
  ASSERT_FALSE(StubMapped());
  {
    CUxThemeApi first(QStringLiteral(UXTHEME_STUB_PATH));
    {
      CUxThemeApi second(QStringLiteral(UXTHEME_STUB_PATH));
      ASSERT_TRUE(second.IsLoaded());
    }
    EXPECT_TRUE(StubMapped());
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_EQ(first.IsAppThemed(), 1);
  }
  EXPECT_FALSE(StubMapped());
}
#endif

}  // namespace
