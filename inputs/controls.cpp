/*
 * Attaches link statics and etched group boxes to a dialog's controls, and lets a CButton member
 * read and set its control's check once DDX_Control has bound it.
 */
#include "inputs/controls.h"

#include "platform/core/services.h"

bool CStaticLink::SubclassDlgItem(int id, CDialog* parent) {
  if (!parent || !parent->HasControl(id)) return false;
  m_parent = parent;
  m_id = id;
  // The colour reflects the visited state at attach time, so a link already clicked keeps its
  // visited colour.
  parent->Window()->SetLinkStyle(id, m_bVisited ? m_colorVisited : m_colorUnvisited);
  parent->OnClicked(id, [this] { OnClicked(); });
  return true;
}

void CStaticLink::OnClicked() {
  if (!m_parent) return;
  // The target is read once, on the first click, then reused even if the control's text changes.
  if (m_link.empty()) m_link = m_parent->GetDlgItemText(m_id);
  if (!plat::Services().ShellOpen(m_link, "", "")) {
    plat::Services().Beep();
    return;
  }
  m_bVisited = 1;
  if (m_parent->Window()) m_parent->Window()->SetLinkStyle(m_id, m_colorVisited);
}

bool CCustomGroupBox::SubclassDlgItem(int id, CDialog* parent) {
  if (!parent || !parent->HasControl(id)) return false;
  parent->Window()->SetCustomGroupStyle(id);
  return true;
}

int CButton::GetCheck() const { return m_parent ? m_parent->IsDlgButtonChecked(m_id) : 0; }

void CButton::SetCheck(int state) {
  if (m_parent) m_parent->CheckDlgButton(m_id, state);
}

void DDX_Control(CDataExchange* pDX, int id, CButton& button) {
  // Binding happens only once; later exchanges leave the first binding in place.
  if (button.m_parent || !pDX->m_pDlgWnd->HasControl(id)) return;
  button.m_parent = pDX->m_pDlgWnd;
  button.m_id = id;
}
