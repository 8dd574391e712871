// The way from worker threads to the UI thread, on Qt's queued delivery to the
// application object: a service call on the UI thread goes straight through,
// one from a worker blocks the worker until the UI thread has answered it; a
// posted call (PostToUiThread) joins the same queue and the worker goes on.
#pragma once

#include <functional>

#include "platform/core/services.h"

namespace plat {

class UiThreadServices : public IServices {
public:
  explicit UiThreadServices(IServices& inner) : m_inner(inner) {}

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
  CommentAnswer PromptComment(std::string& comment) override;
  void Beep() override;
  void WaitForTypingPause() override;
  void ShowBusyCursor(bool busy) override;
  void PostToUiThread(std::function<void()> call) override;
  // On the UI thread only: the posted calls arrive there.
  void WaitOnUiThread(const std::function<bool()>& done) override;

private:
  // Runs call on the UI thread, waiting for it when called from elsewhere.
  void OnUiThread(const std::function<void()>& call);

  IServices& m_inner;
};

}  // namespace plat
