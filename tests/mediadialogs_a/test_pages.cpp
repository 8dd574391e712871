// The beginner pages as children of a host dialog, the Parameter Input
// commands, and screenshots of the dialogs on request.
#include <QDir>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

#include "app/inputcommands.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/water.h"
#include "resources/ids.h"
#include "tests/mediadialogs_a/driver.h"

namespace {

using namespace dlgtest;

// Template id under which RegisterHost puts the host dialog; the fake-window test expects it first
// in the list of built templates, ahead of the pages' own ids.
constexpr unsigned kHost = 9310;

// The builder gives the host the caption "Host", which WithPage waits for, and a vertical layout
// parented to the dialog, so Qt deletes the layout with it.
void RegisterHost() {
  plat::RegisterDialogTemplate(kHost, [](QDialog& d) {
    d.setWindowTitle("Host");
    d.resize(900, 700);
    new QVBoxLayout(&d);
  });
}

// One beginner page case: a name for the failure trace, a factory for a fresh page, and the
// control ids that must be off and on once the page is enabled.
struct Page {
  const char* name;
  std::function<std::unique_ptr<CNewWizPage>()> make;
  std::vector<int> disabled;
  std::vector<int> enabled;
};

// Built once on the first call and shared by every later call.
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {"air", [] { return std::make_unique<CAirBeginner>(); }, {1, 2, 3, 1000, 1320}, {1153, 1453, 1454, 1008}},
      {"diet", [] { return std::make_unique<CDietBeginner>(); }, {1, 2, 3, 1055, 1342, 1485}, {1039, 1255, 1254}},
      {"water",
       [] { return std::make_unique<CWaterBeginner>(); },
       {1, 2, 3, 1055, 1342, 1352, 1077},
       {1066, 1154, 1255}},
      {"GI", [] { return std::make_unique<CGiBioBeginner>(); }, {1, 2, 3, 1150, 1151, 1399, 1400}, {1141, 1254}},
  };
  return pages;
}

// Builds the page as a child of a shown host and runs check on its window.
void WithPage(CNewWizPage& page, std::function<void(plat::QtDialogWindow&)> check) {
  // The host's template must be registered before CDialog host(kHost) is shown, or WhenShown has
  // no "Host" window to find.
  RegisterHost();
  CDialog host(kHost);
  // The page is created inside the callback, so its parent is a host that is already up and
  // running its modal loop.
  WhenShown("Host", [&](plat::QtDialogWindow&) {
    ASSERT_TRUE(page.Create(page.GetTemplateId(), &host));
    auto* w = dynamic_cast<plat::QtDialogWindow*>(page.Window());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isWindow());  // a child of the host
    EXPECT_FALSE(w->isEnabled());  // off until a sheet activates it, which enables it
    // Enables the page as a sheet would when it activates it, so the checks see the control states
    // that hold after activation.
    page.EnableWindow(true);
    page.Window()->ShowWindow(true);
    check(*w);
    // The page is destroyed before the host ends, so its window goes while its parent still
    // exists; EndDialog(2) then lets DoModal return.
    page.DestroyWindow();
    host.EndDialog(2);
  });
  // Blocks until the callback ends the host.
  host.DoModal();
}

TEST(BeginnerPages, ButtonsAndListedControlsAreOff) {
  for (const Page& p : Pages()) {
    SCOPED_TRACE(p.name);
    // A fresh folder for each page, so no working file from an earlier page is read.
    QtFolder f;
    auto page = p.make();
    WithPage(*page, [&](plat::QtDialogWindow& w) {
      for (int id : p.disabled) EXPECT_FALSE(Enabled(w, id)) << id;
      for (int id : p.enabled) EXPECT_TRUE(Enabled(w, id)) << id;
    });
  }
}

// Uses fake windows, so the group-box flags and check states can be read directly instead of
// through Qt widgets.
TEST(BeginnerPages, GroupBoxesAreCustomAndTheGiPageShowsNoNote) {
  FakeFolder f;
  CDialog host(kHost);
  f.factory.QueueScript(kHost, [&](plat::FakeDialogWindow&) {
    CDietBeginner diet;
    ASSERT_TRUE(diet.Create(CDiet::IDD, &host));
    auto& dietWindow = dynamic_cast<plat::FakeDialogWindow&>(*diet.Window());
    // 1485 is drawn as a custom group box and, as for the diet case in Pages(), is still disabled.
    EXPECT_TRUE(dietWindow.m_customGroups[1485]);
    EXPECT_FALSE(dietWindow.At(1485).enabled);
    CWaterBeginner water;
    ASSERT_TRUE(water.Create(CWater::IDD, &host));
    EXPECT_TRUE(dynamic_cast<plat::FakeDialogWindow&>(*water.Window()).m_customGroups[1352]);
    CGiBioBeginner gi;
    ASSERT_TRUE(gi.Create(CGiBio::IDD, &host));
    auto& giWindow = dynamic_cast<plat::FakeDialogWindow&>(*gi.Window());
    // Of the two buttons the GI page checks at creation, 1255 starts checked and 1254 starts
    // unchecked.
    EXPECT_EQ(giWindow.At(1255).check, 1);
    EXPECT_EQ(giWindow.At(1254).check, 0);
  });
  host.DoModal();
  // Templates are built in creation order: host, diet, water, GI. Nothing follows 108, whereas the
  // GI menu command also builds 1197, so the page opens no second window.
  EXPECT_EQ(f.factory.Built(), (std::vector<unsigned>{kHost, 103, 104, 108}));
}

