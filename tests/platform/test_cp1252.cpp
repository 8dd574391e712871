#include <gtest/gtest.h>

#include "platform/core/cp1252.h"

namespace {

TEST(Cp1252, RoundTrips) {
  struct Case { const char* cp1252; const char* utf8; };
  const Case cases[] = {
      {"\xB5g/dL", "\xC2\xB5g/dL"},          // µ
      {"m\xB3", "m\xC2\xB3"},                 // ³
      {"\x80 5", "\xE2\x82\xAC 5"},           // €
      {"\x84\x96\x9F", "\xE2\x80\x9E\xE2\x80\x93\xC5\xB8"},  // „ – Ÿ
      {"\xA0\xE4\xFF", "\xC2\xA0\xC3\xA4\xC3\xBF"},
      {"plain\r\n", "plain\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(plat::Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(plat::Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Cp1252, UnmappableBecomesQuestionMark) {
  struct Case { const char* utf8; const char* cp1252; };
  const Case cases[] = {
      {"\xCE\xA9=1", "?=1"},              // Greek capital omega
      {"a\xE4\xB8\xAD" "b", "a?b"},       // CJK
      {"\xF0\x9F\x98\x80!", "?!"},        // outside the basic plane
      {"x\xFFy", "x?y"},                  // not UTF-8 at all
      {"\xC2", "?"},                      // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(plat::Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

}  // namespace
