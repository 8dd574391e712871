/*
 * Drives CNewWizDialog through a fake window factory. Each test builds a Wizard fixture whose host
 * gets up to three counting pages, then queues a script that the fake window runs during DoModal.
 * The tests then check which buttons are enabled, which page is active and how often each page
 * callback ran. The fixture's fields are declared so that the scoped services and window factory
 * are built before the host and pages, and destroyed after them.
 */
#include <gtest/gtest.h>

#include "inputs/wizard.h"
#include "tests/support/fakewindow.h"
#include "tests/support/scriptedservices.h"

namespace {

constexpr unsigned kHost = 9500;

// Counts every wizard callback. OnWizardNext returns nextResult: -1 keeps the current page, an id
// that matches no page does nothing, and a page id jumps straight to that page.
class Page : public CNewWizPage {
public:
  explicit Page(UINT id) : CNewWizPage(id) {}
  int OnWizardNext() override { ++next; return nextResult; }
  int OnWizardBack() override { ++back; return 0; }
  void OnReset() override { ++resets; }
  void OnSetActive() override { ++shown; }
  int nextResult = 0;
  int next = 0, back = 0, resets = 0, shown = 0;
};

struct Wizard {
  plat::ScriptedServices services;
  plat::ScopedServices scope{services};
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  CNewWizDialog host{kHost};
  Page p1{9501}, p2{9502}, p3{9503};
  // Adds the first `pages` of p1..p3, each under its own dialog id, so `pages` may be at most 3 or
  // the array is overrun.
  Wizard(int pages = 3) {
    Page* all[] = {&p1, &p2, &p3};
    for (int i = 0; i < pages; ++i) host.AddPage(all[i], all[i]->m_nDialogID);
    host.SetPlaceholderID(1486);
  }
  // The script is queued for the host's id, so it runs inside DoModal; the test reads
  // m_nModalResult after Run returns.
  int Run(std::function<void(plat::FakeDialogWindow&)> script) {
    factory.QueueScript(kHost, std::move(script));
    return host.DoModal();
  }
};

using W = plat::FakeDialogWindow;

TEST(Wizard, OnePageOpensWithOnlyFinish) {
  Wizard w(1);
  w.Run([&](W& win) {
    EXPECT_FALSE(win.IsEnabled(CNewWizDialog::ID_WIZBACK));
    EXPECT_FALSE(win.IsEnabled(CNewWizDialog::ID_WIZNEXT));
    EXPECT_TRUE(win.IsEnabled(CNewWizDialog::ID_WIZFINISH));
    EXPECT_TRUE(w.p1.m_bActive);
    win.Click(CNewWizDialog::ID_WIZFINISH);
  });
  EXPECT_EQ(w.host.m_nModalResult, CNewWizDialog::ID_WIZFINISH);
}

TEST(Wizard, NextAndBackMoveAndSetTheButtons) {
  Wizard w;
  w.p2.m_strDescription = "Second page";
  w.Run([&](W& win) {
    win.Enable(CNewWizDialog::ID_WIZFINISH, false);
    win.Click(CNewWizDialog::ID_WIZNEXT);
    EXPECT_TRUE(w.p2.m_bActive);
    EXPECT_FALSE(w.p1.m_bActive);
    EXPECT_EQ(win.GetText(CNewWizDialog::IDC_DESCRIPTION), "Second page");
    EXPECT_TRUE(win.IsEnabled(CNewWizDialog::ID_WIZBACK));
    EXPECT_FALSE(win.IsEnabled(CNewWizDialog::ID_WIZFINISH));

    win.Click(CNewWizDialog::ID_WIZNEXT);  // to the last page
    EXPECT_TRUE(w.p3.m_bActive);
    EXPECT_FALSE(win.IsEnabled(CNewWizDialog::ID_WIZNEXT));
    EXPECT_TRUE(win.IsEnabled(CNewWizDialog::ID_WIZFINISH));

    win.Click(CNewWizDialog::ID_WIZBACK);  // Next comes back, Finish stays
    EXPECT_TRUE(w.p2.m_bActive);
    EXPECT_TRUE(win.IsEnabled(CNewWizDialog::ID_WIZNEXT));
    EXPECT_TRUE(win.IsEnabled(CNewWizDialog::ID_WIZFINISH));
    win.Click(CNewWizDialog::ID_WIZBACK);
    EXPECT_TRUE(w.p1.m_bActive);
    EXPECT_FALSE(win.IsEnabled(CNewWizDialog::ID_WIZBACK));
    // Clicking control 2 ends the dialog with CDialog::IDCANCEL, as the check after Run expects.
    win.Click(2);
  });
  // p2 was shown twice: once by the first Next, and again by Back from p3.
  EXPECT_EQ(w.p2.shown, 2);
  EXPECT_EQ(w.host.m_nModalResult, CDialog::IDCANCEL);
}

TEST(Wizard, PageDecidesWhereNextGoes) {
  Wizard w;
  w.Run([&](W& win) {
    w.p1.nextResult = -1;  // stay
    win.Click(CNewWizDialog::ID_WIZNEXT);
    EXPECT_TRUE(w.p1.m_bActive);
    EXPECT_FALSE(win.IsEnabled(CNewWizDialog::ID_WIZBACK));
    w.p1.nextResult = 4242;  // no such page: nothing happens
    win.Click(CNewWizDialog::ID_WIZNEXT);
    EXPECT_TRUE(w.p1.m_bActive);
    w.p1.nextResult = 9503;  // straight to the third
    win.Click(CNewWizDialog::ID_WIZNEXT);
    EXPECT_TRUE(w.p3.m_bActive);
    // The jump skipped p2, so its window was never built.
    EXPECT_FALSE(w.p2.m_bCreated);
    win.Click(2);
  });
}

TEST(Wizard, ResetAllReachesOnlyPagesShown) {
  Wizard w;
  w.Run([&](W& win) {
    win.Click(CNewWizDialog::ID_WIZNEXT);
    win.Click(CNewWizDialog::ID_RESETALL);
    win.Click(2);
  });
  EXPECT_EQ(w.p1.resets, 1);
  EXPECT_EQ(w.p2.resets, 1);
  // p3 was never shown, so Reset All never reached it.
  EXPECT_EQ(w.p3.resets, 0);
  // Pages are created once, in the order first shown, and gone with the host.
  EXPECT_EQ(w.factory.Built(), (std::vector<unsigned>{kHost, 9501, 9502}));
  EXPECT_FALSE(w.p1.HasWindow());
}

}  // namespace