// The wizard's Next reaches the page's OK: validated, written, commented on.
TEST(BeginnerPages, NextWritesThePageLikeTheDialogsOk) {
  QtFolder f;
  // Site Risk mode makes the page's OK ask for a comment, and the queued answer is what gets
  // written.
  g_nRunMode = kRunModeSiteRisk;
  f.Services().QueueCommentAnswer("from the survey");
  CAirBeginner page;
  WithPage(page, [&](plat::QtDialogWindow& w) {
    Type(w, 1153, "0.25");
    EXPECT_EQ(page.OnWizardNext(), 0);
  });
  // Each "0.25\r\n" is 6 characters, so the last 42 characters are seven lines, all holding the
  // typed value.
  EXPECT_EQ(f.Read("Air.tmp").substr(f.Read("Air.tmp").size() - 42),
            "0.25\r\n0.25\r\n0.25\r\n0.25\r\n0.25\r\n0.25\r\n0.25\r\n");
  // The comment file gets a blank line, the "# Air Data" heading and then the answer.
  EXPECT_EQ(f.Read("comment.tmp"), "\r\n# Air Data\r\nfrom the survey");
}

TEST(InputCommands, MenuItemsAndToolbarButtonsShowTheirDialogs) {
  using namespace res;
  // A menu item and its toolbar button must build the same templates; the GI commands build two,
  // 108 and then 1197.
  const std::pair<int, std::vector<unsigned>> cases[] = {
      {ID_AIR_DATA, {101}},         {ID_TB_AIR, {101}},          {ID_DIET_DATA, {103}},
      {ID_TB_DIET, {103}},          {ID_WATER_DATA, {104}},      {ID_TB_WATER, {104}},
      {ID_GIBIO_DATA, {108, 1197}}, {ID_TB_GIBIO, {108, 1197}},
  };
  for (const auto& [id, built] : cases) {
    SCOPED_TRACE(id);
    // A fresh fake folder per case, so Built() lists only this command's windows.
    FakeFolder f;
    EXPECT_TRUE(HasInputCommand(id));
    EXPECT_TRUE(RunInputCommand(id));
    EXPECT_EQ(f.factory.Built(), built);
  }
}

}  // namespace

// One picture per dialog, with values in it, for a person to look at
// (scripts/pictures.sh); nothing is checked.
void SaveMediaPicturesA(const QString& dir) {
  QtFolder f;
  const auto grab = [dir](plat::QtDialogWindow& w, const char* file) {
    w.grab().save(QDir(dir).filePath(file));
  };
  // Working files written before the dialogs open, so the pictures show these values instead of
  // the shipped ones.
  f.Write("Diet.tmp", Lines(3, {"1", "0.5", "0.8", "0", "0", "0", "0.1", "0.05", "0", "2.26", "1.96", "2.13", "2.04",
                                "1.95", "2.05", "2.22"}));
  f.Write("Water.tmp", Lines(2, {"1", "4", "4", "1", "10", "0.5", "0.15", "0.2", "0.5", "0.52", "0.53", "0.55",
                                 "0.58", "0.59"}));
  {
    CAir d;
    WhenShown("Air Data", [&](plat::QtDialogWindow& w) {
      Click(w, 1454);
      Type(w, 1029, "0.25");
      grab(w, "air.png");
      // Button 2 closes the dialog so that DoModal returns and the next block can run.
      Click(w, 2);
    });
    d.DoModal();
  }
  {
    CDiet d;
    WhenShown("Dietary Data", [&](plat::QtDialogWindow& w) {
      grab(w, "diet.png");
      Click(w, 2);
    });
    d.DoModal();
  }
  {
    CWater d;
    WhenShown("Drinking Water Data", [&](plat::QtDialogWindow& w) {
      grab(w, "water.png");
      Click(w, 2);
    });
    d.DoModal();
  }
  {
    // Two waits are set before DoModal. The window captioned "GI Values/Bioavailability" comes
    // first and is answered with button 1; the window with the "Information" caption follows.
    CGiBio d;
    WhenShown("GI Values/Bioavailability", [&](plat::QtDialogWindow& w) {
      grab(w, "gibio_note.png");
      Click(w, 1);
    });
    WhenShown("GI Values/Bioavailability Information", [&](plat::QtDialogWindow& w) {
      Click(w, 1254);
      grab(w, "gibio.png");
      Click(w, 2);
    });
    d.DoModal();
  }
  {
    CDietBeginner page;
    // Shot through WithPage, so the picture shows the page as a child of the host.
    WithPage(page, [&](plat::QtDialogWindow& w) { grab(w, "diet_beginner.png"); });
  }
}
