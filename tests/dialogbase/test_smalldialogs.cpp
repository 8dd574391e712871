/*
 * Tests the comment, user-info and user-age dialogs on a fake window factory and scripted
 * services. The program folder points at a temporary folder, so the comment file is written there.
 * Each test queues a script by dialog id that types and clicks, with 1 to accept and 2 to cancel.
 * It then checks the dialog's result, the comment file and the message boxes the services
 * recorded.
 */
#include <gtest/gtest.h>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "inputs/comment.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/cp1252.h"
#include "tests/support/fakewindow.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/tempfolder.h"

namespace {

struct Fixture {
  // saved is initialised before this body runs, so it holds the values from before SetProgramDir,
  // and the destructor restores them.
  Fixture() { AppValues().SetProgramDir(folder.Root().string()); }
  ~Fixture() { AppValues() = saved; }
  TempFolder folder;  // the program folder, which holds the comment file
  CAppValues saved = AppValues();
  plat::ScriptedServices services;
  plat::ScopedServices scope{services};
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
};

// Services whose comment prompt is the program's own dialog.
class DialogCommentServices : public plat::ScriptedServices {
public:
  // AddComment now goes through the real CComment dialog, so the queued scripts drive it.
  CommentAnswer PromptComment(std::string& comment) override { return PromptCommentDialog(comment); }
};

// A bare CGenBase, used only to call AddComment and read m_bChanged.
struct Medium : CGenBase {};

TEST(CommentDialog, EmptyCommentIsRefusedThenTheTextIsReturned) {
  Fixture f;
  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) {
    // Accepting an empty field is refused: the window stays open, and this refusal is the single
    // call counted below.
    w.Click(1);
    EXPECT_FALSE(w.Ended());
    w.Type(CComment::IDC_COMMENT, "Site data\nfrom the 2019 survey");
    w.Click(1);
  });
  std::string text;
  EXPECT_TRUE(RunCommentDialog(text));
  EXPECT_EQ(text, "Site data\nfrom the 2019 survey");
  // The OK appends the comment itself.
  EXPECT_EQ(f.folder.Read("comment.tmp"), "\r\nSite data\r\nfrom the 2019 survey");
  // The one call is the refusal's message; the accepted text adds none.
  const auto calls = f.services.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Please enter comments to the input value change(s) you made");
  EXPECT_EQ(calls[0].title, "Add Comments");

  // Cancel leaves both the caller's text and the file as they were.
  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) { w.Click(2); });
  text = "kept";
  EXPECT_FALSE(RunCommentDialog(text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(f.folder.Read("comment.tmp"), "\r\nSite data\r\nfrom the 2019 survey");
}

// A change's comment given in the dialog is in the file once, after its title,
// and a cancelled one leaves the title alone.
TEST(CommentDialog, TheDialogsCommentFollowsItsTitleOnce) {
  Fixture f;
  DialogCommentServices services;
  plat::ScopedServices scope{services};
  Medium medium;
  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) {
    w.Type(CComment::IDC_COMMENT, "A");
    w.Click(1);
  });
  EXPECT_EQ(medium.AddComment("Air Data"), 1);
  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) { w.Click(2); });
  // Set beforehand to show that a cancelled comment clears m_bChanged as well as returning 0.
  medium.m_bChanged = 1;
  EXPECT_EQ(medium.AddComment("Diet Data"), 0);
  EXPECT_EQ(medium.m_bChanged, 0);
  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) {
    w.Type(CComment::IDC_COMMENT, "B");
    w.Click(1);
  });
  EXPECT_EQ(medium.AddComment("Run the Model"), 1);
  // Each title is written before its comment, and the cancelled "Diet Data" keeps its title line
  // with no text under it.
  EXPECT_EQ(f.folder.Read("comment.tmp"), "\r\n# Air Data\r\nA\r\n# Diet Data\r\n# Run the Model\r\nB");
  EXPECT_TRUE(services.MessageTexts().empty());
}

