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
const char kSaveError[] = "I/O Error: Unable to Save Data to Output File!";
constexpr int kSetNumbers = 116;
const char kDestinationError[] = "Can't open the destination data file!";

void ShowAndClearMessage() {
  if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
  g_strMessage.clear();
}

// The file a working file's name stands for: a link stays a link, and the
// file it points to is replaced, with its staged copy beside it so every
// rename stays within one folder. Empty for links in a loop.
std::string WorkingTarget(const SetMedium& m) { return CGenBase::LinkTarget(WorkingFilePath(m.name)); }

// A word as a message quotes it: short, and never the marker of an overlong word.
std::string Quoted(const std::string& word) {
  if (word == plat::CTokenReader::kOverlong)
    return FormatText("a word of more than %zu characters", plat::CTokenReader::kMaxToken);
  return "\"" + (word.size() > 40 ? word.substr(0, 40) + "..." : word) + "\"";
}

// Where number n (from 1) of a set belongs: its medium and its place there.
std::string PlaceInSet(int n) {
  int first = 1;
  for (const SetMedium& m : kMedia) {
    if (n < first + m.numbers) return FormatText(" (%s, value %d)", m.name, n - first + 1);
    first += m.numbers;
  }
  return std::string();
}

// What keeps a file of numbers (noun: "set" or "file") from being read, as a
// message says it; expected is how many numbers it must hold.
std::string ProblemText(const CNumberReader& in, const char* noun, int expected, const std::string& place) {
  const int n = in.Count() + 1;
  const std::string word = Quoted(in.Word());
  switch (in.problem()) {
    case CNumberReader::kMissing:
      return FormatText("The %s ends after %d numbers; it must hold %d.", noun, in.Count(), expected);
    case CNumberReader::kNotNumber:
      return FormatText("Number %d%s of the %s is not a number: %s.", n, place.c_str(), noun, word.c_str());
    case CNumberReader::kNotWhole:
      return FormatText("Number %d%s of the %s must be a whole number: %s.", n, place.c_str(), noun, word.c_str());
    case CNumberReader::kTooLarge:
      return FormatText("Number %d%s of the %s is too large: %s.", n, place.c_str(), noun, word.c_str());
    case CNumberReader::kExtra:
      return FormatText("The %s holds more after its %d numbers: %s.", noun, expected, word.c_str());
    case CNumberReader::kCutShort:
      return FormatText("The %s ends inside its last number, %s: it has been cut short.", noun, word.c_str());
    case CNumberReader::kNulByte: return FormatText("The %s is not a text file: it holds a NUL byte.", noun);
    case CNumberReader::kTooLong:
      return FormatText("The %s is longer than a file of numbers can be (more than %zu bytes).", noun,
                        CNumberReader::kMaxFileBytes);
    default: return FormatText("The %s cannot be read.", noun);
  }
}

// Reads a medium's numbers as a set holds them; true when the file holds
// exactly those.
bool ReadMediumNumbers(CNumberReader& in, const SetMedium& m) {
  for (int k = 0; k < m.numbers; ++k) {
    int n = 0;
    float x = 0;
    if (!(k < m.integers ? in.ReadInt(n) : in.ReadFloat(x))) return false;
  }
  return true;
}

// Reads the whole set and splits it into the eight working files' texts,
// each number in the stream's default format on a line of its own. False,
// with the reader's problem, unless the set holds exactly its numbers.
bool SplitSet(CNumberReader& in, std::string texts[8]) {
  for (int i = 0; i < 8; ++i) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (int k = 0; k < kMedia[i].numbers; ++k) {
      if (k < kMedia[i].integers) {
        int n = 0;
        if (!in.ReadInt(n)) break;
        out << n << "\n";
      } else {
        float x = 0;
        if (!in.ReadFloat(x)) break;
        out << x << "\n";
      }
    }
    texts[i] = out.str();
  }
  // Every set the program saves ends its last number with a line end; one
  // without it may have been cut inside that number.
  return in.AtEnd(true);
}

}  // namespace

BOOL WriteInputSet(CGenBase& object) {
  const std::string& path = AppValues().m_strInputSetPath;
  // A medium file that could not be read back would make a set that cannot
  // be loaded; each is checked, in bounded memory, before anything is copied.
  std::string files[8];
  bool lineEndAfter[8] = {};
  for (int i = 0; i < 8; ++i) {
    const SetMedium& m = kMedia[i];
    const std::string working = WorkingFilePath(m.name);
    files[i] = CGenBase::PathExists(working) ? working : DefaultFilePath(m.name);
    CNumberReader in;
    if (!in.Open(files[i])) {
      g_strMessage = m.missing;
      return 0;
    }
    if (!ReadMediumNumbers(in, m) || !in.AtEnd()) {
      g_strMessage = std::string(kSaveError) + "\n\n" + files[i] + "\n" + ProblemText(in, "file", m.numbers, "") +
                     "\n\nThe set has not been saved.";
      return 0;
    }
    // A file whose last number has no line end after it would run into the
    // next medium's first number, or leave the set without its final line end.
    lineEndAfter[i] = in.LastEndedFile();
  }
  if (!object.OpenOutputFile(path)) {
    g_strMessage = "Cannot open the file to be saved!";
    return 0;
  }
  for (int i = 0; i < 8; ++i) {
    if (!object.m_inFile.open(files[i])) {
      object.m_outFile.close();
      g_strMessage = kMedia[i].missing;
      return 0;
    }
    if (!object.CopyInputToOutput()) {
      object.m_outFile.close();
      g_strMessage = kSaveError;
      return 0;
    }
    if (lineEndAfter[i]) object.m_outFile << "\n";
  }
  // A set that lost data on the way must not be reported as saved.
  if (!object.CloseOutputFile()) {
    g_strMessage = kSaveError;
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
  CNumberReader in;
  if (!in.Open(path)) {
    plat::MessageBox("Can't open the source data file!");
    return 0;
  }
  // The whole set is read before any working file is touched, so that a short
  // or malformed set leaves the working files as they were.
  std::string texts[8];
  if (!SplitSet(in, texts)) {
    const std::string problem = ProblemText(in, "set", kSetNumbers, PlaceInSet(in.Count() + 1));
    plat::MessageBox(std::string(kLoadError) + "\n\n" + problem + "\n\nNo input has been changed.");
    return 0;
  }
  // Each written to a temporary file of its own beside its working file (a
  // link's target), then all put in place together.
  CRewriteSet set;
  for (size_t i = 0; i < std::size(kMedia); ++i) {
    const std::string target = WorkingTarget(kMedia[i]);
    if (target.empty() || !CGenBase::BeginRewrite(object.m_outFile, target, CGenBase::modeWrite)) {
      plat::MessageBox(kDestinationError);
      return 0;
    }
    object.m_outFile << texts[i];
    if (!set.Keep(object.m_outFile)) {
      plat::MessageBox(kLoadError);
      return 0;
    }
  }
  if (!set.Commit()) {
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
