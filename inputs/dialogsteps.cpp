#include "inputs/dialogsteps.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "inputs/mediumfile.h"
#include "inputs/multi.h"
#include "inputs/wizard.h"

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "platform/core/services.h"
#include "platform/core/sharedfolder.h"

namespace steps {

void ResetMedium(CDialog& dialog, const std::string& medium) {
  // Removed without being opened, so a working file that cannot be read (or is
  // not a file) does not outlive the reset; only a folder stays, and says so.
  const std::string path = WorkingFilePath(medium);
  std::string reason;
  if (!CGenBase::RemoveWorkingFile(path, reason))
    plat::MessageBox("The working file " + path + " cannot be removed (" + reason +
                     "), so its values cannot be reset.");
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

void ReportRefusal(CDialog& dialog, CGenBase& medium, const char* title) {
  const std::vector<int> fields = std::exchange(medium.m_refusedFields, {});
  const std::string message = std::exchange(g_strMessage, std::string());
  if (message.empty())
    dialog.FocusRefusedField(fields);
  else
    dialog.ShowRefusal(message, title, fields);
  NoteRefusedFields(dialog, fields);
}

void NoteRefusedFields(CDialog& dialog, const std::vector<int>& fields) {
  auto* page = dynamic_cast<CNewWizPage*>(&dialog);
  if (!page) return;
  // A refusal that names no field is left where it arose.
  page->m_bRefusedOutOfReach = !fields.empty() && std::none_of(fields.begin(), fields.end(), [&dialog](int id) {
    return dialog.IsControlEnabled(id) && dialog.IsControlVisible(id);
  });
}

BOOL AfterOpeningRead(CGenBase& medium, BOOL read) {
  if (read) {
    medium.m_bChanged = 0;
    g_strMessage.clear();
  } else if (!g_strMessage.empty()) {
    plat::MessageBox(g_strMessage);
    g_strMessage.clear();
  }
  return read;
}

BOOL WriteWorkingFile(CGenBase& medium, const std::string& name, const char* failure,
                      const std::function<void(std::ostream&)>& body, const char* cannotCreate) {
  if (!medium.CreateOutputFile(WorkingFilePath(name))) {
    if (cannotCreate) plat::MessageBox(cannotCreate);
    return 0;
  }
  body(medium.m_outFile);
  if (!medium.CloseOutputFile()) {
    g_strMessage.clear();  // this writer reports its own failure
    plat::MessageBox(failure);
    return 0;
  }
  return 1;
}

void AcceptMedium(CDialog& dialog, CGenBase& medium, const char* errorTitle, const char* commentTitle,
                  const std::function<bool()>& validate, const std::function<bool()>& write) {
  if (!dialog.UpdateData(true)) return;
  if (!validate()) {
    ReportRefusal(dialog, medium, errorTitle);
    return;
  }
  if (!WriteWithComment(medium, commentTitle, write)) return;
  dialog.EndDialog(CDialog::IDOK);
}

bool CommentGiven(CGenBase& medium, const char* title) {
  if (!medium.m_bChanged || g_nRunMode != kRunModeSiteRisk) return true;
  return medium.AddComment(title) != 0;
}

bool WriteWithComment(CGenBase& medium, const char* title, const std::function<bool()>& write) {
  if (!medium.m_bChanged || g_nRunMode != kRunModeSiteRisk) return write();
  // The change must be undoable without room on the disk: the comment is
  // written after it, and a full disk is what may refuse the comment.
  const DerivedDust dustBefore = DerivedDust::Take();
  CWorkingFilesAside aside;
  if (!write()) return false;
  return CommentOrUndo(medium, title, aside, dustBefore);
}

bool CommentOrUndo(CGenBase& owner, const char* title, CWorkingFilesAside& aside, const DerivedDust& dustBefore) {
  aside.Stop();
  if (owner.AddComment(title)) return true;
  plat::ClearRefusal();  // the comment's failure was told; what follows is the undo's
  const std::vector<std::string> failed = aside.Undo();
  dustBefore.PutBack();
  if (!failed.empty()) {
    const std::string cause = plat::TakeCause();
    plat::MessageBox("Without its comment the change should not stand, but these working files could not be put "
                     "back as they were:" + CWorkingFilesAside::NotPutBackText(failed) +
                     (cause.empty() ? std::string() : "\n\n" + cause));
  }
  return false;
}

void ShowHelpTopic(int topic) { help::ShowHelpPage(nullptr, "", kHelpContext, static_cast<std::uintptr_t>(topic)); }

void ShowControlHelp(int id) {
  if (id != 0)
    help::ShowHelpPage(nullptr, "", kHelpWmHelp, static_cast<std::uintptr_t>(id));
  else
    CDialog::ShowFrameworkHelp();
}

void RequireNumber(CDataExchange* pDX, int id, const std::string& text) {
  if (!pDX->m_bSaveAndValidate) return;
  float value = 0;
  if (ParseDialogFloat(text, value)) return;
  pDX->m_pDlgWnd->ShowRefusal("Please enter a number.", "", {id}, plat::MB_OK | plat::MB_ICONWARNING);
  pDX->Fail();
}

bool AllNumbers(const CDialog& dialog, const std::vector<int>& ids) {
  return AllNumbers(dialog, ids.data(), static_cast<int>(ids.size()));
}

bool AllNumbers(const CDialog& dialog, const int* ids, int count) {
  float value = 0;
  for (int i = 0; i < count; ++i)
    if (!ParseDialogFloat(dialog.GetDlgItemText(ids[i]), value)) return false;
  return true;
}

}  // namespace steps
