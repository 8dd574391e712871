/*
 * Plays a user against dialogs that have no screen. Creating a window records its template id and
 * makes its factory this thread's current one, so each later RunModal on the thread takes the next
 * script queued for its template from that factory. RunModal shows the window, runs the dialog's
 * init, plays the script, then cancels whatever the script left open.
 */
#include "tests/support/fakewindow.h"

namespace plat {

namespace {
// The script of the dialog being run; windows know their factory through it.
thread_local FakeWindowFactory* t_factory = nullptr;
}

void FakeDialogWindow::Type(int id, const std::string& text) {
  m_controls[id].text = text;
  m_events.WindowNotify(id, EN_CHANGE);
}

void FakeDialogWindow::SetText(int id, const std::string& text) {
  std::string& now = m_controls[id].text;
  // An unchanged text sends no EN_CHANGE, and id 0 never notifies, even when changed.
  if (now == text) return;
  now = text;
  if (id != 0) m_events.WindowNotify(id, EN_CHANGE);
}

void FakeDialogWindow::Click(int id) { m_events.WindowNotify(id, BN_CLICKED); }

void FakeDialogWindow::Select(int id, int index) {
  m_controls[id].sel = index;
  m_events.WindowNotify(id, CBN_SELCHANGE);
}

int FakeDialogWindow::AddString(int id, const std::string& text) {
  m_controls[id].items.push_back(text);
  // Returns the new item's index: the first string added to a control gets 0.
  return static_cast<int>(m_controls[id].items.size()) - 1;
}

std::string FakeDialogWindow::GetItemText(int id, int index) {
  const auto& items = m_controls[id].items;
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : std::string();
}

void FakeDialogWindow::MoveWindow(int x, int y) {
  // Keeps the size: a 400x300 window moved to (10,20) becomes {10,20,410,320}.
  m_rect = Rect{x, y, x + m_rect.Width(), y + m_rect.Height()};
}

int FakeDialogWindow::RunModal() {
  // Reset so one window can run modally more than once.
  m_ended = false;
  m_code = -1;
  m_shown = true;
  m_events.WindowInit();
  // No window built on this thread, or no script left for the template: the user does nothing and
  // the dialog is cancelled.
  FakeWindowFactory::Script script = t_factory ? t_factory->TakeScript(m_templateId) : nullptr;
  if (script) script(*this);
  // A script that leaves the dialog open ends like a user closing it.
  if (!m_ended) m_events.WindowNotify(2, BN_CLICKED);
  // A cancel handler that does not end the dialog is overridden: it ends with code 2.
  if (!m_ended) EndModal(2);
  m_shown = false;
  return m_code;
}

void FakeDialogWindow::EndModal(int code) {
  m_ended = true;
  m_code = code;
}

std::unique_ptr<IDialogWindow> FakeWindowFactory::CreateDialogWindow(unsigned templateId, IDialogEvents& events,
                                                                     IDialogWindow*, bool child) {
  t_factory = this;
  m_built.push_back(templateId);
  (void)child;
  return std::make_unique<FakeDialogWindow>(templateId, events);
}

FakeWindowFactory::Script FakeWindowFactory::TakeScript(unsigned templateId) {
  auto it = m_scripts.find(templateId);
  // Each queued script plays once, oldest first.
  if (it == m_scripts.end() || it->second.empty()) return nullptr;
  Script s = std::move(it->second.front());
  it->second.pop_front();
  return s;
}

}  // namespace plat
