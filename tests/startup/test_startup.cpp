// The splash and the start-up dialogs: which dialogs follow in which order,
// what closes the splash (once, and swallowing the closing press), and the
// disclaimer, user-mode and About dialogs on scripted and on real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/mainframe.h"
#include "app/modedialog.h"
#include "app/beginnerwizard.h"
#include "app/startupdialogs.h"
#include "engine/runmode.h"
#include "inputs/air.h"
#include "inputs/userinfo.h"
#include "app/vardowinapp.h"
#include "tests/support/fakewindow.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/shelldialogs.h"
#include "resources/dialogs/startupdialogs.h"
#include "resources/ids.h"
#include "views/richtext.h"
#include "tests/support/programfolder.h"
#include "tests/support/waitfor.h"

namespace {

using plat::FakeDialogWindow;

// A window of the application that counts the presses it is given.
struct Probe : QWidget {
  // Counts every key press the widget receives. The splash tests expect it to stay at 0 while the
  // splash swallows the closing press, and to reach 1 once the splash has gone.
  int keys = 0;
  int presses = 0;
  // Neither override calls the base class, so a counted press goes no further than this widget.
  void keyPressEvent(QKeyEvent*) override { ++keys; }
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The user's answer in "Choose User Mode".
struct UserModeAnswer {
  int mode;    // 0 Beginner, 1 Advanced
  int always;  // the check box
};

// The application started with the splash and the start-up dialogs, on
// scripted dialog windows; every dialog lands in m_events, and Events() adds
// what became of the hidden beginner wizard.
class Startup : public ::testing::Test {
protected:
  // Every test of this fixture starts with two queued scripts. The disclaimer script clicks button
  // 1 to end the disclaimer. The soil/dust script checks that the wizard still has its window.
  // Each script is queued once. A test that needs the disclaimer answered differently removes this
  // script with TakeScript first.
  void SetUp() override {
    // Points the module folder at the test's own program folder, so the application reads its
    // input files from there.
    m_folder.Services().SetModuleFolder(m_folder.Path(""));
    InstallStartupHooks(m_app);
    InstallWizardHooks(m_app);
    Record(CDisclm::IDD, "disclaimer", [](FakeDialogWindow& w) { w.Click(1); });
    Record(156, "soil/dust", [this](FakeDialogWindow&) { NoteEarlyWizardEnd(); });
  }
  // g_pSplashWnd is the global that the tests watch go to nullptr when the splash closes. A splash
  // that is still open at the end is deleted here.
  void TearDown() override {
    // No test leaves a splash behind for the next.
    if (g_pSplashWnd) delete g_pSplashWnd;
  }

  // Queues `times` copies of one script for dialog `id`. Each copy first logs `name` into m_events
  // and then runs `act`, which may be empty. Name and act are captured by value, so they outlive
  // this call.
  void Record(unsigned id, std::string name, std::function<void(FakeDialogWindow&)> act, int times = 1) {
    for (int i = 0; i < times; ++i)
      m_windows.QueueScript(id, [this, name, act](FakeDialogWindow& w) {
        m_events.push_back(name);
        if (act) act(w);
      });
  }
  // For example, {1, 0} checks Advanced, clears Beginner and leaves the "always" box clear. The
  // script then clicks button 1, the OK that the other tests expect to return IDOK.
  void AnswerUserMode(UserModeAnswer a) {
    Record(CUserMode::IDD, "user mode", [a](FakeDialogWindow& w) {
      w.At(CUserMode::IDC_BEGINNER).check = a.mode == 0;
      w.At(CUserMode::IDC_ADVANCED).check = a.mode == 1;
      w.At(CUserMode::IDC_ALWAYS_ADVANCED).check = a.always;
      w.Click(1);
    });
  }
  // InitInstance gets an empty argument list, and a nonzero result counts as success.
  bool Start() { return m_app.InitInstance({}) != 0; }
  // The wizard's window must outlive the soil/dust dialog.
  void NoteEarlyWizardEnd() {
    // Logs an event only when a wizard exists and its window is already gone at the moment the
    // soil/dust dialog runs. No expected event list contains this event, so any test that records
    // it fails.
    if (m_app.m_pBeginnerWizard && !m_app.m_pBeginnerWizard->HasWindow()) m_events.push_back("wizard window gone");
  }
  // Returns a copy of the logged events with at most one final wizard state added. A wizard
  // without a window adds "wizard window destroyed". A visible master dialog adds "wizard shown".
  // Anything else, or no wizard at all, adds nothing.
  std::vector<std::string> Events() const {
    std::vector<std::string> events = m_events;
    if (const CBeginnerWizzard* w = m_app.m_pBeginnerWizard.get()) {
      if (!w->HasWindow()) events.push_back("wizard window destroyed");
      else if (w->m_pMasterDlg->Window() && w->m_pMasterDlg->Window()->IsWindowVisible())
        events.push_back("wizard shown");
    }
    return events;
  }

