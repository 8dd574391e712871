#include "inputs/inputset.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "inputs/multi.h"
#include "platform/core/filemove.h"
#include "platform/core/services.h"
#include "platform/core/sharedfolder.h"

namespace {

struct SetMedium {
  const MediumLayout& file;
  const char* missing;
};

// The order of the set.
const SetMedium kMedia[8] = {
    {kAirFile, "No data source for Air"},
    {kDietFile, "No data source for Diet"},
    {kGiBioFile, "No data source for Gi-Bioavailability"},
    {kMaternalFile, "No data source for Maternal"},
    {kOtherFile, "No data source for Paint"},
    {kSoilFile, "No data source for Soil/Dust"},
    {kWaterFile, "No data source for Water"},
    {kMultiFile, "No data source for multi-source\nand alternate source for indoor dust."},
};

const char kLoadError[] = "I/O Error: Unable to Load Data from Input File!";
const char kSaveError[] = "I/O Error: Unable to Save Data to Output File!";
constexpr int kSetNumbers = 116;
const char kDestinationError[] = "Can't open the destination data file!";
// The command's text, the title of the comment a loaded set may need.
const char kLoadTitle[] = "Load Input From File (*.svd)";

void ShowAndClearMessage() {
  if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
  g_strMessage.clear();
}

// text, and why the write failed when another user's file stood in its way.
// The message with what stopped it: another user's file, or the file that
// failed and why.
std::string WithRefusal(const std::string& text) {
  const std::string cause = plat::TakeCause();
  return cause.empty() ? text : text + "\n\n" + cause;
}

// Where number n (from 1) of a set belongs: its medium and its place there.
std::string PlaceInSet(int n) {
  int first = 1;
  for (const SetMedium& m : kMedia) {
    if (n < first + m.file.Numbers()) return FormatText(" (%s, value %d)", m.file.name, n - first + 1);
    first += m.file.Numbers();
  }
  return std::string();
}

// Reads the whole set and splits it into the eight working files' texts,
// each number in the stream's default format on a line of its own. Each
// medium's numbers are read as its reader takes them, so a set whose values
// a reader would refuse replaces nothing. False, with the reader's problem,
// unless the set holds exactly its numbers.
bool SplitSet(CNumberReader& in, std::string texts[8]) {
  for (int i = 0; i < 8; ++i) {
    const MediumLayout& file = kMedia[i].file;
    MediumNumbers numbers;
    if (!numbers.Read(in, file)) return false;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (int k = 0; k < file.integers; ++k) out << numbers.ints[k] << "\n";
    for (int k = 0; k < file.floats; ++k) out << numbers.values[k] << "\n";
    texts[i] = out.str();
  }
  // Line breaks do not matter: a last number that ends the file ends the set.
  return in.AtEnd();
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
    const std::string working = WorkingFilePath(m.file.name);
    if (const std::string heldBack = CWorkingFilesAside::HeldBack({working}); !heldBack.empty()) {
      g_strMessage = std::string(kSaveError) + "\n\n" + heldBack + "\n\nThe set has not been saved.";
      return 0;
    }
    files[i] = CGenBase::PathExists(working) ? working : DefaultFilePath(m.file.name);
    CNumberReader in;
    if (!in.Open(files[i])) {
      g_strMessage = in.problem() == CNumberReader::kNotOwned
                         ? std::string(kSaveError) + "\n\n" + in.ProblemText("file", m.file.Numbers()) +
                               "\n\nThe set has not been saved."
                         : std::string(m.missing);
      return 0;
    }
    if (!MediumNumbers().Read(in, m.file) || !in.AtEnd()) {
      g_strMessage = std::string(kSaveError) + "\n\n" + files[i] + "\n" + in.ProblemText("file", m.file.Numbers()) +
                     "\n\nThe set has not been saved.";
      return 0;
    }
    // A file whose last number has no line end after it would run into the
    // next medium's first number, or leave the set without its final line end.
    lineEndAfter[i] = in.LastEndedFile();
  }
  if (!object.OpenOutputFile(path)) {
    g_strMessage = WithRefusal("Cannot open the file to be saved!");
    return 0;
  }
  for (int i = 0; i < 8; ++i) {
    if (!object.m_inFile.open(files[i])) {
      object.m_outFile.close();
      g_strMessage = kMedia[i].missing;
      return 0;
    }
    if (!object.CopyInputToOutput()) {
      if (object.m_outFile.error()) plat::NoteFailure(path, object.m_outFile.error());
      object.m_outFile.close();
      g_strMessage = WithRefusal(kSaveError);
      return 0;
    }
    if (lineEndAfter[i]) object.m_outFile << "\n";
  }
  // A set that lost data on the way must not be reported as saved.
  if (!object.CloseOutputFile()) {
    g_strMessage = WithRefusal(kSaveError);
    return 0;
  }
  return 1;
}

