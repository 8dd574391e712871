// What only a real display with a window manager shows: where the keyboard is
// after a value was refused and its message answered, and as a text result
// opens, whether every menu title stays on the bar, and where windows lie with
// their frames. Each case runs this program
// again as a child on a virtual screen of the test's own (Xvfb with openbox);
// the child plays the user with real keys and clicks (xdotool) and reports what
// it found, a line per check.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QListWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

#include "app/beginnerwizard.h"
#include "app/mainframe.h"
#include "app/startupdialogs.h"
#include "app/vardowinapp.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/maternal.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/support/fakewindow.h"
#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/qtservices.h"
#include "platform/qt/uithreadservices.h"
#include "resources/ids.h"
#include "runs/batchfile.h"
#include "runs/findsoilconc.h"
#include "runs/runmodel.h"
#include "tests/inputs/media_fixture.h"
#include "views/richtext.h"
#include "tests/support/desktopuser.h"
#include "tests/support/guitestframe.h"
#include "tests/support/privatedesktop.h"
#include "toolkit/dragtracker.h"
#include "toolkit/menubar.h"

namespace {

// ------------------------------------------------------------------- the child

// The user types a refused value into field, presses what accepts it, answers
// the message with Enter, and types 15.
std::string RefuseAndType(User& user, const std::function<QWidget*()>& window,
                          const std::function<QLineEdit*()>& field, const char* refused,
                          const std::function<void()>& accept) {
  std::string out;
  user.WaitFor([&window] { return QApplication::activeWindow() == window(); });
  // The window is placed again once the window manager has framed it: the click
  // waits until it rests, and goes again should it still have missed the field.
  QRect last;
  int still = 0;
  user.WaitFor([&window, &last, &still] {
    const bool framed = window()->windowHandle() && !window()->windowHandle()->frameMargins().isNull();
    still = framed && window()->frameGeometry() == last ? still + 1 : 0;
    last = window()->frameGeometry();
    return still >= 3;
  });
  for (int i = 0; i < 5; ++i) {
    user.ClickOn([&field] { return field(); });
    // A loaded machine takes its time: each key is sent once the program has taken the last.
    if (user.WaitFor([&field] { return field()->hasFocus(); }, 60)) break;
  }
  user.xdo.Key("ctrl+a");
  user.WaitFor([&field] { return field()->selectedText() == field()->text(); });
  user.xdo.Type(refused);
  user.WaitFor([&field, refused] { return field()->text() == QLatin1String(refused); });
  accept();
  out += std::string("message shown: ") + (user.WaitFor(ActiveMessageBox) ? "yes\n" : "no\n");
  user.xdo.Key("Return");
  user.WaitFor([&window] { return QApplication::activeWindow() == window(); });
  user.xdo.Type("15");
  user.WaitFor([&field] { return field()->text().endsWith(QLatin1String("15")); });
  out += "field holds: " + user.Ui([&field] { return field()->text().toStdString(); }) + "\n";
  return out;
}

// An advanced input dialog: OK with Enter.
std::string RefuseInDialog() {
  CWater water;
  std::string out;
  QTimer::singleShot(0, [&] {
    WithUser([&](User& user) {
      const auto window = [&water] { return WindowOf(water); };
      out = RefuseAndType(user, window, [&water] { return EditOf(water, CWater::IDC_CONCENTRATION); }, "-3",
                          [&user] { user.xdo.Key("Return"); });
      user.Ui([&water] { water.OnCancel(); });
    });
  });
  water.DoModal();
  return out;
}

// A wizard page: Next clicked or Alt+N.
std::string RefuseInWizard(CVARDOwinApp& app, const std::string& which) {
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  CMasterDlg& sheet = *app.m_pBeginnerWizard->m_pMasterDlg;
  const bool soil = which.find("soil") != std::string::npos;
  const bool diet = which.find("diet") != std::string::npos;
  CNewWizPage& page = soil ? static_cast<CNewWizPage&>(*sheet.m_pSoilPage)
                      : diet ? static_cast<CNewWizPage&>(*sheet.m_pDietPage)
                             : static_cast<CNewWizPage&>(*sheet.m_pWaterPage);
  for (int i = 0; i < 10 && !page.m_bActive; ++i) sheet.OnWizardNext();
  if (!page.m_bActive) return "page not reached\n";
  int id = soil ? static_cast<int>(CSoil2::IDC_CONST_SOIL) : static_cast<int>(CWater::IDC_CONCENTRATION);
  const char* refused = soil ? "-5" : "-3";
  if (diet) {
    // Fish and game together above 100 %: the message names the fish first.
    qobject_cast<QAbstractButton*>(dynamic_cast<plat::QtDialogWindow*>(page.Window())->Control(CDiet::IDC_YES))
        ->click();
    EditOf(page, CDiet::kAlternateIds[7])->setText(QStringLiteral("50"));
    id = CDiet::kAlternateIds[5];
    refused = "60";
  }
  std::string out;
  const bool altN = which.find("altn") != std::string::npos;
  WithUser([&](User& user) {
    const auto window = [&sheet] { return WindowOf(sheet); };
    const auto field = [&page, id] { return EditOf(page, id); };
    out = RefuseAndType(user, window, field, refused, [&] {
      if (altN)
        user.xdo.Key("alt+n");
      else
        user.ClickOn([&sheet] {
          return dynamic_cast<plat::QtDialogWindow*>(sheet.Window())->Control(CNewWizDialog::ID_WIZNEXT);
        });
    });
    out += std::string("focus in the field: ") + (user.Ui([&field] { return field()->hasFocus(); }) ? "yes\n" : "no\n");
    user.Ui([&sheet] { sheet.OnCancel(); });
  });
  return out;
}

// Until the window manager has framed the window and it rests.
QRect Framed(QWidget* w) {
  SettleWindow(*w);
  return w->frameGeometry();
}

// Once a window with this title shows, act on it (from a timer, as a modal
// window runs its own loop).
void WhenShown(const QString& title, std::function<void(plat::QtDialogWindow&)> act, int tries = 300) {
  QTimer::singleShot(20, [=] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<plat::QtDialogWindow*>(w); d && d->isVisible() && d->windowTitle() == title)
        return act(*d);
    if (tries > 0) WhenShown(title, act, tries - 1);
  });
}