  // Members are destroyed in reverse order. m_app goes first, while the fake factory is still
  // installed by m_scope. The factory outlives the scope that refers to it, and the folder
  // outlives them all.
  ProgramFolder m_folder;
  plat::FakeWindowFactory m_windows;
  plat::ScopedWindowFactory m_scope{m_windows};
  std::vector<std::string> m_events;
  CVARDOwinApp m_app;
};

// Each case installs a fresh fake factory of its own and queues its own three scripts. The events
// and the stored mode therefore belong to that case alone.
TEST_F(Startup, DialogsFollowTheStartupModeAndTheUsersChoice) {
  const std::vector<std::string> advanced = {"disclaimer", "user mode", "soil/dust", "wizard window destroyed"};
  const std::vector<std::string> beginner = {"disclaimer", "user mode", "wizard shown"};
  // Example of a case, {0, {0, 1}}: start-up mode 0 asks the question and Beginner is chosen, so
  // the wizard is shown. Because the box was checked, the stored mode becomes 1 all the same.
  const struct {
    int startupMode;
    UserModeAnswer answer;
    std::vector<std::string> events;
    int modeAfter;
  } cases[] = {
      // Always advanced: no question, straight to soil/dust.
      {1, {0, 0}, {"disclaimer", "soil/dust", "wizard window destroyed"}, 1},
      {0, {1, 0}, advanced, 0},
      {0, {1, 1}, advanced, 1},
      {0, {0, 0}, beginner, 0},
      // The box is stored whichever mode was chosen.
      {0, {0, 1}, beginner, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.startupMode) + " " + std::to_string(c.answer.mode) + " " +
                 std::to_string(c.answer.always));
    plat::FakeWindowFactory windows;
    plat::ScopedWindowFactory scope(windows);
    m_events.clear();
    windows.QueueScript(CDisclm::IDD, [this](FakeDialogWindow& w) { m_events.push_back("disclaimer"), w.Click(1); });
    windows.QueueScript(156, [this](FakeDialogWindow&) {
      m_events.push_back("soil/dust");
      NoteEarlyWizardEnd();
    });
    windows.QueueScript(CUserMode::IDD, [this, c](FakeDialogWindow& w) {
      m_events.push_back("user mode");
      w.At(CUserMode::IDC_BEGINNER).check = c.answer.mode == 0;
      w.At(CUserMode::IDC_ADVANCED).check = c.answer.mode == 1;
      w.At(CUserMode::IDC_ALWAYS_ADVANCED).check = c.answer.always;
      w.Click(1);
    });
    // -7 matches no expected modeAfter. A case that never writes the mode therefore fails instead
    // of passing on a value left over from the case before.
    m_app.m_nStartupUserMode = -7;
    // The wizard and its host exist before the splash is asked for, so ShowSplashScreen can
    // register the wizard as g_pSplashWizard.
    m_app.m_pBeginnerWizard = std::make_unique<CBeginnerWizzard>(nullptr);
    ASSERT_TRUE(m_app.m_pBeginnerWizard->CreateHost());
    // With the splash disabled, ShowSplashScreen returns false and creates no window. The dialogs
    // are then run directly by RunStartupDialogs.
    CSplashWnd::EnableSplashScreen(false);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(m_app.m_pBeginnerWizard.get(), nullptr, c.startupMode));
    EXPECT_EQ(g_pSplashWizard, m_app.m_pBeginnerWizard.get());
    EXPECT_EQ(g_pSplashWnd, nullptr);
    CSplashWnd::RunStartupDialogs();
    EXPECT_EQ(Events(), c.events);
    // Destroying the wizard must also clear g_pSplashWizard, so the global never points at a freed
    // wizard.
    m_app.m_pBeginnerWizard.reset();
    EXPECT_EQ(g_pSplashWizard, nullptr);
    EXPECT_EQ(m_app.m_nStartupUserMode, c.modeAfter);
  }
}

TEST_F(Startup, WithoutASplashTheDialogsRunInsideStartUpBeforeTheUserInformation) {
  // Replaces the splash hook with one that disables the splash. The start-up dialogs must then run
  // inside InitInstance itself.
  m_app.m_hooks.showSplash = [this] {
    CSplashWnd::EnableSplashScreen(false);
    return CSplashWnd::ShowSplashScreen(nullptr, m_app.m_pMainFrame, m_app.m_nStartupUserMode);
  };
  // Starts as true, so the later check fails if the disclaimer script never runs at all.
  bool userInfoYet = true;
  // Removes the fixture's disclaimer script, so the script queued below is the one that answers
  // the disclaimer.
  m_windows.TakeScript(CDisclm::IDD);
  m_windows.QueueScript(CDisclm::IDD, [&](FakeDialogWindow& w) {
    userInfoYet = AppValues().m_pUserInfo != nullptr;
    w.Click(1);
  });
  AnswerUserMode({1, 0});
  ASSERT_TRUE(Start());
  EXPECT_FALSE(userInfoYet);
  // The hidden wizard (host, sheet, welcome page) first, then the dialogs.
  EXPECT_EQ(m_windows.Built(), (std::vector<unsigned>{1208, 1212, 1214, 102, 1201, 156}));
}

