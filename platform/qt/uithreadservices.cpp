/*
 * Runs each service of the wrapped inner object on the application's thread, with the caller
 * waiting for it. OnUiThread runs the call at once when the caller is already on that thread or no
 * application exists; otherwise it hands it over as a blocking queued invocation. Every wrapped
 * service below goes through OnUiThread and copies the inner result back into a local.
 * PostToUiThread queues a call without waiting, and WaitOnUiThread turns the event loop until a
 * condition holds.
 */
#include "platform/qt/uithreadservices.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

namespace plat {

// The call is captured by reference: the caller stays blocked until it has run, so the reference
// outlives it.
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

// The call is moved into the lambda because the caller does not wait. It is queued even when the
// caller is on the UI thread, so it runs on a later turn of the event loop. Without an application
// it is left to the base class.
void UiThreadServices::PostToUiThread(std::function<void()> call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return IServices::PostToUiThread(std::move(call));
  QMetaObject::invokeMethod(app, [call = std::move(call)] { call(); }, Qt::QueuedConnection);
}

// The active modal widget is noted once, at the start, and user input is let through only while a
// different one is active. When that window closes again, input is held back once more.
void UiThreadServices::WaitOnUiThread(const std::function<bool()>& done) {
  if (!QCoreApplication::instance()) return IServices::WaitOnUiThread(done);
  // The windows paint meanwhile, but user input waits until a window modal
  // over the waiting one opens (a progress window with its Cancel), so a click
  // cannot start the waiting step again.
  const QWidget* const modal = QApplication::activeModalWidget();
  while (!done()) {
    const bool input = QApplication::activeModalWidget() != modal;
    // WaitForMoreEvents makes each pass sleep until some event arrives, so done is tested again
    // only after an event has been handled.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                    (input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
  }
}

void UiThreadServices::ShowBusyCursor(bool busy) {
  OnUiThread([&] { m_inner.ShowBusyCursor(busy); });
}

// The local result is written through the lambda's reference capture; OnUiThread always runs the
// lambda before returning.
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
  // The inner call writes into the caller's what on the UI thread while the caller is blocked.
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

// The inner wait returns at once off the UI thread, so this is what lets a worker wait. The worker
// stays blocked for the whole pause.
void UiThreadServices::WaitForTypingPause() {
  OnUiThread([&] { m_inner.WaitForTypingPause(); });
}

void UiThreadServices::Beep() {
  OnUiThread([&] { m_inner.Beep(); });
}

}  // namespace plat