// A page whose refused value lies in a field it disables (a loaded indoor air
// of 150 %): after the message, the next page, with the keyboard in the wizard
// on a control that is shown, so Alt+N goes on again.
std::string GoOnPastRefusal(CVARDOwinApp& app, ShippedFolder& folder) {
  std::string air = ShippedDefault("Air");
  air.replace(air.find("\r\n30\r\n"), 6, "\r\n150\r\n");
  folder.Write("Air.tmp", air);
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  CMasterDlg& sheet = *app.m_pBeginnerWizard->m_pMasterDlg;
  for (int i = 0; i < 10 && !sheet.m_pAirPage->m_bActive; ++i) sheet.OnWizardNext();
  if (!sheet.m_pAirPage->m_bActive) return "page not reached\n";
  std::string out;
  WithUser([&](User& user) {
    const auto window = [&sheet] { return WindowOf(sheet); };
    user.WaitFor([&window] { return QApplication::activeWindow() == window(); });
    user.ClickOn([&sheet] { return dynamic_cast<plat::QtDialogWindow*>(sheet.Window())->Control(CNewWizDialog::ID_WIZNEXT); });
    out += std::string("message shown: ") + (user.WaitFor(ActiveMessageBox) ? "yes\n" : "no\n");
    user.xdo.Key("Return");
    user.WaitFor([&window] { return QApplication::activeWindow() == window(); });
    out += std::string("diet page shown: ") + (user.Ui([&sheet] { return sheet.m_pDietPage->m_bActive; }) ? "yes\n" : "no\n");
    const bool keyboard = user.Ui([&window] {
      QWidget* focus = QApplication::focusWidget();
      return focus && focus->isVisible() && window()->isAncestorOf(focus);
    });
    out += std::string("keyboard on a shown control of the wizard: ") + (keyboard ? "yes\n" : "no\n");
    user.xdo.Key("alt+n");
    out += std::string("Alt+N goes on: ") +
           (user.WaitFor([&sheet] { return sheet.m_pWaterPage->m_bActive; }) ? "yes\n" : "no\n");
    user.Ui([&sheet] { sheet.OnCancel(); });
  });
  return out;
}

// The beginner run's result chosen: the frame's bars show again, the frame is
// minimized and restored (maximized, as it was, and active), the wizard ends
// and the text result opens in the frame.
std::string BeginnerResult(CVARDOwinApp& app) {
  CMainFrame& frame = *app.m_pMainFrame;
  Framed(&frame);
  const Qt::WindowStates before = frame.windowState();  // maximized, as the program starts it
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  CMasterDlg& sheet = *app.m_pBeginnerWizard->m_pMasterDlg;
  while (!sheet.m_pCalculatePage->m_bActive) sheet.OnWizardNext();
  const auto barsShown = [&frame] {
    return frame.ToolBar()->isVisibleTo(&frame) && frame.MenuBar().isVisibleTo(&frame);
  };
  std::string out = std::string("bars during the wizard: ") + (barsShown() ? "shown\n" : "hidden\n");
  // The states the frame went through, as the window system reported them.
  bool minimized = false;
  struct Watch : QObject {
    bool* seen;
    explicit Watch(bool* s) : seen(s) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::WindowStateChange && (static_cast<QWidget*>(o)->windowState() & Qt::WindowMinimized))
        *seen = true;
      return false;
    }
  } watch(&minimized);
  frame.installEventFilter(&watch);
  WhenShown(QStringLiteral("Run the Model"), [&](plat::QtDialogWindow& run) {
    WhenShown(QStringLiteral("Show Results As..."), [&](plat::QtDialogWindow& choice) {
      qobject_cast<QAbstractButton*>(choice.Control(CResult::IDC_TEXT))->click();
      qobject_cast<QAbstractButton*>(choice.Control(1))->click();
    });
    qobject_cast<QAbstractButton*>(run.Control(CRunModel::IDC_RUN))->click();
  });
  sheet.m_pCalculatePage->OnOK();
  const bool settled = QTest::qWaitFor(
      [&] { return !(frame.windowState() & Qt::WindowMinimized) && frame.isActiveWindow() && frame.ActiveChild(); },
      10000);
  const auto placement = [](Qt::WindowStates s) { return s & ~Qt::WindowActive; };
  // The window manager's restore comes back as a state of its own; whatever
  // else it sent by then is taken too before the frame is looked at.
  (void)QTest::qWaitFor([&] { return placement(frame.windowState()) == placement(before); }, 10000);  // noted below
  DeliverPending();
  frame.removeEventFilter(&watch);
  out += std::string("frame minimized on the way: ") + (minimized ? "yes\n" : "no\n");
  out += std::string("frame restored, active: ") + (settled ? "yes\n" : "no\n");
  out += std::string("frame state as before: ") + (placement(frame.windowState()) == placement(before) ? "yes\n" : "no\n");
  out += std::string("bars after: ") + (barsShown() ? "shown\n" : "hidden\n");
  QWidget* sheetWindow = WindowOf(sheet);
  out += std::string("wizard shown: ") + (sheetWindow && sheetWindow->isVisible() ? "yes\n" : "no\n");
  out += std::string("text result open: ") + (frame.ActiveChild() ? "yes\n" : "no\n");
  return out;
}

// Choose User Mode keeps no position of its own: its window asks the window
// manager for none, where the Disclaimer, which centres itself, gives one.
std::string UserModePlacement() {
  std::string out;
  const auto hints = [](QWidget* w) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_NORMAL_HINTS")});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
  };
  for (const char* title : {"Choose User Mode", "Disclaimer"}) {
    WhenShown(QString::fromLatin1(title), [&, title](plat::QtDialogWindow& d) {
      Framed(&d);
      const QString h = hints(&d);
      if (!h.contains(QLatin1String("WM_NORMAL_HINTS")))
        out += std::string(title) + ": no size hints read (is xprop installed?)\n";
      else
        out += std::string(title) + ": " +
               (h.contains(QLatin1String("specified location")) ? "placed by the program\n" : "placed by the desktop\n");
      qobject_cast<QAbstractButton*>(d.Control(1))->click();
    });
    if (std::strcmp(title, "Disclaimer") == 0) {
      CDisclm d;
      d.DoModal();
    } else {
      CUserMode d;
      d.DoModal();
    }
  }
  return out;
}

