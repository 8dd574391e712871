// Services for tests: every call is recorded, answers come from queues.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/services.h"

namespace plat {

class ScriptedServices : public IServices {
public:
  struct Record {
    std::string kind;   // "MessageBox", "FileDialog", "ShellOpen", "GetProfileInt", ...
    std::string text;   // message text; profile name
    std::string title;  // message or dialog title; profile section
    unsigned flags = 0;
    FileDialogRequest request;
    std::string target;      // shell target or program
    std::string parameters;  // shell parameters; profile value written
    std::string workDir;
    std::vector<std::string> args;
    std::thread::id thread;
  };

  // Answers in order; an empty queue gives DefaultButton(flags).
  void QueueMessageBoxAnswer(int answer);
  // nullopt cancels; an empty queue cancels.
  void QueueFileDialogAnswer(std::optional<std::string> path);
  void SetShellOpenResult(bool ok);
  void SetStartProgramResult(bool ok);
  void SetModuleFolder(std::string folder);
  // nullopt cancels; an empty queue cancels.
  void QueueCommentAnswer(std::optional<std::string> comment);

  void SetProfileInt(const std::string& section, const std::string& name, int value);
  void SetProfileString(const std::string& section, const std::string& name, std::string value);
  std::optional<int> ProfileInt(const std::string& section, const std::string& name) const;
  std::optional<std::string> ProfileString(const std::string& section, const std::string& name) const;

  std::vector<Record> Calls() const;
  // The busy cursor's calls in order (true: on), kept apart from Calls().
  std::vector<bool> BusyCursorCalls() const;
  // How many calls were posted to the UI thread; they run as IServices' own.
  size_t PostedCalls() const;
  std::vector<std::string> MessageTexts() const;
  // Forgets the calls and the queued answers; profile values stay.
  void Clear();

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
  bool WriteProfileString(const std::string& section, const std::string& name,
                          const std::string& value) override;
  bool DeleteProfileSection(const std::string& section) override;
  bool DeleteProfileValue(const std::string& section, const std::string& name) override;
  std::string ModuleFolder() override;
  // A queued text is given for the caller to append.
  CommentAnswer PromptComment(std::string& comment) override;
  void Beep() override;
  void ShowBusyCursor(bool busy) override;
  void PostToUiThread(std::function<void()> call) override;

private:
  using Key = std::pair<std::string, std::string>;
  // The caller holds m_mutex.
  Record& Add(const char* kind);
  Record& AddProfile(const char* kind, const std::string& section, const std::string& name);

  mutable std::mutex m_mutex;
  std::vector<Record> m_calls;
  std::vector<bool> m_busyCursor;
  size_t m_posted = 0;
  std::deque<int> m_messageAnswers;
  std::deque<std::optional<std::string>> m_fileAnswers;
  std::deque<std::optional<std::string>> m_commentAnswers;
  bool m_shellOpenResult = true;
  bool m_startProgramResult = true;
  std::string m_moduleFolder;
  std::map<Key, int> m_ints;
  std::map<Key, std::string> m_strings;
};

// Installs services for a scope and restores the previous ones after it.
class ScopedServices {
public:
  explicit ScopedServices(IServices& services) : m_previous(SetServices(&services)) {}
  ~ScopedServices() { SetServices(m_previous); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

private:
  IServices* m_previous;
};

}  // namespace plat
