#include "inputs/inputset.h"

#include <sstream>
#include <string>
#include <vector>

#include "engine/appvalues.h"
#include "inputs/mediumfile.h"
#include "platform/core/filemove.h"
#include "platform/core/services.h"

namespace {

struct SetMedium {
  const char* name;
  int numbers;
  int integers;  // how many of the first numbers are integers
  const char* missing;
};

// The order and counts of the set.
const SetMedium kMedia[8] = {
    {"Air", 29, 0, "No data source for Air"},
    {"Diet", 16, 1, "No data source for Diet"},
    {"GiBio", 7, 0, "No data source for Gi-Bioavailability"},
    {"Maternal", 1, 0, "No data source for Maternal"},
    {"Other", 7, 0, "No data source for Paint"},
    {"Soil", 27, 2, "No data source for Soil/Dust"},
    {"Water", 14, 1, "No data source for Water"},
    {"Multi", 15, 1, "No data source for multi-source\nand alternate source for indoor dust."},
};

const char kLoadError[] = "I/O Error: Unable to Load Data from Input File!";
const char kDestinationError[] = "Can't open the destination data file!";

void ShowAndClearMessage() {
  if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
  g_strMessage.clear();
}

// The file a working file's name stands for: a link stays a link, and the
// file it points to is replaced, with its staged copy beside it so every
// rename stays within one folder. Empty for links in a loop.
std::string WorkingTarget(const SetMedium& m) { return CGenBase::LinkTarget(WorkingFilePath(m.name)); }

void RemoveStaged(const std::vector<plat::FileMove>& moves) {
  for (const plat::FileMove& m : moves) CGenBase::RemoveFile(m.from);
}

}  // namespace

BOOL WriteInputSet(CGenBase& object) {
  const std::string& path = AppValues().m_strInputSetPath;
  if (!object.OpenOutputFile(path)) {
    g_strMessage = "Cannot open the file to be saved!";
    return 0;
  }
  for (const SetMedium& m : kMedia) {
    const std::string working = WorkingFilePath(m.name);
    const bool opened = CGenBase::PathExists(working) ? object.m_inFile.open(working)
                                                      : object.m_inFile.open(DefaultFilePath(m.name));
    if (!opened) {
      object.m_outFile.close();
      g_strMessage = m.missing;
      return 0;
    }
    if (!object.CopyInputToOutput()) {
      object.m_outFile.close();
      g_strMessage = "I/O Error: Unable to Save Data to Output File!";
      return 0;
    }
  }
  // A set that lost data on the way must not be reported as saved.
  if (!object.CloseOutputFile()) {
    g_strMessage = "I/O Error: Unable to Save Data to Output File!";
    return 0;
  }
  return 1;
}

BOOL SaveInputSet(CGenBase& object) {
  std::string& path = AppValues().m_strInputSetPath;
  if (!object.BrowseForFile(path, "svd", 0, AppValues().m_strInputDir)) {
    ShowAndClearMessage();
    return 0;
  }
  if (CGenBase::FileExists(path)) {
    const std::string ask = FormatText("The file %s already exists.\nDo you want to replace it?", path.c_str());
    if (plat::MessageBox(ask, std::string(), plat::MB_YESNO) != plat::IDYES) return 0;
  }
  if (!WriteInputSet(object)) {
    object.m_outFile.close();
    ShowAndClearMessage();
    return 0;
  }
  g_strMessage = FormatText("Input Data Saved Successfully to\n\n%s\t", path.c_str());
  ShowAndClearMessage();
  return 1;
}

BOOL LoadInputSet(CGenBase& object) {
  std::string path;
  if (!object.BrowseForFile(path, "svd", 1, AppValues().m_strInputDir)) {
    ShowAndClearMessage();
    return 0;
  }
  if (!object.m_inFile.open(path)) {
    plat::MessageBox("Can't open the source data file!");
    return 0;
  }
  // The whole set is read before any working file is touched, so that a short
  // or malformed set leaves the working files as they were.
  std::string texts[8];
  for (int i = 0; i < 8; ++i) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (int k = 0; k < kMedia[i].numbers; ++k) {
      if (k < kMedia[i].integers) {
        int n = 0;
        object.m_inFile >> n;
        out << n << "\n";
      } else {
        float x = 0;
        object.m_inFile >> x;
        out << x << "\n";
      }
    }
    texts[i] = out.str();
  }
  const bool readOk = !object.m_inFile.fail();
  object.m_inFile.close();
  if (!readOk) {
    plat::MessageBox(kLoadError);
    return 0;
  }
  // Staged beside the working files, then put in place together.
  std::vector<plat::FileMove> moves;
  std::vector<std::string> targets;
  for (const SetMedium& m : kMedia) {
    const std::string target = WorkingTarget(m);
    if (target.empty()) {
      plat::MessageBox(kDestinationError);
      return 0;
    }
    moves.push_back({target + ".new", target});
    targets.push_back(target);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!object.OpenOutputFile(moves[i].from)) {
      RemoveStaged(moves);
      plat::MessageBox(kDestinationError);
      return 0;
    }
    object.m_outFile << texts[i];
    if (!object.CloseOutputFile()) {
      g_strMessage.clear();
      RemoveStaged(moves);
      plat::MessageBox(kLoadError);
      return 0;
    }
  }
  if (plat::MoveFileSet(moves, targets) != 0) {
    RemoveStaged(moves);
    plat::MessageBox(kDestinationError);
    return 0;
  }
  if (!CGenBase::CheckAllInputs()) {
    ShowAndClearMessage();
    return 0;
  }
  g_strMessage = FormatText("Input Data Loaded Successfully from\n\n%s\t", path.c_str());
  ShowAndClearMessage();
  return 1;
}
