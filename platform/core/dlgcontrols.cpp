/*
 * Each control member forwards its calls by id to the dialog it is attached to. A member with no
 * dialog does nothing and reads as empty, disabled or unchecked.
 */
#include "platform/core/dlgcontrols.h"

void CDlgControl::Attach(CDialog* dialog, int id) {
  m_pDialog = dialog;
  m_nID = id;
}

void CDlgControl::EnableWindow(bool enable) {
  if (m_pDialog) m_pDialog->EnableControl(m_nID, enable);
}

bool CDlgControl::IsWindowEnabled() const { return m_pDialog && m_pDialog->IsControlEnabled(m_nID); }

void CDlgControl::ShowWindow(bool show) {
  if (m_pDialog) m_pDialog->ShowControl(m_nID, show);
}

void CDlgControl::SetWindowText(const std::string& text) {
  if (m_pDialog) m_pDialog->SetDlgItemText(m_nID, text);
}

std::string CDlgControl::GetWindowText() const { return m_pDialog ? m_pDialog->GetDlgItemText(m_nID) : std::string(); }

int CButton::GetCheck() const { return m_pDialog ? m_pDialog->IsDlgButtonChecked(m_nID) : 0; }

void CButton::SetCheck(int state) {
  if (m_pDialog) m_pDialog->CheckDlgButton(m_nID, state);
}

void CProgressCtrl::SetPos(int pos) {
  // The position is kept even when the member is not attached, so after SetPos(37) GetPos still
  // gives 37. The control gets the number as its text, "37".
  m_nPos = pos;
  SetWindowText(std::to_string(pos));
}

void DDX_Control(CDataExchange* pDX, int id, CDlgControl& control) {
  // Only a member still at id 0 is attached, so each later exchange keeps the first binding.
  if (control.GetDlgCtrlID() == 0) control.Attach(pDX->m_pDlgWnd, id);
}
