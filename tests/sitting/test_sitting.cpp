// A user's whole sitting with the program itself, on a virtual screen of the
// test's own under a window manager. The program runs from a copy of its
// folder with settings of its own; the keys and the pointer go through the X
// server as a user's do, and each step waits for what the user would see next
// (a window active, a popup shown, the screen at rest), never for a fixed time.
// At each step the test looks at what the user sees: the active window, every
// title of the menu bar, the values the program wrote.
//
// A title of the menu bar is a widget of the program's own, not a window the
// display knows, so each title is opened by its Alt key, as a user opens it:
// its popup lies under the title, so the popups of a bar whose titles all show
// lie on one row, each right of the one before, where they lay at start. The
// bar's row is also compared, pixel for pixel, with the row at start.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/privatedesktop.h"

namespace fs = std::filesystem;

namespace {

// A loaded machine may take long to show a window; a wait that runs out fails
// the step and names what it waited for.
constexpr int kWaitMs = 20000;

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (done()) return true;
    if (clock.elapsed() > timeoutMs) return false;
    QThread::msleep(25);  // the pace of looking again, not a wait for the program
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The non-empty lines of a working file, without their line ends.
std::vector<std::string> Values(const fs::path& path) {
  std::vector<std::string> values;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) values.push_back(line);
  }
  return values;
}

// The first line of a result (after a heading, when one is given) that starts
// with the given words, its words one space apart.
std::string ResultLine(const std::string& text, const std::string& start, const std::string& heading = {}) {
  const size_t at = text.find(heading);
  if (at == std::string::npos) return {};
  std::istringstream in(text.substr(at));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (joined.compare(0, start.size(), start) == 0) return joined;
  }
  return {};
}

struct Title {
  const char* key;
  const char* name;
};
using Menu = std::vector<Title>;
const Menu kMainMenu = {{"f", "File"},        {"s", "Start"},  {"v", "View"},  {"p", "Parameter Input"},
                        {"c", "Computation"}, {"o", "Output"}, {"g", "Graph"}, {"h", "Help"}};
const Menu kTextMenu = {{"f", "File"}, {"h", "Help"}};
const Menu kGraphMenu = {{"f", "File"}, {"o", "Output"}, {"v", "View"}, {"h", "Help"}};

// A run of one colour along a row of an image.
struct ColourRun {
  int from, to;  // the first and the last pixel
};
std::vector<ColourRun> RunsOf(const QImage& image, int y, QRgb colour, int atLeast) {
  std::vector<ColourRun> runs;
  int start = -1;
  for (int x = 0; x <= image.width(); ++x) {
    const bool same = x < image.width() && image.pixel(x, y) == colour;
    if (same && start < 0) start = x;
    if (!same && start >= 0) {
      if (x - start >= atLeast) runs.push_back({start, x - 1});
      start = -1;
    }
  }
  return runs;
}

// How many pixels two pictures of one place differ in (all when they cannot
// be compared); a text cursor is a few dozen.
constexpr int kCursor = 48;
int PixelsApart(const QImage& a, const QImage& b) {
  if (a.isNull() || a.size() != b.size()) return std::numeric_limits<int>::max();
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) apart += a.pixel(x, y) != b.pixel(x, y);
  return apart;
}

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// What the test knows of a result window's caption, taken from the one result
// shown alone: the colour of the active caption along the row where it starts,
// that row below the window's top, and where along the row it starts and ends.
struct Caption {
  QRgb colour = 0;
  int row = 0, leftInset = 0, rightInset = 0;
};

class SittingOnADesktop : public ::testing::Test {
protected:
  void SetUp() override {
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    m_xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    m_xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
  }
  void TearDown() override {
    if (m_app.state() != QProcess::NotRunning) {
      m_app.kill();
      m_app.waitForFinished();
    }
  }

  // ------------------------------------------------------------- the display

