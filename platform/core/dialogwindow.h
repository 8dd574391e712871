// The window of one dialog, as the dialog classes see it: controls reached by
// their ids. The application installs a factory that builds Qt windows from the
// registered layouts; tests may install a scripted one.
#pragma once

#include <memory>
#include <string>

namespace plat {

// Control notifications, as the dialogs' handlers are bound to them.
enum Notification : int {
  BN_CLICKED = 0,
  EN_CHANGE = 0x0300,
  EN_KILLFOCUS = 0x0200,
  CBN_SELCHANGE = 1,
  EN_SETFOCUS = 0x0100,
  CBN_SETFOCUS = 3,
};

// What a control's colour is asked for: an edit the user can type in asks as
// an edit, a disabled or read-only one as a static.
enum CtlColorType : int {
  CTLCOLOR_MSGBOX = 0,
  CTLCOLOR_EDIT = 1,
  CTLCOLOR_STATIC = 6,
};

struct FontSpec {
  int height = 0;  // negative: character height in pixels
  int weight = 400;
  std::string face;
  bool underline = false;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// How a static that draws its own look is drawn, as its colour handler says:
// the window fills in whether it shows text and its current font.
struct StaticLook {
  bool textStatic = true;
  FontSpec font;
  int textColour = -1;  // 0xRRGGBB; -1 the usual
  bool transparent = false;
};

enum CursorKind : int { kArrowCursor = 0, kHandCursor = 1 };

// Drawing on a control that paints itself; colours are 0xRRGGBB.
class IPaintDC {
public:
  virtual ~IPaintDC() = default;
  virtual Rect GetClientRect() = 0;
  // The control's text without its mnemonic marks.
  virtual std::string GetWindowText() = 0;
  virtual bool IsWindowEnabled() = 0;
  // Width and height of text in one line of the control's font.
  virtual void GetTextExtent(const std::string& text, int& width, int& height) = 0;
  // The background the control's parent gives a button.
  virtual int GetParentButtonColour() = 0;
  virtual int GetTextColour(bool enabled) = 0;
  // Top and left edges in one colour, bottom and right in the other.
  virtual void Draw3dRect(const Rect& rect, int topLeft, int bottomRight) = 0;
  virtual void FillSolidRect(const Rect& rect, int rgb) = 0;
  // Centred on one line.
  virtual void DrawText(const Rect& rect, const std::string& text, int rgb) = 0;
};

// What a window reports back to its dialog.
class IDialogEvents {
public:
  virtual ~IDialogEvents() = default;
  // Once, after the window is built and before it is shown (for a modal
  // window from RunModal; for a child page from the dialog that created it).
  virtual bool WindowInit() = 0;
  // A control notification; the OK (1) and Cancel (2) buttons, Enter, Esc and
  // the close box arrive as clicks of 1 and 2.
  virtual void WindowNotify(int id, int notification) = 0;
  // The help key; id of the control that has the focus, or 0.
  virtual void WindowHelp(int id) = 0;
  // The background an edit is drawn on, asked whenever the window shows and
  // whenever the edit is enabled or disabled: 0xRRGGBB, or -1 for the default.
  virtual int WindowCtlColor(int /*id*/, int /*type*/) { return -1; }
  // A static that draws its own look, asked as it is drawn; false: the usual look.
  virtual bool WindowCtlColorStatic(int /*id*/, StaticLook& /*look*/) { return false; }
  // The mouse over a control; true when its handler set the cursor.
  virtual bool WindowSetCursor(int /*id*/) { return false; }
  // A control that paints itself; false when nothing painted it.
  virtual bool WindowPaintControl(int /*id*/, IPaintDC& /*dc*/) { return false; }
};

class IDialogWindow {
public:
  virtual ~IDialogWindow() = default;

  // Shows the window modally and returns the code given to EndModal.
  virtual int RunModal() = 0;
  virtual void EndModal(int code) = 0;
  // Shows or hides a window built as a child of another.
  virtual void ShowWindow(bool show) = 0;
  virtual bool IsWindowVisible() = 0;
  virtual void EnableWindow(bool enable) = 0;

  virtual bool HasControl(int id) = 0;
  // Id 0 is the window's own caption.
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string GetText(int id) = 0;
  virtual void Enable(int id, bool enable) = 0;
  virtual bool IsEnabled(int id) = 0;
  virtual void Show(int id, bool show) = 0;
  virtual bool IsVisible(int id) = 0;
  // 0 unchecked, 1 checked.
  virtual void SetCheck(int id, int state) = 0;
  virtual int GetCheck(int id) = 0;
  virtual void SetFocus(int id) = 0;
  virtual void SetFont(int id, const FontSpec& font) = 0;
  // A static shown as a hyperlink in the colour: its look is asked of its
  // dialog now and as it is drawn (WindowCtlColorStatic), the cursor over it
  // too (WindowSetCursor), and clicks are reported as BN_CLICKED.
  virtual void SetLinkStyle(int id, int rgb) = 0;
  // A group box its dialog paints (through WindowPaintControl).
  virtual void SetCustomGroupStyle(int id) = 0;
  // The cursor shown while the mouse is over the control.
  virtual void SetCursor(int /*id*/, int /*cursor*/) {}

  // Lists and combo boxes. The selection is what the user or the dialog chose,
  // nothing else (not the row a list marks when it gets the focus); filling a
  // list chooses nothing. CBN_SELCHANGE reports the user's choices only (a click
  // on the entry already chosen included), never what these calls do.
  virtual void ResetContent(int id) = 0;
  virtual int AddString(int id, const std::string& text) = 0;
  virtual int GetCount(int id) = 0;
  virtual int GetCurSel(int id) = 0;  // -1 when none
  virtual void SetCurSel(int id, int index) = 0;
  virtual std::string GetItemText(int id, int index) = 0;

  // Placement: the window in its parent's (or the screen's) coordinates, a
  // control in the window's.
  virtual void CenterWindow() = 0;
  // The whole window, title bar and border included; MoveWindow places that
  // rectangle's top-left corner.
  virtual Rect GetWindowRect() = 0;
  virtual Rect GetControlRect(int id) = 0;
  virtual void MoveWindow(int x, int y) = 0;
};

class IWindowFactory {
public:
  virtual ~IWindowFactory() = default;
  // Builds the window of a dialog template, as a top-level dialog or, with a
  // parent, as a child inside it. nullptr when the template is unknown.
  virtual std::unique_ptr<IDialogWindow> CreateDialogWindow(unsigned templateId, IDialogEvents& events,
                                                            IDialogWindow* parent, bool child) = 0;
};

// The installed factory (not owned); nullptr when none, and then no dialog can
// show a window.
IWindowFactory* WindowFactory();
IWindowFactory* SetWindowFactory(IWindowFactory* factory);

}  // namespace plat
