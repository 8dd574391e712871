// Keys typed as a user types them, through the X server, into real dialogs
// under a window manager: what is typed as a dialog opens, or after Tab,
// replaces the value shown; after a refused value the keyboard is in the field
// the message names first, its text selected, so the correction replaces it
// (and after the share-sum message while typing); an arrow in a group of radio
// buttons checks the one it moves to, and Tab reaches the group at its checked
// button; Return presses the push button that has the keyboard; and the
// beginner wizard opens as the active window, its soil and water pages with
// the keyboard in their fields. Each group runs this program again as a child
// on a virtual screen of the test's own and reports a line per case.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/beginnerwizard.h"
#include "app/modedialog.h"
#include "engine/runmode.h"
#include "app/mainframe.h"
#include "app/vardowinapp.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "inputs/water.h"
#include "tests/support/fakewindow.h"
#include "resources/ids.h"
#include "runs/batchfile.h"
#include "runs/batchrename.h"
#include "runs/bloodlead.h"
#include "runs/findsoilconc.h"
#include "runs/multirun.h"
#include "runs/runmodel.h"
#include "tests/inputs/media_fixture.h"
#include "tests/support/desktopuser.h"
#include "views/probdlg.h"

namespace {

// ------------------------------------------------------------------- the child

using Maker = std::function<std::unique_ptr<CDialog>()>;
template <class D>
Maker Make(std::function<void(D&)> setUp = nullptr) {
  return [setUp] {
    auto d = std::make_unique<D>();
    if (setUp) setUp(*d);
    return std::unique_ptr<CDialog>(std::move(d));
  };
}

plat::QtDialogWindow* QtWindowOf(CDialog& d) { return dynamic_cast<plat::QtDialogWindow*>(d.Window()); }

// The control with the keyboard, by its id, and what it holds.
std::string Focused() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return "nothing";
  auto* edit = qobject_cast<QLineEdit*>(focus);
  return std::to_string(plat::ControlId(focus)) + " holds " + (edit ? edit->text().toStdString() : "no text");
}

