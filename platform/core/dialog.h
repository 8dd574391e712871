// Dialogs that are objects first and windows only when shown: a dialog can be
// built on any thread, read and write its data and be destroyed without ever
// having a window. DoModal (or Create, for a page inside another dialog) builds
// the window from the layout registered for the template id.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/dialogwindow.h"

using UINT = unsigned;

class CDialog;

// Anything a dialog can be parented to.
class CWnd {
public:
  virtual ~CWnd() = default;
  plat::IDialogWindow* Window() const { return m_window.get(); }
  bool HasWindow() const { return m_window != nullptr; }

protected:
  std::unique_ptr<plat::IDialogWindow> m_window;
};

// Data exchange between controls and values; a failed conversion has already
// told the user and ends the exchange.
class CDataExchange {
public:
  CDataExchange(CDialog* dialog, bool save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
  [[noreturn]] void Fail();
  CDialog* m_pDlgWnd;
  bool m_bSaveAndValidate;
};

void DDX_Text(CDataExchange* pDX, int id, float& value);
// A double keeps its precision both ways: shown with up to fifteen significant digits.
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// A text the result files will hold. They are code page 1252, so a text with
// a character outside it is refused with a message that names field and the
// characters; the control keeps what was typed.
void DDX_FileText(CDataExchange* pDX, int id, std::string& value, const std::string& field);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// A radio group given by its buttons in order; value is the index checked, -1 none.
void DDX_Radio(CDataExchange* pDX, const std::vector<int>& ids, int& value);
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);

// Text of a float as the dialogs show it: six significant digits.
std::string FloatToDialogText(float value);
// Parses a number as the dialogs accept it (surrounding blanks allowed).
bool ParseDialogFloat(const std::string& text, float& value);
bool ParseDialogInt(const std::string& text, int& value);

class CDialog : public CWnd, private plat::IDialogEvents {
public:
  enum { IDOK = 1, IDCANCEL = 2 };

  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Builds the window, runs it modally and destroys it; the code given to
  // EndDialog, or -1 when the window could not be built.
  virtual int DoModal();
  // Builds the window as a child page of parent (hidden); false on failure.
  bool Create(UINT templateId, CWnd* parent);
  // Builds the window as a top-level window that is not modal (hidden until
  // shown); false on failure.
  bool CreateModeless(CWnd* parent);
  void DestroyWindow();

  void EndDialog(int result);
  // Controls to values (save) or values to controls; false when a control's
  // text was refused.
  bool UpdateData(bool save = true);

  virtual bool OnInitDialog() { return true; }
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK();
  virtual void OnCancel();
  // The help key over a control (id) or over nothing (0); a dialog without
  // help of its own gives the framework's.
  virtual void OnHelpInfo(int /*id*/) { ShowFrameworkHelp(); }
  // The framework's help, which the main window's help key gives too; the
  // application installs it (until then there is none).
  static void SetFrameworkHelp(std::function<void()> help);
  static void ShowFrameworkHelp();
  // Just before the window goes away.
  virtual void OnDestroy() {}
  // The background of an edit (type: plat::CTLCOLOR_EDIT, or CTLCOLOR_STATIC
  // for one disabled or read-only): 0xRRGGBB, or -1, the framework's default.
  virtual int OnCtlColor(int /*id*/, int /*type*/) { return -1; }
  // The window is built and about to be attached to this object, before its
  // initialisation: a dialog may change its style here.
  virtual void PreSubclassWindow() {}

  // Window style bits; a window starts with its template's: a pop-up dialog
  // frame with a caption and a system menu.
  enum : unsigned {
    WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_DISABLED = 0x08000000u, WS_CAPTION = 0x00C00000u,
    WS_SYSMENU = 0x00080000u, DS_MODALFRAME = 0x00000080u
  };
  unsigned GetStyle() const { return m_dwStyle; }
  // Sets the style; the disabled bit takes effect on the window at once.
  void SetStyle(unsigned style);
  // Enables or disables the window, its style following.
  void EnableWindow(bool enable) { SetStyle(enable ? m_dwStyle & ~WS_DISABLED : m_dwStyle | WS_DISABLED); }

  UINT GetTemplateId() const { return m_nIDTemplate; }
  CWnd* GetParent() const { return m_pParentWnd; }

  // Controls by id; without a window these do nothing and read as empty.
  bool HasControl(int id) const;
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void EnableControl(int id, bool enable);
  bool IsControlEnabled(int id) const;
  void ShowControl(int id, bool show);
  bool IsControlVisible(int id) const;
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;
  // Checks id and unchecks the others from first to last.
  void CheckRadioButton(int first, int last, int id);
  // The keyboard focus to the control, its whole text selected (what the user
  // types next replaces it), when it is enabled and shown; false otherwise.
  bool FocusControl(int id);
  // After a refused value: the keyboard to the first of fields (those the
  // message names, in its order) that the user can reach, as FocusControl
  // gives it. False when none can take it; the keyboard then stays where it was.
  bool FocusRefusedField(const std::vector<int>& fields);
  // A refused value: its message in a box under caption (flags as the box's),
  // then the keyboard in the field the message names first.
  void ShowRefusal(const std::string& message, const std::string& caption, const std::vector<int>& fields,
                   unsigned flags = 0);
  void CenterWindow();
  void SetWindowText(const std::string& text) { SetDlgItemText(0, text); }

  // Handlers by control id and notification.
  void OnNotify(int id, int notification, std::function<void()> handler);
  // What a control attached to the dialog answers for itself: its look as it
  // is drawn, the cursor over it, its painting.
  void OnReflectCtlColor(int id, std::function<bool(plat::StaticLook&)> handler);
  void OnReflectSetCursor(int id, std::function<bool()> handler);
  void OnReflectPaint(int id, std::function<void(plat::IPaintDC&)> handler);
  void OnClicked(int id, std::function<void()> handler) {
    OnNotify(id, plat::BN_CLICKED, std::move(handler));
  }

  // The code the last modal run ended with.
  int m_nModalResult = -1;

protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  unsigned m_dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

private:
  bool WindowInit() override;
  void WindowNotify(int id, int notification) override;
  void WindowHelp(int id) override { OnHelpInfo(id); }
  int WindowCtlColor(int id, int type) override { return OnCtlColor(id, type); }
  bool WindowCtlColorStatic(int id, plat::StaticLook& look) override;
  bool WindowSetCursor(int id) override;
  bool WindowPaintControl(int id, plat::IPaintDC& dc) override;

  std::map<std::pair<int, int>, std::function<void()>> m_handlers;
  std::map<int, std::function<bool(plat::StaticLook&)>> m_reflectCtlColor;
  std::map<int, std::function<bool()>> m_reflectSetCursor;
  std::map<int, std::function<void(plat::IPaintDC&)>> m_reflectPaint;
  bool m_modal = false;
};
