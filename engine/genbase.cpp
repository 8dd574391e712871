#include "engine/genbase.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>

#include "platform/core/services.h"

std::string g_strMessage;
const std::string g_strVersion = "2.0";
const std::string g_strBuild = "Build1";
const std::string g_strError = "ERROR";

namespace {

std::string Format(const char* format, const std::string& arg) {
  char buf[1024];
  std::snprintf(buf, sizeof(buf), format, arg.c_str());
  return buf;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The filter, title and initial name shared by both file dialogs.
plat::FileDialogRequest MakeRequest(const std::string& ext, int open) {
  plat::FileDialogRequest r;
  const std::string lower = Lower(ext), upper = Upper(ext);
  r.open = open != 0;
  r.filter = upper + " Files (*." + lower + ")|*." + lower + "|All Files (*.*)|*.*||";
  r.title = std::string(open ? "Open " : "Save ") + upper + " File";
  r.initialName = "*." + lower;
  r.defaultExt = lower;
  r.fileMustExist = open != 0;
  r.pathMustExist = true;
  return r;
}

}  // namespace

CGenBase::CGenBase() = default;
CGenBase::~CGenBase() = default;

BOOL CGenBase::CreateOutputFile(const std::string& path) {
  if (m_outFile.is_open()) m_outFile.close();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fclose(f);
  return m_outFile.open(path, plat::CTextOutFile::Write) ? 1 : 0;
}

BOOL CGenBase::FileExists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

BOOL CGenBase::OpenOutputFile(const std::string& path, int mode) {
  if (m_outFile.is_open()) m_outFile.close();
  return m_outFile.open(path, mode == modeAppend ? plat::CTextOutFile::Append
                                                 : plat::CTextOutFile::Write)
             ? 1
             : 0;
}

BOOL CGenBase::CloseOutputFile() {
  if (!m_outFile.is_open()) return 1;
  if (!m_outFile.close()) {
    g_strMessage = "Closing Output File Error!";
    return 0;
  }
  return 1;
}

BOOL CGenBase::CloseInputFile() {
  if (!m_inFile.is_open()) return 1;
  if (m_inFile.bad()) {
    m_inFile.close();
    g_strMessage = "Closing Input File Error!";
    return 0;
  }
  m_inFile.close();
  return 1;
}

BOOL CGenBase::CheckFileExtension(const std::string& path, const std::string& ext) {
  if (path.size() <= 4) {
    g_strMessage = Format("Please enter a valid file with the extension '%s'", ext);
    return 0;
  }
  if (Lower(path.substr(path.size() - 3)) == ext) return 1;
  g_strMessage = Format("The file extension is NOT correct.\nIt should be '%s'", ext);
  return 0;
}

BOOL CGenBase::BrowseForFile(std::string& path, const std::string& ext, int open,
                             const std::string& initialDir) {
  plat::FileDialogRequest r = MakeRequest(ext, open);
  r.initialDir = initialDir;
  std::string chosen;
  if (!plat::Services().FileDialog(r, chosen)) {
    g_strMessage.clear();
    return 0;
  }
  path = chosen;
  if (open && !FileExists(path)) {
    g_strMessage = Format("Unable to find the file\n '%s'", path);
    return 0;
  }
  return CheckFileExtension(path, Lower(ext));
}

BOOL CGenBase::BrowseForFileName(std::string& name, std::string& path, const std::string& ext,
                                 int open) {
  plat::FileDialogRequest r = MakeRequest(ext, open);
  if (!path.empty()) r.initialDir = path;
  std::string chosen;
  if (!plat::Services().FileDialog(r, chosen)) {
    g_strMessage.clear();
    return 0;
  }
  path = chosen;
  const size_t slash = chosen.find_last_of('/');
  name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (open && !FileExists(path)) {
    g_strMessage = Format("Unable to find the file\n '%s'", path);
    return 0;
  }
  return CheckFileExtension(name, Lower(ext));
}

BOOL CGenBase::CopyInputToOutput() {
  if (!m_inFile.is_open()) {
    plat::MessageBox("Can't open the source data file for copying");
    return 0;
  }
  m_inFile.rewind();
  std::streambuf* in = m_inFile.rdbuf();
  for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc())
    m_outFile.put(static_cast<char>(c));
  // A copy that lost data is a failure, so that no caller reports it as done.
  const bool ok = !m_inFile.bad() && m_outFile.good();
  m_inFile.close();
  if (!ok) {
    g_strMessage = "Something wrong happened for file copying!";
    return 0;
  }
  return 1;
}

void CGenBase::RemoveFile(const std::string& path) { std::remove(path.c_str()); }

std::string CGenBase::GetCurrentDir() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof(buf))) return std::string();
  std::string dir(buf);
  if (dir.size() > 256) return std::string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string CGenBase::FloatToText(float value) {
  char buf[40];
  const int len = std::snprintf(buf, sizeof(buf), "%.3f", static_cast<double>(value));
  return len >= 40 ? g_strError : std::string(buf);
}

std::string CGenBase::FloatToTextPrec(float value, int decimals) {
  if (decimals < 0) return g_strError;
  const std::string n = std::to_string(decimals);
  if (static_cast<int>(n.size()) >= 40 - decimals) return g_strError;
  const std::string format = "%." + n + "f";
  char buf[40];
  const int len = std::snprintf(buf, sizeof(buf), format.c_str(), static_cast<double>(value));
  return len < 0 || len >= 40 ? g_strError : std::string(buf);
}
