/*
 * Runs the dialog that edits the user-designated age range. Its two edits exchange directly with
 * the shared globals g_nUserAgeLow and g_nUserAgeHigh. On OK it closes only once
 * ValidateUserAgeRange accepts the typed pair.
 */
#include "inputs/userage.h"

#include "engine/appshell.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"

namespace {
const char kCaption[] = "User Designated Age";
}

CUserAge::CUserAge(CWnd* parent) : CDialog(IDD, parent) {
  ResetUserAgeRange();
  OnClicked(IDC_INFO, [this] { OnInfo(); });
}

void CUserAge::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_INFO, m_btnInfo);
  DDX_Text(pDX, IDC_LOW, g_nUserAgeLow);
  DDX_Text(pDX, IDC_HIGH, g_nUserAgeHigh);
}

bool CUserAge::OnInitDialog() {
  CenterWindow();
  m_link.SubclassDlgItem(IDC_LINK, this);
  return true;
}

void CUserAge::OnOK() {
  // The exchange writes the typed values into the globals before the check, so a refused range
  // remains in them while the dialog stays open.
  if (!UpdateData(true)) return;
  std::string message;
  bool highRefused = false;
  if (!ValidateUserAgeRange(g_nUserAgeLow, g_nUserAgeHigh, message, &highRefused)) {
    // The refusal names the high edit only when low is non-negative and high is 85 or more. For
    // example, low 12 and high 90 points at the high edit.
    ShowRefusal(message, kCaption, {highRefused ? IDC_HIGH : IDC_LOW});
    return;
  }
  EndDialog(IDOK);
}

void CUserAge::OnHelpInfo(int id) {
  if (id != 0)
    help::ShowHelpPage(nullptr, "", 0, static_cast<std::uintptr_t>(id));
  else
    ShowFrameworkHelp();
}

void CUserAge::OnInfo() {
  plat::MessageBox(
      "Enter the age range in months.\nOnly whole numbers are allowed.\nThe minimum is 0 and the maximum is 84.\n"
      "Be sure to specify both a Low Value and a High Value.",
      kCaption, plat::MB_OK);
}