// How far the middle of a window's frame lies from where it belongs.
std::string Offset(const char* what, const QRect& frame, QPoint middle) {
  const QPoint off = frame.center() - middle;
  return std::string(what) + " off by " + std::to_string(off.x()) + "," + std::to_string(off.y()) + "\n";
}

// The run dialog, the result choice and the soil search over the wizard: on the
// middle of the wizard right of its text panel, the first two 10 pixels higher.
std::string PlaceOverWizard(CVARDOwinApp& app) {
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  CMasterDlg& sheet = *app.m_pBeginnerWizard->m_pMasterDlg;
  while (!sheet.m_pCalculatePage->m_bActive) sheet.OnWizardNext();
  QWidget* sheetWindow = WindowOf(sheet);
  const QRect wizard = Framed(sheetWindow);
  const QRect panel = dynamic_cast<plat::QtDialogWindow*>(sheet.Window())->Control(CNewWizDialog::IDC_DESCRIPTION)->geometry();
  // As the wizard computes it: the panel's left and right edges in the wizard's
  // inside added to the wizard's left edge.
  const QRect beside(QPoint(wizard.left() + panel.left() + panel.left() + panel.width(), wizard.top()),
                     wizard.bottomRight());
  std::string out;
  WhenShown(QStringLiteral("Run the Model"), [&](plat::QtDialogWindow& run) {
    out += Offset("Run the Model", Framed(&run), beside.center() - QPoint(0, 10));
    WhenShown(QStringLiteral("Show Results As..."), [&](plat::QtDialogWindow& choice) {
      out += Offset("Show Results As...", Framed(&choice), beside.center() - QPoint(0, 10));
      qobject_cast<QAbstractButton*>(choice.Control(2))->click();
    });
    qobject_cast<QAbstractButton*>(run.Control(CRunModel::IDC_RUN))->click();
  });
  sheet.m_pCalculatePage->OnOK();
  sheet.m_pCalculatePage->CheckRadioButton(CCalculateBeginner::IDC_RISK, CCalculateBeginner::IDC_PRG,
                                           CCalculateBeginner::IDC_PRG);
  // The note the search shows as it opens, before it is shown, is answered.
  QTimer notes;
  QObject::connect(&notes, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  notes.start(100);
  WhenShown(QStringLiteral("Find Soil Pb Concentration"), [&](plat::QtDialogWindow& search) {
    out += Offset("Find Soil Pb Concentration", Framed(&search), beside.center());
    search.reject();
  });
  sheet.m_pCalculatePage->OnOK();
  return out;
}

// An input dialog centred over the maximized main frame: the middle of its whole
// window, title bar included, on the frame's middle.
std::string CentreOverFrame(CVARDOwinApp& app) {
  QWidget& frame = *app.m_pMainFrame;
  const QRect main = Framed(&frame);
  std::string out;
  std::function<void(int)> whenShown = [&](int tries) {
    QTimer::singleShot(20, [&, tries] {
      auto* d = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
      if (!d && tries > 0) return whenShown(tries - 1);
      if (!d) return;
      out += Offset("Maternal Data", Framed(d), main.center());
      d->reject();
    });
  };
  whenShown(300);
  CMaternal maternal;
  maternal.DoModal();
  return out;
}

// The main frame on a fresh profile, as the program starts it (maximized) and as
// the user then restores it: its frame, caption and all, at the work area's
// origin plus 10, 590 by 390; and so it is saved.
std::string PlaceMainFrame(CVARDOwinApp& app) {
  CMainFrame& frame = *app.m_pMainFrame;
  std::string out;
  const auto saved = [&frame] {
    frame.SavePlacement();
    const std::string section = frame.PlacementSection().toStdString();
    auto& s = plat::Services();
    std::string line;
    for (const char* key : {"left", "top", "right", "bottom"})
      line += std::string(key) + " " + std::to_string(s.GetProfileInt(section, key, -1)) + " ";
    return line + "\n";
  };
  Framed(&frame);
  out += "saved maximized: " + saved();
  frame.showNormal();
  const QRect f = Framed(&frame).translated(-frame.screen()->availableGeometry().topLeft());
  out += "frame at " + std::to_string(f.left()) + "," + std::to_string(f.top()) + " size " +
         std::to_string(f.width()) + "x" + std::to_string(f.height()) + "\n";
  out += "saved normal: " + saved();
  return out;
}

// Text results as runs open them. Two the user put side by side keep their
// places when a third opens; the third opens normal, inside the area with its
// caption buttons. Ctrl+Tab and Ctrl+F6, each pressed on its own, reach every
// window in turn. A result opened over a maximized one is maximized, and
// restored lies inside the area.
std::string ArrangeResults(CVARDOwinApp& app, const std::string& outputDir) {
  CMainFrame& frame = *app.m_pMainFrame;
  Framed(&frame);
  QMdiArea* area = frame.MdiArea();
  const auto open = [&](const char* name) {
    std::ofstream(outputDir + name, std::ios::binary) << name << "\r\n";
    app.OpenResultFile(outputDir + name);
    return frame.ActiveChild();
  };
  const auto inside = [area](const QMdiSubWindow* child) {
    return child && area->viewport()->rect().contains(child->geometry()) ? "inside the area" : "past the area";
  };
  std::string out;
  QMdiSubWindow* first = open("First.txt");
  out += std::string("first: ") + (first->isMaximized() ? "maximized" : "normal") + ", " + inside(first) + "\n";
  QMdiSubWindow* second = open("Second.txt");
  const QRect all = area->viewport()->rect();
  const QRect left(all.topLeft(), QSize(all.width() / 2, all.height()));
  const QRect right(QPoint(all.width() / 2, 0), QSize(all.width() / 2, all.height()));
  first->setGeometry(left);
  second->setGeometry(right);
  QMdiSubWindow* third = open("Third.txt");
  out += std::string("side by side after a third: ") +
         (first->geometry() == left && second->geometry() == right && !first->isMaximized() && !second->isMaximized()
              ? "yes\n"
              : "no\n");
  out += std::string("third: ") + (third->isMaximized() ? "maximized" : "normal") + ", " + inside(third) + "\n";
  WithUser([&](User& user) {
    const auto title = [&frame] {
      return frame.ActiveChild() ? frame.ActiveChild()->windowTitle().toStdString() : std::string();
    };
    user.WaitFor([&] { return QApplication::activeWindow() == &frame && title() == "Third.txt"; });
    for (const char* keys : {"ctrl+Tab", "ctrl+F6"}) {
      out += keys;
      for (int i = 0; i < 3; ++i) {
        const std::string before = user.Ui(title);
        user.xdo.Key(keys);
        user.WaitFor([&] { return title() != before; }, 40);
        out += " " + user.Ui(title);
      }
      out += "\n";
    }
    // Ctrl+F4 on the active result activates the one active before it (not
    // the next opened), and minimizing the active result, by its system menu's
    // key, activates the next one that is not minimized; the frame's title follows.
    const auto frameShows = [&frame, &title] {
      return title() + (frame.windowTitle().endsWith(QString::fromStdString(" - " + title())) ? "" : " not in the title");
    };
    user.Ui([&] {
      for (QMdiSubWindow* child : {second, third, first}) area->setActiveSubWindow(child);
    });
    user.WaitFor([&] { return title() == "First.txt"; });
    user.xdo.Key("ctrl+F4");
    user.WaitFor([&] { return title() != "First.txt" && !title().empty(); });
    out += "ctrl+F4 on First.txt: " + user.Ui(frameShows) + "\n";
    const std::string minimized = user.Ui(title);
    user.Ui([&] { frame.ActiveChild()->showSystemMenu(); });
    user.WaitFor([] { return QApplication::activePopupWidget() != nullptr; });
    user.xdo.Key("n");  // Minimize
    user.WaitFor([&] { return title() != minimized; }, 40);
    out += minimized + " minimized: " + user.Ui(frameShows) + "\n";
  });
  frame.ActiveChild()->showMaximized();
  QMdiSubWindow* fourth = open("Fourth.txt");
  out += std::string("over a maximized one: ") + (fourth->isMaximized() ? "maximized" : "normal") + "\n";
  fourth->showNormal();
  out += std::string("restored: ") + inside(fourth) + "\n";
  return out;
}

// A long soil search, its workers' progress reaching the UI thread as the
// application carries it: the progress window comes up in front, a second
// click on Find made before it came starts nothing, and its Cancel, clicked,
// ends the search without an answer and gives the dialog back to the user.
std::string SearchAndCancel() {
  plat::UiThreadServices uiThread(plat::Services());
  plat::ScopedServices useUiThread(uiThread);
  FindSoilConc dlg;
  dlg.m_dCutoff = 29.9;  // with PC 50: about ten thousand runs
  dlg.m_dPercent = 50;
  dlg.m_nSearchThreads = 1;  // seconds on any machine
  dlg.m_bGsdNoteShown = 1;   // not what this is about
  std::string out;
  QTimer::singleShot(0, [&] {
    WithUser([&](User& user) {
      const auto window = [&dlg] { return WindowOf(dlg); };
      const auto button = [&dlg](int id) {
        auto* w = dynamic_cast<plat::QtDialogWindow*>(dlg.Window());
        return w ? w->Control(id) : nullptr;
      };
      user.WaitFor([&] { return window() && QApplication::activeWindow() == window(); });
      user.ClickOn([&] { return button(CDialog::IDOK); });
      user.ClickOn([&] { return button(CDialog::IDOK); });
      const auto progress = [] {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->objectName() == QLatin1String("FindSoilProgress") && w->isVisible() ? w : nullptr;
      };
      const bool shown = user.WaitFor([&] { return progress() && QApplication::activeWindow() == progress(); });
      out += std::string("progress window in front: ") + (shown ? "yes\n" : "no\n");
      if (!shown) return user.Ui([&dlg] { dlg.EndDialog(CDialog::IDCANCEL); });
      user.ClickOn([&] { return progress()->findChild<QPushButton*>(); });
      const bool back = user.WaitFor([&] {
        return !progress() && QApplication::activeWindow() == window() && !QApplication::overrideCursor();
      });
      out += std::string("dialog back after Cancel: ") + (back ? "yes\n" : "no\n");
      out += "result: '" + user.Ui([&] { return EditOf(dlg, FindSoilConc::IDC_RESULT)->text().toStdString(); }) +
             "'\n";
      // Only what the user does now reaches the dialog: its Cancel closes it.
      user.ClickOn([&] { return button(CDialog::IDCANCEL); });
      const bool closed = user.WaitFor([&] { return !window() || !window()->isVisible(); });
      out += std::string("closed by its Cancel: ") + (closed ? "yes\n" : "no\n");
      if (!closed) user.Ui([&dlg] { dlg.EndDialog(CDialog::IDCANCEL); });
    });
  });
  dlg.DoModal();
  return out;
}

// "more..." in the batch file choice, chosen by a click, by a double click and
// by the keys: its file dialog has the keyboard in the name box, which starts
// with the pattern, so a path the user types goes there.
std::string MoreOpensTheNameBox(ShippedFolder& folder) {
  folder.Write("Input/Kids.dat", "h\r\nh\r\nh\r\n");
  // The presses' releases that reach the program, wherever.
  struct Releases : QObject {
    Releases() { qApp->installEventFilter(this); }
    ~Releases() override { qApp->removeEventFilter(this); }
    int Count() const { return n; }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType()) ++n;
      return false;
    }
    int n = 0;
  } releases;
  std::string out;
  for (const char* way : {"click", "double click", "keys"}) {
    CBatchFile choice;
    QTimer::singleShot(0, [&] {
      WithUser([&](User& user) {
        const auto list = [&choice] {
          auto* w = dynamic_cast<plat::QtDialogWindow*>(choice.Window());
          return w ? qobject_cast<QListWidget*>(w->Control(CBatchFile::IDC_AVAILABLE)) : nullptr;
        };
        user.WaitFor([&] {
          return list() && list()->count() == 2 && QApplication::activeWindow() == list()->window() &&
                 !list()->window()->windowHandle()->frameMargins().isNull();
        });
        const auto dialog = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
        // The dialog centres itself again once it is framed, which may come after
        // it is active: a click that the move left off the row goes again, once
        // the program has had it.
        const auto clickRow = [&](int index, bool twice) {
          for (int i = 0; i < 5; ++i) {
            const int before = user.Ui([&] { return releases.Count(); });
            user.xdo.MoveTo(user.Ui(
                [&] { return list()->viewport()->mapToGlobal(list()->visualItemRect(list()->item(index)).center()); }));
            if (twice) user.xdo.DoubleClick();
            else user.xdo.Click();
            user.WaitFor([&] { return releases.Count() >= before + (twice ? 2 : 1) || dialog(); });
            if (user.Ui([&] { return dialog() || list()->currentRow() == index; })) return;
          }
        };
        if (std::string(way) == "keys") {
          clickRow(0, false);
          user.WaitFor([&] { return list()->hasFocus() && list()->currentRow() == 0; });
          user.xdo.Key("Down");
        } else {
          clickRow(1, std::string(way) == "double click");
        }
        const auto nameBox = [&] { return dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); };
        const bool shown = user.WaitFor([&] { return dialog() && QApplication::activeWindow() == dialog(); });
        out += std::string("by ") + way + ": ";
        if (shown) {
          out += "name box holds " + user.Ui([&] { return nameBox()->text().toStdString(); });
          user.xdo.Type(QStringLiteral("/tmp/x"));
          const bool typed = user.WaitFor([&] { return nameBox()->text() == QLatin1String("/tmp/x"); }, 100);
          out += std::string(", typed path in the name box: ") + (typed ? "yes" : "no");
          user.Ui([&] { dialog()->reject(); });
        } else {
          out += "no file dialog";
        }
        out += "\n";
        user.WaitFor([&] { return !dialog(); });
        user.Ui([&] { choice.OnCancel(); });
      });
    });
    choice.DoModal();
  }
  return out;
}