BOOL SaveInputSet(CGenBase& object, const std::function<BOOL()>& write) {
  std::string& path = AppValues().m_strInputSetPath;
  if (!object.BrowseForFile(path, "svd", 0, AppValues().m_strInputDir)) {
    ShowAndClearMessage();
    return 0;
  }
  if (CGenBase::FileExists(path)) {
    const std::string ask = FormatText("The file %s already exists.\nDo you want to replace it?", path.c_str());
    if (plat::MessageBox(ask, std::string(), plat::MB_YESNO) != plat::IDYES) return 0;
  }
  if (!(write ? write() : WriteInputSet(object))) {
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
    plat::MessageBox(in.problem() == CNumberReader::kNotOwned
                         ? "Can't open the source data file!\n\n" + in.ProblemText("set", kSetNumbers)
                         : std::string("Can't open the source data file!"));
    return 0;
  }
  in.SkipByteOrderMark();
  // The whole set is read before any working file is touched, so that a short
  // or malformed set leaves the working files as they were.
  std::string texts[8];
  if (!SplitSet(in, texts)) {
    const std::string problem = in.ProblemText("set", kSetNumbers, PlaceInSet(in.Count() + 1));
    plat::MessageBox(std::string(kLoadError) + "\n\n" + problem + "\n\nNo input has been changed.");
    return 0;
  }
  // Each written to a temporary file of its own beside its working file (a
  // link's target, the link kept with the set's journal), then all put in
  // place together.
  CRewriteSet set;
  for (size_t i = 0; i < std::size(kMedia); ++i) {
    if (!CGenBase::BeginRewrite(object.m_outFile, WorkingFilePath(kMedia[i].file.name), CGenBase::modeWrite)) {
      plat::MessageBox(WithRefusal(kDestinationError));
      return 0;
    }
    object.m_outFile << texts[i];
    if (!set.Keep(object.m_outFile)) {
      plat::MessageBox(WithRefusal(kLoadError));
      return 0;
    }
  }
  // In site risk assessment a set that departs from the defaults stands only
  // with its comment; until then the working files it replaces are kept aside.
  const bool siteRisk = g_nRunMode == kRunModeSiteRisk;
  const DerivedDust dustBefore = DerivedDust::Take();
  std::optional<CWorkingFilesAside> aside;
  if (siteRisk) aside.emplace();
  if (!set.Commit()) {
    // The earlier working files are back, or kept until they can be: never
    // a mix of two sets read as one.
    std::string text = WithRefusal(kLoadError);
    if (set.NotPutBack().empty())
      text += "\n\nNo input has been changed.";
    else
      text += "\n\nThese working files could not be put back as they were:" +
              CWorkingFilesAside::NotPutBackText(set.NotPutBack());
    plat::MessageBox(text);
    return 0;
  }
  if (aside) aside->Stop();  // what the check below writes is no part of the load
  if (siteRisk && InputsDepartFromDefaults()) {
    if (!steps::CommentOrUndo(object, kLoadTitle, *aside, dustBefore)) return 0;
  }
  if (!CGenBase::CheckAllInputs()) {
    ShowAndClearMessage();
    return 0;
  }
  g_strMessage = FormatText("Input Data Loaded Successfully from\n\n%s\t", path.c_str());
  ShowAndClearMessage();
  return 1;
}
