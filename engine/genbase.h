// The file mixin carried by the media, the model, the run dialogs and the
// application: a changed-from-defaults flag, one input and one output text
// stream, file helpers and number-to-text.
#pragma once

#include <string>

#include "platform/core/textfile.h"

using BOOL = int;

// Text of the first failure, carried from where it is detected to where it is
// shown. Emptied by whoever shows it.
extern std::string g_strMessage;

extern const std::string g_strVersion;  // "2.0"
extern const std::string g_strBuild;    // "Build1"
extern const std::string g_strError;    // "ERROR"

class CGenBase {
public:
  CGenBase();
  virtual ~CGenBase() = 0;
  CGenBase(const CGenBase&) = delete;
  CGenBase& operator=(const CGenBase&) = delete;

  enum OpenMode { modeWrite = 0, modeAppend = 1 };

  // Creates or empties the file and opens the output stream on it.
  BOOL CreateOutputFile(const std::string& path);
  static BOOL FileExists(const std::string& path);
  BOOL OpenOutputFile(const std::string& path, int mode);
  BOOL OpenOutputFile(const std::string& path) { return OpenOutputFile(path, modeWrite); }
  // Closing reports a stream that lost data: 0 with "Closing Output File Error!"
  // (or "Closing Input File Error!") in g_strMessage.
  BOOL CloseOutputFile();
  BOOL CloseInputFile();

  static BOOL CheckFileExtension(const std::string& path, const std::string& ext);
  BOOL BrowseForFile(std::string& path, const std::string& ext, int open, const std::string& initialDir);
  BOOL BrowseForFileName(std::string& name, std::string& path, const std::string& ext, int open);
  BOOL CopyInputToOutput();
  static void RemoveFile(const std::string& path);
  static std::string GetCurrentDir();

  static std::string FloatToText(float value);
  static std::string FloatToTextPrec(float value, int decimals);

  // Change comments in "comment.tmp" of the program folder.
  BOOL AddComment(const std::string& title);
  BOOL AppendComments();

  // Reads and validates every medium in a fixed order; 0 at the first failure,
  // its text in g_strMessage.
  static BOOL CheckAllInputs();

  int m_bChanged = 0;
  plat::CTextInFile m_inFile;
  plat::CTextOutFile m_outFile;
};
