/*
 * Holds the process-wide services pointer and the fallback that answers before anything is
 * installed, a plain queue of calls posted for the UI thread, and the once-only filter for message
 * boxes. Services() reads an atomic pointer that SetServices swaps, so a null pointer always means
 * the fallback. PostToUiThread and WaitOnUiThread share one static queue; CPostBox wraps each
 * posted call in a check of a shared open flag. The free MessageBox consults the once-only sets
 * and then forwards to the installed services.
 */
#include "platform/core/services.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace plat {

// Only the type bits count; icon bits are ignored. MB_YESNO|MB_ICONQUESTION gives IDYES,
// MB_OKCANCEL gives IDOK.
int DefaultButton(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

namespace {

class FallbackServices final : public IServices {
public:
  int MessageBox(const std::string& text, const std::string& title, unsigned flags) override {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    return DefaultButton(flags);
  }
  bool FileDialog(const FileDialogRequest&, std::string&) override { return false; }
  bool ShellOpen(const std::string&, const std::string&, const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return false;
  }
  int GetProfileInt(const std::string& section, const std::string& name, int defaultValue) override {
    std::lock_guard lock(m_mutex);
    // Section and name are joined by a newline into one key, for example "View\nZoom".
    auto it = m_ints.find(section + '\n' + name);
    return it == m_ints.end() ? defaultValue : it->second;
  }
  bool WriteProfileInt(const std::string& section, const std::string& name, int value) override {
    std::lock_guard lock(m_mutex);
    m_ints[section + '\n' + name] = value;
    return true;
  }
  std::string GetProfileString(const std::string& section, const std::string& name,
                               const std::string& defaultValue) override {
    std::lock_guard lock(m_mutex);
    auto it = m_strings.find(section + '\n' + name);
    return it == m_strings.end() ? defaultValue : it->second;
  }
  bool WriteProfileString(const std::string& section, const std::string& name,
                          const std::string& value) override {
    std::lock_guard lock(m_mutex);
    m_strings[section + '\n' + name] = value;
    return true;
  }
  bool DeleteProfileSection(const std::string& section) override {
    std::lock_guard lock(m_mutex);
    // Matches by prefix including the newline, so deleting section "A" leaves values of section
    // "AB".
    const auto inSection = [&](const auto& value) { return value.first.rfind(section + '\n', 0) == 0; };
    std::erase_if(m_ints, inSection);
    std::erase_if(m_strings, inSection);
    return true;
  }
  bool DeleteProfileValue(const std::string& section, const std::string& name) override {
    std::lock_guard lock(m_mutex);
    // A name may sit in either map, so both are erased; erasing an absent key does nothing, and
    // the result is still true.
    m_ints.erase(section + '\n' + name);
    m_strings.erase(section + '\n' + name);
    return true;
  }
  std::string ModuleFolder() override { return std::string(); }
  CommentAnswer PromptComment(std::string&) override { return CommentAnswer::kCancelled; }

private:
  std::mutex m_mutex;
  std::map<std::string, int> m_ints;
  std::map<std::string, std::string> m_strings;
};

FallbackServices g_fallback;
// Atomic so a pointer installed on one thread is seen by others calling Services().
std::atomic<IServices*> g_services{nullptr};

}  // namespace

IServices& Services() {
  IServices* s = g_services.load();
  return s ? *s : g_fallback;
}

IServices* SetServices(IServices* services) { return g_services.exchange(services); }

namespace {

// The calls posted without Qt's event queue, for the thread that waits.
struct PostedCalls {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> calls;
};

PostedCalls& Posted() {
  // A function-local static, built once on first use.
  static PostedCalls posted;
  return posted;
}

}  // namespace

void IServices::PostToUiThread(std::function<void()> call) {
  PostedCalls& p = Posted();
  {
    std::lock_guard lock(p.mutex);
    p.calls.push_back(std::move(call));
  }
  // Notified after the lock is released, so the woken waiter can take the lock at once.
  p.posted.notify_all();
}

void IServices::WaitOnUiThread(const std::function<bool()>& done) {
  PostedCalls& p = Posted();
  while (!done()) {
    std::function<void()> call;
    {
      std::unique_lock lock(p.mutex);
      // done may also hold by the clock (a test's time limit): asked again now and then.
      if (!p.posted.wait_for(lock, std::chrono::milliseconds(50), [&p] { return !p.calls.empty(); })) continue;
      call = std::move(p.calls.front());
      p.calls.pop_front();
    }
    // The call runs outside the lock, so it may post further calls without deadlocking.
    call();
  }
}

void CPostBox::Post(std::function<void()> call) {
  // The lambda copies the shared flag pointer, so the flag outlives the box; once Close sets it
  // false, any call still queued is skipped.
  Services().PostToUiThread([open = m_open, call = std::move(call)] {
    if (*open) call();
  });
}

namespace {
std::mutex g_onceMutex;
bool g_onceOnly = false;
// g_onceTexts holds the marked texts, g_shownOnce those already shown since the mode was turned
// on.
std::set<std::string> g_onceTexts;  // the texts that are to show once
std::set<std::string> g_shownOnce;
}  // namespace

void ShowRepeatedBoxesOnce(bool on) {
  std::lock_guard lock(g_onceMutex);
  g_onceOnly = on;
  g_onceTexts.clear();
  g_shownOnce.clear();
}

void ShowOnceWhileOn(const std::string& text) {
  std::lock_guard lock(g_onceMutex);
  if (g_onceOnly) g_onceTexts.insert(text);
}

int MessageBox(const std::string& text, const std::string& title, unsigned flags) {
  if ((flags & MB_TYPEMASK) == MB_OK) {
    std::lock_guard lock(g_onceMutex);
    // The first box of a marked text inserts it and shows; a later one fails to insert and returns
    // IDOK without showing.
    if (g_onceOnly && g_onceTexts.count(text) && !g_shownOnce.insert(text).second) return IDOK;
  }
  return Services().MessageBox(text, title, flags);
}

}  // namespace plat
