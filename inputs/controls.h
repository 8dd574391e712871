// Two control kinds the dialogs attach to their own controls: a static shown
// as a hyperlink that opens its target, and a group box with an etched frame.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "platform/core/dialog.h"

class CStaticLink {
public:
  // Attaches to a control of a dialog's window; false when there is none.
  bool SubclassDlgItem(int id, CDialog* parent);
  // Opens the target (the control's text when no link is set); a target that
  // cannot be opened beeps and stays unvisited.
  void OnClicked();

  int m_colorUnvisited = 0x0000FF;
  int m_colorVisited = 0x800080;
  BOOL m_bVisited = 0;
  std::string m_link;

private:
  CDialog* m_parent = nullptr;
  int m_id = 0;
};

class CCustomGroupBox {
public:
  bool SubclassDlgItem(int id, CDialog* parent);
};

// A button of a dialog held as a member: bound to its control by the data
// exchange, it reads and sets the control's check. Unbound, it reads as unchecked.
class CButton {
public:
  int GetCheck() const;
  void SetCheck(int state);

private:
  friend void DDX_Control(CDataExchange* pDX, int id, CButton& button);
  CDialog* m_parent = nullptr;
  int m_id = 0;
};

// Binds the member to the dialog's control (when the dialog has it).
void DDX_Control(CDataExchange* pDX, int id, CButton& button);
