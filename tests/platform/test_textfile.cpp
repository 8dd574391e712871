/*
 * Checks the platform's text file reader and writer against real files in a temporary folder made
 * for each test. The fixture creates and later removes that folder, and Raw and WriteRaw read and
 * write exact bytes without going through the classes under test, so the tests can check what
 * reached the disk. Together the tests cover newline translation (LF written as CRLF, CRLF read
 * back as LF), appending versus truncating, refusing anything but regular files, rewinding,
 * reporting failures on close, and number formatting that ignores the locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/textfile.h"
#include "tests/support/pipeguard.h"

namespace fs = std::filesystem;

namespace {

class TextFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name both go into the folder name, so concurrent processes and
    // different tests each get a folder of their own.
    m_dir = fs::temp_directory_path() /
            ("textfile_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
  }
  // remove_all also takes away the fifo, links and subfolders that some tests leave behind.
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Path(const char* name) const { return (m_dir / name).string(); }

  // Binary mode keeps CR bytes as they are, so CRLF translation by the class under test is visible
  // in the result.
  static std::string Raw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path m_dir;
};

TEST_F(TextFile, WritesNewlineAsCrLfAndKeepsBytes) {
  // Long enough to cross the output buffer several times.
  std::string text = "\xB5g/dL m\xB3 \x80\xFF\n";
  std::string expected = "\xB5g/dL m\xB3 \x80\xFF\r\n";
  for (int i = 0; i < 2000; ++i) {
    text += "line " + std::to_string(i) + "\n";
    expected += "line " + std::to_string(i) + "\r\n";
  }
  plat::CTextOutFile out;
  ASSERT_TRUE(out.open(Path("out.txt")));
  // The first 100 characters go through operator<< and the rest through put, so both write paths
  // must translate newlines the same way.
  out << text.substr(0, 100);
  for (char c : text.substr(100)) out.put(c);
  EXPECT_TRUE(out.close());
  EXPECT_EQ(Raw(Path("out.txt")), expected);
}

TEST_F(TextFile, AppendKeepsAndWriteTruncates) {
  const std::string path = Path("log.txt");
  plat::CTextOutFile out;
  ASSERT_TRUE(out.open(path));
  out << "one\n";
  ASSERT_TRUE(out.close());
  ASSERT_TRUE(out.open(path, plat::CTextOutFile::Append));
  out << "two\n";
  ASSERT_TRUE(out.close());
  // Append continues after the existing "one\r\n", and the second write is translated too.
  EXPECT_EQ(Raw(path), "one\r\ntwo\r\n");

  ASSERT_TRUE(out.open(path, plat::CTextOutFile::Write));
  out << "new";
  ASSERT_TRUE(out.close());
  // Write mode truncates, so the earlier ten bytes are gone; "new" has no newline, so nothing is
  // translated.
  EXPECT_EQ(Raw(path), "new");
}

TEST_F(TextFile, ReadsCrLfAndLf) {
  struct Case { std::string raw, text; };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"a\rb\r", "a\rb\r"},          // a lone CR stays
      {"a\r\r\nb", "a\r\nb"},
      {"\xB5\xB3\x80\r\n", "\xB5\xB3\x80\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    WriteRaw(Path("in.txt"), c.raw);
    plat::CTextInFile in;
    ASSERT_TRUE(in.open(Path("in.txt")));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
    EXPECT_TRUE(in.close());
  }
}

// Only a regular file (or a link to one) is read; a pipe or a folder in its
// place is refused at once and never waited on, and so is a pipe nobody
// reads that is opened for writing.
TEST_F(TextFile, ReadersOpenOnlyRegularFilesAndNeverWaitOnAPipe) {
  WriteRaw(Path("plain.txt"), "a\r\nb");
  fs::create_symlink(Path("plain.txt"), Path("link.txt"));
  ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
  fs::create_directory(Path("folder.txt"));
  struct Case {
    const char* name;
    bool readable;
    int error;
  };
  const Case cases[] = {{"plain.txt", true, 0},
                        {"link.txt", true, 0},
                        {"pipe.txt", false, EINVAL},
                        {"folder.txt", false, EISDIR},
                        {"missing.txt", false, ENOENT}};
  // The guard is checked through Fired at the end, to tell whether any step blocked on the fifo.
  PipeHangGuard guard(Path("pipe.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    EXPECT_EQ(plat::ReadTextFile(Path(c.name), text), c.readable);
    if (c.readable) {
      EXPECT_EQ(text, "a\nb");
    }
    plat::CTextInFile in;
    EXPECT_EQ(in.open(Path(c.name)), c.readable);
    // errno is cleared first, so the value read afterwards comes only from OpenRegularFile: EINVAL
    // for the fifo, EISDIR for the folder, ENOENT for the missing name.
    errno = 0;
    std::FILE* f = plat::OpenRegularFile(Path(c.name));
    EXPECT_EQ(f != nullptr, c.readable);
    const int error = errno;
    if (f) std::fclose(f);
    if (!c.readable) {
      EXPECT_EQ(error, c.error);
    }
  }
  plat::CTextOutFile out;
  EXPECT_FALSE(out.open(Path("pipe.txt")));
  EXPECT_FALSE(guard.Fired()) << "something waited on the pipe";
}

TEST_F(TextFile, RewindReadsAgain) {
  WriteRaw(Path("in.txt"), "first\r\nsecond\r\n");
  plat::CTextInFile in;
  ASSERT_TRUE(in.open(Path("in.txt")));
  std::string line;
  while (std::getline(in, line)) {}
  ASSERT_TRUE(in.eof());
  // After getline hits the end the stream is in eof state; the next getline only succeeds if
  // rewind clears that state as well as the position.
  in.rewind();
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "first");
}

TEST_F(TextFile, Failures) {
  plat::CTextInFile in;
  EXPECT_FALSE(in.open(Path("missing.txt")));
  EXPECT_FALSE(in.is_open());
  std::string contents;
  EXPECT_FALSE(plat::ReadTextFile(Path("missing.txt"), contents));

  plat::CTextOutFile out;
  EXPECT_FALSE(out.open(Path("no/such/folder.txt")));
  // A file that never opened has nothing to close, so close reports false.
  EXPECT_FALSE(out.close());

  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // /dev/full accepts the open, but writes to it fail for lack of space; because output is
  // buffered, the failure may only appear when close flushes.
  ASSERT_TRUE(out.open("/dev/full"));
  out << "lost\n";
  EXPECT_FALSE(out.close());
}

// Restores the C and C++ locales of the process.
class LocaleGuard {
public:
  // The C locale's name is copied into a string because later setlocale calls may overwrite the
  // buffer it points to; m_cpp takes a copy of the global C++ locale when it is
  // default-constructed.
  LocaleGuard() : m_c(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() {
    std::setlocale(LC_ALL, m_c.c_str());
    std::locale::global(m_cpp);
  }

private:
  std::string m_c;
  std::locale m_cpp;
};

TEST_F(TextFile, NumbersUseDecimalPointWhateverTheLocale) {
  LocaleGuard guard;
  try {
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "de_DE.UTF-8 is not available";
  }
  // The C++ global and the C locale are set separately, and either one can change number
  // formatting, so both must be German before the test goes on.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not available";

  plat::CTextOutFile out;
  ASSERT_TRUE(out.open(Path("n.txt")));
  out << 2.5 << ' ' << 1234567 << ' ' << 0.125f << '\n';
  ASSERT_TRUE(out.close());
  // Under de_DE a double would normally print with a decimal comma and might have digit grouping;
  // the file must still hold "2.5" and "1234567".
  EXPECT_EQ(Raw(Path("n.txt")), "2.5 1234567 0.125\r\n");

  plat::CTextInFile in;
  ASSERT_TRUE(in.open(Path("n.txt")));
  double d = 0;
  long l = 0;
  float f = 0;
  in >> d >> l >> f;
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(l, 1234567);
  EXPECT_EQ(f, 0.125f);
}

}  // namespace