// A text result opened as a run opens it, read whole or shown from its file as
// a large one is, then Ctrl+End typed at once: it reaches the result's view,
// which moves to the text's end.
std::string EndKeyOnOpening(CVARDOwinApp& app, const std::string& outputDir) {
  std::string out;
  for (const bool large : {true, false}) {
    const std::string path = outputDir + (large ? "Large.txt" : "Small.txt");
    {
      std::ofstream text(path, std::ios::binary);
      for (int i = 1; i <= 400; ++i) text << " " << i << "      1   2     24    400.000  280.000\r\n";
    }
    const long long saved = CRichTextDoc::s_nLargeTextBytes;
    if (large) CRichTextDoc::s_nLargeTextBytes = 0;
    app.OpenDocumentFile(path);
    CRichTextDoc::s_nLargeTextBytes = saved;
    QMdiSubWindow* child = app.m_pMainFrame->MdiArea()->activeSubWindow();
    QWidget* view = child ? child->widget() : nullptr;
    if (!view) return out + "no window\n";
    const auto atEnd = [view, large] {
      if (large) {
        const QScrollBar* bar = static_cast<QAbstractScrollArea*>(view)->verticalScrollBar();
        return bar->maximum() > 0 && bar->value() == bar->maximum();
      }
      return static_cast<QPlainTextEdit*>(view)->textCursor().atEnd();
    };
    WithUser([&](User& user) {
      QWidget* frame = app.m_pMainFrame;
      user.WaitFor([frame, view] { return QApplication::activeWindow() == frame && view->isVisible(); });
      user.xdo.Key("ctrl+End");
      out += std::string(large ? "large" : "read whole") + " result at its end: " + (user.WaitFor(atEnd) ? "yes\n" : "no\n");
    });
  }
  return out;
}