// An unreadable default file is met by every reader at start-up (the dialogs,
// the wizard's pages): the user is told once, with or without the splash, and
// again by a reader after start-up.
TEST_F(Startup, AnUnreadableFileIsToldOnceAtStartUp) {
  // Writes an air input file holding only "x", which the readers cannot read.
  m_folder.Write("Input/Air.inp", "x\r\n");
  // Counts the message boxes shown so far that carry the air-file error text.
  const auto airBoxes = [this] {
    int n = 0;
    for (const std::string& text : m_folder.Services().MessageTexts())
      n += text.find("Unable to Read from Air Input File!") != std::string::npos;
    return n;
  };
  // Splash enabled, start-up mode 1, so the user-mode question is skipped.
  m_app.m_hooks.showSplash = [this] {
    CSplashWnd::EnableSplashScreen(true);
    return CSplashWnd::ShowSplashScreen({}, m_app.m_pMainFrame, 1);
  };
  {
    // The expectation of two boxes after closing covers this reader before Start together with
    // every reader during start-up. The reader after start-up adds the third.
    CAir before;  // a reader before start-up
  }
  ASSERT_TRUE(Start());
  ASSERT_NE(g_pSplashWnd, nullptr);
  {
    CAir during;
  }
  // Any other box speaks each time (a dialog refusing the same entry twice).
  plat::MessageBox("Please enter a number");
  plat::MessageBox("Please enter a number");
  // Closing the splash runs the start-up dialogs, and they read the air file again.
  g_pSplashWnd->OnTimer();  // closes it; the dialogs read the file again
  EXPECT_EQ(airBoxes(), 2);
  const auto texts = m_folder.Services().MessageTexts();
  // Both identical boxes are recorded. Only the air-file error is held to one box at start-up.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Please enter a number"), 2);
  {
    CAir after;
  }
  EXPECT_EQ(airBoxes(), 3);
}

// The ways the user or the timer can close the splash.
enum class Closer { Key, AltKey, LeftButton, RightButton, MiddleButton, Timer };

// Each closer gets a fresh application and a fresh fake factory. Only a user-mode script is
// queued, and it keeps the default Beginner.
TEST_F(Startup, SplashClosesOnceByKeyPressOrTimerAndSwallowsThePress) {
  for (Closer closer : {Closer::Key, Closer::AltKey, Closer::LeftButton, Closer::RightButton, Closer::MiddleButton,
                        Closer::Timer}) {
    SCOPED_TRACE(static_cast<int>(closer));
    CVARDOwinApp app;
    InstallStartupHooks(app);
    plat::FakeWindowFactory windows;
    plat::ScopedWindowFactory scope(windows);
    windows.QueueScript(CUserMode::IDD, [](FakeDialogWindow& w) { w.Click(1); });  // Beginner

    // InitInstance returns with the splash up and no dialog built yet. The dialogs wait until the
    // splash closes.
    ASSERT_TRUE(app.InitInstance({}));
    QPointer<CSplashWnd> splash = g_pSplashWnd;
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(CSplashWnd::kWidth, CSplashWnd::kHeight));
    EXPECT_TRUE(splash->TimerActive());
    EXPECT_TRUE(windows.Built().empty());  // start-up went on without waiting

    // Moving the mouse and releasing a button close nothing.
    Probe probe;
    probe.resize(100, 100);
    probe.show();
    QTest::mouseMove(&probe, QPoint(20, 20));
    // A release with no button held afterwards. Neither it nor the mouse move may close the
    // splash.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&probe, &release);
    EXPECT_EQ(g_pSplashWnd, splash.data());

    // Sends one closing press of the chosen kind. In the Timer case, once the splash is gone, the
    // lambda presses A instead. The second call then still delivers exactly one counted press to
    // the probe.
    auto press = [&] {
      switch (closer) {
        case Closer::Key: QTest::keyClick(&probe, Qt::Key_A); break;
        case Closer::AltKey: {
          // One press with Alt held (a click would press Alt first, and that closes it).
          QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
          QApplication::sendEvent(&probe, &key);
          break;
        }
        case Closer::LeftButton: QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(10, 10)); break;
        case Closer::RightButton: QTest::mouseClick(&probe, Qt::RightButton, {}, QPoint(10, 10)); break;
        case Closer::MiddleButton: QTest::mouseClick(&probe, Qt::MiddleButton, {}, QPoint(10, 10)); break;
        case Closer::Timer: g_pSplashWnd ? g_pSplashWnd->OnTimer() : QTest::keyClick(&probe, Qt::Key_A); break;
      }
    };
    press();
    EXPECT_EQ(g_pSplashWnd, nullptr);
    // The single closing press built exactly these two dialogs.
    EXPECT_EQ(windows.Built(), (std::vector<unsigned>{102, 1201}));
    // The press that closed the splash reached no window of the application.
    EXPECT_EQ(probe.keys + probe.presses, 0);

    // The splash has gone: the next press reaches its window, and no dialog follows.
    press();
    EXPECT_EQ(probe.keys + probe.presses, 1);
    // The QPointer becomes null when the splash is deleted. Deferred deletes are flushed on every
    // poll so that a deleteLater can take effect, with up to 5000 ms allowed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !splash;
    }, 5000));
    // The second press built no further dialog.
    EXPECT_EQ(windows.Built().size(), 2u);
  }
}

