// The values the application object holds for the model, the media and the
// result writers: folders, the input-set path and the high-blood-lead warning.
// The application fills them at start-up; the core reads them without Qt.
#pragma once

#include <string>

class CUserInfo;

struct CAppValues {
  CAppValues();

  std::string m_strProgramDir;    // executable's folder, trailing "/"
  std::string m_strInputDir;      // program folder + "Input/"
  std::string m_strOutputDir;     // program folder + "Output/"
  std::string m_strInputSetPath;  // saved input set last saved; empty at start
  char m_szHighPbBWarning[5][255];
  CUserInfo* m_pUserInfo = nullptr;  // owned by the application; null before start-up

  // Sets the program folder (a trailing separator is added when missing) and
  // derives the Input and Output folders from it.
  void SetProgramDir(const std::string& dir);
};

// The one instance of the process.
CAppValues& AppValues();

// The session's working files in the program folder: what the user entered
// this session. They go at start-up, at exit and by Reset All.
extern const char* const kWorkingFiles[10];
// Whether path names one of them in the program folder.
bool IsWorkingFile(const std::string& path);