// An auto-hidden pane's strip button, with the pointer of the X server: moving
// over it while another window is active opens nothing, nor does the click that
// makes the frame active; a move over it while the frame is active opens the pane.
std::string DockButtonHover() {
  std::string out;
  GuiTestFrame frame(QSize(600, 400));
  frame.setWindowTitle(QStringLiteral("Docking frame"));
  auto* pane = new CGuiControlBar(7004);
  pane->Create(QStringLiteral("Output"), 0x10000000 | kCbrsSizeDynamic, frame.DockArea());
  (new QLabel(QStringLiteral("Output"), pane))->show();
  frame.Standard(kCbrsAlignLeft)->DockControlBar(pane);
  pane->SetAutoHide(true);
  frame.move(100, 100);
  frame.show();
  QWidget other;
  other.setWindowTitle(QStringLiteral("Other window"));
  other.setGeometry(800, 100, 300, 200);
  other.show();
  CDockButton* button = frame.AutoHide(kCbrsAlignLeft)->Buttons().value(0);
  if (!button) return "no dock button\n";
  int presses = 0, releases = 0;
  struct Counter : QObject {
    int& presses;
    int& releases;
    Counter(int& p, int& r) : presses(p), releases(r) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonPress) ++presses;
      if (event->type() == QEvent::MouseButtonRelease) ++releases;
      return false;
    }
  } counter(presses, releases);
  button->installEventFilter(&counter);
  WithUser([&](User& user) {
    user.WaitFor([&] { return frame.isVisible() && other.isVisible() && !frame.windowHandle()->frameMargins().isNull(); });
    user.xdo.MoveTo(user.Ui([&] { return other.mapToGlobal(other.rect().center()); }));
    user.xdo.Click();
    const bool otherActive = user.WaitFor([&] { return QApplication::activeWindow() == &other; });
    out += std::string("other window active: ") + (otherActive ? "yes\n" : "no\n");
    // Over the button and across it, the frame not active.
    const QPoint at = user.Ui([&] { return button->mapToGlobal(QPoint(4, 8)); });
    user.xdo.MoveTo(at);
    user.xdo.MoveTo(at + QPoint(0, 6));
    user.WaitFor([&] { return button->underMouse(); }, 40);
    out += std::string("opened while another window is active: ") +
           (user.Ui([&] { return button->m_bHover || pane->isVisible(); }) ? "yes\n" : "no\n");
    // The click that activates the frame, the pointer still.
    user.xdo.Click();
    const bool clicked = user.WaitFor([&] { return releases > 0 && QApplication::activeWindow() == &frame; });
    out += std::string("click reached the button, frame active: ") + (clicked && presses > 0 ? "yes\n" : "no\n");
    out += std::string("opened by the click: ") +
           (user.Ui([&] { return button->m_bHover || pane->isVisible(); }) ? "yes\n" : "no\n");
    // A move over it now opens the pane.
    user.xdo.MoveTo(at + QPoint(0, 12));
    out += std::string("opened by moving over it: ") +
           (user.WaitFor([&] { return button->m_bHover && pane->isVisible(); }) ? "yes\n" : "no\n");
  });
  return out;
}