// A window manager sizes the maximized frame after it shows; the splash stays over its middle.
TEST_F(Startup, SplashFollowsTheFrameUntilItCloses) {
  AnswerUserMode({0, 0});
  ASSERT_TRUE(Start());
  ASSERT_TRUE(g_pSplashWnd);
  QWidget* frame = m_app.m_pMainFrame;
  QPointer<CSplashWnd> splash = g_pSplashWnd;
  // showNormal comes first so that setGeometry takes effect on a frame that is not maximized. Each
  // placement is processed before the centres are compared.
  for (const QRect& placed : {QRect(30, 20, 700, 500), QRect(200, 150, 1000, 760)}) {
    frame->showNormal();
    frame->setGeometry(placed);
    QApplication::processEvents();
    // One pixel of slack in the Manhattan distance lets the centres differ by rounding.
    EXPECT_LE((splash->frameGeometry().center() - frame->frameGeometry().center()).manhattanLength(), 1);
  }
  // The splash's pointer position is then noted. If the splash is already deleted, the QPointer is
  // null and the guard below skips the check.
  splash->OnTimer();
  const QPoint left = splash->pos();
  frame->setGeometry(QRect(10, 10, 600, 400));
  QApplication::processEvents();
  if (splash) {
    EXPECT_EQ(splash->pos(), left);  // a closed splash no longer follows
  }
}

// F5 is an application-wide shortcut. The first F5 only closes the splash, and the shortcut does
// not fire. The second F5 fires it once.
TEST_F(Startup, AcceleratorsDoNotFireWhileTheSplashTakesTheKey) {
  AnswerUserMode({0, 0});
  ASSERT_TRUE(Start());
  ASSERT_TRUE(g_pSplashWnd);
  Probe probe;
  probe.show();
  int fired = 0;
  // A key without modifiers: with one, the modifier's own press would close the splash.
  QShortcut shortcut(QKeySequence(QStringLiteral("F5")), &probe);
  shortcut.setContext(Qt::ApplicationShortcut);
  QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
  // An application shortcut fires only while one of the application's windows is active, so the
  // probe is made active.
  QApplication::setActiveWindow(&probe);
  QTest::keyClick(&probe, Qt::Key_F5);
  EXPECT_EQ(g_pSplashWnd, nullptr);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(probe.keys, 0);
  // Beginner was answered, so the dialogs ended with the wizard shown.
  EXPECT_EQ(Events(), (std::vector<std::string>{"disclaimer", "user mode", "wizard shown"}));
  QTest::keyClick(&probe, Qt::Key_F5);
  EXPECT_EQ(fired, 1);
}

// Notes the time a widget hides.
class HideClock : public QObject {
public:
  // Keeps a reference to the clock, so the clock must outlive this filter.
  explicit HideClock(const QElapsedTimer& clock) : m_clock(clock) {}
  qint64 hiddenAt = -1;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first Hide is timed, and a later hide leaves the value alone.
    if (event->type() == QEvent::Hide && hiddenAt < 0) hiddenAt = m_clock.elapsed();
    // The base result is returned, so the filter never stops the event.
    return QObject::eventFilter(watched, event);
  }

private:
  const QElapsedTimer& m_clock;
};

// Never before five seconds; how long after depends on the machine's load.
TEST_F(Startup, AfterFiveSecondsTheSplashClosesByItself) {
  // Advanced is answered, so the soil/dust dialog follows once the timer has closed the splash.
  AnswerUserMode({1, 0});
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(g_pSplashWnd);
  HideClock closed(clock);
  g_pSplashWnd->installEventFilter(&closed);
  // Up to 60000 ms is allowed, since a loaded machine can delay the timer well past the show time.
  ASSERT_SOON_WITHIN(g_pSplashWnd == nullptr, 60000);
  // The 50 ms below kShowMs allows for the gap between starting the clock and the timer starting.
  EXPECT_GE(closed.hiddenAt, CSplashWnd::kShowMs - 50);
  EXPECT_EQ(Events(), (std::vector<std::string>{"disclaimer", "user mode", "soil/dust", "wizard window destroyed"}));
}

// Both runs store mode 0 first, so the first start asks the question. Answering Advanced with
// "always" checked makes the second start skip it. 1201 drops out of the built ids, just as the
// user-mode question does in the first test.
TEST_F(Startup, AlwaysAdvancedReachesTheNextStartWhateverClosedTheSplash) {
  for (bool byTimer : {false, true}) {
    SCOPED_TRACE(byTimer ? "timer" : "key");
    Probe probe;
    probe.show();
    auto close = [&] {
      ASSERT_TRUE(g_pSplashWnd);
      if (byTimer)
        g_pSplashWnd->OnTimer();
      else
        QTest::keyClick(&probe, Qt::Key_Space);
    };
    // The profile is reset before each run, so the first start asks again.
    m_folder.Services().SetProfileInt("UserMode", "StartupUserMode", 0);
    {
      CVARDOwinApp app;
      InstallStartupHooks(app);
      plat::FakeWindowFactory windows;
      plat::ScopedWindowFactory scope(windows);
      windows.QueueScript(CUserMode::IDD, [](FakeDialogWindow& w) {
        w.At(CUserMode::IDC_BEGINNER).check = 0;
        w.At(CUserMode::IDC_ADVANCED).check = 1;
        w.At(CUserMode::IDC_ALWAYS_ADVANCED).check = 1;
        w.Click(1);
      });
      ASSERT_TRUE(app.InitInstance({}));
      close();
      EXPECT_EQ(windows.Built(), (std::vector<unsigned>{102, 1201, 156}));
      // The main frame is destroyed before ExitInstance, and the stored mode is read only after
      // the application has shut down.
      app.DestroyMainFrame();
      app.ExitInstance();
    }
    EXPECT_EQ(m_folder.Services().ProfileInt("UserMode", "StartupUserMode"), 1);
    {
      CVARDOwinApp app;
      InstallStartupHooks(app);
      plat::FakeWindowFactory windows;
      plat::ScopedWindowFactory scope(windows);
      ASSERT_TRUE(app.InitInstance({}));
      close();
      EXPECT_EQ(windows.Built(), (std::vector<unsigned>{102, 156}));
      app.DestroyMainFrame();
      app.ExitInstance();
    }
  }
}