// Until the dialog is the active window with the keyboard in it; a note that
// comes before it is read and closed with Enter.
bool Reach(User& user, CDialog& dialog) {
  for (int i = 0; i < 400; ++i) {
    QWidget* note = nullptr;
    const bool there = user.Ui([&dialog, &note] {
      QWidget* active = QApplication::activeWindow();
      QWidget* own = WindowOf(dialog);
      QWidget* focus = QApplication::focusWidget();
      if (active && own && active == own) return focus && own->isAncestorOf(focus);
      if (active && active->isVisible() && active->inherits("QDialog")) note = active;
      return false;
    });
    if (there) return true;
    if (note) {
      user.xdo.Key("Return");
      user.WaitFor([note] { return QApplication::activeWindow() != note; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Shows the dialog modally while the user plays part; the line it reports.
std::string WhileShown(CDialog& dialog, const std::function<std::string(User&)>& part) {
  std::string line;
  WithUser(
      [&](User& user) {
        line = Reach(user, dialog) ? part(user) : "never in front";
        // Whatever is still open goes.
        user.Ui([&dialog] {
          if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && box != WindowOf(dialog))
            box->reject();
          if (QtWindowOf(dialog)) QtWindowOf(dialog)->reject();
        });
      },
      [&dialog] { dialog.DoModal(); });
  return line;
}

// Until what the keyboard's edit holds ends with text.
bool Holds(User& user, const QString& text) {
  return user.WaitFor([&text] {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return edit && edit->text().endsWith(text);
  });
}

// Typed as each dialog opens, before anything else: it replaces the value of
// the field the dialog gives the keyboard to.
std::string TypeAsItOpens(ShippedFolder& folder) {
  struct Case {
    Maker make;
    const char* typed;
    bool taken = false;  // then Enter
  };
  const Case cases[] = {
      {Make<CMaternal>(), "2.5", true},
      {Make<CDiet>(), "5"},
      {Make<COther>(), "7"},
      {Make<CMulti>(), "1"},
      {Make<CGiBio>(), "40"},
      {Make<CRunModel>(), "Zed"},
      {Make<FindSoilConc>(), "12"},
      {Make<CUserInfo>([](CUserInfo& d) { d.m_strUserName = "Tester"; }), "X"},
  };
  std::string out;
  for (const Case& c : cases) {
    std::unique_ptr<CDialog> d = c.make();
    out += WhileShown(*d, [&](User& user) {
             const std::string title = user.Ui([&d] { return WindowOf(*d)->windowTitle().toStdString(); });
             user.xdo.Type(QString::fromLatin1(c.typed));
             // A note the change brings (the soil contribution's) is read and closed.
             if (user.WaitFor(ActiveMessageBox, 10)) {
               user.xdo.Key("Return");
               user.WaitFor([&d] { return QApplication::activeWindow() == WindowOf(*d); });
             }
             Holds(user, QString::fromLatin1(c.typed));
             const std::string line = title + ": " + user.Ui(Focused);
             if (c.taken) {
               user.xdo.Key("Return");
               user.WaitFor([&d] { return !WindowOf(*d); });
             }
             return line;
           }) +
           "\n";
  }
  // Maternal Data, taken with Enter: the value typed is what its working file holds.
  std::string file = folder.Read("Maternal.tmp");
  while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
  out += "Maternal.tmp ends with " + file.substr(file.find_last_of('\n') + 1) + "\n";
  return out;
}

// Tab into the next field selects its text: "24", Tab, "60" is the range 24 to 60.
std::string TabIntoAField() {
  CUserAge age;
  std::string out = WhileShown(age, [&age](User& user) {
    user.xdo.Type(QStringLiteral("24"));
    Holds(user, QStringLiteral("24"));
    user.xdo.Key("Tab");
    user.xdo.Type(QStringLiteral("60"));
    Holds(user, QStringLiteral("60"));
    user.xdo.Key("Return");
    user.WaitFor([&age] { return !WindowOf(age) || ActiveMessageBox(); });
    return user.Ui([] { return ActiveMessageBox(); }) ? std::string("refused") : std::string("taken");
  });
  return "User Designated Age: " + out + ", " + std::to_string(g_nUserAgeLow) + " to " +
         std::to_string(g_nUserAgeHigh) + "\n";
}

// Values put in as if typed before (no handler runs), the keyboard left in
// another field, then the dialog's button: the message, Enter, and the
// correction typed. Where the keyboard is then, and what the field holds.
std::string RefuseThenCorrect(ShippedFolder& folder) {
  using Fill = std::vector<std::pair<int, const char*>>;
  struct Case {
    Maker make;
    int radio;  // clicked first (0: none)
    Fill values;
    int elsewhere;
    int button;
    const char* correction;
  };
  folder.Write("Output/Old.txt", "old\r\n");
  const std::string old = folder.Path("Output/Old.txt");
  const Case cases[] = {
      {Make<CBloodLead>(), 0, {{CBloodLead::IDC_START, "2000"}}, CBloodLead::IDC_RESULTNAME, CBloodLead::IDC_RUN, "5"},
      {Make<CWater>(), CWater::IDC_YES, {{CWater::kAlternateIds[0], "90"}}, CWater::kAlternateIds[3], CDialog::IDOK,
       "10"},
      {Make<CUserInfo>(), 0,
       {{CUserInfo::IDC_USERNAME, "Ann"},
        {CUserInfo::IDC_DATE, "13/45/2026"},
        {CUserInfo::IDC_SITENAME, "Mill"},
        {CUserInfo::IDC_OPERABLEUNIT, "OU1"}},
       CUserInfo::IDC_OPERABLEUNIT, CDialog::IDOK, "12/13/2026"},
      {Make<CProbDlg>(), 0, {{CProbDlg::IDC_CUTOFF, "40"}}, CProbDlg::IDC_COMMENT, CProbDlg::IDC_SHOW_GRAPH, "12"},
      {Make<FindSoilConc>(), 0, {{FindSoilConc::IDC_CUTOFF, "40"}}, FindSoilConc::IDC_PERCENT, CDialog::IDOK, "12"},
      {Make<CDiet>(), CDiet::IDC_YES, {{CDiet::kAlternateIds[5], "60"}, {CDiet::kAlternateIds[7], "50"}},
       CDiet::kAlternateIds[7], CDialog::IDOK, "15"},
      {Make<CMulti>(), CMulti::IDC_SOURCES_YES,
       {{CMulti::IDC_HOUSEHOLD_PERCENT + 2, "50"}, {CMulti::IDC_HOUSEHOLD_PERCENT + 5, "60"}},
       CMulti::IDC_HOUSEHOLD_PERCENT + 2, CDialog::IDOK, "5"},
      {Make<CMultiRun>(), 0, {{CMultiRun::IDC_START, "2000"}}, CMultiRun::IDC_RESULTNAME, CMultiRun::IDC_RUN, "5"},
      {Make<CBatchRename>([old](CBatchRename& d) { d.m_strOldName = old; }), 0,
       {{CBatchRename::IDC_NEWNAME, "x.doc"}}, CBatchRename::IDC_OLDNAME, CDialog::IDOK, "KB5.txt"},
      {Make<CUserAge>(), 0, {{CUserAge::IDC_LOW, "60"}, {CUserAge::IDC_HIGH, "24"}}, CUserAge::IDC_HIGH,
       CDialog::IDOK, "6"},
  };
  std::string out;
  for (const Case& c : cases) {
    std::unique_ptr<CDialog> d = c.make();
    out += WhileShown(*d, [&](User& user) {
             const std::string title = user.Ui([&] {
               plat::QtDialogWindow& w = *QtWindowOf(*d);
               if (c.radio) qobject_cast<QAbstractButton*>(w.Control(c.radio))->click();
               for (const auto& [id, text] : c.values) {
                 QWidget* edit = w.Control(id);
                 const QSignalBlocker quiet(edit);
                 qobject_cast<QLineEdit*>(edit)->setText(QString::fromLatin1(text));
               }
               w.Control(c.elsewhere)->setFocus(Qt::MouseFocusReason);
               return w.windowTitle().toStdString();
             });
             QMetaObject::invokeMethod(
                 qApp, [&] { qobject_cast<QAbstractButton*>(QtWindowOf(*d)->Control(c.button))->click(); },
                 Qt::QueuedConnection);
             if (!user.WaitFor(ActiveMessageBox)) return title + ": no message";
             user.xdo.Key("Return");
             user.WaitFor([&d] { return QApplication::activeWindow() == WindowOf(*d); });
             user.xdo.Type(QString::fromLatin1(c.correction));
             Holds(user, QString::fromLatin1(c.correction));
             return title + ": " + user.Ui(Focused);
           }) +
           "\n";
  }
  return out;
}

// An arrow in a group of radio buttons checks the one it moves to, and its
// handler runs: Right from "No" in GI Values/Bioavailability opens the two
// fields of "Yes", whether "No" was checked or nothing was chosen yet.
std::string ArrowsInARadioGroup() {
  std::string out;
  for (const bool chosen : {true, false}) {
    CGiBio gi;
    out += WhileShown(gi, [&](User& user) {
             plat::QtDialogWindow& w = *QtWindowOf(gi);
             user.Ui([&] {
               if (!chosen) w.SetCheck(CGiBio::IDC_ADVANCED_NO, 0);
               w.Control(CGiBio::IDC_ADVANCED_NO)->setFocus(Qt::TabFocusReason);
             });
             user.xdo.Key("Right");
             const auto yes = [&w] { return w.GetCheck(CGiBio::IDC_ADVANCED_YES) == 1; };
             user.WaitFor(yes, 40);
             const bool open = user.Ui([&w] { return w.IsEnabled(CGiBio::IDC_PASSIVE); });
             return std::string(chosen ? "from No checked: " : "from nothing chosen: ") +
                    (user.Ui(yes) ? "Yes checked" : "Yes not checked") + (open ? ", its fields open" : ", closed");
           }) +
           "\n";
  }
  return out;
}

// Tab until the control with the id has the keyboard; false when it never does.
bool TabTo(User& user, int id) {
  for (int i = 0; i < 20; ++i) {
    if (user.Ui([id] { return QApplication::focusWidget() && plat::ControlId(QApplication::focusWidget()) == id; }))
      return true;
    const QWidget* before = user.Ui([] { return QApplication::focusWidget(); });
    user.xdo.Key("Tab");
    user.WaitFor([before] { return QApplication::focusWidget() != before; }, 40);
  }
  return false;
}

// Return on a push button that has the keyboard presses that button, not the
// default one: Cancel after a value typed into Maternal Data keeps the value
// it had; ">" in Select Batch File(s) adds the chosen file.
std::string ReturnOnAButton(ShippedFolder& folder) {
  folder.Write("Input/Kids.dat", "h\r\nh\r\nh\r\n");
  struct Case {
    Maker make;
    const char* typed;
    int button;
  };
  const Case cases[] = {
      {Make<CMaternal>(), "7.5", CDialog::IDCANCEL},
      {Make<CBatchFile>(), "", CBatchFile::IDC_ADD},
  };
  std::string out;
  for (const Case& c : cases) {
    std::unique_ptr<CDialog> d = c.make();
    std::string pressed;
    out += WhileShown(*d, [&](User& user) {
             const std::string title = user.Ui([&] {
               plat::QtDialogWindow& w = *QtWindowOf(*d);
               for (QPushButton* b : w.findChildren<QPushButton*>())
                 QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] {
                   pressed += " " + std::to_string(plat::ControlId(b));
                 });
               if (auto* list = qobject_cast<QListWidget*>(w.Control(CBatchFile::IDC_AVAILABLE)))
                 list->setCurrentRow(0);  // Kids.dat, as a click chooses it
               return w.windowTitle().toStdString();
             });
             user.xdo.Type(QString::fromLatin1(c.typed));
             Holds(user, QString::fromLatin1(c.typed));
             if (!TabTo(user, c.button)) return title + ": Tab never reached " + std::to_string(c.button);
             user.xdo.Key("Return");
             user.WaitFor([&pressed] { return !pressed.empty(); });
             // Whatever the press shows comes first.
             user.WaitFor([] { return ActiveMessageBox(); }, 10);
             const bool box = user.Ui([] { return ActiveMessageBox(); });
             return title + ": Return on " + std::to_string(c.button) + " pressed" + pressed + (box ? ", a message" : "");
           }) +
           "\n";
    if (auto* batch = dynamic_cast<CBatchFile*>(d.get())) {
      out += "selected:";
      for (const std::string& name : batch->m_lstSelected) out += " " + name;
      out += "\n";
    }
  }
  out += std::filesystem::exists(folder.Path("Maternal.tmp")) ? "Maternal.tmp written\n" : "Maternal.tmp not written\n";
  return out;
}

// Tab reaches a group of radio buttons at its checked button, and the arrows
// move and check within it: Select Run Mode opens on "Research", Tab goes
// round by OK and Cancel back to it; Up checks "Site risk assessment", which
// Tab then comes back to.
std::string TabIntoARadioGroup() {
  g_nRunMode = kRunModeResearch;
  CMode mode;
  return WhileShown(mode, [&mode](User& user) {
           const auto focused = [] {
             QWidget* focus = QApplication::focusWidget();
             return focus ? plat::ControlId(focus) : 0;
           };
           std::string out = "Select Run Mode: " + std::to_string(user.Ui(focused));
           const auto press = [&](const char* key) {
             const int before = user.Ui(focused);
             user.xdo.Key(key);
             user.WaitFor([&] { return focused() != before; }, 40);
             out += std::string(", ") + key + " " + std::to_string(user.Ui(focused));
           };
           for (const char* key : {"Tab", "Tab", "Tab", "Up"}) press(key);
           out += user.Ui([&mode] { return mode.IsDlgButtonChecked(CMode::IDC_SITE_RISK); }) ? " checked" : " not checked";
           for (const char* key : {"shift+Tab", "Tab"}) press(key);
           return out;
         }) +
         "\n";
}

// A share typed into Multiple Source Analysis that takes the sum past 100: after
// the message the share is selected, so what is typed next replaces it.
std::string ShareSumWhileTyping() {
  CMulti multi;
  return WhileShown(multi, [&multi](User& user) {
           user.Ui([&multi] {
             plat::QtDialogWindow& w = *QtWindowOf(multi);
             qobject_cast<QAbstractButton*>(w.Control(CMulti::IDC_SOURCES_YES))->click();
             qobject_cast<QLineEdit*>(w.Control(CMulti::IDC_HOUSEHOLD_PERCENT + 2))->setText(QStringLiteral("50"));
             w.Control(CMulti::IDC_HOUSEHOLD_PERCENT + 3)->setFocus(Qt::TabFocusReason);
           });
           user.xdo.Type(QStringLiteral("60"));
           if (!user.WaitFor(ActiveMessageBox)) return std::string("no message");
           user.xdo.Key("Return");
           user.WaitFor([&multi] { return QApplication::activeWindow() == WindowOf(multi); });
           user.xdo.Type(QStringLiteral("5"));
           Holds(user, QStringLiteral("5"));
           return "Multiple Source Analysis: " + user.Ui(Focused);
         }) +
         "\n";
}

// The wizard as Start Beginner Wizard, then Reset All twice, bring it up: in
// front with the keys (Alt+N goes on), the soil field taking typed digits, and
// once through the next pages, the water field; every page opens with the
// keyboard in its first field that takes it.
std::string WizardByTheKeys(CVARDOwinApp& app) {
  CMainFrame& frame = *app.m_pMainFrame;
  SettleWindow(frame);
  std::string out;
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  for (int round = 0; round < 3 && out.find(": no") == std::string::npos; ++round) {
    const auto sheet = [&app]() -> CMasterDlg* {
      return app.m_pBeginnerWizard ? app.m_pBeginnerWizard->m_pMasterDlg.get() : nullptr;
    };
    WithUser([&](User& user) {
      // In front once the frame's restore is through and the frame is back.
      const bool shown = user.WaitFor([&] {
        QWindow* window = frame.windowHandle();
        return sheet() && WindowOf(*sheet()) && QApplication::activeWindow() == WindowOf(*sheet()) &&
               window->isExposed() && !frame.isMinimized();
      });
      out += std::string("wizard in front: ") + (shown ? "yes" : "no") + "\n";
      if (!shown) return;
      using Page = CNewWizPage* (*)(CMasterDlg&);
      const auto next = [&](Page page) {
        user.xdo.Key("alt+n");
        return user.WaitFor([&] { return sheet() && page(*sheet())->m_bActive; }, 100);
      };
      const bool soil = next([](CMasterDlg& s) -> CNewWizPage* { return s.m_pSoilPage.get(); });
      out += std::string("Alt+N shows the soil page: ") + (soil ? "yes" : "no") + "\n";
      if (!soil) return;
      user.xdo.Type(QStringLiteral("1234"));
      Holds(user, QStringLiteral("1234"));
      out += "typed into the soil page: " + user.Ui(Focused) + "\n";
      // Each page opens with the keyboard in its first field that takes it.
      const auto focusOn = [&](const char* name, Page page) {
        next(page);
        const CNewWizPage* shown = user.Ui([&] { return page(*sheet()); });
        out += std::string(name) + " page: " + user.Ui([&] {
                 QWidget* focus = QApplication::focusWidget();
                 const bool inside = focus && WindowOf(const_cast<CNewWizPage&>(*shown)) &&
                                     WindowOf(const_cast<CNewWizPage&>(*shown))->isAncestorOf(focus);
                 return inside ? std::to_string(plat::ControlId(focus)) : std::string("not in the page");
               }) + "\n";
      };
      focusOn("dust", [](CMasterDlg& s) -> CNewWizPage* { return s.m_pDustPage.get(); });
      focusOn("air", [](CMasterDlg& s) -> CNewWizPage* { return s.m_pAirPage.get(); });
      focusOn("diet", [](CMasterDlg& s) -> CNewWizPage* { return s.m_pDietPage.get(); });
      next([](CMasterDlg& s) -> CNewWizPage* { return s.m_pWaterPage.get(); });
      user.xdo.Type(QStringLiteral("7"));
      Holds(user, QStringLiteral("7"));
      out += "typed into the water page: " + user.Ui(Focused) + "\n";
      focusOn("GI", [](CMasterDlg& s) -> CNewWizPage* { return s.m_pGiBioPage.get(); });
      user.xdo.Key("alt+r");  // Reset All: a new wizard, on its welcome page
      user.WaitFor([&] { return sheet() && sheet()->m_pBlankPage->m_bActive; });
    });
  }
  return out;
}

int RunChild(int argc, char** argv) {
  QApplication qapp(argc, argv);
  const std::string step = argc > 2 ? argv[2] : "";
  ShippedFolder folder("vardo-typing");
  DesktopServices services(folder.Path(""));
  plat::ScopedServices useServices(services);
  plat::QtWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  RegisterDialogTemplates();
  // The dialogs belong to a main window, as in the program.
  QMainWindow main;
  if (step != "wizard") {
    main.setWindowTitle(QStringLiteral("main"));
    main.resize(1000, 700);
    main.show();
    SettleWindow(main);
  }
  std::string out;
  if (step == "open") {
    out = TypeAsItOpens(folder);
  } else if (step == "tab") {
    out = TabIntoAField();
  } else if (step == "refuse") {
    out = RefuseThenCorrect(folder);
  } else if (step == "radio") {
    out = ArrowsInARadioGroup() + TabIntoARadioGroup();
  } else if (step == "return") {
    out = ReturnOnAButton(folder);
  } else if (step == "multi") {
    out = ShareSumWhileTyping();
  } else if (step == "wizard") {
    CVARDOwinApp app;
    InstallWizardHooks(app);
    if (!app.InitInstance({})) return 2;
    out = WizardByTheKeys(app);
    app.DestroyMainFrame();
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

// ------------------------------------------------------------------ the parent

struct DialogTyping : DesktopSuite {
  std::string Run(const char* step) { return DesktopSuite::Run({QString::fromLatin1(step)}, 300000); }
};

std::string Holding(const char* title, int id, const char* text) {
  return std::string(title) + ": " + std::to_string(id) + " holds " + text + "\n";
}

TEST_F(DialogTyping, WhatIsTypedAsADialogOpensReplacesTheValueShown) {
  EXPECT_EQ(Run("open"), Holding("Maternal Data", CMaternal::IDC_MATERNAL_PBB, "2.5") +
                             Holding("Dietary Data", CDiet::kIntakeIds[0], "5") +
                             Holding("Alternate Source Data", COther::IDC_INTAKE_FIRST, "7") +
                             Holding("Multiple Source Analysis", CMulti::IDC_SOIL_CONTRIBUTION, "1") +
                             Holding("GI Values/Bioavailability Information", CGiBio::IDC_SOIL, "40") +
                             Holding("Run the Model", CRunModel::IDC_RESULTNAME, "Zed") +
                             Holding("Find Soil Pb Concentration", FindSoilConc::IDC_CUTOFF, "12") +
                             Holding("User Information", CUserInfo::IDC_USERNAME, "X") +
                             "Maternal.tmp ends with 2.5\n");
}

TEST_F(DialogTyping, TabIntoAFieldSelectsItsText) {
  EXPECT_EQ(Run("tab"), "User Designated Age: taken, 24 to 60\n");
}

// The correction goes into the field the message names first, whichever field
// the keyboard was in when the user pressed the button.
TEST_F(DialogTyping, AfterARefusalTheCorrectionReplacesTheFieldTheMessageNames) {
  EXPECT_EQ(Run("refuse"),
            Holding("Blood Lead vs. Media Concentration", CBloodLead::IDC_START, "5") +
                Holding("Drinking Water Data", CWater::kAlternateIds[0], "10") +
                Holding("User Information", CUserInfo::IDC_DATE, "12/13/2026") +
                Holding("Cutoff, GSD, and Comment Information", CProbDlg::IDC_CUTOFF, "12") +
                Holding("Find Soil Pb Concentration", FindSoilConc::IDC_CUTOFF, "12") +
                Holding("Dietary Data", CDiet::kAlternateIds[5], "15") +
                Holding("Multiple Source Analysis", CMulti::IDC_HOUSEHOLD_PERCENT + 5, "5") +
                Holding("Multiple Runs", CMultiRun::IDC_START, "5") +
                Holding("Rename File", CBatchRename::IDC_NEWNAME, "KB5.txt") +
                Holding("User Designated Age", CUserAge::IDC_LOW, "6"));
}

TEST_F(DialogTyping, TabReachesARadioGroupAtItsCheckedButtonAndArrowsCheck) {
  const std::string research = std::to_string(CMode::IDC_RESEARCH), site = std::to_string(CMode::IDC_SITE_RISK);
  EXPECT_EQ(Run("radio"), "from No checked: Yes checked, its fields open\n"
                          "from nothing chosen: Yes checked, its fields open\n"
                          "Select Run Mode: " + research + ", Tab 1, Tab 2, Tab " + research + ", Up " + site +
                              " checked, shift+Tab 2, Tab " + site + "\n");
}

TEST_F(DialogTyping, ReturnPressesThePushButtonThatHasTheKeyboard) {
  EXPECT_EQ(Run("return"), "Maternal Data: Return on 2 pressed 2\n"
                           "Select Batch File(s): Return on " + std::to_string(CBatchFile::IDC_ADD) + " pressed " +
                               std::to_string(CBatchFile::IDC_ADD) + "\nselected: Kids.dat\n"
                           "Maternal.tmp not written\n");
}

TEST_F(DialogTyping, AfterTheShareSumMessageWhatIsTypedReplacesTheShare) {
  EXPECT_EQ(Run("multi"), Holding("Multiple Source Analysis", CMulti::IDC_HOUSEHOLD_PERCENT + 3, "5"));
}

TEST_F(DialogTyping, TheWizardOpensInFrontWithTheKeysInItsFields) {
  // The dust page's own choice, the soil field, is disabled there: the keys go
  // on to the next control Tab stops on, the checked dust option.
  const std::string round = "wizard in front: yes\nAlt+N shows the soil page: yes\ntyped into the soil page: " +
                            std::to_string(CSoil2::IDC_CONST_SOIL) + " holds 1234\ndust page: " +
                            std::to_string(CSoil2::IDC_DUST_CONSTANT) + "\nair page: " +
                            std::to_string(CAir::IDC_CONSTANT) + "\ndiet page: " +
                            std::to_string(CDiet::kIntakeIds[0]) + "\ntyped into the water page: " +
                            std::to_string(CWater::IDC_CONCENTRATION) + " holds 7\nGI page: " +
                            std::to_string(CGiBio::IDC_SOIL) + "\n";
  EXPECT_EQ(Run("wizard"), round + round + round);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the parent shows nothing
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
