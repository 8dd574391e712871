#include "inputs/dialogsteps.h"

#include "inputs/mediumfile.h"

#include "engine/appshell.h"
#include "engine/runmode.h"
#include "platform/core/services.h"

namespace steps {

void ResetMedium(CDialog& dialog, const std::string& medium) {
  const std::string path = WorkingFilePath(medium);
  if (CGenBase::FileExists(path)) CGenBase::RemoveFile(path);
  dialog.EndDialog(3);
}

namespace {
// The help calls' command values: a topic, and the help key over a control.
constexpr unsigned kHelpContext = 15;
constexpr unsigned kHelpWmHelp = 17;
}  // namespace

void ReportMessage(const char* title) {
  if (!g_strMessage.empty()) plat::MessageBox(g_strMessage, title, plat::MB_OK);
  g_strMessage.clear();
}

bool CommentGiven(CGenBase& medium, const char* title) {
  if (!medium.m_bChanged || g_nRunMode != kRunModeSiteRisk) return true;
  return medium.AddComment(title) != 0;
}

void ShowHelpTopic(int topic) { help::ShowHelpPage(nullptr, "", kHelpContext, static_cast<std::uintptr_t>(topic)); }

void ShowControlHelp(int id) {
  if (id != 0) help::ShowHelpPage(nullptr, "", kHelpWmHelp, static_cast<std::uintptr_t>(id));
}

void ColourEnabled(CDialog& dialog, const std::vector<int>& ids) {
  for (int id : ids) dialog.SetControlBackground(id, dialog.IsControlEnabled(id) ? kOptionColour : -1);
}

void RequireNumber(CDataExchange* pDX, int id, const std::string& text) {
  if (!pDX->m_bSaveAndValidate) return;
  float value = 0;
  if (ParseDialogFloat(text, value)) return;
  plat::MessageBox("Please enter a number.", "", plat::MB_OK | plat::MB_ICONWARNING);
  if (plat::IDialogWindow* w = pDX->m_pDlgWnd->Window()) w->SetFocus(id);
  pDX->Fail();
}

bool AllNumbers(const CDialog& dialog, const std::vector<int>& ids) {
  float value = 0;
  for (int id : ids)
    if (!ParseDialogFloat(dialog.GetDlgItemText(id), value)) return false;
  return true;
}

}  // namespace steps