// The result files are code page 1252: a text bound for them with a character
// outside it is refused by name, and stays in its field as typed.
TEST(ResultTexts, CharactersTheResultFilesCannotHoldAreRefusedByName) {
  // Both are passed through the same conversion the dialogs' text takes; named is the list the
  // message is expected to give.
  const std::string east = plat::Utf8ToCp1252("\u6771"), greek = plat::Utf8ToCp1252("\u03A9");
  const std::string typed = "\xF3" "d " + east + " " + greek + east;  // "ód 東 Ω東" as the core keeps it
  const std::string named = east + " (U+6771), " + greek + " (U+03A9)";
  struct Case { int id; const char* field; };
  const Case cases[] = {{CUserInfo::IDC_USERNAME, "The user name"},
                        {CUserInfo::IDC_DATE, "The date"},
                        {CUserInfo::IDC_SITENAME, "The site name"},
                        {CUserInfo::IDC_OPERABLEUNIT, "The operable unit"}};
  for (const Case& c : cases) {
    Fixture f;
    CUserInfo info;
    std::string kept;
    int focus = 0;
    // The other fields get acceptable text, so the only refusal comes from the field under test.
    f.factory.QueueScript(CUserInfo::IDD, [&](plat::FakeDialogWindow& w) {
      w.SetText(CUserInfo::IDC_USERNAME, "Ann \xF3");  // code page letters pass
      w.SetText(CUserInfo::IDC_DATE, "03/04/2001");
      w.SetText(CUserInfo::IDC_SITENAME, "Mill Creek");
      w.SetText(CUserInfo::IDC_OPERABLEUNIT, "OU 2");
      w.SetText(c.id, typed);
      w.Click(1);
      kept = w.GetText(c.id);
      focus = w.m_focus;
      // A refused OK leaves the window open, so it is cancelled here; that is why DoModal is
      // expected to return IDCANCEL.
      if (!w.Ended()) w.Click(2);
    });
    EXPECT_EQ(info.DoModal(), CDialog::IDCANCEL) << c.field;
    EXPECT_EQ(kept, typed) << c.field;
    // Focus is expected back on the field that was refused.
    EXPECT_EQ(focus, c.id) << c.field;
    const auto calls = f.services.Calls();
    ASSERT_EQ(calls.size(), 1u) << c.field;
    EXPECT_EQ(calls[0].title, "Characters Not Allowed");
    EXPECT_EQ(calls[0].text, std::string(c.field) + " holds characters that the result files cannot hold:\n\n" + named +
                                 "\n\nThe result files hold Western European letters and signs only. Please replace "
                                 "these characters and try again!");
  }

  // The change comment too; once the characters are replaced it is taken.
  Fixture f;
  f.factory.QueueScript(CComment::IDD, [&](plat::FakeDialogWindow& w) {
    w.Type(CComment::IDC_COMMENT, "Survey " + east);
    w.Click(1);
    // The refusal keeps the dialog open and leaves the typed text in its field.
    EXPECT_FALSE(w.Ended());
    EXPECT_EQ(w.GetText(CComment::IDC_COMMENT), "Survey " + east);
    w.Type(CComment::IDC_COMMENT, "Survey \x80 5");
    w.Click(1);
  });
  std::string text;
  EXPECT_TRUE(RunCommentDialog(text));
  EXPECT_EQ(text, "Survey \x80 5");
  // Only the first OK was refused, so one message in all.
  EXPECT_EQ(f.services.MessageTexts().size(), 1u);
}

// The help key over a control opens its help; over none, the framework's.
TEST(UserAgeDialog, HelpKeyOverNothingGivesTheFrameworksHelp) {
  Fixture f;
  int framework = 0;
  // The hook counts calls to the framework's help; it is reset after DoModal because it captures a
  // local that goes out of scope.
  CDialog::SetFrameworkHelp([&framework] { ++framework; });
  CUserAge dlg;
  f.factory.QueueScript(CUserAge::IDD, [&](plat::FakeDialogWindow& w) {
    // Help over a control must not reach the framework; help over id 0 must reach it exactly once.
    w.PressHelp(CUserAge::IDC_LOW);
    EXPECT_EQ(framework, 0);
    w.PressHelp(0);
    EXPECT_EQ(framework, 1);
    w.Click(2);
  });
  dlg.DoModal();
  CDialog::SetFrameworkHelp(nullptr);
}

TEST(UserAgeDialog, OpensAt12And48AndChecksTheRange) {
  struct Case { const char* low; const char* high; const char* message; };
  // The first case is the only one accepted; each of the others has one expected message.
  const Case cases[] = {
      {"0", "84", nullptr},
      {"84", "84", "The starting age is larger than the ending age.\n\nTry again."},
      {"10", "85", "Too large age entered.\n\nThe maximum is 84."},
      {"-1", "85", "Negative Age entered.\n\nThe minimum is 0."},
      {"1.5", "20", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Set beforehand so the check on the opening values shows that the dialog starts at 12 and 48
    // whatever was chosen before.
    g_nUserAgeLow = 3;  // whatever was chosen before
    CUserAge dlg;
    bool endedOnOk = false;
    f.factory.QueueScript(CUserAge::IDD, [&](plat::FakeDialogWindow& w) {
      EXPECT_EQ(w.GetText(CUserAge::IDC_LOW), "12");
      EXPECT_EQ(w.GetText(CUserAge::IDC_HIGH), "48");
      w.SetText(CUserAge::IDC_LOW, c.low);
      w.SetText(CUserAge::IDC_HIGH, c.high);
      w.Click(1);
      endedOnOk = w.Ended();
    });
    const int result = dlg.DoModal();
    // An accepted range ends the dialog with IDOK and stores 0 and 84; a refused one keeps it open
    // with exactly one message.
    if (!c.message) {
      EXPECT_EQ(result, CDialog::IDOK);
      EXPECT_EQ(g_nUserAgeLow, 0);
      EXPECT_EQ(g_nUserAgeHigh, 84);
      EXPECT_TRUE(f.services.MessageTexts().empty());
    } else {
      EXPECT_FALSE(endedOnOk) << c.low << " " << c.high;
      EXPECT_EQ(f.services.MessageTexts(), std::vector<std::string>{c.message});
    }
  }
}

}  // namespace
