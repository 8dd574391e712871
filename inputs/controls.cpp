#include "inputs/controls.h"

#include "platform/core/services.h"

bool CStaticLink::SubclassDlgItem(int id, CDialog* parent) {
  if (!parent || !parent->HasControl(id)) return false;
  m_parent = parent;
  m_id = id;
  parent->OnReflectCtlColor(id, [this](plat::StaticLook& look) { return CtlColor(look); });
  parent->OnReflectSetCursor(id, [this] { return OnSetCursor() != 0; });
  parent->Window()->SetLinkStyle(id, m_bVisited ? m_colorVisited : m_colorUnvisited);
  parent->OnClicked(id, [this] { OnClicked(); });
  return true;
}

bool CStaticLink::CtlColor(plat::StaticLook& look) {
  if (!look.textStatic) return false;
  if (!m_bFontMade) {
    m_font = look.font;
    m_font.underline = true;
    m_bFontMade = true;
  }
  look.font = m_font;
  look.textColour = m_bVisited ? m_colorVisited : m_colorUnvisited;
  look.transparent = true;
  return true;
}

void CStaticLink::OnClicked() {
  if (!m_parent) return;
  if (m_link.empty()) m_link = m_parent->GetDlgItemText(m_id);
  if (!plat::Services().ShellOpen(m_link, "", "")) {
    plat::Services().Beep();
    return;
  }
  m_bVisited = 1;
  if (m_parent->Window()) m_parent->Window()->SetLinkStyle(m_id, m_colorVisited);  // drawn again, purple
}

BOOL CStaticLink::OnSetCursor() {
  if (!m_parent || !m_parent->Window()) return 0;
  m_parent->Window()->SetCursor(m_id, plat::kHandCursor);
  return 1;
}

bool CCustomGroupBox::SubclassDlgItem(int id, CDialog* parent) {
  if (!parent || !parent->HasControl(id)) return false;
  parent->OnReflectPaint(id, [this](plat::IPaintDC& dc) { OnPaint(dc); });
  parent->Window()->SetCustomGroupStyle(id);
  return true;
}

void CCustomGroupBox::OnPaint(plat::IPaintDC& dc) {
  const plat::Rect client = dc.GetClientRect();
  const std::string caption = dc.GetWindowText();
  int width = 0, height = 0;
  // An empty caption still lowers the frame by half a line.
  dc.GetTextExtent(caption.empty() ? std::string("X") : caption, width, height);
  if (caption.empty()) width = 0;
  const int h = height / 2;
  const plat::Rect box{client.left + 10, 0, client.left + 10 + width, height};
  plat::Rect frame = client;
  frame.top += h;
  const bool enabled = dc.IsWindowEnabled();
  if (enabled) {
    dc.Draw3dRect(frame, 0xFFFFFF, 0x000000);
    dc.Draw3dRect({frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, 0xC0C0C0, 0xC0C0C0);
    dc.Draw3dRect({frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2}, 0x000000, 0xFFFFFF);
  }
  if (caption.empty()) return;
  dc.FillSolidRect(box, dc.GetParentButtonColour());
  dc.DrawText(box, caption, dc.GetTextColour(enabled));
}
