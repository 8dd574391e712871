#include "platform/qt/qtservices.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "platform/qt/qtcp1252.h"

#include <climits>
#include <functional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace plat {
namespace {


// The user's own file only, where the organisation and program names put it:
// a settings file of the organisation or of the system is never opened, so
// none of them can hold the start.
QString SettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quorrin/") +
         QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".conf");
}

QSettings Settings() { return QSettings(SettingsFile(), QSettings::NativeFormat); }

// The settings file, or the lock file Qt takes beside it to write, when
// something other than a regular file stands in its place (Qt would open a
// pipe blocking, and wait for good), with what stands there; empty when both
// are regular files or absent. A link counts as what it leads to.
QString RefusedFile(std::string& what) {
  for (const QString& path : {SettingsFile(), SettingsFile() + QStringLiteral(".lock")}) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    what = S_ISFIFO(st.st_mode)                        ? "a pipe stands in its place"
           : S_ISDIR(st.st_mode)                       ? "a folder stands in its place"
           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device stands in its place"
                                                       : "it is not a regular file";
    return path;
  }
  what.clear();
  return QString();
}

bool SettingsUsable() {
  std::string what;
  return RefusedFile(what).isEmpty();
}

QString Key(const std::string& section, const std::string& name) {
  return FromCp1252(section) + QLatin1Char('/') + FromCp1252(name);
}

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
  QMessageBox::StandardButton escapeButton;
};

ButtonSet ButtonsFor(unsigned flags) {
  using B = QMessageBox;
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {B::Ok | B::Cancel, B::Ok, B::Cancel};
    case MB_ABORTRETRYIGNORE: return {B::Abort | B::Retry | B::Ignore, B::Abort, B::NoButton};
    case MB_YESNOCANCEL: return {B::Yes | B::No | B::Cancel, B::Yes, B::Cancel};
    case MB_YESNO: return {B::Yes | B::No, B::Yes, B::NoButton};
    case MB_RETRYCANCEL: return {B::Retry | B::Cancel, B::Retry, B::Cancel};
    default: return {B::Ok, B::Ok, B::Ok};
  }
}

QMessageBox::Icon IconFor(unsigned flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int ResultFor(int button) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
  }
}

// A caller's wait cursor gives way to the arrow while the user answers, and
// comes back after.
class CursorPause {
public:
  CursorPause() {
    while (const QCursor* cursor = QApplication::overrideCursor()) {
      m_cursors.push_back(*cursor);
      QApplication::restoreOverrideCursor();
    }
  }
  ~CursorPause() {
    for (auto it = m_cursors.rbegin(); it != m_cursors.rend(); ++it) QApplication::setOverrideCursor(*it);
  }
  CursorPause(const CursorPause&) = delete;
  CursorPause& operator=(const CursorPause&) = delete;

private:
  std::vector<QCursor> m_cursors;
};

}  // namespace

QWidget* DialogOwner() {
  QWidget* owner = QApplication::activeWindow();
  while (owner && owner->windowType() == Qt::Tool) {
    QWidget* over = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (!over) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) over = w;
    }
    owner = over;
  }
  return owner;
}

int MessageBoxTitleWidth(const QString& title) {
  QFont caption = QApplication::font();
  caption.setBold(true);
  caption.setPointSizeF(caption.pointSizeF() * 1.15);  // captions are often drawn larger
  constexpr int kCaptionDecoration = 160;               // icon, three buttons, margins
  return QFontMetrics(caption).horizontalAdvance(title) + kCaptionDecoration;
}

QString QtFileFilter(const std::string& filter) {
  // Pairs of description and pattern. Qt reads the patterns from the description's
  // parentheses, so a description without them gets the pattern appended.
  const QStringList parts = FromCp1252(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) continue;
    if (parts[i].contains(QLatin1Char('('))) {
      entries << parts[i];
    } else {
      QString patterns = parts[i + 1];
      entries << parts[i] + QStringLiteral(" (") + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) +
                     QLatin1Char(')');
    }
  }
  return entries.join(QStringLiteral(";;"));
}

