/*
 * Tests a static link control inside a dialog that runs on scripted fake services and a fake
 * window factory. LinkDialog attaches the control to item 1473 when the dialog initialises. Each
 * test queues a script for dialog 9600, and that script drives the fake window while DoModal runs.
 * Afterwards the test checks the link's fields and the last call the services recorded.
 */
#include <gtest/gtest.h>

#include "inputs/controls.h"
#include "tests/support/fakewindow.h"
#include "tests/support/scriptedservices.h"

namespace {

class LinkDialog : public CDialog {
public:
  LinkDialog() : CDialog(9600) {}
  bool OnInitDialog() override {
    // The result is kept so a test can tell whether the template held control 1473 at all.
    attached = m_link.SubclassDlgItem(1473, this);
    return true;
  }
  CStaticLink m_link;
  bool attached = false;
};

// The scoped members come after the fakes they install, so each fake exists before it is installed
// and is removed before it is destroyed.
struct Fixture {
  plat::ScriptedServices services;
  plat::ScopedServices scope{services};
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
};

TEST(StaticLink, OpensItsTextAndTurnsPurple) {
  Fixture f;
  LinkDialog d;
  f.factory.QueueScript(9600, [&](plat::FakeDialogWindow& w) {
    w.SetText(1473, "https://guidance.example/lead");
    EXPECT_EQ(w.m_linkColours.at(1473), 0x0000FF);
    w.Click(1473);
    EXPECT_EQ(w.m_linkColours.at(1473), 0x800080);
  });
  d.DoModal();
  EXPECT_TRUE(d.attached);
  EXPECT_EQ(d.m_link.m_bVisited, 1);
  EXPECT_EQ(d.m_link.m_link, "https://guidance.example/lead");
  const auto calls = f.services.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, "ShellOpen");
  EXPECT_EQ(calls.back().target, "https://guidance.example/lead");
}

// The script sets no text, so the link's target is given before DoModal; a failed open must leave
// m_bVisited at 0.
TEST(StaticLink, TargetThatCannotOpenBeepsAndStaysBlue) {
  Fixture f;
  f.services.SetShellOpenResult(false);
  LinkDialog d;
  d.m_link.m_link = "nowhere";
  f.factory.QueueScript(9600, [&](plat::FakeDialogWindow& w) {
    w.Click(1473);
    EXPECT_EQ(w.m_linkColours.at(1473), 0x0000FF);
  });
  d.DoModal();
  EXPECT_EQ(d.m_link.m_bVisited, 0);
  EXPECT_EQ(f.services.Calls().back().kind, "Beep");
}

TEST(StaticLink, WithoutTheControlNothingIsAttached) {
  Fixture f;
  LinkDialog d;
  // A window whose template has no control 1473.
  struct NoLink : plat::FakeWindowFactory {
    // Builds the usual fake window, then marks control 1 in m_known so that the window has no
    // 1473.
    std::unique_ptr<plat::IDialogWindow> CreateDialogWindow(unsigned id, plat::IDialogEvents& e, plat::IDialogWindow* p,
                                                            bool c) override {
      auto w = plat::FakeWindowFactory::CreateDialogWindow(id, e, p, c);
      static_cast<plat::FakeDialogWindow&>(*w).m_known[1] = true;
      return w;
    }
  } noLink;
  // Declared after the fixture's factory, this scope puts noLink in its place for this DoModal.
  plat::ScopedWindowFactory scope(noLink);
  d.DoModal();
  EXPECT_FALSE(d.attached);
}

}  // namespace
