/*
 * Checks the core dialog class against a fake window factory and scripted services, with no real
 * toolkit. The sample dialog exchanges a float, an int and a radio choice with controls 100, 101
 * and 110/111, counts clicks on 120 and change notices from 100, and disables 130 and centres
 * itself on init. Each test queues a script for the template id on the fake factory, and DoModal
 * runs it once the fake window exists. The script types, clicks, and ends the dialog with 1 (OK)
 * or 2 (Cancel). The fixture installs services and factory for the test's scope, and the services
 * record each message shown.
 */
#include <gtest/gtest.h>

#include "platform/core/dialog.h"
#include "tests/support/fakewindow.h"
#include "tests/support/scriptedservices.h"

namespace {

constexpr unsigned kTemplate = 9000;

class SampleDialog : public CDialog {
public:
  // Handlers are bound in the constructor, before any window exists; only 120 counts clicks and
  // only 100 counts changes.
  SampleDialog() : CDialog(kTemplate) {
    OnClicked(120, [this] { ++m_clicks; });
    OnNotify(100, plat::EN_CHANGE, [this] { ++m_edits; });
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 100, m_value);
    DDX_Text(pDX, 101, m_count);
    DDX_Radio(pDX, {110, 111}, m_choice);
  }
  bool OnInitDialog() override {
    CenterWindow();
    EnableControl(130, false);
    return true;
  }
  float m_value = 1.5f;
  int m_count = 3;
  int m_choice = 1;
  int m_clicks = 0;
  int m_edits = 0;
};

struct Fixture {
  plat::ScriptedServices services;
  plat::ScopedServices scope{services};
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
};

TEST(Dialog, WindowlessUntilShown) {
  SampleDialog d;
  EXPECT_FALSE(d.HasWindow());
  d.SetDlgItemText(100, "7");  // nothing to set: no window
  EXPECT_EQ(d.GetDlgItemText(100), "");
  EXPECT_TRUE(d.UpdateData(true));  // exchange without a window reads nothing
  // With no window factory at all, DoModal cannot build a window and returns -1.
  plat::IWindowFactory* previous = plat::SetWindowFactory(nullptr);
  EXPECT_EQ(d.DoModal(), -1);
  plat::SetWindowFactory(previous);
}

TEST(Dialog, ShowsValuesAndTakesThemBackOnOk) {
  Fixture f;
  SampleDialog d;
  f.factory.QueueScript(kTemplate, [&](plat::FakeDialogWindow& w) {
    // By now init has run: the values are shown, 111 is checked for choice 1, the window is
    // centred and 130 is disabled.
    EXPECT_EQ(w.GetText(100), "1.5");
    EXPECT_EQ(w.GetText(101), "3");
    // The dialog's own filling of the edit is a change, as on a real edit.
    EXPECT_EQ(d.m_edits, 1);
    EXPECT_EQ(w.GetCheck(111), 1);
    EXPECT_TRUE(w.m_centred);
    EXPECT_FALSE(w.IsEnabled(130));
    // The padded text is accepted as 0.25 on OK. Typing into 100 is its second change, while
    // typing into 101 counts nothing because no handler is bound to 101.
    w.Type(100, " 0.25 ");
    w.Type(101, "12");
    w.Click(110);  // the fake does not uncheck the other radio by itself
    w.SetCheck(111, 0);
    w.SetCheck(110, 1);
    w.Click(120);
    w.Click(1);
  });
  EXPECT_EQ(d.DoModal(), CDialog::IDOK);
  EXPECT_FALSE(d.HasWindow());
  EXPECT_FLOAT_EQ(d.m_value, 0.25f);
  EXPECT_EQ(d.m_count, 12);
  EXPECT_EQ(d.m_choice, 0);
  EXPECT_EQ(d.m_clicks, 1);
  EXPECT_EQ(d.m_edits, 2);
}

// The program setting an edit's text tells the dialog once per change, as a
// real edit does: the same text again is no change, and neither is the title.
TEST(Dialog, SettingAnEditsTextIsAChange) {
  Fixture f;
  SampleDialog d;
  int titles = 0;
  d.OnNotify(0, plat::EN_CHANGE, [&titles] { ++titles; });
  f.factory.QueueScript(kTemplate, [&](plat::FakeDialogWindow&) {
    const int shown = d.m_edits;
    d.SetDlgItemText(100, "2.5");
    EXPECT_EQ(d.m_edits, shown + 1);
    d.SetDlgItemText(100, "2.5");
    EXPECT_EQ(d.m_edits, shown + 1);
    d.SetDlgItemText(0, "Title");
    EXPECT_EQ(titles, 0);
  });
  d.DoModal();
}