int QtServices::MessageBox(const std::string& text, const std::string& title, unsigned flags) {
  CursorPause arrow;
  const ButtonSet set = ButtonsFor(flags);
  QMessageBox box(IconFor(flags),
                  title.empty() ? QGuiApplication::applicationDisplayName() : FromCp1252(title),
                  FromCp1252(text), set.buttons, DialogOwner());
  // A window manager cuts a title wider than its window ("Data Entr...ingle Run"):
  // the box is made wide enough for its title in the bold caption font, with
  // room for the caption's icon and buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // Lines already broken by the text itself are not broken again mid-line,
    // as long as the screen has room for the longest.
    int longest = 0;
    const QFontMetrics metrics(box.font());
    for (const QString& line : box.text().split(QLatin1Char('\n')))
      longest = std::max(longest, metrics.horizontalAdvance(line));
    constexpr int kIconAndMargins = 100;
    int roomy = longest + kIconAndMargins;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      roomy = std::min(roomy, screen->availableGeometry().width() * 3 / 4);
    const int width = std::max(MessageBoxTitleWidth(box.windowTitle()), roomy);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  box.setDefaultButton(set.defaultButton);
  if (set.escapeButton != QMessageBox::NoButton) box.setEscapeButton(set.escapeButton);
  return ResultFor(box.exec());
}

namespace {

// The file dialog, in which a name with wildcards ("*.svd") is a filter: taken,
// it shows the files it matches and the dialog stays, as the Windows dialog
// does; never a file of that name. Qt's own dialog, so this holds on every
// desktop.
class PatternFileDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    const QFileInfo chosen(files.isEmpty() ? QString() : files.first());
    const QString name = chosen.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
      QFileDialog::accept();
      return;
    }
    setDirectory(chosen.absolutePath());
    QStringList filters = nameFilters();
    filters.removeAll(name);
    filters.prepend(name);
    setNameFilters(filters);
    selectNameFilter(name);
    // The name box keeps the pattern, as typed.
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(name);
  }
};

// A dialog that a click opens (a list's choice, which comes as the click ends)
// shows under the pointer while the rest of a double click is still to come:
// that press is no act of the user in the dialog and must not take the
// keyboard from the name box. A press where the click was, within the
// double-click time, is dropped with its release.
class OpeningClickGuard : public QObject {
public:
  explicit OpeningClickGuard(const QWidget* dialog) : m_dialog(dialog), m_at(QCursor::pos()) {
    m_since.start();
    qApp->installEventFilter(this);
  }
  ~OpeningClickGuard() override { qApp->removeEventFilter(this); }
  OpeningClickGuard(const OpeningClickGuard&) = delete;
  OpeningClickGuard& operator=(const OpeningClickGuard&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
      return false;
    // Taken where the window system hands it over, before a widget of the
    // dialog gets it and the focus with it.
    const auto* window = qobject_cast<QWindow*>(watched);
    if (!window || window != m_dialog->windowHandle()) return false;
    if (type == QEvent::MouseButtonRelease) return std::exchange(m_dropRelease, false);
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (m_since.elapsed() > QApplication::doubleClickInterval() ||
        (at - m_at).manhattanLength() > QApplication::startDragDistance())
      return false;
    m_dropRelease = true;
    return true;
  }

private:
  const QWidget* m_dialog;
  QPoint m_at;
  QElapsedTimer m_since;
  bool m_dropRelease = false;
};

}  // namespace

bool QtServices::FileDialog(const FileDialogRequest& request, std::string& path) {
  CursorPause arrow;
  PatternFileDialog dialog(DialogOwner(), FromCp1252(request.title), FromCp1252(request.initialDir), QtFileFilter(request.filter));
  const OpeningClickGuard opening(&dialog);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (request.open)
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  else
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(FromCp1252(request.defaultExt));
  if (!request.initialName.empty()) dialog.selectFile(FromCp1252(request.initialName));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  path = ToCp1252(QDir::toNativeSeparators(files.first()));
  return true;
}

bool QtServices::ShellOpen(const std::string& target, const std::string& parameters,
                           const std::string& workDir) {
  // A target with a scheme (web and mail addresses) goes to the desktop as it
  // stands; a one-letter scheme is a drive, not a scheme.
  const QUrl url(FromCp1252(target), QUrl::TolerantMode);
  if (url.isValid() && url.scheme().size() > 1) return QDesktopServices::openUrl(url);

  const QString dir = FromCp1252(workDir);
  QFileInfo info(FromCp1252(target));
  if (info.isRelative() && !dir.isEmpty()) info.setFile(QDir(dir), FromCp1252(target));
  if (!info.exists()) return false;
  if (info.isFile() && info.isExecutable())
    return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(FromCp1252(parameters)),
                                   dir);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool QtServices::StartProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workDir) {
  QStringList qargs;
  for (const std::string& a : args) qargs << FromCp1252(a);
  return QProcess::startDetached(FromCp1252(program), qargs, FromCp1252(workDir));
}

