/*
 * Implements the scripted services. Each overridden call takes m_mutex, appends a Record through
 * Add (stamped with its kind and the calling thread), and answers from the front of a queue, from
 * a set result, or from the in-memory profile maps. Tests prime answers with the Queue and Set
 * methods before the code under test runs, then read Calls, MessageTexts, BusyCursorCalls and
 * PostedCalls afterwards. Profile values live in two maps keyed by (section, name), which the Set
 * and Profile accessors share with the Get, Write and Delete overrides, so a write is seen by
 * later reads.
 */
#include "tests/support/scriptedservices.h"

namespace plat {

// The returned reference points into m_calls and stays valid only until the next emplace_back, so
// callers fill it at once while still holding the lock.
ScriptedServices::Record& ScriptedServices::Add(const char* kind) {
  Record& r = m_calls.emplace_back();
  r.kind = kind;
  r.thread = std::this_thread::get_id();
  return r;
}

// Section goes into title and name into text, as Record's field notes say, so profile calls can be
// checked in Calls() the same way as messages.
ScriptedServices::Record& ScriptedServices::AddProfile(const char* kind, const std::string& section,
                                                       const std::string& name) {
  Record& r = Add(kind);
  r.title = section;
  r.text = name;
  return r;
}

void ScriptedServices::QueueMessageBoxAnswer(int answer) {
  std::lock_guard lock(m_mutex);
  m_messageAnswers.push_back(answer);
}

void ScriptedServices::QueueFileDialogAnswer(std::optional<std::string> path) {
  std::lock_guard lock(m_mutex);
  m_fileAnswers.push_back(std::move(path));
}

void ScriptedServices::SetShellOpenResult(bool ok) {
  std::lock_guard lock(m_mutex);
  m_shellOpenResult = ok;
}

void ScriptedServices::SetStartProgramResult(bool ok) {
  std::lock_guard lock(m_mutex);
  m_startProgramResult = ok;
}

void ScriptedServices::SetModuleFolder(std::string folder) {
  std::lock_guard lock(m_mutex);
  m_moduleFolder = std::move(folder);
}

void ScriptedServices::SetProfileInt(const std::string& section, const std::string& name, int value) {
  std::lock_guard lock(m_mutex);
  m_ints[{section, name}] = value;
}

void ScriptedServices::SetProfileString(const std::string& section, const std::string& name,
                                        std::string value) {
  std::lock_guard lock(m_mutex);
  m_strings[{section, name}] = std::move(value);
}

std::optional<int> ScriptedServices::ProfileInt(const std::string& section,
                                                const std::string& name) const {
  std::lock_guard lock(m_mutex);
  auto it = m_ints.find({section, name});
  if (it == m_ints.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ScriptedServices::ProfileString(const std::string& section,
                                                           const std::string& name) const {
  std::lock_guard lock(m_mutex);
  auto it = m_strings.find({section, name});
  if (it == m_strings.end()) return std::nullopt;
  return it->second;
}

// Returns a copy, so a test can inspect it while other threads keep recording.
std::vector<ScriptedServices::Record> ScriptedServices::Calls() const {
  std::lock_guard lock(m_mutex);
  return m_calls;
}

std::vector<std::string> ScriptedServices::MessageTexts() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> texts;
  for (const Record& r : m_calls)
    if (r.kind == "MessageBox") texts.push_back(r.text);
  return texts;
}

// The call count m_posted, the shell and program results, the module folder and both profile maps
// are left as they are.
void ScriptedServices::Clear() {
  std::lock_guard lock(m_mutex);
  m_calls.clear();
  m_messageAnswers.clear();
  m_fileAnswers.clear();
  m_commentAnswers.clear();
  m_busyCursor.clear();
}

// Queued answers are served first in, first out; for example, with 6 then 7 queued, the first two
// calls return 6 and 7 and the third falls back to DefaultButton(flags).
int ScriptedServices::MessageBox(const std::string& text, const std::string& title, unsigned flags) {
  std::lock_guard lock(m_mutex);
  Record& r = Add("MessageBox");
  r.text = text;
  r.title = title;
  r.flags = flags;
  if (m_messageAnswers.empty()) return DefaultButton(flags);
  int answer = m_messageAnswers.front();
  m_messageAnswers.pop_front();
  return answer;
}

// An empty queue and a queued nullopt both return false and leave path untouched; the call is
// recorded either way.
bool ScriptedServices::FileDialog(const FileDialogRequest& request, std::string& path) {
  std::lock_guard lock(m_mutex);
  Record& r = Add("FileDialog");
  r.title = request.title;
  r.request = request;
  if (m_fileAnswers.empty()) return false;
  std::optional<std::string> answer = std::move(m_fileAnswers.front());
  m_fileAnswers.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

bool ScriptedServices::ShellOpen(const std::string& target, const std::string& parameters,
                                 const std::string& workDir) {
  std::lock_guard lock(m_mutex);
  Record& r = Add("ShellOpen");
  r.target = target;
  r.parameters = parameters;
  r.workDir = workDir;
  return m_shellOpenResult;
}

bool ScriptedServices::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& workDir) {
  std::lock_guard lock(m_mutex);
  Record& r = Add("StartProgram");
  r.target = program;
  r.workDir = workDir;
  r.args = args;
  return m_startProgramResult;
}

// Only m_ints is read, so a value set as a string under the same key is not seen and defaultValue
// comes back.
int ScriptedServices::GetProfileInt(const std::string& section, const std::string& name,
                                    int defaultValue) {
  std::lock_guard lock(m_mutex);
  AddProfile("GetProfileInt", section, name);
  auto it = m_ints.find({section, name});
  return it == m_ints.end() ? defaultValue : it->second;
}

bool ScriptedServices::WriteProfileInt(const std::string& section, const std::string& name, int value) {
  std::lock_guard lock(m_mutex);
  Record& r = AddProfile("WriteProfileInt", section, name);
  r.parameters = std::to_string(value);
  m_ints[{section, name}] = value;
  return true;
}

std::string ScriptedServices::GetProfileString(const std::string& section, const std::string& name,
                                               const std::string& defaultValue) {
  std::lock_guard lock(m_mutex);
  AddProfile("GetProfileString", section, name);
  auto it = m_strings.find({section, name});
  return it == m_strings.end() ? defaultValue : it->second;
}

bool ScriptedServices::WriteProfileString(const std::string& section, const std::string& name,
                                          const std::string& value) {
  std::lock_guard lock(m_mutex);
  Record& r = AddProfile("WriteProfileString", section, name);
  r.parameters = value;
  m_strings[{section, name}] = value;
  return true;
}

// value.first is the Key pair, so the lambda matches on its section part and removes every name in
// that section from both maps; the record's text is empty.
bool ScriptedServices::DeleteProfileSection(const std::string& section) {
  std::lock_guard lock(m_mutex);
  AddProfile("DeleteProfileSection", section, std::string());
  const auto inSection = [&](const auto& value) { return value.first.first == section; };
  std::erase_if(m_ints, inSection);
  std::erase_if(m_strings, inSection);
  return true;
}

// Erasing from both maps removes the key whether it was held as an int or as a string; a missing
// key is not an error and still returns true.
bool ScriptedServices::DeleteProfileValue(const std::string& section, const std::string& name) {
  std::lock_guard lock(m_mutex);
  AddProfile("DeleteProfileValue", section, name);
  m_ints.erase({section, name});
  m_strings.erase({section, name});
  return true;
}

void ScriptedServices::QueueCommentAnswer(std::optional<std::string> comment) {
  std::lock_guard lock(m_mutex);
  m_commentAnswers.push_back(std::move(comment));
}

// The call is recorded before the queue is checked; only a queued string is assigned to comment,
// and an empty queue or a queued nullopt leaves it unchanged.
IServices::CommentAnswer ScriptedServices::PromptComment(std::string& comment) {
  std::lock_guard lock(m_mutex);
  Add("PromptComment");
  if (m_commentAnswers.empty()) return CommentAnswer::kCancelled;
  std::optional<std::string> answer = std::move(m_commentAnswers.front());
  m_commentAnswers.pop_front();
  if (!answer) return CommentAnswer::kCancelled;
  comment = *answer;
  return CommentAnswer::kGiven;
}

// The busy cursor is kept out of m_calls, so turning it on and off does not change what Calls()
// returns.
void ScriptedServices::ShowBusyCursor(bool busy) {
  std::lock_guard lock(m_mutex);
  m_busyCursor.push_back(busy);
}

std::vector<bool> ScriptedServices::BusyCursorCalls() const {
  std::lock_guard lock(m_mutex);
  return m_busyCursor;
}

size_t ScriptedServices::PostedCalls() const {
  std::lock_guard lock(m_mutex);
  return m_posted;
}

// The lock covers only the count and is released before the base class is called. If the base runs
// the call at once and that call uses these services, a held non-recursive m_mutex would deadlock.
void ScriptedServices::PostToUiThread(std::function<void()> call) {
  {
    std::lock_guard lock(m_mutex);
    ++m_posted;
  }
  IServices::PostToUiThread(std::move(call));
}

void ScriptedServices::Beep() {
  std::lock_guard lock(m_mutex);
  Add("Beep");
}

// Returns an empty string until SetModuleFolder has been called; each call is still recorded.
std::string ScriptedServices::ModuleFolder() {
  std::lock_guard lock(m_mutex);
  Add("ModuleFolder");
  return m_moduleFolder;
}

}  // namespace plat