// For each bad text, OK keeps the dialog open with focus on the offending field, and Cancel then
// ends it. Neither member changes and exactly one message is recorded; 2.5 is a number but not an
// integer for 101.
TEST(Dialog, RefusesTextThatIsNotANumber) {
  struct Case { const char* text; const char* message; int id; };
  const Case cases[] = {{"abc", "Please enter a number.", 100},
                        {"1.5x", "Please enter a number.", 100},
                        {"", "Please enter a number.", 100},
                        {"2.5", "Please enter an integer.", 101}};
  for (const Case& c : cases) {
    Fixture f;
    SampleDialog d;
    bool stayedOpen = false;
    f.factory.QueueScript(kTemplate, [&](plat::FakeDialogWindow& w) {
      w.SetText(c.id, c.text);
      w.Click(1);
      stayedOpen = !w.Ended();
      EXPECT_EQ(w.m_focus, c.id);
      w.Click(2);
    });
    EXPECT_EQ(d.DoModal(), CDialog::IDCANCEL) << c.text;
    EXPECT_TRUE(stayedOpen) << c.text;
    EXPECT_FLOAT_EQ(d.m_value, 1.5f);
    EXPECT_EQ(d.m_count, 3);
    EXPECT_EQ(f.services.MessageTexts(), std::vector<std::string>{c.message}) << c.text;
  }
}

// After a refusal's message the keyboard goes to the first field it names that
// the user can reach (130 is disabled); with none it stays where it was.
TEST(Dialog, ARefusalPutsTheKeyboardInTheFirstFieldItNamesThatTakesIt) {
  struct Case {
    std::vector<int> fields;
    int focus;
  };
  // The focus goes to 101 when it is listed first, and to 100 when it follows the disabled 130. It
  // stays 0 when no listed field can take it.
  const Case cases[] = {{{101, 100}, 101}, {{130, 100}, 100}, {{130}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    Fixture f;
    SampleDialog d;
    int focus = -1;
    f.factory.QueueScript(kTemplate, [&](plat::FakeDialogWindow& w) {
      d.ShowRefusal("Too large.", "Check", c.fields);
      focus = w.m_focus;
      w.Click(2);
    });
    d.DoModal();
    EXPECT_EQ(f.services.MessageTexts(), std::vector<std::string>{"Too large."});
    EXPECT_EQ(focus, c.focus) << c.fields.size();
  }
}

TEST(Dialog, NumberTextsUseSixSignificantDigits) {
  struct Case { float value; const char* text; };
  // Six significant digits: 12.3456789 rounds to 12.3457, and 1e-7 switches to exponent form.
  for (const Case& c : {Case{0.1f, "0.1"}, Case{1200, "1200"}, Case{3.2159f, "3.2159"},
                        Case{12.3456789f, "12.3457"}, Case{1e-7f, "1e-07"}})
    EXPECT_EQ(FloatToDialogText(c.value), c.text);
  float v = 0;
  EXPECT_TRUE(ParseDialogFloat("1e3", v));
  EXPECT_FLOAT_EQ(v, 1000);
  // A comma is not a decimal separator, and 1e999 is refused because it overflows a float.
  EXPECT_FALSE(ParseDialogFloat("1,5", v));
  EXPECT_FALSE(ParseDialogFloat("1e999", v));
}

TEST(Dialog, ChildPageInitialisesWhenCreated) {
  Fixture f;
  SampleDialog host, page;
  // Create makes a child page at once and runs its initialisation, so 1.5 shows without DoModal.
  ASSERT_TRUE(page.Create(kTemplate, &host));
  EXPECT_TRUE(page.HasWindow());
  EXPECT_EQ(page.GetDlgItemText(100), "1.5");
  page.DestroyWindow();
  EXPECT_FALSE(page.HasWindow());
}

}  // namespace

namespace {
TEST(Dialog, ParsingRefusesWhatIsNotAFiniteNumber) {
  float v = 7;
  for (const char* bad : {"nan", "inf", "-inf", "1e39", "0x10", "1 2", "--1", "+-1"}) {
    EXPECT_FALSE(ParseDialogFloat(bad, v)) << bad;
  }
  // The failed parses leave v untouched. Accepted forms include a leading plus, surrounding
  // spaces, a trailing point, and a leading point with an exponent.
  EXPECT_EQ(v, 7);
  for (const char* good : {"+3", " -3 ", "3.", ".5e1"}) EXPECT_TRUE(ParseDialogFloat(good, v)) << good;
}
}  // namespace
