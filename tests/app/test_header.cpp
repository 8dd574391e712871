// The common result header and the change-comment file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/appvalues.h"
#include "engine/basecomp.h"
#include "engine/runmode.h"
#include "inputs/userinfo.h"
#include "runs/resultcommon.h"
#include "tests/support/programfolder.h"

namespace {

// Empty subclasses give the tests BaseComp and CGenBase objects on which to call the header,
// output-file and comment methods.
class Model : public BaseComp {};
class Owner : public CGenBase {};

// The file's bytes with CR LF turned back into "\n", for readable expectations.
std::string Lf(std::string s) {
  // Only a CR directly followed by LF is dropped, so a lone CR or a final CR stays: "a\r\nb\r"
  // becomes "a\nb\r".
  std::string out;
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

// These are the header lines every run mode shares, as Lf gives them, up to the run-mode line. The
// user fields match m_user's defaults, so a test that changes m_user cannot compare against kTop
// whole.
const std::string kTop =
    "                  MORVANE Version 2.0\n\n"
    "     \n"
    "     \n\n"
    "     While VARDO Model output is generally written with three digits to the right of the\n"
    "     decimal point, the true precision of the output is strongly influenced by least precise\n"
    "     input values.\n\n"
    "     ==================================================================================\n"
    "     Model Version: 2.0 Build1\n"
    "     User Name: Ann Lee\n"
    "     Date: 03/04/2001\n"
    "     Site Name: Mill Creek\n"
    "     Operable Unit: OU 2";
// In Site Risk mode this separator follows the run-mode line, and then come the copied comments or
// the all-defaults line.
const std::string kDashes =
    "\n     ----------------------------------------------------------------------------------\n";

class HeaderTest : public ::testing::Test {
protected:
  // g_nRunMode is a global that some tests set to Site Risk; putting it back keeps later tests in
  // research mode.
  void TearDown() override { g_nRunMode = kRunModeResearch; }
  // Writes the header and what follows it into Output/r.txt.
  BOOL Write(std::string& bytes) {
    Model m;
    EXPECT_TRUE(m.CreateOutputFile(m_folder.Path("Output/r.txt")));
    const BOOL ok = m.WriteResultHeader(m_user);
    // The marker after the header shows exactly where the header stops, including whether it ends
    // with a line end.
    m.m_outFile << "|next";
    // The file is closed before it is read back, so all of its bytes are on disk.
    m.CloseOutputFile();
    bytes = m_folder.Read("Output/r.txt");
    return ok;
  }

  ProgramFolder m_folder;
  ResultUser m_user{"Ann Lee", "03/04/2001", "Mill Creek", "OU 2"};
};

TEST_F(HeaderTest, ResearchHasThirteenRowsAndNoComments) {
  // A comment file that is present is still not copied in research mode.
  m_folder.Write("comment.tmp", "\r\n# Air Data\r\nA");
  std::string bytes;
  ASSERT_EQ(Write(bytes), 1);
  EXPECT_EQ(Lf(bytes), kTop + "\n     Run Mode: Research|next");
  // The first LF sits right after the first CR, so the line ends are CR LF.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);  // CR LF line ends
}

TEST_F(HeaderTest, SiteRiskWithoutCommentsSaysAllDefaults) {
  g_nRunMode = kRunModeSiteRisk;
  std::string bytes;
  ASSERT_EQ(Write(bytes), 1);
  // With no comment.tmp, Site Risk writes "#All default values" after the separator.
  EXPECT_EQ(Lf(bytes), kTop + "\n     Run Mode: Site Risk Assessment" + kDashes + "\n#All default values\n|next");
}

TEST_F(HeaderTest, SiteRiskCopiesCommentsAndEmptyUserFieldsStayEmpty) {
  g_nRunMode = kRunModeSiteRisk;
  m_user = ResultUser{};
  // The comment file starts with CR LF and ends without one. Its bytes follow the separator
  // unchanged, including the non-ASCII byte, and "|next" follows its last byte directly.
  m_folder.Write("comment.tmp", "\r\n# Air Data\r\nA \xB5g");
  std::string bytes;
  ASSERT_EQ(Write(bytes), 1);
  EXPECT_NE(Lf(bytes).find("\n     User Name: \n     Date: \n     Site Name: \n     Operable Unit: \n"),
            std::string::npos);
  EXPECT_EQ(Lf(bytes).substr(Lf(bytes).find("Run Mode")),
            "Run Mode: Site Risk Assessment" + kDashes + "\n# Air Data\nA \xB5g|next");
}

TEST_F(HeaderTest, LostWriteIsReported) {
  // Every write to /dev/full fails for lack of space, so the header's loss is seen. The test is
  // skipped where the device does not exist.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Model m;
  ASSERT_TRUE(m.OpenOutputFile("/dev/full"));
  EXPECT_EQ(m.WriteResultHeader(ResultUser{}), 0);
  // The failure shows up as a 0 result and a text in g_strMessage.
  EXPECT_EQ(g_strMessage, "I/O Error: Unable Write User Info to File!");
}

// The runs hand the header the texts last accepted in the user information
// dialog; before start-up has made the dialog, empty fields.
TEST(ResultUser, IsTheUserInformationDialogsTexts) {
  // This test relies on start-up not having run, so no user information dialog is set.
  EXPECT_EQ(AppValues().m_pUserInfo, nullptr);
  const ResultUser none = CurrentResultUser();
  EXPECT_EQ(none.userName + none.date + none.siteName + none.operableUnit, "");
  CUserInfo info;
  info.m_strUserName = "Ann Lee";
  info.m_strDate = "03/04/2001";
  info.m_strSiteName = "Mill \xB5 Creek";
  info.m_strOperableUnit = "OU 2";
  AppValues().m_pUserInfo = &info;
  const ResultUser user = CurrentResultUser();
  // The pointer is cleared right after the read, because info is a local and AppValues is shared
  // with later tests.
  AppValues().m_pUserInfo = nullptr;
  EXPECT_EQ(user.userName, "Ann Lee");
  EXPECT_EQ(user.date, "03/04/2001");
  EXPECT_EQ(user.siteName, "Mill \xB5 Creek");
  EXPECT_EQ(user.operableUnit, "OU 2");
}

// The model core is handed what it prints: no engine file reaches up into
// the media, their dialogs or the runs.
TEST(Layers, EngineIncludesNothingAboveIt) {
  // The pattern matches includes from these top folders only. Other platform folders, such as
  // platform/core, stay allowed.
  const std::regex upward(R"re(#\s*include\s*"(inputs|runs|views|app|toolkit|resources|platform/qt)/)re");
  // A known engine file must exist, so a wrong source folder cannot make the loop pass by reading
  // nothing.
  ASSERT_TRUE(std::filesystem::exists(VARDO_SOURCE_DIR "/engine/resultheader.cpp"));
  for (const auto& entry : std::filesystem::directory_iterator(VARDO_SOURCE_DIR "/engine")) {
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      EXPECT_FALSE(std::regex_search(line, upward)) << entry.path().filename().string() << ":" << n << ": " << line;
  }
}

TEST(AddComment, ConfirmedAndCancelledEntries) {
  ProgramFolder folder;
  auto& services = folder.Services();
  // The answers are taken in order: a text, a cancel (nullopt), and a two-line text.
  services.QueueCommentAnswer(std::string("A"));
  services.QueueCommentAnswer(std::nullopt);
  services.QueueCommentAnswer(std::string("B\nline two"));
  Owner o;
  // The flag starts at 1 to show that a confirmed comment leaves it set and a cancelled one clears
  // it.
  o.m_bChanged = 1;
  EXPECT_EQ(o.AddComment("Air Data"), 1);
  EXPECT_EQ(o.m_bChanged, 1);
  EXPECT_EQ(o.AddComment("Soil/Dust Data"), 0);
  EXPECT_EQ(o.m_bChanged, 0);  // a cancelled comment drops the change
  EXPECT_EQ(o.AddComment("Run the Model"), 1);
  // The cancelled entry keeps its title, and the next entry follows it directly.
  EXPECT_EQ(folder.Read("comment.tmp"),
            "\r\n# Air Data\r\nA\r\n# Soil/Dust Data\r\n# Run the Model\r\nB\r\nline two");
  // No file with the .part extension is left in the folder after the three entries.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
  EXPECT_TRUE(services.MessageTexts().empty());
}

TEST(AddComment, KeepsTheCallersOpenStream) {
  ProgramFolder folder;
  folder.Services().QueueCommentAnswer(std::string("why"));
  Owner o;
  ASSERT_TRUE(o.CreateOutputFile(folder.Path("Output/r.txt")));
  // The text around the call lands in r.txt unbroken, so AddComment leaves the owner's own stream
  // alone.
  o.m_outFile << "before ";
  EXPECT_EQ(o.AddComment("Batch Run"), 1);
  o.m_outFile << "after";
  EXPECT_TRUE(o.CloseOutputFile());
  EXPECT_EQ(folder.Read("Output/r.txt"), "before after");
}

TEST(AddComment, FailuresAreNotSuccess) {
  ProgramFolder folder;
  Owner o;
  // No comment file can be opened: nothing asked, and the box says why.
  std::filesystem::create_directory(folder.Path("comment.tmp"));
  EXPECT_EQ(o.AddComment("Air Data"), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"I/O Error: Unable to Open the Comment File!\n\n" + folder.Path("comment.tmp") +
                                     "\n\nWithout its comment, \"Air Data\" does not go on."});
  for (const auto& call : folder.Services().Calls()) EXPECT_NE(call.kind, "PromptComment");
  std::filesystem::remove(folder.Path("comment.tmp"));
  // The directory is removed and the recorded calls and messages cleared, so the second part
  // starts clean.
  folder.Services().Clear();

  // A write that is lost is reported.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Through the link to /dev/full the open succeeds but the write is lost.
  std::filesystem::create_symlink("/dev/full", folder.Path("comment.tmp"));
  folder.Services().QueueCommentAnswer(std::string("why"));
  EXPECT_EQ(o.AddComment("Air Data"), 0);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"I/O Error: Unable Write to File!"});
}

