#include <gtest/gtest.h>

#include "platform/core/cp1252.h"
#include "platform/core/textfile.h"
#include "tests/support/tempfolder.h"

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

// A character the code page lacks is kept in the core's text and comes back
// as it was (a folder or file name must reach the file system unchanged), and
// a file the program writes gets '?' in its place. Bytes that are not UTF-8
// (a file name made in another encoding) are kept until then too, and the
// file holds each as itself.
TEST(Cp1252, CharactersTheCodePageLacksComeBackAndFilesGetQuestionMarks) {
  struct Case { const char* utf8; const char* core; const char* file; };
  const Case cases[] = {
      {"\xCE\xA9=1", "\x81\xCE\xA9\x8D=1", "?=1"},                          // Greek capital omega
      {"a\xE6\x97\xA5\xE6\x9C\xAC" "b", "a\x81\xE6\x97\xA5\x8D\x81\xE6\x9C\xAC\x8D" "b", "a??b"},  // CJK
      {"\xF0\x9F\x98\x80!", "\x81\xF0\x9F\x98\x80\x8D!", "?!"},          // outside the basic plane
      {"\xC2\x81\xC2\x8D", "\x81\xC2\x81\x8D\x81\xC2\x8D\x8D", "??"},   // the code page's undefined bytes
      {"Progs \xC3\xBC", "Progs \xFC", "Progs \xFC"},                         // in the code page: itself
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(plat::Utf8ToCp1252(c.utf8), c.core);
    EXPECT_EQ(plat::Cp1252ToUtf8(c.core), c.utf8);
    EXPECT_EQ(plat::CorePath(c.utf8), c.core);
    EXPECT_EQ(plat::FsPath(c.core), c.utf8);
    plat::CTextOutFile out;
    ASSERT_TRUE(out.open(folder.Path("f.txt"), plat::CTextOutFile::Write));
    out << std::string(c.core) << "\n";
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.Read("f.txt"), std::string(c.file) + "\r\n");
  }
  // A byte that is not UTF-8 is written as itself where the code page has a
  // character for it; the bytes it leaves undefined are '?'.
  const Case notUtf8[] = {{"x\xFFy", "x\x8F\xFF\x90y", "x\xFFy"},
                          {"a\xE9.dat", "a\x8F\xE9\x90.dat", "a\xE9.dat"},
                          {"\xC2", "\x8F\xC2\x90", "\xC2"},
                          {"\xE6\x97", "\x8F\xE6\x90\x8F\x97\x90", "\xE6\x97"},
                          {"\xC0\xAF", "\x8F\xC0\x90\x8F\xAF\x90", "\xC0\xAF"},
                          {"\x80\x81\x8D\x8F\x90\x9D\x9F", "\x8F\x80\x90\x8F\x81\x90\x8F\x8D\x90\x8F\x8F\x90\x8F\x90\x90\x8F\x9D\x90\x8F\x9F\x90",
                           "\x80?????\x9F"}};
  for (const Case& c : notUtf8) {
    SCOPED_TRACE(c.core);
    EXPECT_EQ(plat::CorePath(c.utf8), c.core);
    EXPECT_EQ(plat::FsPath(c.core), c.utf8);
    plat::CTextOutFile out;
    ASSERT_TRUE(out.open(folder.Path("f.txt"), plat::CTextOutFile::Write));
    out << std::string(c.core);
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.Read("f.txt"), c.file);
  }
  // Code page text with the undefined bytes but no kept character in them is
  // written byte for byte.
  for (const char* plain : {"\x81\xE6\x97\xA5", "\x81\xC3\xBC\x8F", "\x81\x8D", "a\x81", "\x8F\xE9", "\x8F\x41\x90"}) {
    plat::CTextOutFile out;
    ASSERT_TRUE(out.open(folder.Path("f.txt"), plat::CTextOutFile::Write));
    out << std::string(plain);
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.Read("f.txt"), plain);
  }
}

}  // namespace
