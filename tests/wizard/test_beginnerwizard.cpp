/*
 * Drives the beginner wizard (a CBeginnerWizzard host and its CMasterDlg sheet of pages) against
 * test doubles. Frame records each request the wizard makes of the main frame as a step string,
 * and can hold the continuations passed to AfterRestore. Shell is installed as the application
 * shell and records the result files it is asked to open. Wizard bundles these with a program
 * folder and a fake window factory for the test's lifetime. Each test builds a Wizard first, then
 * a host, calls CreateHost and usually ShowWizard, and steps the sheet with
 * OnWizardNext/OnWizardBack or ends it. Modal dialogs the wizard opens are answered by scripts
 * queued on the factory by dialog id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/beginnerwizard.h"
#include "engine/appshell.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/support/fakewindow.h"
#include "tests/support/programfolder.h"

namespace {

// Records what the wizard asks of the frame.
struct Frame : IMainFrame {
  // Each call is recorded twice: the bare flag in bars and a readable step in steps, so tests can
  // check either the flags alone or the full order.
  void ShowControlBars(bool show) override {
    bars.push_back(show);
    steps.push_back(show ? "bars shown" : "bars hidden");
  }
  void ShowMinimized() override { steps.push_back("minimized"); }
  void Restore() override { steps.push_back("restored"); }
  // While held, what comes after the restore waits, as on a desktop that has
  // not yet shown the frame again.
  void AfterRestore(std::function<void()> next) override {
    // Held continuations are kept in arrival order, so a test can run them later in that order.
    if (hold)
      held.push_back(std::move(next));
    else
      next();
  }
  std::vector<bool> bars;
  std::vector<std::string> steps;
  bool hold = false;
  std::vector<std::function<void()>> held;
};

struct Shell : IAppShell {
  void OpenResultFile(std::string path) override {
    opened.push_back(path);
    // Only the part after the last '/' is used; with no '/', find_last_of returns npos and npos+1
    // wraps to 0, keeping the whole path.
    frame.steps.push_back("opened " + path.substr(path.find_last_of('/') + 1));
  }
  void ShowGraphDocument() override {}
  IMainFrame* MainFrame() override { return &frame; }
  Frame frame;
  std::vector<std::string> opened;
};

// Members are built in declaration order: the folder and factory exist before windows installs the
// factory, and shell exists before SetAppShell takes its address. The destructor restores the
// previous shell before the members are torn down in reverse order.
struct Wizard {
  ProgramFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  Shell shell;
  IAppShell* previous = SetAppShell(&shell);
  ~Wizard() { SetAppShell(previous); }
};

TEST(BeginnerWizard, PagesInOrderWithTheirTexts) {
  Wizard w;
  CBeginnerWizzard host(&w.shell.frame);
  ASSERT_TRUE(host.CreateHost());
  ASSERT_TRUE(host.ShowWizard());
  // Starting the wizard hides the bars exactly once and never shows them.
  EXPECT_EQ(w.shell.frame.bars, std::vector<bool>{false});
  CMasterDlg& sheet = *host.m_pMasterDlg;
  std::vector<unsigned> ids;
  // Collects each page's template id in sheet order; id 156 appears twice, for two consecutive
  // pages.
  for (CNewWizPage* p : sheet.m_pages) ids.push_back(p->m_nDialogID);
  EXPECT_EQ(ids, (std::vector<unsigned>{1214, 156, 156, 101, 103, 104, 108, 1209}));

  // The welcome page first, with an empty panel and Back disabled.
  EXPECT_TRUE(sheet.m_pBlankPage->m_bActive);
  // The welcome page shows an empty description.
  EXPECT_EQ(sheet.GetDlgItemText(CNewWizDialog::IDC_DESCRIPTION), "");
  EXPECT_FALSE(sheet.IsControlEnabled(CNewWizDialog::ID_WIZBACK));

  sheet.OnWizardNext();
  EXPECT_TRUE(sheet.m_pSoilPage->m_bActive);
  const std::string soilText = sheet.GetDlgItemText(CNewWizDialog::IDC_DESCRIPTION);
  // rfind with position 0 can only match at the start, so comparing with 0 is a starts-with test.
  EXPECT_EQ(soilText.rfind("\r\n\r\n\r\nEnter outdoor soil lead concentration", 0), 0u);
  EXPECT_NE(soilText.find("typically used.\r\n\r\nConstant value option"), std::string::npos);

  // The dust and water pages' guidance names the default their fields show.
  const struct {
    CNewWizPage* page;
    int field;
    const char* value;
    const char* said;
  } defaults[] = {
      {sheet.m_pDustPage.get(), CSoil2::IDC_CONST_DUST, "150", "a constant indoor dust lead concentration of 150 \xB5g/g"},
      {sheet.m_pWaterPage.get(), CWater::IDC_CONCENTRATION, "4", "is based on the default 4 \xB5g/L"},
  };
  for (const auto& d : defaults) {
    while (!d.page->m_bActive) sheet.OnWizardNext();
    SCOPED_TRACE(d.said);
    EXPECT_EQ(d.page->GetDlgItemText(d.field), d.value);
    EXPECT_NE(sheet.GetDlgItemText(CNewWizDialog::IDC_DESCRIPTION).find(d.said), std::string::npos);
  }
}

TEST(BeginnerWizard, GuidanceLinkShowsWithTheGiPageAndOpensItsAddress) {
  Wizard w;
  CBeginnerWizzard host(&w.shell.frame);
  ASSERT_TRUE(host.CreateHost());
  host.ShowWizard();
  CMasterDlg& sheet = *host.m_pMasterDlg;
  auto* window = dynamic_cast<plat::FakeDialogWindow*>(sheet.Window());
  ASSERT_NE(window, nullptr);
  const int link = CMasterDlg::IDC_LINK;
  EXPECT_FALSE(window->IsVisible(link));
  // From the welcome page at index 0, six Next calls reach index 6, the page with template 108.
  for (int i = 0; i < 6; ++i) sheet.OnWizardNext();
  ASSERT_TRUE(sheet.m_pGiBioPage->m_bActive);
  EXPECT_TRUE(window->IsVisible(link));
  EXPECT_EQ(window->GetText(link), kBioGuidanceSite);
  // The link's colour value changes from this one to a second value once it has been clicked.
  EXPECT_EQ(window->m_linkColours[link], 0x0000FF);
  const std::string text = sheet.GetDlgItemText(CNewWizDialog::IDC_DESCRIPTION);
  EXPECT_TRUE(text.ends_with("and URL below for more detailed information.")) << text;

  window->Click(link);
  // The folder's services log every shell call, and the click must have added a ShellOpen for the
  // link text as the latest one.
  const auto calls = w.folder.Services().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, "ShellOpen");
  EXPECT_EQ(calls.back().target, kBioGuidanceSite);
  EXPECT_EQ(window->m_linkColours[link], 0x800080);

  // Next moves to the calculate page and hides the link; Back returns to the GI page and shows it;
  // Back again reaches the water page and hides it.
  sheet.OnWizardNext();
  EXPECT_FALSE(window->IsVisible(link));
  sheet.OnWizardBack();
  EXPECT_TRUE(window->IsVisible(link));
  sheet.OnWizardBack();
  EXPECT_FALSE(window->IsVisible(link));
}

TEST(GiNote, TheLinkShowsAndOpensTheGuidanceAddress) {
  ProgramFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  std::string shown;
  // The script runs when DoModal shows the dialog with this template id: it reads the link text,
  // then clicks the link.
  factory.QueueScript(GIBIODisclaimer::IDD, [&](plat::FakeDialogWindow& win) {
    shown = win.GetText(GIBIODisclaimer::IDC_LINK);
    win.Click(GIBIODisclaimer::IDC_LINK);
  });
  GIBIODisclaimer().DoModal();
  EXPECT_EQ(shown, kBioGuidanceSite);
  EXPECT_EQ(std::string(kBioGuidanceSite).rfind("https://", 0), 0u);
  const auto calls = folder.Services().Calls();
  // The dialog makes exactly one service call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, "ShellOpen");
  EXPECT_EQ(calls[0].target, kBioGuidanceSite);
}

TEST(BeginnerWizard, ResetAllAsksForANewWizardAndKeepsTheBarsHidden) {
  Wizard w;
  CBeginnerWizzard host(&w.shell.frame);
  ASSERT_TRUE(host.CreateHost());
  host.ShowWizard();
  CMasterDlg& sheet = *host.m_pMasterDlg;
  // Resetting is tested only after the soil page has been created.
  sheet.OnWizardNext();  // the soil page exists now
  w.folder.Write("Soil.tmp", "x");
  // Resetting deletes the soil temp file and sets m_nRestart to 1 to ask for a new wizard. It
  // makes no ShowControlBars(true) call, so bars still holds only the start's false.
  sheet.OnResetAll();
  EXPECT_EQ(host.m_nRestart, 1);
  EXPECT_FALSE(std::filesystem::exists(w.folder.Path("Soil.tmp")));
  EXPECT_EQ(w.shell.frame.bars, std::vector<bool>{false});
}

// The wizard's start hides the bars before the frame is minimized and
// restored; "End Wizard" shows them first, then the frame, then closes the
// pages; "Finish" closes the pages first. A page that refuses to close leaves
// its window.
TEST(BeginnerWizard, StartAndEndMinimizeAndRestoreTheFrameInTheirOrder) {
  // Each ending path gets a fresh Wizard and host, so the two runs do not share recorded steps.
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "Finish" : "End Wizard");
    Wizard w;
    CBeginnerWizzard host(&w.shell.frame);
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(host.ShowWizard());
    EXPECT_EQ(w.shell.frame.steps, (std::vector<std::string>{"bars hidden", "minimized", "restored"}));
    CMasterDlg& sheet = *host.m_pMasterDlg;
    ASSERT_TRUE(sheet.m_pBlankPage->HasWindow());
    // Cleared so that only the ending's steps are compared below.
    w.shell.frame.steps.clear();
    bool pageGoneFirst = false;
    // Watch forwards every request to the recording frame. On the first ShowControlBars call, it
    // also notes whether the welcome page's window was already gone at that moment.
    struct Watch : IMainFrame {
      IMainFrame* inner;
      std::function<void()> first;
      void ShowControlBars(bool show) override {
        // The comma expression calls first and then clears it, so later calls only forward.
        if (first) first(), first = nullptr;
        inner->ShowControlBars(show);
      }
      void ShowMinimized() override { inner->ShowMinimized(); }
      void Restore() override { inner->Restore(); }
    } watch;
    watch.inner = &w.shell.frame;
    watch.first = [&] { pageGoneFirst = !sheet.m_pBlankPage->HasWindow(); };
    // Repointing the sheet's frame makes the ending go through Watch while the steps still land in
    // the inner Frame.
    sheet.m_pMainFrame = &watch;
    if (finish) sheet.OnFinish();
    else sheet.OnCancel();
    EXPECT_EQ(w.shell.frame.steps, (std::vector<std::string>{"bars shown", "minimized", "restored"}));
    // Only Finish removes the page window before the bars are shown again.
    EXPECT_EQ(pageGoneFirst, finish);
    EXPECT_FALSE(sheet.m_pBlankPage->HasWindow());
  }
}

// The sheet comes after the frame's restore, once that is through on the
// screen, so the restore cannot take the activation from it; a host that has
// gone by then shows nothing.
TEST(BeginnerWizard, TheSheetShowsOnceTheFramesRestoreIsThrough) {
  Wizard w;
  // With hold set, each AfterRestore continuation is queued instead of run.
  w.shell.frame.hold = true;
  CBeginnerWizzard host(&w.shell.frame);
  ASSERT_TRUE(host.CreateHost());
  ASSERT_TRUE(host.ShowWizard());
  EXPECT_EQ(w.shell.frame.steps, (std::vector<std::string>{"bars hidden", "minimized", "restored"}));
  plat::IDialogWindow* sheet = host.m_pMasterDlg->Window();
  // Until the continuation runs, the sheet stays hidden even though ShowWizard returned true.
  EXPECT_FALSE(sheet->IsWindowVisible());
  {
    // This second host queues its own continuation and is then destroyed before that continuation
    // runs.
    CBeginnerWizzard gone(&w.shell.frame);
    ASSERT_TRUE(gone.CreateHost());
    gone.ShowWizard();
  }
  // One continuation per host: the first belongs to host, the second to the destroyed one.
  ASSERT_EQ(w.shell.frame.held.size(), 2u);
  for (const auto& next : w.shell.frame.held) next();
  EXPECT_TRUE(sheet->IsWindowVisible());
}

TEST(BeginnerWizard, CalculateRiskRunsTheModelAndEndsTheWizardOnAChoice) {
  Wizard w;
  CBeginnerWizzard host(&w.shell.frame);
  ASSERT_TRUE(host.CreateHost());
  host.ShowWizard();
  CMasterDlg& sheet = *host.m_pMasterDlg;
  // Seven Next calls from the welcome page reach index 7, the page with template 1209.
  for (int i = 0; i < 7; ++i) sheet.OnWizardNext();
  ASSERT_TRUE(sheet.m_pCalculatePage->m_bActive);
  // The run: the result name, then Run; the choice: the text.
  w.factory.QueueScript(126, [](plat::FakeDialogWindow& win) {
    win.AddString(1228, "1 - Every 4 Hours (6 times a day).");
    win.SetCurSel(1228, 0);
    win.SetText(1158, "Beginner");
    win.Click(1223);
  });
  w.factory.QueueScript(154, [](plat::FakeDialogWindow& win) {
    win.SetCheck(1263, 1);
    win.Click(1);
  });
  sheet.m_pCalculatePage->OnOK();
  // The run writes its result under Output with the name entered in the script, and the shell is
  // asked to open that same full path once.
  EXPECT_TRUE(std::filesystem::exists(w.folder.Path("Output/Beginner.txt")));
  ASSERT_EQ(w.shell.opened.size(), 1u);
  EXPECT_EQ(w.shell.opened[0], w.folder.Path("Output/Beginner.txt"));
  // The run shows the bars, then the frame minimized and restored, then ends the
  // wizard (which shows the bars again) and opens the result.
  EXPECT_EQ(w.shell.frame.steps,
            (std::vector<std::string>{"bars hidden", "minimized", "restored", "bars shown", "minimized", "restored",
                                      "bars shown", "minimized", "restored", "opened Beginner.txt"}));
  // After the run, the description still shows the calculate page's text.
  EXPECT_NE(sheet.GetDlgItemText(CNewWizDialog::IDC_DESCRIPTION).find("three alternatives for risk calculation"),
            std::string::npos);
}

// A page is made a disabled child of the sheet as its window is attached, and
// a medium page puts its corner 200 left of the sheet's right edge and 50
// above its bottom as it initialises; the sheet enables the page it activates.
TEST(BeginnerWizard, PagesAttachAsDisabledChildrenAndMediumPagesGoToTheSheetsCorner) {
  Wizard w;
  CBeginnerWizzard host(&w.shell.frame);
  ASSERT_TRUE(host.CreateHost());
  CMasterDlg& sheet = *host.m_pMasterDlg;
  // Moving the sheet off the origin makes the medium pages' corner check depend on the sheet's
  // rectangle rather than on zeros.
  sheet.Window()->MoveWindow(100, 50);
  const plat::Rect frame = sheet.Window()->GetWindowRect();
  CBlankDialog blank;
  CCalculateBeginner calculate(&sheet);
  CAirBeginner air;
  CDietBeginner diet;
  CWaterBeginner water;
  CGiBioBeginner gibio;
  CSoil2Beginner soil(&sheet, CSoil2Beginner::kOutdoorSoilPage);
  const struct {
    CNewWizPage* page;
    unsigned id;
    bool medium;
  } cases[] = {{&blank, 1214, false}, {&calculate, 1209, false}, {&air, 101, true}, {&diet, 103, true},
               {&water, 104, true},   {&gibio, 108, true},       {&soil, 156, true}};
  // The style the page templates declare; Create is expected to rewrite it.
  const unsigned templateStyle = CDialog::WS_POPUP | CDialog::WS_CAPTION | CDialog::WS_SYSMENU | CDialog::DS_MODALFRAME;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    c.page->m_pWizard = &sheet;
    ASSERT_TRUE(c.page->Create(c.id, &sheet));
    // The whole style word is compared with the value computed from the template style, so a
    // change in any bit shows.
    EXPECT_EQ(c.page->GetStyle(), (templateStyle & 0x3777FFFFu) | 0x48080000u);
    EXPECT_EQ(c.page->GetStyle() & (CDialog::WS_POPUP | CDialog::WS_CHILD | CDialog::WS_DISABLED),
              CDialog::WS_CHILD | CDialog::WS_DISABLED);
    auto* window = dynamic_cast<plat::FakeDialogWindow*>(c.page->Window());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsWindowEnabled());
    const plat::Rect at = window->GetWindowRect();
    // Medium pages sit 200 left of the sheet's right edge and 50 above its bottom; the others stay
    // at 0,0.
    if (c.medium) {
      EXPECT_EQ(at.left, frame.right - 200);
      EXPECT_EQ(at.top, frame.bottom - 50);
    } else {
      EXPECT_EQ(at.left, 0);
      EXPECT_EQ(at.top, 0);
    }
    c.page->m_bCreated = 1;
    // Activation enables the page: both its window and its style lose the disabled state.
    ASSERT_TRUE(sheet.ActivatePage(c.page));
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(c.page->GetStyle() & CDialog::WS_DISABLED, 0u);
  }
  // Deactivating first, then destroying each page's window, ends the pages before the local
  // objects go out of scope.
  sheet.DeactivatePage();
  for (const auto& c : cases) c.page->DestroyWindow();
}

}  // namespace
