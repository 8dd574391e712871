#include <gtest/gtest.h>

#include "inputs/comment.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/fakewindow.h"
#include "platform/core/scriptedservices.h"

namespace {

struct Fixture {
  plat::ScriptedServices services;
  plat::ScopedServices scope{services};
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
};

TEST(CommentDialog, EmptyCommentIsRefusedThenTheTextIsReturned) {
  Fixture f;
  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) {
    w.Click(1);
    EXPECT_FALSE(w.Ended());
    w.Type(CComment::IDC_COMMENT, "Site data\nfrom the 2019 survey");
    w.Click(1);
  });
  std::string text;
  EXPECT_TRUE(RunCommentDialog(text));
  EXPECT_EQ(text, "Site data\nfrom the 2019 survey");
  const auto calls = f.services.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Please enter comments to the input value change(s) you made");
  EXPECT_EQ(calls[0].title, "Add Comments");

  f.factory.QueueScript(CComment::IDD, [](plat::FakeDialogWindow& w) { w.Click(2); });
  text = "kept";
  EXPECT_FALSE(RunCommentDialog(text));
  EXPECT_EQ(text, "kept");
}

TEST(UserAgeDialog, OpensAt12And48AndChecksTheRange) {
  struct Case { const char* low; const char* high; const char* message; };
  const Case cases[] = {
      {"0", "84", nullptr},
      {"84", "84", "The starting age is larger than the ending age.\n\nTry again."},
      {"10", "85", "Too large age entered.\n\nThe maximum is 84."},
      {"-1", "85", "Negative Age entered.\n\nThe minimum is 0."},
      {"1.5", "20", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    Fixture f;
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
