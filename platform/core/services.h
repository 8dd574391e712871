// The window-facing services the model and file logic reach the user through.
// No Qt here: the application installs an implementation built on Qt, tests a
// scripted one. Every text is 8-bit code page 1252, as the core keeps it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Message box buttons and icons (combined with |), and the button chosen.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct FileDialogRequest {
  bool open = true;            // open dialog, else save dialog
  std::string filter;          // "SVD Files (*.svd)|*.svd|All Files (*.*)|*.*||"
  std::string title;           // "Open SVD File"
  std::string initialName;     // "*.svd"
  std::string defaultExt;      // "svd"
  std::string initialDir;      // folder the dialog starts in
  bool fileMustExist = false;  // the chosen file must exist
  bool pathMustExist = true;   // the chosen folder must exist
};

class IServices {
public:
  virtual ~IServices() = default;

  // An empty title means the application's own title. Returns IDOK, IDYES, ...
  virtual int MessageBox(const std::string& text, const std::string& title, unsigned flags) = 0;

  // True with the chosen full path in path; false when cancelled.
  virtual bool FileDialog(const FileDialogRequest& request, std::string& path) = 0;

  // The shell's "open": a program is started with the parameters, anything else
  // opened with the desktop's handler. Returns whether it started.
  virtual bool ShellOpen(const std::string& target, const std::string& parameters,
                         const std::string& workDir) = 0;

  // Starts an external program, detached.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workDir) = 0;

  // Profile (registry) values by section and name.
  virtual int GetProfileInt(const std::string& section, const std::string& name, int defaultValue) = 0;
  virtual bool WriteProfileInt(const std::string& section, const std::string& name, int value) = 0;
  virtual std::string GetProfileString(const std::string& section, const std::string& name,
                                       const std::string& defaultValue) = 0;
  virtual bool WriteProfileString(const std::string& section, const std::string& name,
                                  const std::string& value) = 0;
  // Removes a section with every value in it; true when it is gone.
  virtual bool DeleteProfileSection(const std::string& section) = 0;
  // Removes one value; true when it is gone (or was never there).
  virtual bool DeleteProfileValue(const std::string& section, const std::string& name) = 0;
  // The file the profile is kept in when something other than a regular file
  // stands in its place (a pipe, say), with what stands there in what: no
  // value is then read (each read gives its default) or written. Empty when the
  // profile can be kept.
  virtual std::string RefusedProfileFile(std::string& what) {
    what.clear();
    return std::string();
  }

  // The executable's folder, with a trailing separator; empty when unknown.
  virtual std::string ModuleFolder() = 0;

  // How the comment prompt ended.
  enum class CommentAnswer {
    kCancelled,
    kGiven,        // the confirmed text (never empty) is in comment, for the caller to append
    kRecorded,     // the comment dialog appended it to the comment file in its own OK
    kNotRecorded,  // confirmed, but the dialog could not append it, and said so
  };
  // Asks for the comment on a change of a default ("Add Comments").
  virtual CommentAnswer PromptComment(std::string& comment) = 0;

  // The default beep.
  virtual void Beep() {}

  // Returns once the user has stopped typing for a moment, at once when nothing
  // is being typed: a box shown now would take the keys still coming.
  virtual void WaitForTypingPause() {}

  // The busy cursor over every window while a long step runs (true) and back
  // (false); calls nest.
  virtual void ShowBusyCursor(bool busy) { (void)busy; }

  // The one way from a worker thread to the windows: call runs on the UI
  // thread after every call posted before it, and the caller goes on at once.
  // Here a plain queue that WaitOnUiThread runs; the Qt services hand the call
  // to Qt's event queue.
  virtual void PostToUiThread(std::function<void()> call);
  // On the UI thread, while workers run: runs what they post (the windows
  // stay alive) until done() holds. done is asked again after every call.
  virtual void WaitOnUiThread(const std::function<bool()>& done);
};

// Calls a dialog's workers post to it (IServices::PostToUiThread): they run
// on the UI thread in posting order while the box is open; those still on
// their way when it closes are dropped, so none reaches an object gone. Post
// from any thread; close on the UI thread.
class CPostBox {
public:
  CPostBox() = default;
  ~CPostBox() { Close(); }
  CPostBox(const CPostBox&) = delete;
  CPostBox& operator=(const CPostBox&) = delete;

  void Post(std::function<void()> call);
  void Close() { *m_open = false; }

private:
  // Only the UI thread reads or writes the flag; workers copy the pointer.
  const std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
};

// The installed services. Before anything is installed a fallback answers: it
// writes message boxes to standard error and picks the default button, cancels
// file dialogs, and keeps profile values in memory.
IServices& Services();

// Installs services (not owned); nullptr restores the fallback. Returns the previous one.
IServices* SetServices(IServices* services);

// Shorthand for the application's plain message box: text only, default title, OK.
int MessageBox(const std::string& text, const std::string& title = std::string(),
               unsigned flags = MB_OK);

// While on, a box with only OK whose text was marked by ShowOnceWhileOn and
// was shown since it was turned on is not shown again (the same unreadable
// file met by every reader at start-up); every other box shows as ever, so a
// dialog's refusal still speaks each time. Turning it on or off forgets both.
void ShowRepeatedBoxesOnce(bool on);
void ShowOnceWhileOn(const std::string& text);

// The button a message box of these flags gives when it is simply accepted.
int DefaultButton(unsigned flags);

}  // namespace plat
