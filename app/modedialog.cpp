/*
 * Shows the run-mode dialog, which starts from the global run mode, and keeps the chosen mode in
 * m_nRunMode.
 */
#include "app/modedialog.h"

#include "engine/appshell.h"
#include "engine/runmode.h"

// Each click sets the mode at once, so the member holds the choice before data exchange reads the
// radios.
CMode::CMode(CWnd* parent) : CDialog(IDD, parent), m_nRunMode(g_nRunMode) {
  OnClicked(IDC_RESEARCH, [this] { m_nRunMode = kRunModeResearch; });
  OnClicked(IDC_SITE_RISK, [this] { m_nRunMode = kRunModeSiteRisk; });
}

bool CMode::OnInitDialog() {
  CenterWindow();
  return true;
}

void CMode::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, {IDC_RESEARCH, IDC_SITE_RISK}, m_nRunMode); }

void CMode::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}