// The script clears the recorded service calls, so the only call left is the one made by button 2.
// That button must not end the dialog. The script then switches to Advanced and clicks OK. The
// "always" box is never touched, so m_bAlwaysAdvanced stays 0.
TEST_F(Startup, UserModeCancelShowsHelpAndStaysOpen) {
  bool openAfterCancel = false;
  m_windows.QueueScript(CUserMode::IDD, [&](FakeDialogWindow& w) {
    EXPECT_FALSE(w.m_centred);  // keeps its place
    EXPECT_EQ(w.At(CUserMode::IDC_BEGINNER).check, 1);
    m_folder.Services().Clear();
    w.Click(2);
    openAfterCancel = !w.Ended();
    w.At(CUserMode::IDC_BEGINNER).check = 0;
    w.At(CUserMode::IDC_ADVANCED).check = 1;
    w.Click(1);
  });
  // The dialog is run on its own, without the application's start-up.
  CUserMode mode;
  EXPECT_EQ(mode.DoModal(), CDialog::IDOK);
  EXPECT_TRUE(openAfterCancel);
  EXPECT_EQ(mode.m_nUserMode, 1);
  EXPECT_EQ(mode.m_bAlwaysAdvanced, 0);
  const auto calls = m_folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, "StartProgram");
  EXPECT_EQ(calls[0].args.back(), "VARDOWinHelpExtraPages.pdf");  // to the viewer
}

// The fixture's auto-clicking disclaimer script is removed. The three links are then clicked in
// order, and the opened targets must come back in that same order. Each link has text and exactly
// one entry in the link colours.
TEST_F(Startup, DisclaimerLinksOpenTheirAddressesAndTheMailGetsItsSubject) {
  m_windows.TakeScript(CDisclm::IDD);
  m_windows.QueueScript(CDisclm::IDD, [](FakeDialogWindow& w) {
    EXPECT_TRUE(w.m_centred);
    for (int id : {CDisclm::IDC_LINK_INFO, CDisclm::IDC_LINK_MAIL, CDisclm::IDC_LINK_REPORTS}) {
      EXPECT_FALSE(w.At(id).text.empty()) << id;
      EXPECT_EQ(w.m_linkColours.count(id), 1u) << id;
      w.Click(id);
    }
    EXPECT_FALSE(w.Ended());
    w.Click(1);
  });
  m_folder.Services().Clear();
  CDisclm disclaimer;
  EXPECT_EQ(disclaimer.DoModal(), CDialog::IDOK);
  std::vector<std::string> opened;
  for (const auto& c : m_folder.Services().Calls()) opened.push_back(c.target);
  EXPECT_EQ(opened, (std::vector<std::string>{kInfoSite, std::string("mailto:") + kSupportMail +
                                                              "?Subject=VARDO Question",
                                              kReportsSite}));
  // The close box ends it too.
  CDisclm again;
  // No script is queued for this second disclaimer, and it must come back IDCANCEL.
  EXPECT_EQ(again.DoModal(), CDialog::IDCANCEL);
}