  QString Tool(const QString& tool, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(tool, args);
    if (!p.waitForFinished(15000)) {
      p.kill();
      p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  QString Xdo(const QStringList& args) const { return Tool(m_xdotool, args); }
  // Keys one after the other, as xdotool names them ("alt+f Down Return").
  void Key(const QString& keys) const {
    Xdo(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
  }
  // Typed key by key at a hand's pace.
  void Type(const QString& text) const {
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--"), text});
  }
  void MoveTo(QPoint p) const { Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); }
  // The pointer rests on the status bar, where it lights nothing.
  void Park() const { MoveTo({m_screen.width() / 2, m_screen.height() - 3}); }

  // The program's windows on the screen (its popups included).
  QStringList Windows() const {
    return Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(m_app.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QString Shown(const QString& nameRegex) const {
    return Xdo({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(m_app.processId()), QStringLiteral("--name"), nameRegex})
        .section(QLatin1Char('\n'), 0, 0);
  }
  // The active window, once it has the keyboard: the window manager names it
  // active before the program has taken the focus, and keys sent between the two
  // would reach the window before it knows it is active.
  QString ActiveId() const {
    const QString active = Xdo({QStringLiteral("getactivewindow")});
    return Xdo({QStringLiteral("getwindowfocus")}) == active ? active : QString();
  }
  QString Name(const QString& id) const {
    return id.isEmpty() ? QString() : Xdo({QStringLiteral("getwindowname"), id});
  }
  QString ActiveName() const { return Name(ActiveId()); }
  // Where the window's inside lies on the screen.
  QRect Geometry(const QString& id) const {
    const QString info = Tool(m_xwininfo, {QStringLiteral("-id"), id});
    auto value = [&info](const char* label) {
      const int at = info.indexOf(QLatin1String(label));
      return at < 0 ? -1 : info.mid(at + int(std::strlen(label))).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return QRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:"));
  }
  QString Property(const QString& id, const char* name) const {
    return Tool(m_xprop, {QStringLiteral("-id"), id, QString::fromLatin1(name)});
  }

  // Part of the screen as the display shows it: this program, started again as
  // a client of the display, reads it.
  QImage Grab(const QRect& r) const {
    QProcess grab;
    grab.setProcessEnvironment(m_env);
    grab.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--grab"), QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
                QString::number(r.height())});
    QImage image;
    if (grab.waitForFinished(kWaitMs)) image.loadFromData(grab.readAllStandardOutput(), "PNG");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
  }
  // The part once it rests: the same for a third of a second (a button drawn
  // pressed by its key is clicked a moment later), a text cursor's blink
  // aside; and, when given, at least so many pixels other than before.
  QImage Settled(const QRect& r, const QImage& before = {}, int changed = 1) const {
    QImage last, rested;
    QElapsedTimer still;
    (void)WaitUntil([&] {
      const QImage now = Grab(r);
      const bool moved = before.isNull() || PixelsApart(now, before) >= changed;
      if (now.isNull() || !moved || PixelsApart(now, last) > kCursor) {
        last = now;
        still.start();
        return false;
      }
      if (still.elapsed() < 330) return false;
      rested = now;
      return true;
    });
    return rested;
  }

  // ------------------------------------------------------------- the program

  void StartProgram() {
    const fs::path program = VARDO_PROGRAM_DIR;
    m_folder = fs::path(m_temp.path().toStdString()) / "prog";
    fs::create_directories(m_folder / "Output");
    fs::copy(program / "Input", m_folder / "Input");
    fs::copy_file(program / "Version.txt", m_folder / "Version.txt");
    fs::copy_file(program / "VARDOwin", m_folder / "VARDOwin");  // it finds its folder from its own path
    m_env = ChildEnvironment(m_temp.path(), m_desktop.Display());
    m_app.setProcessEnvironment(m_env);
    m_app.setWorkingDirectory(QString::fromStdString(m_folder.string()));
    m_app.setProcessChannelMode(QProcess::ForwardedChannels);
    m_app.start(QString::fromStdString((m_folder / "VARDOwin").string()), {});
    const QStringList size = Xdo({QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
    m_screen = size.size() == 2 ? QRect(0, 0, size[0].toInt(), size[1].toInt()) : QRect();
  }

  // Through the splash, the disclaimer, the choice of mode (Advanced) and the
  // soil data the advanced start asks for, each answered as it comes.
  bool PassStartup() {
    bool soilAnswered = false;
    return WaitUntil(
        [&] {
          const QString active = ActiveId();
          const QString name = Name(active);
          if (name == QLatin1String("Disclaimer")) {
            Key(QStringLiteral("Return"));
          } else if (name == QLatin1String("Choose User Mode")) {
            const QRect dialog = Geometry(active);
            const QImage before = Settled(dialog);
            Key(QStringLiteral("alt+a"));  // Advanced, once it shows chosen
            if (Settled(dialog, before).isNull()) return false;
            Key(QStringLiteral("Return"));
          } else if (name == QLatin1String("Site Specific Soil Dust Data")) {
            Key(QStringLiteral("Return"));
            soilAnswered = true;
          } else if (name.startsWith(QLatin1String("VARDO Lead Model"))) {
            if (soilAnswered) {
              m_frame = active;
              return true;
            }
            Key(QStringLiteral("Return"));  // the splash closes on a key
          } else {
            return false;
          }
          (void)WaitUntil([&] { return ActiveId() != active; }, 3000);
          return false;
        },
        90000);
  }

  bool Running() { return m_app.state() == QProcess::Running && !m_app.waitForFinished(0); }
  bool FrameActive() const { return ActiveId() == m_frame; }
  QString FrameTitle() const { return Name(m_frame); }
  // The frame shows the active result's name; in brackets when it is maximized.
  bool ResultMaximized() const { return FrameTitle().endsWith(QLatin1Char(']')); }
  bool ResultShown() const { return FrameTitle().contains(QLatin1String(" - ")); }

  // Waits for the named window to be the active one; its id, or empty after a
  // failure that names what was awaited and what was active instead.
  QString ExpectActive(const QString& name, const std::string& step) {
    QString id;
    if (WaitUntil([&] {
          id = ActiveId();
          return Name(id) == name;
        }))
      return id;
    ADD_FAILURE() << step << ": waited for \"" << name.toStdString() << "\" to be the active window; active is \""
                  << ActiveName().toStdString() << "\"";
    return {};
  }
  // Waits for the main window to be active, its title holding the given text
  // (the active result's name) or, when none is given, no result's.
  bool ExpectFrameActive(const std::string& step, const QString& holding = {}) {
    if (WaitUntil([&] {
          const QString title = FrameTitle();
          return FrameActive() && (holding.isEmpty() ? !title.contains(QLatin1String(" - ")) : title.contains(holding));
        }))
      return true;
    ADD_FAILURE() << step << ": waited for the main window to be active"
                  << (holding.isEmpty() ? std::string(" with no result open")
                                        : " showing \"" + holding.toStdString() + "\"")
                  << "; active is \"" << ActiveName().toStdString() << "\", the main window's title \""
                  << FrameTitle().toStdString() << "\"";
    return false;
  }
  // After a failed step: Esc on whatever the program shows over its main
  // window, one window at a time, so the sitting goes on from the main window.
  void BackToTheMainWindow() {
    for (int i = 0; i < 8 && !FrameActive(); ++i) {
      const QString active = ActiveId();
      Key(QStringLiteral("Escape"));
      (void)WaitUntil([&] { return ActiveId() != active; }, 5000);
    }
  }

  // Ctrl+F4 closes the active result; a rename offer is answered "No".
  void CloseResult(const std::string& step) {
    const QString title = FrameTitle();
    Key(QStringLiteral("ctrl+F4"));
    const bool closed = WaitUntil([&] {
      if (FrameActive()) return FrameTitle() != title;
      const QString box = ActiveId();
      if (!box.isEmpty()) {  // the rename offer: "No"
        Key(QStringLiteral("alt+n"));
        (void)WaitUntil([&] { return ActiveId() != box; }, 5000);
      }
      return false;
    });
    EXPECT_TRUE(closed) << step << ": waited for the result \"" << title.toStdString()
                        << "\" to close; the main window's title is \"" << FrameTitle().toStdString()
                        << "\", active is \"" << ActiveName().toStdString() << "\"";
  }

  // A popup of the menu bar opened by its Alt key and, once it shows, the keys
  // that choose a command in it.
  bool Choose(const char* title, const QString& keys, const std::string& step) {
    const QStringList before = Windows();
    Key(QStringLiteral("alt+") + QLatin1String(title));
    if (!WaitUntil([&] {
          for (const QString& w : Windows())
            if (!before.contains(w)) return true;
          return false;
        })) {
      ADD_FAILURE() << step << ": Alt+" << title << " opened no popup; active is \"" << ActiveName().toStdString()
                    << "\"";
      return false;
    }
    Key(keys);
    return true;
  }

  // The toolbar's Run button, known by the dialog its click opens: the icons
  // along the toolbar are tried nearest first to the eleventh (after open,
  // save, reset and the seven media), once.
  bool ClickRunButton(const std::string& step) {
    std::vector<QPoint> tried = m_toolbarIcons;
    std::stable_sort(tried.begin(), tried.end(), [this](QPoint a, QPoint b) {
      const auto from = [this](QPoint p) {
        return std::abs(int(std::find(m_toolbarIcons.begin(), m_toolbarIcons.end(), p) - m_toolbarIcons.begin()) - 10);
      };
      return from(a) < from(b);
    });
    if (!m_runButton.isNull()) tried = {m_runButton};
    for (const QPoint at : tried) {
      MoveTo(at);
      Xdo({QStringLiteral("click"), QStringLiteral("1")});
      QString name;
      (void)WaitUntil([&] { return !(name = ActiveName()).isEmpty() && !FrameActive(); }, 10000);
      Park();
      if (name == QLatin1String("Run the Model")) {
        m_runButton = at;
        return true;
      }
      BackToTheMainWindow();
    }
    ADD_FAILURE() << step << ": no button of the toolbar opened Run the Model";
    return false;
  }

  // Computation > Run the Model (Single Run), or the toolbar's Run button while
  // a result's menu shows: the name typed as the dialog opens (none: the name
  // it offers), then the result as text.
  void RunTheModel(const QString& name, const std::string& step) {
    if (ResultShown()) {
      if (!ClickRunButton(step)) return BackToTheMainWindow();
    } else if (!Choose("c", QStringLiteral("Return"), step)) {  // the popup opens on Run the Model
      return BackToTheMainWindow();
    }
    if (ExpectActive(QStringLiteral("Run the Model"), step).isEmpty()) return BackToTheMainWindow();
    if (!name.isEmpty()) Type(name);
    Key(QStringLiteral("Return"));
    if (ExpectActive(QStringLiteral("Show Results As..."), step).isEmpty()) return BackToTheMainWindow();
    Key(QStringLiteral("Return"));  // Display as Text File
  }

  // ------------------------------------------------------------- the menu bar

  // Each title's popup, opened by its Alt key and closed with Esc; an empty
  // rectangle where none opened.
  std::vector<QRect> OpenEachTitle(const Menu& menu) {
    std::vector<QRect> places;
    int timeout = 10000;
    for (const Title& title : menu) {
      const QStringList before = Windows();
      Key(QStringLiteral("alt+") + QLatin1String(title.key));
      QString popup;
      (void)WaitUntil(
          [&] {
            for (const QString& w : Windows())
              if (!before.contains(w)) popup = w;
            return !popup.isEmpty();
          },
          timeout);
      places.push_back(popup.isEmpty() ? QRect() : Geometry(popup));
      if (popup.isEmpty()) {
        timeout = 2000;  // the bar takes no keys: the other titles need no long wait
        continue;
      }
      for (int i = 0; i < 3 && Windows().contains(popup); ++i) {
        Key(QStringLiteral("Escape"));
        (void)WaitUntil([&] { return !Windows().contains(popup); }, 5000);
      }
    }
    return places;
  }

  // Every title of the menu the bar shows now is on the bar's one row, in its
  // order; the main menu where it was at start, its row as it looked then.
  void ExpectEveryTitle(const Menu& menu, const std::string& step) {
    if (!FrameActive()) {
      ADD_FAILURE() << step << ": the main window is not active, so its menu bar takes no keys; active is \""
                    << ActiveName().toStdString() << "\"";
      return;
    }
    Park();
    const bool mainMenu = &menu == &kMainMenu;
    if (mainMenu && !m_barRow.isNull()) {
      QImage now;
      if (!WaitUntil([&] { return (now = Grab(m_barRowRect)) == m_barRow; }, 5000)) {
        int from = -1, to = -1;
        for (int x = 0; x < now.width() && x < m_barRow.width(); ++x)
          for (int y = 0; y < now.height() && y < m_barRow.height(); ++y)
            if (now.pixel(x, y) != m_barRow.pixel(x, y)) {
              if (from < 0) from = x;
              to = x;
            }
        ADD_FAILURE() << step << ": the menu bar's row looks other than at start, between x " << from << " and " << to;
      }
    }
    const std::vector<QRect> places = OpenEachTitle(menu);
    for (size_t i = 0; i < menu.size(); ++i) {
      const std::string title = std::string("\"") + menu[i].name + "\" (Alt+" + menu[i].key + ")";
      if (places[i].isNull()) {
        ADD_FAILURE() << step << ": " << title << " opened no popup";
        continue;
      }
      if (i > 0 && !places[i - 1].isNull()) {
        EXPECT_EQ(places[i].y(), places[i - 1].y())
            << step << ": the popup of " << title << " opened at y " << places[i].y() << ", that of \""
            << menu[i - 1].name << "\" at y " << places[i - 1].y() << ": the title is off the bar's row";
        EXPECT_GT(places[i].x(), places[i - 1].x())
            << step << ": the popup of " << title << " opened at x " << places[i].x() << ", not right of \""
            << menu[i - 1].name << "\"'s at x " << places[i - 1].x();
      }
      if (mainMenu && m_mainPlaces.size() == places.size() && places[i].topLeft() != m_mainPlaces[i].topLeft())
        ADD_FAILURE() << step << ": the popup of " << title << " opened at " << places[i].x() << "," << places[i].y()
                      << ", at start at " << m_mainPlaces[i].x() << "," << m_mainPlaces[i].y();
    }
  }

  // The bar's titles and row as they are at start, and the window area.
  void TakeTheStart() {
    Park();
    m_mainPlaces = OpenEachTitle(kMainMenu);
    for (const QRect& place : m_mainPlaces) ASSERT_FALSE(place.isNull()) << "a title of the menu bar opened no popup";
    const QRect file = m_mainPlaces.front();
    m_barRowRect = QRect(0, file.y() - 20, m_screen.width(), 18);
    m_barRow = Settled(m_barRowRect);
    ASSERT_FALSE(m_barRow.isNull()) << "could not read the menu bar's row from the screen";
    // The window area is empty now: the run of its one colour around the
    // screen's centre, out to the bars and the frame's sides.
    const QImage screen = Settled(m_screen);
    ASSERT_FALSE(screen.isNull());
    const QPoint c = m_screen.center();
    m_background = screen.pixel(c);
    int top = c.y(), bottom = c.y(), left = c.x(), right = c.x();
    while (top > 0 && screen.pixel(c.x(), top - 1) == m_background) --top;
    while (bottom + 1 < screen.height() && screen.pixel(c.x(), bottom + 1) == m_background) ++bottom;
    while (left > 0 && screen.pixel(left - 1, c.y()) == m_background) --left;
    while (right + 1 < screen.width() && screen.pixel(right + 1, c.y()) == m_background) ++right;
    m_area = QRect(QPoint(left, top), QPoint(right, bottom));
    ASSERT_GT(m_area.width(), m_screen.width() / 2) << "no empty window area at the screen's centre";
    ASSERT_GT(m_area.height(), m_screen.height() / 3) << "no empty window area at the screen's centre";
    // The toolbar's icons: what stands out from the bars' face (at the far
    // right) along the toolbar's middle, between the menu bar's row and the area.
    const int middle = (file.y() + m_area.top()) / 2;
    int start = -1;
    for (int x = 0; x <= screen.width(); ++x) {
      bool drawn = false;
      for (int y = middle - 6; x < screen.width() && y <= middle + 6 && !drawn; ++y)
        drawn = Distance(screen.pixel(x, y), screen.pixel(screen.width() - 3, y)) > 24;
      if (drawn && start < 0) start = x;
      if (!drawn && start >= 0) {
        if (x - start >= 8) m_toolbarIcons.push_back(QPoint((start + x - 1) / 2, middle));  // separators are narrower
        start = -1;
      }
    }
  }

  // ------------------------------------------------------------- result windows

  // The box around all that is not the window area's colour: the one result
  // window open, as far as it lies in the area.
  QRect Drawn(const QImage& area) const {
    QRect box;
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x)
        if (area.pixel(x, y) != m_background) box |= QRect(x, y, 1, 1);
    return box.translated(m_area.topLeft());
  }
  // Learns the active caption from the one result window open (normal size).
  bool LearnCaption(const QRect& window, const QImage& area) {
    const QRect w = window.translated(-m_area.topLeft());
    const int y = w.top() + 6;
    if (y >= area.height()) return false;
    std::vector<std::pair<QRgb, int>> counts;
    for (int x = w.left(); x <= w.right(); ++x) {
      const QRgb p = area.pixel(x, y);
      auto it = std::find_if(counts.begin(), counts.end(), [p](const auto& c) { return c.first == p; });
      if (it == counts.end())
        counts.push_back({p, 1});
      else
        ++it->second;
    }
    if (counts.empty()) return false;
    m_caption.colour = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                       })->first;
    for (int row = w.top(); row <= y; ++row) {
      const std::vector<ColourRun> runs = RunsOf(area, row, m_caption.colour, 16);
      if (runs.empty()) continue;
      m_caption.row = row - w.top();
      m_caption.leftInset = runs.front().from - w.left();
      m_caption.rightInset = w.right() - runs.back().to;
      return true;
    }
    return false;
  }
  // The active result window by its caption: its left, top and right (the
  // height is the caption's row only).
  QRect ActiveResult() const {
    const QImage area = Grab(m_area);
    for (int y = 0; y < area.height(); ++y) {
      const std::vector<ColourRun> runs = RunsOf(area, y, m_caption.colour, 16);
      if (runs.empty()) continue;
      return QRect(QPoint(runs.front().from - m_caption.leftInset, y - m_caption.row),
                   QPoint(runs.back().to + m_caption.rightInset, y - m_caption.row))
          .translated(m_area.topLeft());
    }
    return {};
  }
  // A press, a move in two steps and the release, as a hand drags.
  void Drag(QPoint from, QPoint to) {
    MoveTo(from);
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    MoveTo((from + to) / 2);
    MoveTo(to);
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    Park();
  }
  // The active result window given the left half or the right half of the
  // window area, as a hand does it: dragged by its caption to the area's
  // corner, narrowed by its right border, dragged to its half.
  bool PlaceResult(bool rightHalf) {
    const int half = m_area.width() / 2;
    const QPoint corner = m_area.topLeft(), to = corner + QPoint(rightHalf ? half : 0, 0);
    const auto at = [this](QPoint p, int width) {
      return WaitUntil(
          [&] {
            const QRect r = ActiveResult();
            return (r.topLeft() - p).manhattanLength() <= 2 && (width < 0 || std::abs(r.width() - width) <= 2);
          },
          10000);
    };
    QRect r = ActiveResult();
    if (r.isEmpty()) return false;
    Drag(r.topLeft() + QPoint(m_caption.leftInset + 8, m_caption.row),
         corner + QPoint(m_caption.leftInset + 8, m_caption.row));
    if (!at(corner, -1)) return false;
    r = ActiveResult();
    if (std::abs(r.width() - half) > 2) {
      const int y = r.top() + m_caption.row + 60;
      Drag(QPoint(r.right() - 1, y), QPoint(corner.x() + half - 2, y));
      if (!at(corner, half)) return false;
    }
    Drag(corner + QPoint(m_caption.leftInset + 8, m_caption.row), to + QPoint(m_caption.leftInset + 8, m_caption.row));
    return at(to, half);
  }
  // The active result maximized: through its caption when it is of normal
  // size (a double click), as it opens otherwise.
  void Maximize(const std::string& step) {
    if (ResultMaximized()) return;
    const QRect window = Drawn(Grab(m_area));
    ASSERT_FALSE(window.isEmpty()) << step << ": no result window in the window area";
    MoveTo(window.topLeft() + QPoint(window.width() / 3, 8));
    Xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
         QStringLiteral("80"), QStringLiteral("1")});
    Park();
    EXPECT_TRUE(WaitUntil([&] { return ResultMaximized(); }))
        << step << ": a double click on the result's caption did not maximize it; the main window's title is \""
        << FrameTitle().toStdString() << "\"";
  }
  // The maximized result restored through its system menu: the bar's File,
  // Left to the child's icon, Restore.
  bool RestoreBySystemMenu(const std::string& step) {
    Key(QStringLiteral("alt+f"));
    Key(QStringLiteral("Left"));
    Key(QStringLiteral("r"));
    if (WaitUntil([&] { return FrameActive() && ResultShown() && !ResultMaximized(); })) return true;
    ADD_FAILURE() << step << ": the system menu's Restore left the result maximized; the main window's title is \""
                  << FrameTitle().toStdString() << "\"";
    BackToTheMainWindow();
    return false;
  }

