#include "runs/batchfile.h"

#include "platform/core/cp1252.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "platform/core/filemove.h"
#include "platform/core/services.h"
#include "platform/core/tempfile.h"
#include "platform/core/textfile.h"
#include "runs/batchrun.h"

namespace fs = std::filesystem;

namespace {

bool LessNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

// "*.dat" as the file search matches it: the extension in any case.
bool MatchesPattern(const std::string& name, const char* pattern) {
  const std::string ext = std::string(pattern).substr(1);  // ".dat"
  return name.size() > ext.size() && strcasecmp(name.c_str() + name.size() - ext.size(), ext.c_str()) == 0;
}

// The files of folder that match; with ownOnly, only the user's own regular
// files, a link never followed (in a shared Output folder the rest are other
// users' to move).
std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern, bool ownOnly = false) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(plat::FsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    struct stat info {};
    if (ownOnly ? ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
                : !it->is_regular_file(typeEc))
      continue;
    const std::string name = plat::CorePath(it->path().filename().string());
    if (MatchesPattern(name, pattern)) names.push_back(name);
  }
  return names;
}

void InsertSorted(std::vector<std::string>& list, const std::string& name) {
  list.insert(std::upper_bound(list.begin(), list.end(), name, LessNoCase), name);
}

// Copies the file at from to the new name target; 0, EEXIST when the name is
// taken, or the errno of what failed (a full disk, say), with nothing left.
// The copy is written to a temporary file of its own making beside target,
// through the descriptor that made it, and flushed before it gets the name.
int CopyInNew(const std::string& from, const std::string& target) {
  if (plat::PathPresent(target)) return EEXIST;
  const size_t slash = target.find_last_of('/');
  std::string part;
  const int fd = plat::CreateTempFile(target.substr(0, slash + 1), target.substr(slash + 1), part);
  if (fd < 0) return errno;
  int err = 0;
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    err = errno;
    ::close(fd);
  } else {
    if (!plat::CopyFileBytes(from, f, part) || !plat::SyncFileToDisk(f)) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !err) err = errno;
  }
  if (!err && ::link(plat::FsPath(part).c_str(), plat::FsPath(target).c_str()) != 0) err = errno;
  ::unlink(plat::FsPath(part).c_str());
  return err;
}

}  // namespace

CBatchFile::CBatchFile(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_ADD_ALL, [this] { OnAddAll(); });
  OnClicked(IDC_ADD, [this] { OnAdd(); });
  OnClicked(IDC_REMOVE, [this] { OnRemove(); });
  OnClicked(IDC_REMOVE_ALL, [this] { OnRemoveAll(); });
  // Only the user's selections arrive here: filling a list and selecting in it do not notify.
  OnNotify(IDC_AVAILABLE, plat::CBN_SELCHANGE, [this] { OnDblclkAvailable(); });
  OnNotify(IDC_SELECTED, plat::CBN_SELCHANGE, [this] { m_nSelectedSel = CurSel(IDC_SELECTED, m_lstSelected); });
}

bool CBatchFile::OnInitDialog() {
  RecoverInputsFromOutputFolder("*.dat");
  CenterWindow();
  FillAvailableList();
  return true;
}

void CBatchFile::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

void CBatchFile::RecoverInputsFromOutputFolder(const char* pattern) {
  try {
    const std::string out = AppValues().m_strOutputDir, in = AppValues().m_strInputDir;
    for (const std::string& name : FilesMatching(out, pattern, true)) {
      char text[1024];
      std::snprintf(text, sizeof(text),
                    "\nInput file  '%s'  exists in the 'Output' folder.      \nWould you like to move this file to the "
                    "'Input' folder?          \n",
                    name.c_str());
      if (plat::MessageBox(text, std::string(), plat::MB_YESNO) != plat::IDYES) continue;
      const int err = plat::RenameNoReplace(out + name, in + name);
      if (err == 0) continue;
      const char* reason = std::strerror(err);
      if (reason && *reason)
        std::snprintf(text, sizeof(text), "\nError moving  '%s'  to 'Input' folder.                    \nReason: %s\n",
                      name.c_str(), reason);
      else
        std::snprintf(text, sizeof(text), "\nError moving  '%s'  to 'Input' folder.        \nError: %d   \n",
                      name.c_str(), err);
      plat::MessageBox(std::string(text) + "\nPlease manually move or delete this file from the 'Output' folder.\n",
                       std::string(), plat::MB_OK | plat::MB_ICONERROR);
    }
  } catch (...) {
    // The dialog opens all the same.
  }
}