// A CRLF pair and a lone CR both become one LF, and an empty text stays empty.
TEST_F(Startup, AboutBoxShowsTheVersionTextLineByLine) {
  const struct {
    std::string given;
    std::string shown;
  } cases[] = {
      {"VARDO 2.0\r\nBuild 7\r\n", "VARDO 2.0\nBuild 7\n"},
      {"one\rtwo\nthree", "one\ntwo\nthree"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Starts as "untouched", so a case whose dialog never opens fails on the comparison.
    std::string shown = "untouched";
    m_windows.QueueScript(CAboutDlg::IDD, [&](FakeDialogWindow& w) {
      EXPECT_TRUE(w.m_centred);
      shown = w.At(CAboutDlg::IDC_VERSION).text;
      w.Click(1);
    });
    m_app.m_strVersionText = c.given;
    EXPECT_TRUE(m_app.OnCommand(res::ID_APP_ABOUT));
    EXPECT_EQ(shown, c.shown);
  }
  // A dialog built without the application falls back to its own default text.
  EXPECT_EQ(CAboutDlg().m_strVersionText, "VARDOwin32\nLead Model Version 2\nBuild 1");
}

TEST_F(Startup, RunModeChoiceAndItsCancels) {
  // With empty hooks, Start shows no splash.
  m_app.m_hooks = {};  // no splash here
  ASSERT_TRUE(Start());
  const QString title = m_app.m_pMainFrame->windowTitle();
  // Checks exactly one of the two radios and clicks it, then clicks `button`.
  auto choose = [&](int radio, int button) {
    m_windows.QueueScript(CMode::IDD, [=](FakeDialogWindow& w) {
      EXPECT_TRUE(w.m_centred);
      for (int id : {CMode::IDC_RESEARCH, CMode::IDC_SITE_RISK}) w.At(id).check = id == radio;
      w.Click(radio);
      w.Click(button);
    });
  };
  g_nRunMode = kRunModeSiteRisk;
  // Cancel leaves both the global mode and the frame title as they were.
  choose(CMode::IDC_RESEARCH, CDialog::IDCANCEL);
  m_app.OnCommand(res::ID_SELECT_RUN_MODE);
  EXPECT_EQ(g_nRunMode, kRunModeSiteRisk);
  EXPECT_EQ(m_app.m_pMainFrame->windowTitle(), title);

  choose(CMode::IDC_RESEARCH, CDialog::IDOK);
  m_app.OnCommand(res::ID_SELECT_RUN_MODE);
  EXPECT_EQ(g_nRunMode, kRunModeResearch);
  EXPECT_EQ(m_app.m_pMainFrame->windowTitle(), "VARDO Model :: Run Mode = Research");

  // Site risk assessment asks for the user information; cancelling it keeps the mode.
  const size_t built = m_windows.Built().size();
  // No script is queued for 171, so that dialog ends without OK and the mode stays Research. Two
  // windows are added: the mode dialog and 171.
  choose(CMode::IDC_SITE_RISK, CDialog::IDOK);
  m_app.OnCommand(res::ID_SELECT_RUN_MODE);
  EXPECT_EQ(g_nRunMode, kRunModeResearch);
  EXPECT_EQ(m_windows.Built().back(), 171u);
  EXPECT_EQ(m_windows.Built().size(), built + 2);
}

// Inputs changed in research reach the results of a site risk assessment
// chosen later: choosing it asks once for a comment on them; without the
// comment the mode stays as it was.
TEST_F(Startup, ChoosingSiteRiskAssessmentAsksForACommentOnChangedInputs) {
  // Worked example for the third case: a working value of 2.5 differs from the default's 1.
  // Leaving Research therefore prompts once, and with no answer the mode stays Research.
  // comment.tmp still receives the header line. In the fourth case, the answer is appended after
  // the header.
  m_app.m_hooks = {};  // no splash here
  ASSERT_TRUE(Start());
  // The default maternal input holds the value 1. A working file equal to it counts as unchanged.
  m_folder.Write("Input/Maternal.inp", "\r\n1\r\n");
  struct Case {
    const char* maternal;  // the working file; null: none
    int modeBefore;
    std::optional<std::string> answer;
    int prompts;
    int modeAfter;
    const char* comments;  // comment.tmp afterwards; null: none
  };
  const Case cases[] = {
      {nullptr, kRunModeResearch, std::nullopt, 0, kRunModeSiteRisk, nullptr},
      {"1\r\n", kRunModeResearch, std::nullopt, 0, kRunModeSiteRisk, nullptr},  // the default's value
      {"2.5\r\n", kRunModeResearch, std::nullopt, 1, kRunModeResearch, "\r\n# Select Run Mode"},
      {"2.5\r\n", kRunModeResearch, std::string("site blood lead"), 1, kRunModeSiteRisk,
       "\r\n# Select Run Mode\r\nsite blood lead"},
      {"2.5\r\n", kRunModeSiteRisk, std::nullopt, 0, kRunModeSiteRisk, nullptr},  // explained as it was changed
  };
  // g_nRunMode is a global shared with other tests, so it is put back after the loop.
  const int savedMode = g_nRunMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.maternal ? c.maternal : "none") + " " + std::to_string(c.modeBefore));
    // Each case starts without a working file or comment file left by the case before.
    std::filesystem::remove(m_folder.Path("Maternal.tmp"));
    std::filesystem::remove(m_folder.Path("comment.tmp"));
    if (c.maternal) m_folder.Write("Maternal.tmp", c.maternal);
    g_nRunMode = c.modeBefore;
    m_folder.Services().Clear();
    // A comment answer is queued only for the cases that expect a prompt.
    if (c.prompts) m_folder.Services().QueueCommentAnswer(c.answer);
    m_windows.QueueScript(CMode::IDD, [](FakeDialogWindow& w) {
      w.At(CMode::IDC_RESEARCH).check = 0;
      w.At(CMode::IDC_SITE_RISK).check = 1;
      w.Click(CMode::IDC_SITE_RISK);
      w.Click(CDialog::IDOK);
    });
    // Fills the same control ids that the User Information test types into, then clicks OK. The
    // mode change can then finish.
    m_windows.QueueScript(171, [](FakeDialogWindow& w) {
      for (int id : {1159, 1175, 1179}) w.SetText(id, "x");
      w.SetText(1168, "03/04/2001");
      w.Click(CDialog::IDOK);
    });
    m_app.OnCommand(res::ID_SELECT_RUN_MODE);
    int prompts = 0;
    for (const auto& call : m_folder.Services().Calls()) prompts += call.kind == "PromptComment";
    EXPECT_EQ(prompts, c.prompts);
    EXPECT_EQ(g_nRunMode, c.modeAfter);
    if (c.comments)
      EXPECT_EQ(m_folder.Read("comment.tmp"), c.comments);
    else
      EXPECT_FALSE(std::filesystem::exists(m_folder.Path("comment.tmp")));
  }
  g_nRunMode = savedMode;
}

