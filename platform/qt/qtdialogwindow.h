// Dialog windows on Qt: each template id has a registered layout builder that
// creates the controls and marks each with its id (SetControlId). The window
// reports clicks, edits, selections and the help key to its dialog object.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

#include "platform/core/dialogwindow.h"
#include "platform/qt/controlid.h"
#include "platform/qt/qtcp1252.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {

using TemplateBuilder = std::function<void(QDialog& dialog)>;
void RegisterDialogTemplate(unsigned templateId, TemplateBuilder builder);
bool HasDialogTemplate(unsigned templateId);

// A template without a position of its own: a dialog of it that its initial
// step does not place is placed by the window manager, as any window that asks
// for no position, rather than centred over its owner.
void LeavePlacementToDesktop(QDialog& dialog);

class QtDialogWindow final : public QDialog, public IDialogWindow {
public:
  QtDialogWindow(unsigned templateId, IDialogEvents& events, QWidget* parent, bool child);

  QWidget* Control(int id) const { return m_controls.value(id); }

  int RunModal() override;
  void EndModal(int code) override;
  void ShowWindow(bool show) override;
  bool IsWindowVisible() override { return isVisible(); }
  void EnableWindow(bool enable) override { setEnabled(enable); }
  bool HasControl(int id) override { return id == 0 || m_controls.contains(id); }
  void SetText(int id, const std::string& text) override;
  std::string GetText(int id) override;
  void Enable(int id, bool enable) override;
  bool IsEnabled(int id) override;
  void Show(int id, bool show) override;
  bool IsVisible(int id) override;
  void SetCheck(int id, int state) override;
  int GetCheck(int id) override;
  void SetFocus(int id) override;
  void SetFont(int id, const FontSpec& font) override;
  void SetLinkStyle(int id, int rgb) override;
  void SetCustomGroupStyle(int id) override;
  void SetCursor(int id, int cursor) override;
  void ResetContent(int id) override;
  int AddString(int id, const std::string& text) override;
  int GetCount(int id) override;
  int GetCurSel(int id) override;
  void SetCurSel(int id, int index) override;
  std::string GetItemText(int id, int index) override;
  void CenterWindow() override;
  Rect GetWindowRect() override;
  Rect GetControlRect(int id) override;
  void MoveWindow(int x, int y) override;

  void accept() override;  // Enter and the OK role go to the dialog object
  void reject() override;  // Esc and the close box likewise

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Wire();
  // The user's choice in a list, reported once the list is done with the event.
  void PostSelChange(int id);
  // A window manager cuts a title wider than its window: a top-level window
  // is made wide enough for its title.
  void FitTitle();
  // The edit's background as its dialog's colour handler answers for it.
  void ApplyCtlColor(QLineEdit* edit, int id);
  // A hyperlink's font and colour as its handler answers for it.
  void ApplyStaticLook(QLabel* label);
  // An edit taking the focus: its whole text selected where the dialog manager
  // selects it (as the window opens, by Tab or a mnemonic; never on a click or
  // when the window is activated again).
  void OnEditFocusIn(QWidget* edit, Qt::FocusReason reason);
  // The keyboard to wanted when it takes the keys, else to the next control
  // after it (the first when none is given) that Tab would stop on, inside
  // this window; false when none does.
  bool FocusFirstTabStop(QWidget* wanted);

  IDialogEvents& m_events;
  QHash<QObject*, int> m_links;         // hyperlink statics and their ids
  QHash<QObject*, int> m_customGroups;  // group boxes drawn by us
  QHash<int, QWidget*> m_controls;
  QSet<QWidget*> m_colouredEdits;  // edits on the background their dialog asked for
  bool m_child;
  bool m_settingLists = false;  // the dialog fills or selects: no notification
  QSet<int> m_selChangePending;
  // Centred while hidden and not moved since: centred again when shown, as
  // the window it was centred over may have been placed in between.
  bool m_centreOnShow = false;
  // Centred while its frame could only be guessed, and not moved since: centred
  // again once the window manager has framed it.
  bool m_centreWhenFramed = false;
  // Shown, and nothing in it has had the focus since: the first edit to get
  // it has its text selected.
  bool m_firstFocus = false;
  // A control a hidden page gave the focus to as it initialised: it takes it
  // when the page shows.
  int m_pendingFocus = 0;
  // The control of a page that had the focus as the page was hidden.
  QPointer<QWidget> m_lastFocus;
};

class QtWindowFactory final : public IWindowFactory {
public:
  std::unique_ptr<IDialogWindow> CreateDialogWindow(unsigned templateId, IDialogEvents& events,
                                                    IDialogWindow* parent, bool child) override;
};

// Helpers for layout builders: controls with their ids and code page 1252 texts.
QLabel* MakeLabel(QWidget* parent, const std::string& text, int id = -1);
QLineEdit* MakeEdit(QWidget* parent, int id);
QPushButton* MakeButton(QWidget* parent, const std::string& text, int id);
QRadioButton* MakeRadio(QWidget* parent, const std::string& text, int id);
QCheckBox* MakeCheck(QWidget* parent, const std::string& text, int id);
QComboBox* MakeCombo(QWidget* parent, int id, const std::vector<std::string>& items = {});
// Adds an item; the box's first item is not chosen by being added.
void AddComboItem(QComboBox* combo, const QString& text);
QGroupBox* MakeGroup(QWidget* parent, const std::string& title, int id = -1);

}  // namespace plat