int QtServices::GetProfileInt(const std::string& section, const std::string& name, int defaultValue) {
  if (!SettingsUsable()) return defaultValue;
  bool ok = false;
  const int value = Settings().value(Key(section, name)).toInt(&ok);
  return ok ? value : defaultValue;
}

namespace {

// Writes the settings through change. Qt makes the file, its folder and its
// lock as the umask says and gives a rewritten file the earlier one's mode:
// so while it writes no one else's write bits are let through, and an earlier
// file of the user's that others could write is narrowed before Qt copies
// its mode, so the new file is the user's alone from the moment it is made.
bool WriteSettings(const std::function<void(QSettings&)>& change) {
  if (!SettingsUsable()) return false;
  const QByteArray file = QFile::encodeName(SettingsFile());
  struct stat st {};
  if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022))
    ::chmod(file.constData(), st.st_mode & 07755);
  const mode_t umask = ::umask(022);
  ::umask(umask | 022);
  QSettings settings = Settings();
  change(settings);
  settings.sync();
  ::umask(umask);
  return settings.status() == QSettings::NoError;
}

}  // namespace

bool QtServices::WriteProfileInt(const std::string& section, const std::string& name, int value) {
  return WriteSettings([&](QSettings& settings) { settings.setValue(Key(section, name), value); });
}

std::string QtServices::GetProfileString(const std::string& section, const std::string& name,
                                         const std::string& defaultValue) {
  if (!SettingsUsable()) return defaultValue;
  const QVariant value = Settings().value(Key(section, name));
  return value.isValid() ? ToCp1252(value.toString()) : defaultValue;
}

bool QtServices::WriteProfileString(const std::string& section, const std::string& name,
                                    const std::string& value) {
  return WriteSettings([&](QSettings& settings) { settings.setValue(Key(section, name), FromCp1252(value)); });
}

bool QtServices::DeleteProfileSection(const std::string& section) {
  return WriteSettings([&](QSettings& settings) { settings.remove(FromCp1252(section)); });
}

bool QtServices::DeleteProfileValue(const std::string& section, const std::string& name) {
  return WriteSettings([&](QSettings& settings) { settings.remove(Key(section, name)); });
}

std::string QtServices::RefusedProfileFile(std::string& what) { return ToCp1252(RefusedFile(what)); }

void QtServices::Beep() { QApplication::beep(); }

void QtServices::ShowBusyCursor(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

namespace {

// A pause in typing this long: longer than the time between the keys of a word.
constexpr int kTypingPauseMs = 500;
// Nobody types for long without a pause; a held key ends the wait too.
constexpr int kTypingWaitMaxMs = 4000;

class KeyWatch : public QObject {
public:
  KeyWatch() { m_sinceKey.start(); }
  qint64 SinceKey() const { return m_sinceKey.elapsed(); }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) m_sinceKey.restart();
    return false;
  }

private:
  QElapsedTimer m_sinceKey;
};

}  // namespace

void QtServices::WaitForTypingPause() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return;
  // Called as a key has just changed an edit; the keys that follow it reach
  // their edit while this waits.
  KeyWatch watch;
  qApp->installEventFilter(&watch);
  QElapsedTimer total;
  total.start();
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (watch.SinceKey() >= kTypingPauseMs || total.elapsed() >= kTypingWaitMaxMs) loop.quit();
  });
  tick.start(20);
  loop.exec();
  qApp->removeEventFilter(&watch);
}

IServices::CommentAnswer QtServices::PromptComment(std::string& comment) {
  CursorPause arrow;
  return m_commentPrompt ? m_commentPrompt(comment) : CommentAnswer::kCancelled;
}

std::string QtServices::ModuleFolder() {
  const QString dir = QCoreApplication::applicationDirPath();
  if (!dir.isEmpty()) return ToCp1252(dir + QLatin1Char('/'));
  // Qt names no folder whose name is not UTF-8: the name is taken from the
  // system, its bytes that are no characters shown as the replacement
  // character, so start-up can say which folder it cannot reach, never
  // falling back to the root folder.
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf));
  if (n <= 0 || static_cast<size_t>(n) >= sizeof(buf)) return std::string();
  std::string exe(buf, static_cast<size_t>(n));
  exe.erase(exe.rfind('/') + 1);
  return ToCp1252(QFile::decodeName(QByteArray::fromStdString(exe)));
}

}  // namespace plat