// Opening a result puts its name after the frame's title (bracketed while the
// child is maximized); closing the last one leaves the title alone.
TEST_F(Startup, FrameTitleNamesTheActiveResult) {
  m_app.m_hooks = {};
  ASSERT_TRUE(Start());
  m_folder.Write("Output/Site1.txt", "result\r\n");
  // The opened result becomes the frame's active child.
  m_app.OpenDocumentFile(m_folder.Path("Output/Site1.txt"));
  CTableFrm* child = m_app.m_pMainFrame->ActiveChild();
  ASSERT_TRUE(child);
  EXPECT_EQ(m_app.m_pMainFrame->windowTitle(), "VARDO Lead Model Version 2.0 Build1 - Site1.txt");
  // While the child is maximized, the name is shown in brackets.
  child->showMaximized();
  EXPECT_EQ(m_app.m_pMainFrame->windowTitle(), "VARDO Lead Model Version 2.0 Build1 - [Site1.txt]");
  child->showNormal();
  EXPECT_EQ(m_app.m_pMainFrame->windowTitle(), "VARDO Lead Model Version 2.0 Build1 - Site1.txt");
  // Closing is processed before the check, and it must leave only the plain title.
  m_app.m_pMainFrame->OnCommand(res::ID_FILE_CLOSE);
  QApplication::processEvents();
  EXPECT_FALSE(m_app.m_pMainFrame->ActiveChild());
  EXPECT_EQ(m_app.m_pMainFrame->windowTitle(), "VARDO Lead Model Version 2.0 Build1");
}

// --- The same dialogs on their real layouts.

void WhenModal(const QString& title, std::function<void(plat::QtDialogWindow&)> act, int tries = 300) {
  // Because DoModal blocks in its own loop, this must be armed before the dialog opens. It looks
  // every 10 ms for a visible modal window with exactly this title, and tries again up to `tries`
  // times. When it gives up, it records a failure and ends any active modal with 2 so the test
  // cannot hang.
  QTimer::singleShot(10, [=] {
    auto* w = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && w->windowTitle() == title) return act(*w);
    if (tries > 0) return WhenModal(title, act, tries - 1);
    ADD_FAILURE() << "no dialog " << title.toStdString();
    if (w) w->done(2);
  });
}

template <class T>
T* Control(plat::QtDialogWindow& w, int id) {
  // Returns null when there is no control with this id or when the control is of another type.
  return qobject_cast<T*>(w.Control(id));
}

struct RealWindows : ::testing::Test {
  // The dialog templates are registered before any test body builds a real window.
  RealWindows() { RegisterStartupDialogTemplates(); }
  ProgramFolder folder;
  plat::QtWindowFactory factory;
  plat::ScopedWindowFactory scope{factory};
};

// On the real window, Esc must act as the help button does: help is shown and the dialog stays
// open. The single service call counted at the end is that help.
TEST_F(RealWindows, UserModeRadiosExcludeEachOtherAndEscKeepsItOpen) {
  bool stillOpen = false;
  WhenModal("Choose User Mode", [&](plat::QtDialogWindow& w) {
    auto* beginner = Control<QRadioButton>(w, CUserMode::IDC_BEGINNER);
    auto* advanced = Control<QRadioButton>(w, CUserMode::IDC_ADVANCED);
    ASSERT_TRUE(beginner && advanced);
    EXPECT_TRUE(beginner->isChecked());
    // Clicking Advanced must clear Beginner, because the radios exclude each other.
    QTest::mouseClick(advanced, Qt::LeftButton);
    EXPECT_FALSE(beginner->isChecked());
    EXPECT_EQ(Control<QPushButton>(w, 2)->text(), "Help?");
    QTest::keyClick(&w, Qt::Key_Escape);
    stillOpen = w.isVisible();
    Control<QCheckBox>(w, CUserMode::IDC_ALWAYS_ADVANCED)->setChecked(true);
    QTest::mouseClick(Control<QPushButton>(w, 1), Qt::LeftButton);
  });
  CUserMode mode;
  EXPECT_EQ(mode.DoModal(), CDialog::IDOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(mode.m_nUserMode, 1);
  EXPECT_EQ(mode.m_bAlwaysAdvanced, 1);
  EXPECT_EQ(folder.Services().Calls().size(), 1u);  // the help
}

TEST_F(RealWindows, DisclaimerShowsItsLinksAndClosesWithClose) {
  // The mail label shows the plain address, and the info link is underlined. Clicking the mail
  // label opens a mailto with the subject added.
  WhenModal("Disclaimer", [&](plat::QtDialogWindow& w) {
    EXPECT_EQ(Control<QLabel>(w, CDisclm::IDC_LINK_MAIL)->text(), kSupportMail);
    EXPECT_TRUE(Control<QLabel>(w, CDisclm::IDC_LINK_INFO)->font().underline());
    QTest::mouseClick(Control<QLabel>(w, CDisclm::IDC_LINK_MAIL), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(w, 1), Qt::LeftButton);
  });
  CDisclm disclaimer;
  EXPECT_EQ(disclaimer.DoModal(), CDialog::IDOK);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, std::string("mailto:") + kSupportMail + "?Subject=VARDO Question");
}

