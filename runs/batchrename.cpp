#include "runs/batchrename.h"

#include "platform/core/cp1252.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/appshell.h"
#include "platform/core/filemove.h"
#include "platform/core/services.h"
#include "runs/resultrenameset.h"

namespace fs = std::filesystem;

namespace {

std::string Printf(const char* format, const std::string& a) {
  char buf[2048];
  std::snprintf(buf, sizeof buf, format, a.c_str());
  return buf;
}

std::string LastThreeLower(const std::string& name) {
  std::string ext = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A new name typed without a folder stays beside the old file, not in the
// folder the program was started from.
std::string ResolvedNewName(const std::string& oldName, const std::string& newName) {
  if (newName.find('/') != std::string::npos) return newName;
  const size_t slash = oldName.find_last_of('/');
  return slash == std::string::npos ? newName : oldName.substr(0, slash + 1) + newName;
}

// Both names are the same file (the names may differ in spelling).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(plat::FsPath(a), plat::FsPath(b), ec);
}

}  // namespace

plat::RenameFn CBatchRename::s_pfnMoveFile = plat::RenameNoReplace;

CBatchRename::CBatchRename(CWnd* parent) : CDialog(IDD, parent) { OnClicked(IDC_INFO, [this] { OnInfo(); }); }

bool CBatchRename::OnInitDialog() {
  CenterWindow();
  return true;
}

void CBatchRename::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_OLDNAME, m_strOldName);
  DDX_Text(pDX, IDC_NEWNAME, m_strNewName);
}

void CBatchRename::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

void CBatchRename::OnInfo() {
  plat::MessageBox("To change the name of an old text file,\nenter the new name in the New Name input box.",
                   "Rename Batch File Name", plat::MB_OK);
}

void CBatchRename::OnOK() {
  if (!UpdateData(true)) return;
  (void)plat::PutBackPending({});  // files an earlier rename could not put back are where they belong again
  if (!FileExists(m_strOldName)) {
    ShowRefusal(Printf("The file %s doesn't exist.\nPlease select an existing file.", m_strOldName), std::string(),
                {IDC_OLDNAME});
    return;
  }
  if (!CheckFileExtension(m_strNewName, LastThreeLower(m_strOldName))) {
    const std::string message = std::exchange(g_strMessage, std::string());
    if (!message.empty()) ShowRefusal(message, std::string(), {IDC_NEWNAME});
    return;
  }
  const std::string newName = ResolvedNewName(m_strOldName, m_strNewName);
  const bool same = SameFile(m_strOldName, newName);
  // The result moves whole: every file of its base name, over every file of the new one.
  ResultRenameSet set;
  if (!same) {
    set = BuildResultRenameSet({m_strOldName, newName});
  } else if (plat::PathPresent(newName)) {
    set.targets = set.replaced = {newName};  // the same file: asked about, then left as it is
  }
  if (!set.replaced.empty() && plat::MessageBox(ReplaceQuestion(set), "", plat::MB_YESNO) != plat::IDYES) return;
  UpdateData(true);
  m_strNewName = newName;
  EndDialog(IDOK);
  if (!same) {
    std::string failure;
    if (MoveResultSet(set, &failure, s_pfnMoveFile)) {
      plat::MessageBox(failure);
      return;
    }
  }
  plat::MessageBox(Printf("The file has been successfully renamed to:\n\n\t%s", newName) + CompanionsRenamedNote(set));
}