  // ------------------------------------------------------------- the wizard

  // Starts the wizard: the main window is minimized and restored as it starts,
  // and the wizard is then the active window, whenever the window manager got
  // to it. Its window; should it not be active, it is clicked, as a user would.
  QString StartWizard(const std::function<bool()>& start, const std::string& how) {
    QProcess spy;  // the main window's states as the window manager sets them
    spy.setProcessEnvironment(m_env);
    spy.start(m_xprop, {QStringLiteral("-spy"), QStringLiteral("-id"), m_frame, QStringLiteral("WM_STATE")});
    if (!spy.waitForStarted() || !start()) return {};
    QString states;
    (void)WaitUntil(
        [&] {
          spy.waitForReadyRead(0);
          states += QString::fromUtf8(spy.readAllStandardOutput());
          const int iconic = states.indexOf(QLatin1String("Iconic"));
          return iconic >= 0 && states.indexOf(QLatin1String("Normal"), iconic) > iconic;
        },
        10000);
    spy.kill();
    spy.waitForFinished();
    QString wizard;
    if (!WaitUntil([&] { return !(wizard = Shown(QStringLiteral("^Beginner Wizard$"))).isEmpty(); })) {
      ADD_FAILURE() << how << ": no wizard showed";
      return {};
    }
    if (!WaitUntil([&] { return ActiveId() == wizard; }, 10000)) {
      ADD_FAILURE() << how << ": the wizard is not the active window as it opens; active is \""
                    << ActiveName().toStdString() << "\"";
      Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), wizard});
    }
    return wizard;
  }

  // Next > by its key, and the page that follows once it is drawn.
  bool TurnPage(const QRect& sheet, const std::string& page) {
    if (m_page.isNull()) m_page = Settled(sheet);
    Key(QStringLiteral("alt+n"));
    const QImage next = Settled(sheet, m_page, 20 * kCursor);
    if (!next.isNull()) {
      m_page = next;
      return true;
    }
    ADD_FAILURE() << "Next > did not turn the wizard to the " << page << " page; active is \""
                  << ActiveName().toStdString() << "\"";
    return false;
  }

  PrivateDesktop m_desktop;
  QTemporaryDir m_temp;
  QString m_xdotool, m_xprop, m_xwininfo;
  QProcessEnvironment m_env;
  fs::path m_folder;
  QProcess m_app;
  QRect m_screen;
  QString m_frame;
  std::vector<QRect> m_mainPlaces;
  QRect m_barRowRect;
  QImage m_barRow;
  QRect m_area;
  QRgb m_background = 0;
  Caption m_caption;
  std::vector<QPoint> m_toolbarIcons;
  QPoint m_runButton;
  QImage m_page;  // the wizard's page as last seen
};