TEST_F(RealWindows, AboutBoxShowsVersionTxtAsReadAtStartUp) {
  // InitInstance reads Version.txt from this module folder, and the About box shows it as read.
  folder.Services().SetModuleFolder(folder.Path(""));
  folder.Write("Version.txt", "VARDO Lead Model\r\nVersion 2.0 \xB5 Build 1\r\n");
  CVARDOwinApp app;
  ASSERT_TRUE(app.InitInstance({}));
  QString shown;
  QImage picture;
  // The title ends with a space and must match exactly.
  WhenModal("About VARDO Lead Model ", [&](plat::QtDialogWindow& w) {
    shown = Control<QLabel>(w, CAboutDlg::IDC_VERSION)->text();
    for (QLabel* label : w.findChildren<QLabel*>())
      if (!label->pixmap().isNull()) picture = label->pixmap().toImage();
    QTest::mouseClick(Control<QPushButton>(w, 1), Qt::LeftButton);
  });
  EXPECT_TRUE(app.OnCommand(res::ID_APP_ABOUT));
  // The Version.txt line endings come out as single LFs, as in the scripted About test.
  EXPECT_EQ(shown, QString::fromUtf8("VARDO Lead Model\nVersion 2.0 \xC2\xB5 Build 1\n"));
  // The box shows the program's own icon, the one its windows carry.
  ASSERT_FALSE(picture.isNull());
  // Both images are converted to one format, and the window icon is scaled to the picture's size.
  // Only the pixels are compared.
  EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            QApplication::windowIcon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
  app.DestroyMainFrame();
  app.ExitInstance();
}

// Typed on the real edit, a character the result files cannot hold is named
// in the refusal, and the field keeps all that was typed.
TEST_F(RealWindows, UserInformationRefusesCharactersTheResultsCannotHold) {
  // User Information uses the shell templates, which are registered here in addition to the
  // start-up ones.
  RegisterShellDialogTemplates();
  const QString typed = QString::fromUtf8("\xC3\xB3" "d \xE6\x9D\xB1");  // "ód 東"
  QString kept;
  WhenModal("User Information", [&](plat::QtDialogWindow& w) {
    QTest::keyClicks(Control<QLineEdit>(w, 1159), "Ann");
    QTest::keyClicks(Control<QLineEdit>(w, 1168), "03/04/2001");
    // Each character arrives as a key event with Key_unknown and only text, as an input method
    // sends it.
    for (const QChar c : typed) {  // as an input method delivers text the keyboard has no key for
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(Control<QLineEdit>(w, 1175), &press);
    }
    QTest::keyClicks(Control<QLineEdit>(w, 1179), "OU 2");
    // The first OK must be refused. The field is then read, replaced with text the result files
    // can hold, and confirmed by a second OK.
    QTest::mouseClick(Control<QPushButton>(w, 1), Qt::LeftButton);
    kept = Control<QLineEdit>(w, 1175)->text();
    Control<QLineEdit>(w, 1175)->setText("Mill Creek");
    QTest::mouseClick(Control<QPushButton>(w, 1), Qt::LeftButton);
  });
  CUserInfo info;
  EXPECT_EQ(info.DoModal(), CDialog::IDOK);
  EXPECT_EQ(kept, typed);
  EXPECT_EQ(info.m_strSiteName, "Mill Creek");
  const std::vector<std::string> texts = folder.Services().MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  // The box text is converted from Windows-1252 before comparing. rfind with position 0 tests that
  // the text starts with the expected opening. Only the last typed character is named.
  EXPECT_EQ(plat::Cp1252ToUtf8(texts[0]).rfind("The site name holds characters that the result files cannot hold:\n\n"
                                               "\xE6\x9D\xB1 (U+6771)\n\n",
                                               0),
            0u);
}

}  // namespace

// Pictures of the start-up windows for a person to look at (scripts/pictures.sh);
// nothing is checked.
void SavePictures(const QString& dir) {
  // Dialogs run on real Qt windows inside a temporary program folder. The splash picture is saved
  // from its bitmap, without any window.
  RegisterStartupDialogTemplates();
  ProgramFolder programFolder;
  plat::QtWindowFactory factory;
  plat::ScopedWindowFactory scope{factory};
  const QString folder = dir + QLatin1Char('/');
  CSplashWnd::LoadSplashBitmap().save(folder + "splash.png");
  const struct {
    const char* title;
    const char* file;
    std::function<void()> open;
  } shots[] = {
      {"Disclaimer", "disclaimer.png", [] { CDisclm().DoModal(); }},
      {"Choose User Mode", "usermode.png", [] { CUserMode().DoModal(); }},
      {"About VARDO Lead Model ", "about.png", [] { CAboutDlg().DoModal(); }},
  };
  for (const auto& shot : shots) {
    // Armed before `open`, because DoModal blocks. The window is grabbed and then ended with 1.
    WhenModal(shot.title, [&](plat::QtDialogWindow& w) {
      w.grab().save(folder + shot.file);
      w.done(1);
    });
    shot.open();
  }
}

// InitGoogleTest removes its own flags first, so the "--pictures" check sees only the arguments
// that remain.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The last argument 0 keeps a platform that is already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt's test mode sends standard paths to test-only folders instead of the user's own.
  QStandardPaths::setTestModeEnabled(true);
  // The QApplication must exist before any widget is made, including those made for the pictures.
  QApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0) {
    SavePictures(QString::fromLocal8Bit(argv[2]));
    return 0;
  }
  return RUN_ALL_TESTS();
}
