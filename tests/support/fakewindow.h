// Windows without a screen, for tests of dialog logic: every control id exists
// with its text, state and list; a test script plays the user while the dialog
// runs "modally".
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/dialogwindow.h"

namespace plat {

class FakeDialogWindow : public IDialogWindow {
public:
  struct Control {
    std::string text;
    bool enabled = true;
    bool visible = true;
    int check = 0;
    std::vector<std::string> items;
    int sel = -1;
  };

  FakeDialogWindow(unsigned templateId, IDialogEvents& events) : m_templateId(templateId), m_events(events) {}

  // What the user does: type into an edit (sends EN_CHANGE), click a button.
  void Type(int id, const std::string& text);
  void Click(int id);
  void Select(int id, int index);  // sends CBN_SELCHANGE
  void PressHelp(int id) { m_events.WindowHelp(id); }
  // Any other notification, such as a control gaining the focus.
  void Notify(int id, int notification) { m_events.WindowNotify(id, notification); }
  bool Ended() const { return m_ended; }
  unsigned TemplateId() const { return m_templateId; }
  Control& At(int id) { return m_controls[id]; }

  int RunModal() override;
  void EndModal(int code) override;
  void ShowWindow(bool show) override { m_shown = show; }
  bool IsWindowVisible() override { return m_shown; }
  void EnableWindow(bool enable) override { m_enabled = enable; }
  bool IsWindowEnabled() const { return m_enabled; }
  bool HasControl(int id) override { return m_known.empty() || m_known.count(id) > 0 || id == 0; }
  // An edit whose text the program changes tells its dialog (EN_CHANGE), as a
  // real edit does; no other control has a handler for that notification.
  void SetText(int id, const std::string& text) override;
  std::string GetText(int id) override { return m_controls[id].text; }
  void Enable(int id, bool enable) override { m_controls[id].enabled = enable; }
  bool IsEnabled(int id) override { return m_controls[id].enabled; }
  void Show(int id, bool show) override { m_controls[id].visible = show; }
  bool IsVisible(int id) override { return m_controls[id].visible; }
  void SetCheck(int id, int state) override { m_controls[id].check = state; }
  int GetCheck(int id) override { return m_controls[id].check; }
  void SetFocus(int id) override { m_focus = id; }
  void SetFont(int id, const FontSpec& font) override { m_fonts[id] = font; }
  void SetLinkStyle(int id, int rgb) override { m_linkColours[id] = rgb; }
  void SetCustomGroupStyle(int id) override { m_customGroups[id] = true; }
  void ResetContent(int id) override { m_controls[id].items.clear(), m_controls[id].sel = -1; }
  int AddString(int id, const std::string& text) override;
  int GetCount(int id) override { return static_cast<int>(m_controls[id].items.size()); }
  int GetCurSel(int id) override { return m_controls[id].sel; }
  void SetCurSel(int id, int index) override { m_controls[id].sel = index; }
  std::string GetItemText(int id, int index) override;
  void CenterWindow() override { m_centred = true; }
  Rect GetWindowRect() override { return m_rect; }
  Rect GetControlRect(int) override { return Rect{0, 0, 100, 100}; }
  void MoveWindow(int x, int y) override;

  // Restricts the ids that exist (empty: all).
  std::map<int, bool> m_known;
  bool m_centred = false;
  std::map<int, FontSpec> m_fonts;
  std::map<int, int> m_linkColours;
  std::map<int, bool> m_customGroups;
  int m_focus = 0;

private:
  unsigned m_templateId;
  IDialogEvents& m_events;
  std::map<int, Control> m_controls;
  bool m_ended = false;
  bool m_shown = false;
  bool m_enabled = true;
  int m_code = -1;
  Rect m_rect{0, 0, 400, 300};
};

// Builds fake windows; the next script queued for a template plays the user
// while that dialog runs modally (no script: the user cancels).
class FakeWindowFactory : public IWindowFactory {
public:
  using Script = std::function<void(FakeDialogWindow&)>;
  void QueueScript(unsigned templateId, Script script) { m_scripts[templateId].push_back(std::move(script)); }
  // The windows built so far, in order (alive or not: only their template ids).
  const std::vector<unsigned>& Built() const { return m_built; }

  std::unique_ptr<IDialogWindow> CreateDialogWindow(unsigned templateId, IDialogEvents& events,
                                                    IDialogWindow* parent, bool child) override;
  Script TakeScript(unsigned templateId);

private:
  std::map<unsigned, std::deque<Script>> m_scripts;
  std::vector<unsigned> m_built;
};

// Installs a factory for a scope.
class ScopedWindowFactory {
public:
  explicit ScopedWindowFactory(IWindowFactory& f) : m_previous(SetWindowFactory(&f)) {}
  ~ScopedWindowFactory() { SetWindowFactory(m_previous); }
  ScopedWindowFactory(const ScopedWindowFactory&) = delete;
  ScopedWindowFactory& operator=(const ScopedWindowFactory&) = delete;

private:
  IWindowFactory* m_previous;
};

}  // namespace plat
