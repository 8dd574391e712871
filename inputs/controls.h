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
