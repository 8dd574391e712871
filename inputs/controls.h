// Two control kinds the dialogs attach to their own controls: a static shown
// as a hyperlink that opens its target, and a group box with an etched frame.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "platform/core/dialog.h"

class CStaticLink {
public:
  CStaticLink() = default;
  // Attaches to a control of a dialog's window; false when there is none.
  bool SubclassDlgItem(int id, CDialog* parent);
  // The look the static is drawn with: for a text static, its font underlined
  // in the unvisited or visited colour on a transparent background. False
  // for one that shows no text: it keeps its usual look.
  bool CtlColor(plat::StaticLook& look);
  // Opens the target (the control's text when no link is set); a target that
  // cannot be opened beeps and stays unvisited.
  void OnClicked();
  // The hand cursor over the link.
  BOOL OnSetCursor();

  int m_colorUnvisited = 0x0000FF;
  int m_colorVisited = 0x800080;
  BOOL m_bVisited = 0;
  std::string m_link;
  // The control's font underlined, made the first time the link is drawn.
  plat::FontSpec m_font;
  bool m_bFontMade = false;

private:
  CDialog* m_parent = nullptr;
  int m_id = 0;
};

class CCustomGroupBox {
public:
  CCustomGroupBox() = default;
  bool SubclassDlgItem(int id, CDialog* parent);
  // The etched three-line frame below half a caption line, the caption in a
  // box on the top edge; disabled, only the caption, in grey.
  void OnPaint(plat::IPaintDC& dc);
};
