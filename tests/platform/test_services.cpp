/*
 * Tests the platform service layer that the core calls for message boxes, file dialogs, shell
 * opening, program starts and profile settings. The scripted double answers from queues and
 * records each call with its thread. ScopedServices swaps the global Services() for the length of
 * a scope. UiThreadServices wraps another service so that a worker's calls run on the event-loop
 * thread while the worker waits, and CPostBox posts run in order on the waiting thread. QtServices
 * is driven through real dialogs: zero-delay timers inspect and click the modal widget that each
 * blocking call opens. Its profile storage is checked for round trips, file modes and refusal of
 * non-regular files.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QSettings>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scriptedservices.h"
#include "platform/core/cp1252.h"
#include "platform/qt/qtservices.h"
#include "platform/qt/uithreadservices.h"

namespace {

using plat::ScriptedServices;

// Each flag set maps to the first button of its group. Icon bits such as MB_ICONWARNING do not
// change that choice, and MB_ICONINFORMATION alone, with no button bits, still gives IDOK. The
// empty-queue answers in the next test, IDRETRY and IDYES, agree with this table.
TEST(Services, DefaultButton) {
  struct Case { unsigned flags; int button; };
  const Case cases[] = {
      {plat::MB_OK, plat::IDOK},
      {plat::MB_OKCANCEL | plat::MB_ICONWARNING, plat::IDOK},
      {plat::MB_ABORTRETRYIGNORE | plat::MB_ICONERROR, plat::IDABORT},
      {plat::MB_YESNOCANCEL, plat::IDYES},
      {plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDYES},
      {plat::MB_RETRYCANCEL, plat::IDRETRY},
      {plat::MB_ICONINFORMATION, plat::IDOK},
  };
  // The flags value is streamed into the failure message so a broken row can be told apart from
  // the others.
  for (const Case& c : cases) EXPECT_EQ(plat::DefaultButton(c.flags), c.button) << c.flags;
}

// Answers are used first in, first out. With its queue empty, a message box returns the default
// button for its flags, and a file dialog reports a cancel and leaves the path untouched.
TEST(ScriptedServices, RecordsCallsAndAnswersFromQueues) {
  ScriptedServices s;
  s.QueueMessageBoxAnswer(plat::IDNO);
  s.QueueMessageBoxAnswer(plat::IDCANCEL);
  EXPECT_EQ(s.MessageBox("first", "T", plat::MB_YESNOCANCEL), plat::IDNO);
  EXPECT_EQ(s.MessageBox("second", "", plat::MB_YESNOCANCEL), plat::IDCANCEL);
  EXPECT_EQ(s.MessageBox("third", "", plat::MB_RETRYCANCEL), plat::IDRETRY);  // queue empty

  // A queued nullopt stands for a cancelled dialog: the call returns false and the path keeps its
  // old value, as the check after the third dialog shows.
  s.QueueFileDialogAnswer("/tmp/a.svd");
  s.QueueFileDialogAnswer(std::nullopt);
  plat::FileDialogRequest request;
  request.open = false;
  request.title = "Save SVD File";
  request.defaultExt = "svd";
  std::string path = "unchanged";
  EXPECT_TRUE(s.FileDialog(request, path));
  EXPECT_EQ(path, "/tmp/a.svd");
  path = "unchanged";
  EXPECT_FALSE(s.FileDialog(request, path));
  EXPECT_FALSE(s.FileDialog(request, path));  // queue empty
  EXPECT_EQ(path, "unchanged");

  // ShellOpen succeeds with nothing set, while StartProgram returns whatever result was set
  // beforehand.
  EXPECT_TRUE(s.ShellOpen("help.pdf", "-p 3", "/opt"));
  s.SetStartProgramResult(false);
  EXPECT_FALSE(s.StartProgram("viewer", {"a b", "c"}, "/w"));

  const auto calls = s.Calls();
  // Eight calls are logged in call order: three message boxes, three file dialogs, one ShellOpen
  // and one StartProgram. So index 3 is the first file dialog, 6 the shell open and 7 the program
  // start.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].kind, "MessageBox");
  EXPECT_EQ(calls[0].title, "T");
  EXPECT_EQ(calls[0].flags, unsigned(plat::MB_YESNOCANCEL));
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(calls[3].kind, "FileDialog");
  EXPECT_FALSE(calls[3].request.open);
  EXPECT_EQ(calls[3].request.defaultExt, "svd");
  EXPECT_EQ(calls[6].kind, "ShellOpen");
  EXPECT_EQ(calls[6].target, "help.pdf");
  EXPECT_EQ(calls[6].parameters, "-p 3");
  EXPECT_EQ(calls[6].workDir, "/opt");
  EXPECT_EQ(calls[7].kind, "StartProgram");
  EXPECT_EQ(calls[7].args, (std::vector<std::string>{"a b", "c"}));
  // MessageTexts keeps only the texts of message boxes, in the order they were shown.
  EXPECT_EQ(s.MessageTexts(), (std::vector<std::string>{"first", "second", "third"}));

  s.QueueMessageBoxAnswer(plat::IDNO);
  s.Clear();
  EXPECT_TRUE(s.Calls().empty());
  EXPECT_EQ(s.MessageBox("x", "", plat::MB_YESNO), plat::IDYES);  // the queue went too
}

// Profile values are kept in memory, keyed by section and name. GetProfileInt and GetProfileString
// fall back to the given default when a value is absent. ProfileInt and ProfileString return an
// empty optional instead, which lets a test tell a missing value from a default.
TEST(ScriptedServices, ProfileAndModuleFolder) {
  ScriptedServices s;
  s.SetModuleFolder("/opt/prog/");
  // The string bytes are stored and returned as given, with no code-page conversion on the way.
  s.SetProfileString("Settings", "User", "\xB5");
  EXPECT_EQ(s.ModuleFolder(), "/opt/prog/");
  EXPECT_EQ(s.GetProfileInt("Settings", "Runs", 7), 7);
  EXPECT_TRUE(s.WriteProfileInt("Settings", "Runs", 3));
  EXPECT_EQ(s.GetProfileInt("Settings", "Runs", 7), 3);
  EXPECT_EQ(s.ProfileInt("Settings", "Runs"), 3);
  EXPECT_EQ(s.GetProfileString("Settings", "User", ""), "\xB5");
  EXPECT_TRUE(s.WriteProfileString("Other", "User", "b"));
  EXPECT_EQ(s.ProfileString("Other", "User"), "b");
  EXPECT_EQ(s.ProfileString("Settings", "User"), "\xB5");
  EXPECT_FALSE(s.ProfileInt("Other", "Runs").has_value());
  // Deleting a section removes both of its values and leaves the same name in another section
  // intact.
  EXPECT_TRUE(s.DeleteProfileSection("Settings"));
  EXPECT_FALSE(s.ProfileInt("Settings", "Runs").has_value());
  EXPECT_FALSE(s.ProfileString("Settings", "User").has_value());
  EXPECT_EQ(s.ProfileString("Other", "User"), "b");
}

// ScopedServices installs a service for its lifetime and puts back what was active before it.
// Nested scopes therefore act like a stack: the inner scope receives the first message, the outer
// one gets the second, and the original service returns at the end.
TEST(ScriptedServices, ScopedServicesRestoresPrevious) {
  ScriptedServices outer, inner;
  // The address of the active service is compared, not its contents, so the very same object must
  // come back.
  plat::IServices* before = &plat::Services();
  {
    plat::ScopedServices a(outer);
    {
      plat::ScopedServices b(inner);
      plat::MessageBox("to inner");
    }
    plat::MessageBox("to outer");
  }
  EXPECT_EQ(&plat::Services(), before);
  EXPECT_EQ(inner.MessageTexts(), std::vector<std::string>{"to inner"});
  EXPECT_EQ(outer.MessageTexts(), std::vector<std::string>{"to outer"});
}

// The worker blocks inside each call until the UI thread has run it. qWaitFor spins the event loop
// here, which is what lets those queued calls run at all.
TEST(UiThreadServices, WorkerCallRunsOnUiThreadAndWaitsForIt) {
  ScriptedServices scripted;
  plat::UiThreadServices ui(scripted);
  scripted.QueueMessageBoxAnswer(plat::IDNO);
  scripted.QueueFileDialogAnswer("/data/x.inp");

  std::atomic<int> answer{0};
  std::atomic<bool> done{false};
  std::string path;
  bool chosen = false;
  // path and chosen are plain variables. They are read only after join, which orders the worker's
  // writes before the reads.
  std::thread worker([&] {
    answer = ui.MessageBox("from worker", "", plat::MB_YESNO);
    chosen = ui.FileDialog({}, path);
    done = true;
  });

  // The worker waits for its answers, which come from calls on this thread
  // (checked below) once its events are processed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
  worker.join();
  EXPECT_EQ(answer, plat::IDNO);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(path, "/data/x.inp");

  // A call on the UI thread goes straight through, without the event loop.
  EXPECT_EQ(ui.MessageBox("from ui", "", plat::MB_OKCANCEL), plat::IDOK);

  // Three calls are logged, two from the worker and one from here, and each is recorded on this
  // thread. This shows the worker's calls were carried over rather than run where they were made.
  const auto calls = scripted.Calls();
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.kind;
}

// What a worker posts runs on the waiting thread in posting order, through
// Qt's queue and through the plain one alike; a post box closed drops what
// has not run yet. Through Qt, a worker's box keeps its place among its posts.
TEST(UiThreadServices, PostedCallsRunOnTheWaitingThreadInOrder) {
  ScriptedServices scripted;
  plat::UiThreadServices qt(scripted);
  // The same scenario runs first against the plain scripted service, then against the Qt wrapper
  // around it.
  for (plat::IServices* services : {static_cast<plat::IServices*>(&scripted), static_cast<plat::IServices*>(&qt)}) {
    const bool throughQt = services == &qt;
    SCOPED_TRACE(throughQt ? "Qt" : "plain");
    // Clear keeps the call count of the Qt pass from including the message logged midway through
    // the plain pass.
    scripted.Clear();
    plat::ScopedServices scope(*services);
    std::vector<int> ran;
    std::vector<size_t> boxesBefore;
    // These are plain, not atomic: only posted callbacks touch them, and the test expects those to
    // run on this thread, which offThread checks.
    bool offThread = false, done = false;
    const std::thread::id waiting = std::this_thread::get_id();
    // closed is shut before the worker starts, so its post must be dropped and -1 must never
    // appear in ran.
    plat::CPostBox box, closed;
    closed.Close();
    std::thread worker([&] {
      closed.Post([&] { ran.push_back(-1); });
      for (int i = 0; i < 50; ++i) {
        // The midway message goes through the active service. boxesBefore records how many service
        // calls had been logged when each post ran, which places the box among the posts.
        if (i == 25) plat::MessageBox("midway");
        box.Post([&, i] {
          ran.push_back(i);
          boxesBefore.push_back(scripted.Calls().size());
          offThread = offThread || std::this_thread::get_id() != waiting;
        });
      }
      // The last post sets done, which ends the wait below. With posts kept in order, it runs
      // after all fifty numbered ones.
      box.Post([&] { done = true; });
    });
    const auto start = std::chrono::steady_clock::now();
    // Posted work runs while the predicate is false. The twenty-second limit keeps a lost post
    // from hanging the test, and the ASSERT on done then fails it.
    services->WaitOnUiThread([&] { return done || std::chrono::steady_clock::now() - start > std::chrono::seconds(20); });
    worker.join();
    ASSERT_TRUE(done);
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(ran, expected);
    EXPECT_FALSE(offThread);
    // Only the Qt pass checks where the box falls among the posts: posts 0 to 24 ran before it was
    // logged, and post 25 ran after it.
    if (throughQt) {
      EXPECT_EQ(boxesBefore[24], 0u);
      EXPECT_EQ(boxesBefore[25], 1u);
    }
  }
}

// A |-separated filter becomes Qt's ;;-separated list. A description that already shows its
// patterns is kept as it is; one that does not gets its patterns appended in parentheses, with
// semicolons turned to spaces. The trailing || ends the list, code-page bytes come out as UTF-8,
// and an empty input gives an empty filter.
TEST(QtServices, FileFilter) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"SVD Files (*.svd)|*.svd|All Files (*.*)|*.*||", "SVD Files (*.svd);;All Files (*.*)"},
      {"Text|*.txt;*.log||", "Text (*.txt *.log)"},
      {"\xB5g Files (*.ug)|*.ug||", "\xC2\xB5g Files (*.ug)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::QtFileFilter(c.in), QString::fromUtf8(c.out)) << c.in;
}

// Clicks a button of the next message box once it is shown, noting its title and buttons.
struct BoxClicker {
  // These stay at their defaults if the timer finds no message box, so a missed box shows up as
  // failed comparisons.
  QString title;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // A zero-delay timer fires only once an event loop runs. That loop is the modal loop of the box
  // the test opens right after arming, so by then the box is the active modal widget.
  void Arm(QMessageBox::StandardButton which) {
    QTimer::singleShot(0, [this, which] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      buttons = box->standardButtons();
      icon = box->icon();
      box->button(which)->click();
    });
  }
};

// Each flag set must produce exactly these Qt buttons and icon, and the clicked button must map
// back to the matching ID. With an empty caption, the title falls back to the application display
// name.
TEST(QtServices, MessageBoxButtonsAndResults) {
  // This gives the empty-caption boxes below a known title to compare against.
  QGuiApplication::setApplicationDisplayName("Display Name");
  plat::QtServices qt;
  struct Case {
    unsigned flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton click;
    QMessageBox::Icon icon;
    int result;
  };
  using B = QMessageBox;
  const Case cases[] = {
      {plat::MB_OK, B::Ok, B::Ok, B::NoIcon, plat::IDOK},
      {plat::MB_OKCANCEL | plat::MB_ICONWARNING, B::Ok | B::Cancel, B::Cancel, B::Warning,
       plat::IDCANCEL},
      {plat::MB_ABORTRETRYIGNORE | plat::MB_ICONERROR, B::Abort | B::Retry | B::Ignore, B::Ignore,
       B::Critical, plat::IDIGNORE},
      {plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, B::Yes | B::No | B::Cancel, B::No, B::Question,
       plat::IDNO},
      {plat::MB_YESNO | plat::MB_ICONINFORMATION, B::Yes | B::No, B::Yes, B::Information, plat::IDYES},
      {plat::MB_RETRYCANCEL, B::Retry | B::Cancel, B::Retry, B::NoIcon, plat::IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    BoxClicker clicker;
    clicker.Arm(c.click);
    EXPECT_EQ(qt.MessageBox("text", "", c.flags), c.result);
    EXPECT_EQ(clicker.title, "Display Name");
    EXPECT_EQ(clicker.buttons, c.buttons);
    EXPECT_EQ(clicker.icon, c.icon);
  }
  BoxClicker clicker;
  clicker.Arm(QMessageBox::Ok);
  // A non-empty caption becomes the title, converted from the code page to UTF-8.
  qt.MessageBox("text", "\xB5g/dL", plat::MB_OK);
  EXPECT_EQ(clicker.title, QString::fromUtf8("\xC2\xB5g/dL"));
}

// Rejects whatever dialog is left open after a time, so a fault fails instead of hanging.
class RejectLeftOpen {
public:
  // The timer lives inside the object, so the guard is cancelled when it goes out of scope. On
  // timeout it rejects each visible top-level dialog, which ends any modal loop still waiting.
  explicit RejectLeftOpen(int ms) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
    m_timer.start(ms);
  }

private:
  QTimer m_timer;
};

// The save dialog must start in the requested folder with the given default suffix and filters,
// and must not ask before overwriting an existing file. Accepting it with the initial name old
// must return the path of old.svd, with the suffix added.
TEST(QtServices, SaveDialogAddsSuffixWithoutAskingToOverwrite) {
  namespace fs = std::filesystem;
  // A folder whose name the code page cannot hold: it comes and goes as it is.
  const fs::path dir = fs::temp_directory_path() / ("qtservices \xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "old.svd") << "x";

  plat::FileDialogRequest request;
  request.open = false;
  request.filter = "SVD Files (*.svd)|*.svd|All Files (*.*)|*.*||";
  request.title = "Save SVD File";
  request.initialName = "old";
  request.defaultExt = "svd";
  // initialDir is passed in the code page the core uses, and the returned path is converted back
  // to UTF-8 before it is compared.
  request.initialDir = plat::Utf8ToCp1252(dir.string());

  QString title, directory, suffix;
  QStringList filters;
  bool confirms = true;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle();
    directory = dialog->directory().absolutePath();
    suffix = dialog->defaultSuffix();
    filters = dialog->nameFilters();
    confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    static_cast<QDialog*>(dialog)->accept();
  });
  // If an overwrite question did appear, it is rejected after three seconds, so the test fails on
  // its checks instead of waiting.
  const RejectLeftOpen guard(3000);  // an overwrite question

  std::string path;
  EXPECT_TRUE(plat::QtServices().FileDialog(request, path));
  EXPECT_EQ(plat::Cp1252ToUtf8(path), (dir / "old.svd").string());
  EXPECT_EQ(title, "Save SVD File");
  // The expected folder is the canonical form, so a temp path reached through a link still
  // matches.
  EXPECT_EQ(directory, QString::fromStdString(fs::canonical(dir).string()));
  EXPECT_EQ(suffix, "svd");
  EXPECT_EQ(filters, (QStringList{"SVD Files (*.svd)", "All Files (*.*)"}));
  EXPECT_FALSE(confirms);
  fs::remove_all(dir);
}

// The name box starts with the extension's pattern. A pattern taken there (Enter,
// Save or Open) is a filter: the dialog stays, showing the files it matches; it is
// never taken as a file of that name. A name then chooses the file.
TEST(QtServices, FileDialogTakesAPatternInTheNameBoxAsAFilter) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qtservices-pattern-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "set.svd") << "x";
  std::ofstream(dir / "notes.txt") << "x";
  // The same steps run for save and for open; open also requires the chosen file to exist.
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "save");
    plat::FileDialogRequest request;
    request.open = open;
    request.filter = "SVD Files (*.svd)|*.svd|All Files (*.*)|*.*||";
    request.initialName = "*.svd";
    request.defaultExt = "svd";
    request.fileMustExist = open;
    request.initialDir = plat::Utf8ToCp1252(dir.string());

    struct Step {
      QString typed;
      QStringList shown;
    };
    std::vector<Step> seen;
    QString initialName;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // The name box and file list are found by the object names of Qt's own dialog widgets. If
      // either is missing, the callback returns and the guard below rejects the dialog, so
      // FileDialog fails.
      auto* box = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      auto* list = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
      if (!box || !list) return;
      // files lists the entries the view shows under its root, the current folder as filtered.
      const auto files = [list] {
        QStringList names;
        for (int i = 0; i < list->model()->rowCount(list->rootIndex()); ++i)
          names << list->model()->index(i, 0, list->rootIndex()).data().toString();
        return names;
      };
      // The list fills asynchronously, so the test waits for entries before reading the initial
      // pattern's result.
      if (!QTest::qWaitFor([&] { return !files().isEmpty(); }, 5000)) ADD_FAILURE() << "the file list stayed empty";
      initialName = box->text();
      seen.push_back({box->text(), files()});
      for (const char* pattern : {"*.txt", "*.svd"}) {
        box->setFocus();
        box->setText(QString::fromLatin1(pattern));
        QTest::keyClick(box, Qt::Key_Return);
        // Only the file matching the typed pattern may stay listed: notes.txt for *.txt, and
        // set.svd for *.svd.
        const QStringList filtered{pattern == std::string("*.txt") ? "notes.txt" : "set.svd"};
        // A dialog that closed instead has taken the pattern as a file name, so the callback stops
        // and the assertions below report it.
        if (!QTest::qWaitFor([&] { return files() == filtered || !dialog->isVisible(); }, 5000))
          ADD_FAILURE() << pattern << " never filtered the list";
        if (!dialog->isVisible()) return;
        seen.push_back({box->text(), files()});
      }
      // A plain name then chooses the file and closes the dialog.
      box->setText(QStringLiteral("set.svd"));
      QTest::keyClick(box, Qt::Key_Return);
    });
    const RejectLeftOpen guard(20000);
    std::string path;
    EXPECT_TRUE(plat::QtServices().FileDialog(request, path));
    EXPECT_EQ(plat::Cp1252ToUtf8(path), (dir / "set.svd").string());
    EXPECT_EQ(initialName, "*.svd");
    // There are three snapshots: the initial one, then one for each typed pattern.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].shown, QStringList{"set.svd"});
    EXPECT_EQ(seen[1].typed, "*.txt");
    EXPECT_EQ(seen[1].shown, QStringList{"notes.txt"});
    EXPECT_EQ(seen[2].typed, "*.svd");
    EXPECT_EQ(seen[2].shown, QStringList{"set.svd"});
  }
  // Neither pass may have created a file named after the pattern.
  EXPECT_FALSE(fs::exists(dir / "*.svd"));
  fs::remove_all(dir);
}

// The box must be at least as wide as the title in bold application font plus 120 pixels, and at
// least as wide as MessageBoxTitleWidth reports. The one-letter title checks the small end.
TEST(QtServices, MessageBoxIsWideEnoughForItsTitle) {
  plat::QtServices qt;
  for (const char* title : {"Data Entry Error for Single Run", "Error in Target Geometric Mean", "x"}) {
    SCOPED_TRACE(title);
    int width = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      width = box->width();
      box->button(QMessageBox::Ok)->click();
    });
    qt.MessageBox("Short.", title, plat::MB_OK | plat::MB_ICONERROR);
    QFont caption = QApplication::font();
    caption.setBold(true);
    // For example, a title measuring 200 pixels in bold needs a box at least 320 pixels wide.
    EXPECT_GE(width, QFontMetrics(caption).horizontalAdvance(QString::fromLatin1(title)) + 120);
    EXPECT_GE(width, plat::MessageBoxTitleWidth(QString::fromLatin1(title)));
  }
}

// A text with its own line breaks keeps them as its only breaks while the
// screen has room for the longest line; a longer line gets a box three
// quarters of the screen wide, and is broken only where that box still has no
// room for it. Which case a text is depends on the fonts and the screen, so
// each is judged by what this machine measures.
TEST(QtServices, MessageBoxIsWideEnoughForItsLongestLine) {
  plat::QtServices qt;
  const std::string gsd =
      "The Geometric Standard Deviation (GSD) is a measure of the relative bioavailability in blood lead (PbB)\n"
      "concentration of a child of a specified age.";
  std::string endless;
  // Forty copies of a 30-character phrase make one 1200-character line, followed below by a short
  // second line.
  for (int i = 0; i < 40; ++i) endless += "a line longer than any screen ";
  for (const std::string& text : {std::string("Short line.\nAnd another."), gsd, endless + "\nend"}) {
    SCOPED_TRACE(text.substr(0, 20));
    int width = 0, longest = 0, lineHeight = 0, labelHeight = 0, labelWidth = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      width = box->width();
      for (const QString& line : box->text().split(QLatin1Char('\n')))
        longest = std::max(longest, QFontMetrics(box->font()).horizontalAdvance(line));
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        labelHeight = label->height();
        labelWidth = label->contentsRect().width();
        lineHeight = QFontMetrics(label->font()).lineSpacing();
      }
      box->button(QMessageBox::Ok)->click();
    });
    qt.MessageBox(text, "Geometric Standard Deviation", plat::MB_OK);
    ASSERT_GT(longest, 0);
    ASSERT_GT(lineHeight, 0);
    // lines counts the explicit breaks plus one. A label shorter than one more line height has had
    // no line wrapped, since a single wrap adds a full line. For the two-line short text, that
    // means under three line heights.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    // With a 1920-pixel screen the bound is 1440, so a longest line of up to 1340 pixels takes the
    // unbroken branch.
    if (longest + 100 <= screen * 3 / 4) {
      EXPECT_GE(width, longest);
      EXPECT_LT(labelHeight, (lines + 1) * lineHeight);  // no line broken again
    } else {
      EXPECT_GE(width, screen * 3 / 4);
      EXPECT_LE(width, screen);
      // Broken where the box, as wide as it may be, still has no room for it.
      if (labelWidth < longest)
        EXPECT_GE(labelHeight, (lines + 1) * lineHeight);
      else
        EXPECT_LT(labelHeight, (lines + 1) * lineHeight);
    }
  }
}

// ShowBusyCursor(true) sets a wait cursor as the override cursor. While a box waits for the user
// there must be no override cursor. Afterwards the wait cursor must be back, until
// ShowBusyCursor(false) removes it.
TEST(QtServices, AWaitCursorGivesWayToTheArrowWhileTheUserAnswers) {
  plat::QtServices qt;
  qt.ShowBusyCursor(true);
  bool arrowWhileShown = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // This is checked inside the modal loop, while the box is on screen.
    arrowWhileShown = QApplication::overrideCursor() == nullptr;
    if (box) box->button(QMessageBox::Ok)->click();
  });
  qt.MessageBox("text", "", plat::MB_OK);
  EXPECT_TRUE(arrowWhileShown);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  qt.ShowBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Receives what the Qt service hands to the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  // Each URL received is appended as a string, so a test sees how many reached the desktop and in
  // what form.
  QStringList urls;
public slots:
  // QDesktopServices calls this by its method name, which is why it is a slot and the moc output
  // is included at the end.
  void open(const QUrl& url) { urls << url.toString(); }
};

// Addresses with a scheme pass through unchanged. A local path, absolute or relative to the work
// folder, must exist and is sent as a file URL. Missing files, bare unknown names and schemes
// without a handler return false and send nothing.
TEST(QtServices, ShellOpenSendsAddressesUnchangedAndLocalPathsAsFiles) {
  namespace fs = std::filesystem;
  UrlCatcher catcher;
  // Handlers for these schemes route their URLs to the catcher instead of to desktop programs.
  for (const char* scheme : {"https", "http", "mailto", "file"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  const fs::path dir = fs::temp_directory_path() / ("vardo-shell \xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "Help.pdf") << "%PDF-";
  plat::QtServices qt;

  struct Case {
    std::string target, workDir;
    bool opened;
    QString arrives;  // empty: nothing reaches the desktop
  };
  const std::string folder = plat::Utf8ToCp1252(dir.string());  // as the core holds it
  // The expected URL is built from the UTF-8 path, while the service receives the code-page form.
  const QString onDisk = QUrl::fromLocalFile(QString::fromStdString(dir.string() + "/Help.pdf")).toString();
  const Case cases[] = {
      {"https://www.example.org/vardo/", "", true, "https://www.example.org/vardo/"},
      {"http://example.org/a?b=1", folder, true, "http://example.org/a?b=1"},
      {"mailto:help@example.org?Subject=VARDO Question", "", true, "mailto:help@example.org?Subject=VARDO Question"},
      {folder + "/Help.pdf", "", true, onDisk},
      {"Help.pdf", folder, true, onDisk},
      {folder + "/Missing.pdf", "", false, ""},
      {"nowhere", folder, false, ""},
      {"unhandled-scheme:thing", "", false, ""},  // no program for it on this desktop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    catcher.urls.clear();
    EXPECT_EQ(qt.ShellOpen(c.target, "", c.workDir), c.opened);
    EXPECT_EQ(catcher.urls, c.arrives.isEmpty() ? QStringList() : QStringList{c.arrives});
  }
  // The handlers are unset so no later URL goes to a catcher that is about to be destroyed.
  for (const char* scheme : {"https", "http", "mailto", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  fs::remove_all(dir);
}

// Values go to the real settings store. An int may be negative, and a string keeps its code-page
// bytes through the round trip. ModuleFolder is the application directory with a trailing slash.
TEST(QtServices, ProfileValuesRoundTrip) {
  plat::QtServices qt;
  EXPECT_EQ(qt.GetProfileInt("Test", "Missing", 42), 42);
  EXPECT_EQ(qt.GetProfileString("Test", "Missing", "dflt"), "dflt");
  ASSERT_TRUE(qt.WriteProfileInt("Test", "Count", -3));
  ASSERT_TRUE(qt.WriteProfileString("Test", "Unit", "\xB5g/m\xB3"));
  EXPECT_EQ(qt.GetProfileInt("Test", "Count", 0), -3);
  EXPECT_EQ(qt.GetProfileString("Test", "Unit", ""), "\xB5g/m\xB3");
  // Deleting a value takes that value only.
  ASSERT_TRUE(qt.WriteProfileString("Test", "Gone", "x"));
  ASSERT_TRUE(qt.DeleteProfileValue("Test", "Gone"));
  EXPECT_EQ(qt.GetProfileString("Test", "Gone", "none"), "none");
  EXPECT_EQ(qt.GetProfileInt("Test", "Count", 0), -3);
  // Deleting a section takes all its values and leaves the others.
  ASSERT_TRUE(qt.WriteProfileInt("TestOther", "Count", 5));
  ASSERT_TRUE(qt.DeleteProfileSection("Test"));
  EXPECT_EQ(qt.GetProfileInt("Test", "Count", 0), 0);
  EXPECT_EQ(qt.GetProfileString("Test", "Unit", "gone"), "gone");
  EXPECT_EQ(qt.GetProfileInt("TestOther", "Count", 0), 5);
  EXPECT_EQ(qt.ModuleFolder(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

// Under any umask the settings file is the user's alone to write: a new one,
// and one rewritten over an earlier file that others could write.
TEST(QtServices, TheSettingsFileIsWritableByTheUserAloneWhateverTheUmask) {
  // The path is built by hand from the generic config location, the organisation folder and the
  // executable's base name. This checks the file on disk independently of anything the service
  // reports.
  const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Quorrin/") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                       QStringLiteral(".conf");
  const QByteArray path = QFile::encodeName(file);
  plat::QtServices qt;
  for (const bool earlierLoose : {false, true}) {
    SCOPED_TRACE(earlierLoose ? "over a file others could write" : "a new file");
    // Removing the file first makes the first pass create a new one.
    QFile::remove(file);
    if (earlierLoose) {
      ASSERT_TRUE(qt.WriteProfileInt("Test", "Count", 1));
      // The loose pass writes a file first and opens it to everyone, so the rewrite has to tighten
      // the mode.
      ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    }
    // A zero umask lets group and other write bits through to a new file unless the service
    // removes them. It is restored before any assertion, so a failure cannot leave it in place.
    const mode_t saved = ::umask(0);
    const bool written = qt.WriteProfileInt("Test", "Count", 2);
    ::umask(saved);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // 022 covers the group and other write bits, and the octal mode is printed on failure. For
    // example, 0644 passes and 0666 fails.
    EXPECT_EQ(st.st_mode & 022, 0u) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(qt.GetProfileInt("Test", "Count", 0), 2);
  }
  ASSERT_TRUE(qt.DeleteProfileSection("Test"));
}

// The profile lives in the user's own settings file, the one Qt names for the
// organisation and the program. Something other than a regular file in its
// place, or in the place of the lock file Qt takes beside it to write (a pipe
// would hold a blocking open for good), has no value read or written, and is
// named with what stands there.
TEST(QtServices, ASettingsFileThatIsNotARegularFileIsNeitherReadNorWritten) {
  namespace fs = std::filesystem;
  // A pipe among the settings of other runs could hold them: the test runs
  // again in a child of its own, with a home of its own.
  if (!qEnvironmentVariableIsSet("VARDO_SETTINGS_CHILD")) {
    // The parent runs this same binary filtered to this one test, with HOME set to a temporary
    // folder and the marker variable set. It then judges the child by its exit status and output.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("VARDO_SETTINGS_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Merged channels put the child's gtest report and any error output into one stream for the
    // failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=QtServices.ASettingsFileThatIsNotARegularFileIsNeitherReadNorWritten")});
    // A child stuck on a pipe is killed after a minute, so the parent still ends.
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
      child.kill();
      child.waitForFinished();
    }
    const std::string out = child.readAll().toStdString();
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << out;
    // Looking for one passed test guards against a filter that matches nothing, which would also
    // exit with code zero.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return;
  }
  plat::QtServices qt;
  // A real value is written first so the file exists and QSettings can name its path.
  ASSERT_TRUE(qt.WriteProfileInt("Test", "Kept", 9));
  const std::string path =
      QSettings(QStringLiteral("Quorrin"), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
          .fileName()
          .toStdString();
  ASSERT_TRUE(QSettings(QString::fromStdString(path), QSettings::NativeFormat).contains("Test/Kept")) << path;
  std::string what = "unset";
  // With a regular file in place, no path is reported and what is cleared.
  EXPECT_EQ(qt.RefusedProfileFile(what), "");
  EXPECT_EQ(what, "");

  // First the settings file itself is replaced by a pipe, then the lock file beside it. In the
  // lock case the real file is copied back, so only the lock is a pipe.
  for (const std::string& pipe : {path, path + ".lock"}) {
    SCOPED_TRACE(pipe);
    fs::rename(path, path + ".aside");
    if (pipe != path) fs::copy_file(path + ".aside", path);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // On a thread of their own, which a blocked open would keep for good.
    struct Use {
      plat::QtServices qt;
      std::atomic<bool> done{false};
      int read = 0;
      bool readString = false, wrote = true, deleted = true;
    };
    // Shared ownership keeps the state alive for the detached thread even if the test gives up and
    // returns.
    const auto use = std::make_shared<Use>();
    std::thread([use] {
      use->read = use->qt.GetProfileInt("Test", "Kept", 5);
      use->readString = use->qt.GetProfileString("Test", "Kept", "none") == "none";
      // With ||, the second call runs only when the first one failed, so each flag is false only
      // if both calls refused.
      use->wrote = use->qt.WriteProfileInt("Test", "Kept", 7) || use->qt.WriteProfileString("Test", "Unit", "x");
      use->deleted = use->qt.DeleteProfileSection("Test") || use->qt.DeleteProfileValue("Test", "Kept");
      use->done = true;
    }).detach();
    // restore removes the pipe and brings the real file back, on failure too, so the next pass and
    // the final read see the real file.
    const auto restore = [&] {
      fs::remove(pipe);
      fs::remove(path);
      fs::rename(path + ".aside", path);
    };
    // A thread that never finishes stays blocked, but the pipe is still removed before the test
    // fails.
    if (!QTest::qWaitFor([&use] { return use->done.load(); }, 10000)) {
      restore();
      FAIL() << "the settings wait on the pipe";
    }
    EXPECT_EQ(use->read, 5);
    EXPECT_TRUE(use->readString);
    EXPECT_FALSE(use->wrote);
    EXPECT_FALSE(use->deleted);
    // The refused path and the reason are reported for whichever of the two files is the pipe.
    EXPECT_EQ(qt.RefusedProfileFile(what), pipe);
    EXPECT_EQ(what, "a pipe stands in its place");
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
    restore();
    // With the regular file back, the kept value reads as 9 again, so the refused calls did not
    // change the real settings.
    EXPECT_EQ(qt.GetProfileInt("Test", "Kept", 5), 9);
  }
}

}  // namespace

#include "test_services.moc"