// The menu bar's titles as the user sees them: each caption with its place from
// the first title's and its size, "cut" when it does not show whole on the bar:
// what it draws (all but its last 4 pixels at the right, which its frame leaves
// out) inside the bar and the dock bar it lies in, its button at rest there.
std::string TitleRow(CMenuBar& bar) {
  std::string row;
  QPoint first(-1, -1);
  const QWidget* dock = bar.parentWidget();
  const QRect shown = bar.rect().intersected(QRect(bar.mapFrom(dock, QPoint(0, 0)), dock->size()));
  for (int i = 0; i < bar.ItemCount(); ++i) {
    auto* title = dynamic_cast<CMenuButton*>(bar.Item(i));
    if (!title || (title->state & kMbHidden)) continue;
    const QRect r = title->rect;
    if (first.x() < 0) first = r.topLeft();
    const CGuiMenuButton* button = title->Button();
    const bool atRest = !(title->state & (kMbHot | kMbPressed));
    const bool whole = shown.contains(r.adjusted(0, 0, -4, 0)) && button &&
                       (!atRest || (button->isVisible() && button->geometry() == r));
    row += title->caption.toStdString() + " " + std::to_string(r.left() - first.x()) + "," +
           std::to_string(r.top() - first.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()) +
           (whole ? "" : " cut") + "; ";
  }
  return row;
}

// The titles' row once the bar and the frame rest: the same after every
// pending event has been delivered. A row that never rests counts as " cut".
std::string RestingRow(User& user, CMainFrame& frame) {
  std::string row;
  const auto look = [&frame] {
    CMenuBar& b = frame.MenuBar();
    return std::tuple(TitleRow(b), b.geometry(), frame.geometry());
  };
  if (!user.WaitFor([&] {
        const auto before = look();
        DeliverPending();
        row = std::get<0>(look());
        return look() == before;
      }))
    return "never at rest, so counted as cut";
  return row;
}

std::string ActiveTitle() {
  QWidget* active = QApplication::activeWindow();
  return active ? active->windowTitle().toStdString() : std::string();
}

// Every title of the menu bar stays on it, in its row, whatever the user did
// before: a text result closed, a maximized result restored by the bar's button
// or its system menu, a drag of the bar cancelled, the frame made narrow and
// maximized again, minimized and restored, the bar floated beside a result that
// then closes. A line per step.
std::string TitlesStayOnTheBar(CVARDOwinApp& app, const std::string& outputDir) {
  CMainFrame& frame = *app.m_pMainFrame;
  CMenuBar& bar = frame.MenuBar();
  std::string out;
  WithUser([&](User& user) {
    const auto xdotool = [](const QStringList& args) {
      QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
    };
    const auto compare = [&](const std::string& step, const std::string& before) {
      // The pointer off the bar, so no title is lit.
      user.xdo.MoveTo(user.Ui([&frame] { return frame.MdiArea()->mapToGlobal(frame.MdiArea()->rect().center()); }));
      const std::string after = RestingRow(user, frame);
      const bool same = after == before && after.find(" cut") == std::string::npos;
      out += step + ": " + (same ? std::string("titles as before") : before + "became " + after) + "\n";
    };
    const auto maximizedChild = [&frame] {
      QMdiSubWindow* child = frame.MdiArea()->activeSubWindow();
      return child && child->isMaximized() && frame.MenuBar().IsMaximizedChild();
    };
    // Every result window closed with Ctrl+F4, No to the offer to rename.
    const auto closeResults = [&] {
      const auto none = [&frame] { return frame.MdiArea()->subWindowList().isEmpty(); };
      for (int i = 0; i < 4 && !user.Ui(none); ++i) {
        const int open = user.Ui([&frame] { return int(frame.MdiArea()->subWindowList().size()); });
        user.xdo.Key("ctrl+F4");
        user.WaitFor([&] { return ActiveMessageBox() || int(frame.MdiArea()->subWindowList().size()) < open; });
        if (user.Ui(ActiveMessageBox)) user.xdo.Key("alt+n");
        user.WaitFor([&] { return int(frame.MdiArea()->subWindowList().size()) < open; });
      }
      user.WaitFor([&frame] { return frame.MenuResource() == 2; });
    };
    user.WaitFor([&frame] { return QApplication::activeWindow() == &frame && frame.isMaximized(); });
    const std::string start = RestingRow(user, frame);

    // Computation > Run the Model, Run, the text shown (maximized), then closed.
    user.xdo.Key("alt+c");
    user.WaitFor([] { return QApplication::activePopupWidget() != nullptr; });
    user.xdo.Key("Return");
    user.WaitFor([] { return ActiveTitle() == "Run the Model"; });
    user.xdo.Key("Return");
    user.WaitFor([] { return ActiveTitle() == "Show Results As..."; });
    user.xdo.Key("Return");
    user.WaitFor([&frame] { return frame.ActiveChild() && frame.MenuResource() == 150; });
    user.Ui([&frame] { frame.MdiArea()->activeSubWindow()->showMaximized(); });
    user.WaitFor(maximizedChild);
    closeResults();
    compare("text result closed", start);

    // The result again, maximized, restored by the bar's Restore button.
    const auto openMaximized = [&] {
      user.Ui([&] {
        app.OpenDocumentFile(outputDir + "RunModel.txt");
        frame.MdiArea()->activeSubWindow()->showMaximized();
      });
      user.WaitFor(maximizedChild);
      return RestingRow(user, frame);
    };
    std::string before = openMaximized();
    user.ClickOn([&bar] { return bar.ControlItem()->buttons[1]; });
    user.WaitFor([&] { return !maximizedChild(); });
    compare("restored by the bar's Restore", before);

    // And by the Restore of the system menu the child's icon opens.
    before = openMaximized();
    user.ClickOn([&bar] { return bar.IconItem()->Button(); });
    user.WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
    user.xdo.MoveTo(user.Ui([] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Restore")) return menu->mapToGlobal(menu->actionGeometry(action).center());
      return QPoint();
    }));
    user.xdo.Click();
    user.WaitFor([&] { return !maximizedChild(); });
    compare("restored from the system menu", before);
    closeResults();

    // The bar dragged by its gripper into the windows' area, the drag ending so.
    const auto dragBar = [&](const QStringList& end) {
      const QPoint grip = user.Ui([&bar] { return bar.mapToGlobal(bar.GripperArea().center()); });
      QStringList args{QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                       QStringLiteral("mousedown"), QStringLiteral("1")};
      for (int i = 1; i <= 4; ++i)
        args += QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"),
                            QString::number(grip.x() + 40 * i), QString::number(grip.y() + 60 * i)};
      xdotool(args + QStringList{QStringLiteral("sleep"), QStringLiteral("0.3")} + end);
      user.WaitFor([&bar] { return !bar.DockContext()->IsDragging() && !QWidget::mouseGrabber(); });
    };
    dragBar({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("mouseup"), QStringLiteral("1")});
    compare("drag cancelled with Escape", start);
    dragBar({QStringLiteral("mousedown"), QStringLiteral("3"), QStringLiteral("mouseup"), QStringLiteral("3"),
             QStringLiteral("mouseup"), QStringLiteral("1")});
    compare("drag cancelled with the right button", start);

    // The frame narrow, its titles in rows, then maximized again.
    user.Ui([&frame] { frame.showNormal(); });
    user.WaitFor([&frame] { return !frame.isMaximized(); });
    user.Ui([&frame] { frame.setGeometry(QRect(frame.geometry().topLeft(), QSize(260, 400))); });
    user.WaitFor([&frame] { return frame.width() < 400; });
    const std::string narrow = RestingRow(user, frame);
    out += std::string("narrow: ") +
           (narrow.find(" cut") == std::string::npos ? "every title on the bar" : "cut: " + narrow) + "\n";
    user.Ui([&frame] { frame.showMaximized(); });
    user.WaitFor([&frame] { return frame.isMaximized(); });
    compare("narrow, maximized again", start);

    // Minimized, and restored as from the task bar.
    const QString window = QString::number(user.Ui([&frame] { return frame.winId(); }));
    xdotool({QStringLiteral("windowminimize"), window});
    user.WaitFor([&frame] { return frame.isMinimized(); });
    xdotool({QStringLiteral("windowactivate"), window});
    user.WaitFor([&frame] { return !frame.isMinimized() && QApplication::activeWindow() == &frame; });
    compare("minimized and restored", start);

    // The bar floated while a maximized result shows its two titles, the result
    // then closed: the floating frame takes the rows the frame's titles need.
    openMaximized();
    dragBar({QStringLiteral("mouseup"), QStringLiteral("1")});
    user.WaitFor([&bar] { return bar.IsFloating() && bar.window()->isVisible(); });
    closeResults();
    const std::string floating = RestingRow(user, frame);
    out += std::string("floating, result closed: ") +
           (floating.find(" cut") == std::string::npos ? "every title on the bar" : "cut: " + floating) + "\n";
  });
  return out;
}

