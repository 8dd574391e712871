// The services on Qt: message boxes, file dialogs, shell "open", external
// programs, profile values in QSettings, the busy cursor. UI thread only; wrap
// it in UiThreadServices for calls from workers and the calls they post.
#pragma once

#include <QString>

class QWidget;

#include <functional>

#include "platform/core/services.h"

namespace plat {

// The width a message box needs so that a window manager shows its title whole.
int MessageBoxTitleWidth(const QString& title);

// The window that owns a new dialog or message box: the active window, except
// that a floating bar (a tool window) hands it on to the window it floats
// over, so nothing is centred over a toolbar. Null when no window is active.
QWidget* DialogOwner();

class QtServices : public IServices {
public:
  int MessageBox(const std::string& text, const std::string& title, unsigned flags) override;
  bool FileDialog(const FileDialogRequest& request, std::string& path) override;
  bool ShellOpen(const std::string& target, const std::string& parameters,
                 const std::string& workDir) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workDir) override;
  int GetProfileInt(const std::string& section, const std::string& name, int defaultValue) override;
  bool WriteProfileInt(const std::string& section, const std::string& name, int value) override;
  std::string GetProfileString(const std::string& section, const std::string& name,
                               const std::string& defaultValue) override;
  bool DeleteProfileSection(const std::string& section) override;
  bool DeleteProfileValue(const std::string& section, const std::string& name) override;
  bool WriteProfileString(const std::string& section, const std::string& name,
                          const std::string& value) override;
  std::string RefusedProfileFile(std::string& what) override;
  std::string ModuleFolder() override;
  // Shows the comment dialog the application set; false when none is set.
  CommentAnswer PromptComment(std::string& comment) override;
  void Beep() override;
  void WaitForTypingPause() override;
  void ShowBusyCursor(bool busy) override;

  void SetCommentPrompt(std::function<CommentAnswer(std::string&)> prompt) { m_commentPrompt = std::move(prompt); }

private:
  std::function<CommentAnswer(std::string&)> m_commentPrompt;
};

// "Desc (*.x)|*.x|All Files (*.*)|*.*||" as Qt's "Desc (*.x);;All Files (*.*)".
QString QtFileFilter(const std::string& filter);

}  // namespace plat
