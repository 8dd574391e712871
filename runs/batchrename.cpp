#include "runs/batchrename.h"

#include "platform/core/cp1252.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/appshell.h"
#include "platform/core/filemove.h"
#include "platform/core/services.h"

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

std::string RenameBaseName(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

CBatchRename::CBatchRename(CWnd* parent) : CDialog(IDD, parent) { OnClicked(IDC_INFO, [this] { OnInfo(); }); }

bool CBatchRename::OnInitDialog() {
  CenterWindow();
  return true;
}

void CBatchRename::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_OLDNAME, m_strOldName);
  DDX_Text(pDX, IDC_NEWNAME, m_strNewName);
}

void CBatchRename::OnHelpKey(int id) {
  help::ShowContextHelp(id);
}

void CBatchRename::OnInfo() {
  plat::MessageBox("To change the name of an old text file,\nenter the new name in the New Name input box.",
                   "Rename Batch File Name", plat::MB_OK);
}

void CBatchRename::OnOK() {
  if (!UpdateData(true)) return;
  if (!FileExists(m_strOldName)) {
    plat::MessageBox(Printf("The file %s doesn't exist.\nPlease select an existing file.", m_strOldName));
    return;
  }
  if (!CheckFileExtension(m_strNewName, LastThreeLower(m_strOldName))) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    return;
  }
  const std::string newName = ResolvedNewName(m_strOldName, m_strNewName);
  const std::string oldBase = RenameBaseName(m_strOldName), newBase = RenameBaseName(newName);
  const bool same = SameFile(m_strOldName, newName);
  std::vector<std::string> replaced;
  if (plat::PathPresent(newName)) {
    if (plat::MessageBox(Printf("The file %s already exists.\nDo you want to replace it?", newName), "",
                         plat::MB_YESNO) != plat::IDYES)
      return;
    // The file replaced goes with its companions, whether the old file has them or not.
    if (!same) replaced = {newName, newBase + ".con", newBase + ".cmt"};
  }
  UpdateData(true);
  m_strNewName = newName;
  EndDialog(IDOK);
  if (!same) {
    std::vector<plat::FileMove> moves{{m_strOldName, newName}};
    for (const char* ext : {".con", ".cmt"})
      if (plat::PathPresent(oldBase + ext)) moves.push_back({oldBase + ext, newBase + ext});
    // Renaming is all or nothing: a failure puts every file back where it was.
    size_t failedAt = 0;
    if (const int err = plat::MoveFileSet(moves, replaced, &failedAt)) {
      const plat::FileMove& m = failedAt < moves.size() ? moves[failedAt] : moves.front();
      char buf[2048];
      std::snprintf(buf, sizeof buf, "Can not rename file '%s' to '%s'. Error #%d\n\nNo file has been renamed.",
                    m.from.c_str(), m.to.c_str(), err);
      plat::MessageBox(buf);
      return;
    }
  }
  plat::MessageBox(Printf("The file has been successfully renamed to:\n\n\t%s", newName));
}