bool CBatchFile::InLists(const std::string& name) const {
  auto same = [&](const std::string& s) { return strcasecmp(s.c_str(), name.c_str()) == 0; };
  return std::any_of(m_lstAvailable.begin(), m_lstAvailable.end(), same) ||
         std::any_of(m_lstSelected.begin(), m_lstSelected.end(), same);
}

void CBatchFile::FillAvailableList() {
  if (!m_lstAvailable.empty() && m_lstAvailable.back() == kMore) m_lstAvailable.pop_back();
  for (const std::string& name : FilesMatching(AppValues().m_strInputDir, "*.dat"))
    if (!InLists(name)) InsertSorted(m_lstAvailable, name);
  m_lstAvailable.push_back(kMore);
  ShowLists(-1, m_nSelectedSel);
}

int CBatchFile::CurSel(int id, const std::vector<std::string>& list) const {
  if (!Window()) return id == IDC_AVAILABLE ? m_nAvailableSel : m_nSelectedSel;
  const int sel = Window()->GetCurSel(id);
  return sel >= 0 && sel < static_cast<int>(list.size()) ? sel : -1;
}

void CBatchFile::ShowLists(int availableSel, int selectedSel) {
  m_nAvailableSel = availableSel < static_cast<int>(m_lstAvailable.size()) ? availableSel : -1;
  m_nSelectedSel = selectedSel < static_cast<int>(m_lstSelected.size()) ? selectedSel : -1;
  if (!Window()) return;
  for (auto [id, list, sel] : {std::tuple{IDC_AVAILABLE, &m_lstAvailable, m_nAvailableSel},
                               std::tuple{IDC_SELECTED, &m_lstSelected, m_nSelectedSel}}) {
    Window()->ResetContent(id);
    for (const std::string& s : *list) Window()->AddString(id, s);
    Window()->SetCurSel(id, sel);
  }
}

void CBatchFile::OnAddAll() {
  while (m_lstAvailable.size() > 1) {
    InsertSorted(m_lstSelected, m_lstAvailable.front());
    m_lstAvailable.erase(m_lstAvailable.begin());
  }
  ShowLists(-1, -1);
}

void CBatchFile::OnAdd() {
  const int sel = CurSel(IDC_AVAILABLE, m_lstAvailable);
  if (sel < 0 || m_lstAvailable[static_cast<size_t>(sel)] == kMore) return;
  InsertSorted(m_lstSelected, m_lstAvailable[static_cast<size_t>(sel)]);
  m_lstAvailable.erase(m_lstAvailable.begin() + sel);
  ShowLists(-1, -1);
}

void CBatchFile::OnRemove() {
  const int sel = CurSel(IDC_SELECTED, m_lstSelected);
  if (sel < 0) return;
  m_lstAvailable.pop_back();  // "more..." stays last
  InsertSorted(m_lstAvailable, m_lstSelected[static_cast<size_t>(sel)]);
  m_lstAvailable.push_back(kMore);
  m_lstSelected.erase(m_lstSelected.begin() + sel);
  ShowLists(-1, -1);
}

void CBatchFile::OnRemoveAll() {
  m_lstAvailable.clear();
  m_lstSelected.clear();
  FillAvailableList();
}

void CBatchFile::OnDblclkAvailable() {
  const int sel = CurSel(IDC_AVAILABLE, m_lstAvailable);
  m_nAvailableSel = sel;
  if (sel < 0 || m_lstAvailable[static_cast<size_t>(sel)] != kMore) return;
  std::string name, path;
  if (!BrowseForFileName(name, path, "dat", 1)) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    return;
  }
  // Never over an existing file, the chosen file itself included, and never a
  // half copy: the copy is made beside it and linked in under its name only
  // when whole (the link fails when the name is taken).
  const std::string target = AppValues().m_strInputDir + name;
  const int err = CopyInNew(path, target);
  if (err == EEXIST) {
    plat::MessageBox("File Already Exists");
    return;
  }
  if (err) {
    plat::MessageBox("Unable to copy the file\n '" + path + "'\ninto the 'Input' folder.\n\nReason: " +
                     std::strerror(err));
    return;
  }
  m_lstAvailable.clear();
  FillAvailableList();
}

void CBatchFile::OnOK() {
  if (m_lstSelected.empty()) {
    plat::MessageBox("No Files Selected");
    return;
  }
  UpdateData(true);
  EndDialog(IDOK);
  CBatchRun run;
  run.m_arrFiles = m_lstSelected;
  // The result written, whatever the name box holds at the end.
  if (run.DoModal() == IDOK && run.m_bResultsWritten) AppShell().OpenResultFile(AppValues().m_strOutputDir + run.m_strTextName);
}