TEST_F(SittingOnADesktop, AUsersWholeSitting) {
  if (m_desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  if (m_xdotool.isEmpty() || m_xprop.isEmpty() || m_xwininfo.isEmpty()) SKIP_WITHOUT_DESKTOP("no xdotool, xprop or xwininfo");
  ASSERT_TRUE(m_temp.isValid());
  StartProgram();
  ASSERT_TRUE(m_app.waitForStarted());
  ASSERT_FALSE(m_screen.isEmpty());
  ASSERT_TRUE(PassStartup()) << "the start-up dialogs did not lead to the main window; active is \""
                             << ActiveName().toStdString() << "\"";
  ASSERT_TRUE(WaitUntil([&] { return Property(m_frame, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_VERT"); }))
      << "the main window never showed maximized";
  ASSERT_NO_FATAL_FAILURE(TakeTheStart());
  const fs::path output = m_folder / "Output";

  // Typed as the dialog opens, the value replaces the one shown.
  if (Choose("p", QStringLiteral("m"), "Parameter Input > Maternal Data") &&
      !ExpectActive(QStringLiteral("Maternal Data"), "Parameter Input > Maternal Data").isEmpty()) {
    Type(QStringLiteral("2.5"));
    Key(QStringLiteral("Return"));
    if (ExpectFrameActive("OK in Maternal Data")) {
      const std::vector<std::string> maternal = Values(m_folder / "Maternal.tmp");
      EXPECT_EQ(maternal, std::vector<std::string>{"2.5"}) << "\"2.5\" typed as Maternal Data opened, then OK";
    }
  }
  BackToTheMainWindow();

  // Return on the button that has the keyboard presses it: Cancel, reached by
  // Tab after a value is typed, keeps the value saved before.
  if (Choose("p", QStringLiteral("m"), "Parameter Input > Maternal Data again") &&
      !ExpectActive(QStringLiteral("Maternal Data"), "Parameter Input > Maternal Data again").isEmpty()) {
    Type(QStringLiteral("7.5"));
    Key(QStringLiteral("Tab Tab Return"));
    if (ExpectFrameActive("Return on Cancel in Maternal Data")) {
      EXPECT_EQ(Values(m_folder / "Maternal.tmp"), std::vector<std::string>{"2.5"})
          << "\"7.5\" typed into Maternal Data, then Tab to Cancel and Return";
    }
  }
  BackToTheMainWindow();

  // The keyboard opens in the run mode's checked button, and Up checks the one
  // above it: OK on "Site risk assessment" asks for the user's information.
  if (Choose("s", QStringLiteral("r"), "Start > Select Run Mode") &&
      !ExpectActive(QStringLiteral("Select Run Mode"), "Start > Select Run Mode").isEmpty()) {
    Key(QStringLiteral("Up Return"));
    if (!ExpectActive(QStringLiteral("User Information"), "Up, then Return in Select Run Mode").isEmpty())
      Key(QStringLiteral("Escape"));
    ExpectFrameActive("Esc in User Information");
  }
  BackToTheMainWindow();

  ASSERT_TRUE(Running()) << "the program ended";
  // The model run under the name typed as its dialog opens; the text shown,
  // then closed; the bar keeps every title.
  RunTheModel(QStringLiteral("Zed"), "the run named Zed");
  if (ExpectFrameActive("the text of the run named Zed", QStringLiteral("Zed.txt"))) {
    EXPECT_TRUE(fs::exists(output / "Zed.txt")) << "\"Zed\" typed as Run the Model opened: no Output/Zed.txt";
    EXPECT_FALSE(fs::exists(output / "RunModelZed.txt")) << "the typed name was added to the one offered";
    EXPECT_EQ(ResultLine(ReadFile(output / "Zed.txt"), "Maternal Blood Concentration:"),
              "Maternal Blood Concentration: 2.500 \xB5g Pb/dL")
        << "the result of the run named Zed";
    ExpectEveryTitle(kTextMenu, "the text of the run named Zed shown");
    CloseResult("Ctrl+F4 on the text of the run named Zed");
  }
  BackToTheMainWindow();
  ExpectEveryTitle(kMainMenu, "after the text of the run named Zed was closed");

  ASSERT_TRUE(Running()) << "the program ended";
  // Typed as the age range's dialog opens: "24", Tab, "60".
  if (Choose("c", QStringLiteral("Down Down Return"), "Computation > Blood Pb vs. Media Pb") &&
      !ExpectActive(QStringLiteral("Blood Lead vs. Media Concentration"), "Computation > Blood Pb vs. Media Pb")
           .isEmpty()) {
    // Medium, start, end, runs: the fourth Tab reaches the age list; its last
    // entry is the user's own range.
    Key(QStringLiteral("Tab Tab Tab Tab End Return"));
    const QString age = ExpectActive(QStringLiteral("User Designated Age"), "Run with a User Designated age");
    if (!age.isEmpty()) {
      Type(QStringLiteral("24"));
      Key(QStringLiteral("Tab"));
      Type(QStringLiteral("60"));
      Key(QStringLiteral("Return"));
      if (!ExpectActive(QStringLiteral("Show Results As...."),
                        "\"24\", Tab, \"60\" typed as User Designated Age "
                        "opened, then OK")
               .isEmpty()) {
        Key(QStringLiteral("Return"));  // Display as Text File
        if (ExpectFrameActive("the blood lead against media as text", QStringLiteral("BloodPb.txt"))) {
          EXPECT_EQ(ResultLine(ReadFile(output / "BloodPb.txt"), "The age range is:"),
                    "The age range is: User Designated: Ages 24 - 60 months")
              << "the result of the blood lead against media";
          CloseResult("Ctrl+F4 on the blood lead against media");
        }
      }
    }
  }
  BackToTheMainWindow();
  ExpectEveryTitle(kMainMenu, "after the blood lead against media was closed");

  ASSERT_TRUE(Running()) << "the program ended";
  // A run under the name it offers, its text closed with "No" to the rename
  // offer; then its graph, opened and closed.
  RunTheModel({}, "the run under the offered name");
  if (ExpectFrameActive("the text of the run under the offered name", QStringLiteral("RunModel.txt")))
    CloseResult("Ctrl+F4 on the text of the run under the offered name");
  BackToTheMainWindow();
  ExpectEveryTitle(kMainMenu, "after the text of the run under the offered name was closed, \"No\" to the rename");
  if (Choose("g", QStringLiteral("Down Return"), "Graph > Distribution Probability Percent (*.grf)") &&
      !ExpectActive(QStringLiteral("Open GRF File"), "Graph > Distribution Probability Percent").isEmpty()) {
    Type(QStringLiteral("RunModel.grf"));
    Key(QStringLiteral("Return"));
    if (!ExpectActive(QStringLiteral("Cutoff, GSD, and Comment Information"), "the graph file chosen").isEmpty()) {
      Key(QStringLiteral("Return"));  // Show Graph
      if (ExpectFrameActive("the graph shown", QStringLiteral("Distribution Probability Percent"))) {
        ExpectEveryTitle(kGraphMenu, "the graph shown");
        CloseResult("Ctrl+F4 on the graph");
      }
    }
  }
  BackToTheMainWindow();
  ExpectEveryTitle(kMainMenu, "after the graph was closed");

  ASSERT_TRUE(Running()) << "the program ended";
  // A maximized result restored; two results side by side, neither maximized
  // by the next run.
  RunTheModel(QStringLiteral("Left"), "the run named Left");
  if (ExpectFrameActive("the text of the run named Left", QStringLiteral("Left.txt"))) {
    Maximize("the text of the run named Left");
    if (ResultMaximized() && RestoreBySystemMenu("the text of the run named Left")) {
      ExpectEveryTitle(kTextMenu, "after the maximized text of the run named Left was restored");
      const QImage area = Settled(m_area);
      const QRect left = Drawn(area);
      ASSERT_TRUE(!left.isEmpty() && LearnCaption(left, area))
          << "no caption found on the restored result window at " << left.x() << "," << left.y();
      EXPECT_TRUE(PlaceResult(false)) << "the result window named Left could not be given the window area's left half";
      RunTheModel(QStringLiteral("Right"), "the run named Right");
      if (ExpectFrameActive("the text of the run named Right", QStringLiteral("Right.txt"))) {
        EXPECT_FALSE(ResultMaximized()) << "the run named Right opened maximized, the window beside it with it";
        if (!ResultMaximized() || RestoreBySystemMenu("the text of the run named Right")) {
          EXPECT_TRUE(PlaceResult(true))
              << "the result window named Right could not be given the window area's right half";
        }
        RunTheModel(QStringLiteral("Third"), "the run named Third");
        if (ExpectFrameActive("the text of the run named Third", QStringLiteral("Third.txt"))) {
          EXPECT_FALSE(ResultMaximized())
              << "the run named Third opened maximized, the two windows side by side with it";
          ExpectEveryTitle(kTextMenu, "the text of the run named Third shown beside the others");
        }
      }
    }
  }
  BackToTheMainWindow();
  // Closing the active result activates the one active before it.
  if (FrameActive() && FrameTitle().contains(QLatin1String("Third.txt"))) {
    CloseResult("Ctrl+F4 on the text of the run named Third");
    ExpectFrameActive("the result active before the run named Third, once that was closed",
                      QStringLiteral("Right.txt"));
  }
  for (int i = 0; i < 5 && ResultShown() && FrameActive(); ++i) CloseResult("Ctrl+F4 on the results side by side");
  BackToTheMainWindow();
  ExpectEveryTitle(kMainMenu, "after the results side by side were closed");

  ASSERT_TRUE(Running()) << "the program ended";
  // The main window minimized and restored, as from the task bar.
  Xdo({QStringLiteral("windowminimize"), m_frame});
  EXPECT_TRUE(WaitUntil([&] { return Property(m_frame, "WM_STATE").contains("Iconic"); }))
      << "the main window did not minimize";
  Xdo({QStringLiteral("windowactivate"), m_frame});
  EXPECT_TRUE(WaitUntil([&] { return Property(m_frame, "WM_STATE").contains("Normal") && FrameActive(); }))
      << "the main window did not come back active";
  ExpectEveryTitle(kMainMenu, "after the main window was minimized and restored");

  ASSERT_TRUE(Running()) << "the program ended";
  // The menu bar dragged by its gripper and the drag cancelled with Esc.
  {
    const QRect file = m_mainPlaces.front();
    const QPoint gripper(file.x() - 8, file.y() - 11);
    const QStringList before = Windows();
    MoveTo(gripper);
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    MoveTo(gripper + QPoint(20, 30));
    MoveTo(gripper + QPoint(200, 300));
    QString outline;
    EXPECT_TRUE(WaitUntil([&] {
      for (const QString& w : Windows())
        if (!before.contains(w)) outline = w;
      return !outline.isEmpty();
    })) << "dragging the menu bar's gripper showed no outline";
    Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return outline.isEmpty() || !Windows().contains(outline); }))
        << "Esc left the drag's outline on the screen";
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    ExpectEveryTitle(kMainMenu, "after a drag of the menu bar's gripper was cancelled with Esc");
  }

  ASSERT_TRUE(Running()) << "the program ended";
  // Start > Start Beginner Wizard, and Reset All, which starts it again: the
  // wizard comes up active each time; each page takes the keys, the soil, the
  // water and the GI values fields the typing; through to Calculate Risk.
  const QString wizard =
      StartWizard([&] { return Choose("s", QStringLiteral("Return"), "Start > Start Beginner Wizard"); },
                  "Start > Start Beginner Wizard");
  ASSERT_FALSE(wizard.isEmpty());
  const QString again = StartWizard(
      [&] {
        Key(QStringLiteral("alt+r"));
        return true;
      },
      "Reset All in the wizard");
  ASSERT_FALSE(again.isEmpty());
  const QRect sheet = Geometry(again);
  if (TurnPage(sheet, "outdoor soil")) {
    Type(QStringLiteral("350"));
    bool turned = TurnPage(sheet, "indoor dust") && TurnPage(sheet, "air") && TurnPage(sheet, "diet") &&
                  TurnPage(sheet, "drinking water");
    if (turned) {
      Type(QStringLiteral("7"));
      turned = TurnPage(sheet, "GI values");
    }
    if (turned) {
      Type(QStringLiteral("45"));  // the page opens with the keyboard in its first field, the soil's
      turned = TurnPage(sheet, "calculation");
    }
    if (turned) {
      Key(QStringLiteral("Return"));  // OK on Calculate Risk
      if (!ExpectActive(QStringLiteral("Run the Model"), "OK on Calculate Risk").isEmpty()) {
        Type(QStringLiteral("Wiz"));
        Key(QStringLiteral("Return"));
        if (!ExpectActive(QStringLiteral("Show Results As..."), "the wizard's run named Wiz").isEmpty()) {
          Key(QStringLiteral("Return"));
          ExpectFrameActive("the text of the wizard's run", QStringLiteral("Wiz.txt"));
        }
      }
    }
  }
  const std::vector<std::string> soil = Values(m_folder / "Soil.tmp");
  EXPECT_TRUE(soil.size() >= 2 && soil[soil.size() - 2] == "350")
      << "\"350\" typed as the outdoor soil page showed is not the soil concentration in Soil.tmp";
  const std::vector<std::string> water = Values(m_folder / "Water.tmp");
  EXPECT_TRUE(water.size() >= 2 && water[1] == "7")
      << "\"7\" typed as the drinking water page showed is not the water concentration in Water.tmp";
  const std::vector<std::string> gi = Values(m_folder / "GiBio.tmp");
  EXPECT_NE(std::find(gi.begin(), gi.end(), "45"), gi.end())
      << "\"45\" typed as the GI values page showed is not among the values of GiBio.tmp";
  EXPECT_TRUE(fs::exists(output / "Wiz.txt"))
      << "\"Wiz\" typed as the wizard's Run the Model opened: no Output/Wiz.txt";
  const std::string result = ReadFile(output / "Wiz.txt");
  EXPECT_EQ(ResultLine(result, "Drinking Water Concentration:"), "Drinking Water Concentration: 7.000 \xB5g Pb/L")
      << "the wizard's result";
  EXPECT_EQ(ResultLine(result, "6-12", "****** Soil & Dust ******"), "6-12 350.000 150.000")
      << "the wizard's result: the soil and dust of its first age";
  BackToTheMainWindow();
  const QString still = Shown(QStringLiteral("^Beginner Wizard$"));
  if (!still.isEmpty()) {  // End Wizard
    Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), still});
    Key(QStringLiteral("alt+e"));
    (void)WaitUntil([&] { return Shown(QStringLiteral("^Beginner Wizard$")).isEmpty() && FrameActive(); });
  }
  ExpectEveryTitle(ResultShown() ? kTextMenu : kMainMenu, "after the wizard");
}

// Writes the PNG of a part of the screen (x y width height) to the output.
int GrabScreen(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (argc < 6 || !screen) return 2;
  const QPixmap shot =
      screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (shot.isNull() || !shot.save(&buffer, "PNG")) return 3;
  std::fwrite(png.constData(), 1, size_t(png.size()), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--grab") == 0) return GrabScreen(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
