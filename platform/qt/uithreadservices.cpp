#include "platform/qt/uithreadservices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace plat {

void UiThreadServices::OnUiThread(const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application there is no UI thread to wait for.
  if (!app || QThread::currentThread() == app->thread()) {
    call();
    return;
  }
  // Wrapped in a lambda: handed a std::function as it is, this Qt runs it on the caller's thread.
  QMetaObject::invokeMethod(app, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

int UiThreadServices::MessageBox(const std::string& text, const std::string& title, unsigned flags) {
  int result = 0;
  OnUiThread([&] { result = m_inner.MessageBox(text, title, flags); });
  return result;
}

bool UiThreadServices::FileDialog(const FileDialogRequest& request, std::string& path) {
  bool result = false;
  OnUiThread([&] { result = m_inner.FileDialog(request, path); });
  return result;
}

bool UiThreadServices::ShellOpen(const std::string& target, const std::string& parameters,
                                 const std::string& workDir) {
  bool result = false;
  OnUiThread([&] { result = m_inner.ShellOpen(target, parameters, workDir); });
  return result;
}

bool UiThreadServices::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& workDir) {
  bool result = false;
  OnUiThread([&] { result = m_inner.StartProgram(program, args, workDir); });
  return result;
}

int UiThreadServices::GetProfileInt(const std::string& section, const std::string& name,
                                    int defaultValue) {
  int result = defaultValue;
  OnUiThread([&] { result = m_inner.GetProfileInt(section, name, defaultValue); });
  return result;
}

bool UiThreadServices::WriteProfileInt(const std::string& section, const std::string& name, int value) {
  bool result = false;
  OnUiThread([&] { result = m_inner.WriteProfileInt(section, name, value); });
  return result;
}

std::string UiThreadServices::GetProfileString(const std::string& section, const std::string& name,
                                               const std::string& defaultValue) {
  std::string result = defaultValue;
  OnUiThread([&] { result = m_inner.GetProfileString(section, name, defaultValue); });
  return result;
}

bool UiThreadServices::WriteProfileString(const std::string& section, const std::string& name,
                                          const std::string& value) {
  bool result = false;
  OnUiThread([&] { result = m_inner.WriteProfileString(section, name, value); });
  return result;
}

bool UiThreadServices::DeleteProfileSection(const std::string& section) {
  bool result = false;
  OnUiThread([&] { result = m_inner.DeleteProfileSection(section); });
  return result;
}

bool UiThreadServices::DeleteProfileValue(const std::string& section, const std::string& name) {
  bool result = false;
  OnUiThread([&] { result = m_inner.DeleteProfileValue(section, name); });
  return result;
}

std::string UiThreadServices::RefusedProfileFile(std::string& what) {
  std::string result;
  OnUiThread([&] { result = m_inner.RefusedProfileFile(what); });
  return result;
}

std::string UiThreadServices::ModuleFolder() {
  std::string result;
  OnUiThread([&] { result = m_inner.ModuleFolder(); });
  return result;
}

IServices::CommentAnswer UiThreadServices::PromptComment(std::string& comment) {
  CommentAnswer result = CommentAnswer::kCancelled;
  OnUiThread([&] { result = m_inner.PromptComment(comment); });
  return result;
}

void UiThreadServices::WaitForTypingPause() {
  OnUiThread([&] { m_inner.WaitForTypingPause(); });
}

void UiThreadServices::Beep() {
  OnUiThread([&] { m_inner.Beep(); });
}

}  // namespace plat