TEST(UserInfo, ChecksInOrder) {
  struct Case { const char* name; const char* date; const char* site; const char* unit; const char* caption; };
  // The first failing check names the caption. 02/29/2001 is refused even with the later fields
  // filled, while the leap day 02/29/2000 passes, so the missing site name is reported next.
  const Case cases[] = {
      {"", "", "", "", "No User Name Error"},
      {"Ann", "", "", "", "No Date Error"},
      {"Ann", "13/45/2001", "", "", "Date Format Error"},
      {"Ann", "02/29/2001", "Site", "OU", "Date Format Error"},
      {"Ann", "02/29/2000", "", "", "No Site Name Error"},
      {"Ann", "12/31/2001", "Site", "", "No Operable Unit Error"},
      {"Ann", "12/31/2001", "Site", "OU", ""},
  };
  for (const Case& c : cases) {
    CUserInfo u;
    u.m_strUserName = c.name;
    u.m_strDate = c.date;
    u.m_strSiteName = c.site;
    u.m_strOperableUnit = c.unit;
    std::string message, caption;
    // Validate gives 0 for each case with a caption and 1 for the last.
    EXPECT_EQ(u.Validate(message, caption), *c.caption ? 0 : 1) << c.caption;
    EXPECT_EQ(caption, c.caption);
  }
  std::string message, caption;
  CUserInfo u;
  u.Validate(message, caption);
  EXPECT_EQ(message, "No user name entered.\n\nPlease enter and try again!");

  // The date check the program installs for the user's locale decides in place
  // of month/day/year.
  SetDateCheck([](const std::string& text) { return text == "24.12.2001"; });
  for (const auto& [date, accepted] : {std::pair{"24.12.2001", true}, std::pair{"12/31/2001", false}}) {
    CUserInfo local;
    local.m_strUserName = "Ann";
    local.m_strDate = date;
    local.m_strSiteName = "Site";
    local.m_strOperableUnit = "OU";
    EXPECT_EQ(local.Validate(message, caption), accepted ? 1 : 0) << date;
    if (!accepted) {
      EXPECT_EQ(message, "Invalid Date.\n\nPlease enter and try again!");
    }
  }
  // Clearing the check restores the month/day/year one for later tests.
  SetDateCheck(nullptr);
}

TEST(UserAge, Ranges) {
  struct Case { int low, high; const char* message; };
  // 84 is the largest age allowed, and equal start and end ages are refused. With -1 and 85 the
  // negative-age message wins, so that check comes first.
  const Case cases[] = {
      {0, 84, ""},
      {84, 84, "The starting age is larger than the ending age.\n\nTry again."},
      {10, 85, "Too large age entered.\n\nThe maximum is 84."},
      {-1, 85, "Negative Age entered.\n\nThe minimum is 0."},
  };
  for (const Case& c : cases) {
    // "stale" must be replaced by an empty text on success, so Validate always writes the message.
    std::string message = "stale";
    EXPECT_EQ(ValidateUserAgeRange(c.low, c.high, message), *c.message ? 0 : 1);
    EXPECT_EQ(message, c.message);
  }
  g_nUserAgeLow = 3;
  g_nUserAgeHigh = 9;
  // The reset sets 12 and 48 months whatever was there before.
  ResetUserAgeRange();
  EXPECT_EQ(g_nUserAgeLow, 12);
  EXPECT_EQ(g_nUserAgeHigh, 48);
}

}  // namespace
