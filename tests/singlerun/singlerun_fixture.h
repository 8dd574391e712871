// Shared by the single-run tests: a program folder with the shipped default
// inputs, a known user, research mode, and a shell that records what it is asked.
#pragma once

#include <string>
#include <vector>

#include "engine/appshell.h"
#include "engine/runmode.h"
#include "inputs/userinfo.h"
#include "tests/inputs/media_fixture.h"

struct RecordingShell : IAppShell {
  void OpenResultFile(std::string path) override { opened.push_back(std::move(path)); }
  void ShowGraphDocument() override { ++graphs; }
  std::vector<std::string> opened;
  int graphs = 0;
};

struct RunFolder : ShippedFolder {
  explicit RunFolder(const std::string& prefix = "vardo-test") : ShippedFolder(prefix) {
    user.m_strUserName = "Ann Lee";
    user.m_strDate = "05/01/2024";
    user.m_strSiteName = "Elm Street";
    user.m_strOperableUnit = "OU-1";
    AppValues().m_pUserInfo = &user;
    previousShell = SetAppShell(&shell);
    g_nRunMode = kRunModeResearch;
  }
  ~RunFolder() {
    g_nRunMode = savedMode;
    SetAppShell(previousShell);
  }
  int savedMode = g_nRunMode;
  CUserInfo user;
  RecordingShell shell;
  IAppShell* previousShell = nullptr;
};

inline std::string Golden(const std::string& name) {
  std::ifstream in(std::string(VARDO_GOLDEN_DIR) + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline const std::string kIoError(const std::string& outputDir) {
  return "I/O Error:\n\nUnable to Write Run Model results to folder " + outputDir +
         "\n\nPlease check the folder permissions, or check with your System Administrator.";
}

// A soil/dust working file whose dust comes from the multiple source analysis
// with an average of 564.58 µg/g (the shipped values otherwise).
inline std::string MsaSoilFile() {
  return Lines(3, {"2", "0", "45", "564.58", "564.58", "564.58", "564.58", "564.58", "564.58", "564.58", "200",
                   "200", "200", "200", "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09",
                   "0.085", "200", "200", "564.58"});
}

// Every value a result prints after label, up to the next blank or tab.
inline std::vector<std::string> ValuesAfter(const std::string& bytes, const std::string& label) {
  std::vector<std::string> values;
  for (size_t at = bytes.find(label); at != std::string::npos; at = bytes.find(label, at + 1)) {
    const size_t start = at + label.size();
    values.push_back(bytes.substr(start, bytes.find_first_of(" \t\r", start) - start));
  }
  return values;
}