int RunChild(int argc, char** argv) {
  QApplication qapp(argc, argv);
  const std::string step = argv[2];
  ShippedFolder folder("vardo-onscreen");
  DesktopServices services(folder.Path(""));
  plat::ScopedServices useServices(services);
  plat::QtWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  RegisterDialogTemplates();
  std::string out;
  if (step == "dialog") {
    out = RefuseInDialog();
  } else if (step == "more") {
    out = MoreOpensTheNameBox(folder);
  } else if (step == "search") {
    out = SearchAndCancel();
  } else if (step == "dockbutton") {
    out = DockButtonHover();
  } else {
    CVARDOwinApp app;
    InstallWizardHooks(app);
    if (step == "frame-empty") {
      // A placement saved with no width and no height.
      const std::string section = (QCoreApplication::applicationName().replace(' ', '_') + "Main").toStdString();
      for (const char* key : {"left", "top", "right", "bottom"}) services.WriteProfileInt(section, key, 0);
    }
    if (!app.InitInstance({})) return 2;
    if (step == "frame" || step == "frame-empty")
      out = PlaceMainFrame(app);
    else if (step == "overwizard")
      out = PlaceOverWizard(app);
    else if (step == "centred")
      out = CentreOverFrame(app);
    else if (step == "endkey")
      out = EndKeyOnOpening(app, folder.Path("Output/"));
    else if (step == "results")
      out = ArrangeResults(app, folder.Path("Output/"));
    else if (step == "wizard-go-on")
      out = GoOnPastRefusal(app, folder);
    else if (step == "beginner-result")
      out = BeginnerResult(app);
    else if (step == "usermode")
      out = UserModePlacement();
    else if (step == "titles")
      out = TitlesStayOnTheBar(app, folder.Path("Output/"));
    else
      out = RefuseInWizard(app, step);
    app.DestroyMainFrame();
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

// ------------------------------------------------------------------ the parent

struct OnScreen : DesktopSuite {
  // The child's report of step; empty when it failed.
  std::string Run(const std::string& step) { return DesktopSuite::Run({QString::fromStdString(step)}, 120000); }
};

// Each line "<what> off by dx,dy" of a report is within a pixel (integer halves).
void ExpectOnPlace(const std::string& report, const char* what) {
  const size_t at = report.find(std::string(what) + " off by ");
  ASSERT_NE(at, std::string::npos) << what << "\n" << report;
  int dx = 99, dy = 99;
  std::sscanf(report.c_str() + at + std::strlen(what) + 8, "%d,%d", &dx, &dy);
  EXPECT_LE(std::abs(dx), 1) << what << "\n" << report;
  EXPECT_LE(std::abs(dy), 1) << what << "\n" << report;
}

// After a refused value and OK on its message, the refused field has the keyboard
// with its text selected: what the user types next replaces it. A check about
// several fields (fish and game together) names the fish first.
TEST_F(OnScreen, RefusedFieldTakesWhatIsTypedNext) {
  struct Case {
    const char* step;
    const char* expected;
  };
  const Case cases[] = {
      {"dialog", "message shown: yes\nfield holds: 15\n"},
      {"wizard-water-next", "message shown: yes\nfield holds: 15\nfocus in the field: yes\n"},
      {"wizard-water-altn", "message shown: yes\nfield holds: 15\nfocus in the field: yes\n"},
      {"wizard-soil-next", "message shown: yes\nfield holds: 15\nfocus in the field: yes\n"},
      {"wizard-diet-altn", "message shown: yes\nfield holds: 15\nfocus in the field: yes\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.step), c.expected) << c.step;
}

// A page whose refused value the user cannot change there goes on after the
// message, and the keyboard is left on a shown control of the wizard.
TEST_F(OnScreen, WizardGoesOnPastARefusalItCannotMend) {
  EXPECT_EQ(Run("wizard-go-on"),
            "message shown: yes\ndiet page shown: yes\nkeyboard on a shown control of the wizard: yes\n"
            "Alt+N goes on: yes\n");
}

// The beginner run's result, with the real frame and window manager.
TEST_F(OnScreen, BeginnerResultShowsTheBarsAndRestoresTheFrame) {
  EXPECT_EQ(Run("beginner-result"),
            "bars during the wizard: hidden\n"
            "frame minimized on the way: yes\n"
            "frame restored, active: yes\n"
            "frame state as before: yes\n"
            "bars after: shown\n"
            "wizard shown: no\n"
            "text result open: yes\n");
}

// Choose User Mode opens where the window manager puts a window that asks for
// no place; the other start-up dialogs centre themselves.
TEST_F(OnScreen, ChooseUserModeIsPlacedByTheDesktop) {
  EXPECT_EQ(Run("usermode"), "Choose User Mode: placed by the desktop\nDisclaimer: placed by the program\n");
}

// Window rectangles are the frames': dialogs placed over the wizard lie where
// their frames belong, and the main frame's caption lies on the screen.
TEST_F(OnScreen, WindowsArePlacedFrameAndAll) {
  const std::string over = Run("overwizard");
  for (const char* what : {"Run the Model", "Show Results As...", "Find Soil Pb Concentration"})
    ExpectOnPlace(over, what);
  ExpectOnPlace(Run("centred"), "Maternal Data");
  EXPECT_EQ(Run("frame"),
            "saved maximized: left 10 top 10 right 600 bottom 400 \n"
            "frame at 10,10 size 590x390\n"
            "saved normal: left 10 top 10 right 600 bottom 400 \n");
  // Saved with no size: maximized all the same, and restored to the default
  // size where it was.
  EXPECT_EQ(Run("frame-empty"),
            "saved maximized: left 0 top 0 right 590 bottom 390 \n"
            "frame at 0,0 size 590x390\n"
            "saved normal: left 0 top 0 right 590 bottom 390 \n");
}

// An auto-hidden pane opens on the pointer's move over its strip button, and
// only while the frame is the active window: never on a click.
TEST_F(OnScreen, DockButtonOpensItsPaneOnMovesWhileTheFrameIsActive) {
  EXPECT_EQ(Run("dockbutton"), "other window active: yes\n"
                               "opened while another window is active: no\n"
                               "click reached the button, frame active: yes\n"
                               "opened by the click: no\n"
                               "opened by moving over it: yes\n");
}

// Result windows as the framework places them, and the keys that go from one
// to the next.
TEST_F(OnScreen, ResultWindowsKeepTheUsersArrangementAndTakeTurns) {
  EXPECT_EQ(Run("results"),
            "first: normal, inside the area\n"
            "side by side after a third: yes\n"
            "third: normal, inside the area\n"
            "ctrl+Tab Second.txt First.txt Third.txt\n"
            "ctrl+F6 Second.txt First.txt Third.txt\n"
            "ctrl+F4 on First.txt: Third.txt\n"
            "Third.txt minimized: Second.txt\n"
            "over a maximized one: maximized\n"
            "restored: inside the area\n");
}

// "more..." opens its file dialog with the keyboard in the name box, however
// the user chose it, a double click included.
TEST_F(OnScreen, MoreOpensItsFileDialogInTheNameBox) {
  EXPECT_EQ(Run("more"), "by click: name box holds *.dat, typed path in the name box: yes\n"
                         "by double click: name box holds *.dat, typed path in the name box: yes\n"
                         "by keys: name box holds *.dat, typed path in the name box: yes\n");
}

// A long soil search: the progress window in front, Cancel by the pointer, and
// no click made meanwhile reaching the dialog behind it.
TEST_F(OnScreen, ASearchCancelledFromItsProgressWindow) {
  EXPECT_EQ(Run("search"), "progress window in front: yes\ndialog back after Cancel: yes\nresult: ''\n"
                           "closed by its Cancel: yes\n");
}

// A text result has the keyboard as soon as it opens, whether it was read whole
// or is shown from its file: the user's first key moves it, with no click first.
TEST_F(OnScreen, TextResultTakesTheKeysAsItOpens) {
  EXPECT_EQ(Run("endkey"), "large result at its end: yes\nread whole result at its end: yes\n");
}

// Every title of the menu bar stays on it, in the row it had, whatever the user
// did before, on a small screen and a large one.
TEST(OnScreenSizes, EveryMenuTitleStaysOnTheBar) {
  for (const char* size : {"1024x768x24", "1600x1200x24"}) {
    PrivateDesktop desktop(size);
    if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_WITHOUT_DESKTOP("no xdotool");
    QTemporaryDir home;
    const std::optional<std::string> report = RunChildProgram({QStringLiteral("--child"), QStringLiteral("titles")},
                                                              home.path(), desktop.Display(), 240000);
    if (!report) {
      ADD_FAILURE() << "the child on " << size << " failed";
      continue;
    }
    EXPECT_EQ(*report,
              "text result closed: titles as before\n"
              "restored by the bar's Restore: titles as before\n"
              "restored from the system menu: titles as before\n"
              "drag cancelled with Escape: titles as before\n"
              "drag cancelled with the right button: titles as before\n"
              "narrow: every title on the bar\n"
              "narrow, maximized again: titles as before\n"
              "minimized and restored: titles as before\n"
              "floating, result closed: every title on the bar\n")
        << size;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the parent shows nothing
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
