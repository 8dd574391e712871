#include "views/resultrename.h"

#include "platform/core/cp1252.h"

#include "platform/core/filemove.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/appvalues.h"
#include "platform/core/services.h"

namespace fs = std::filesystem;

namespace {

struct DefaultResult {
  const char* suffix;     // matched with case, separator included
  const char* companion;  // graph-data file of the same run, or null
};
constexpr DefaultResult kDefaults[] = {
    {"/RunModel.txt", "RunModel.grf"}, {"/MultiRun.txt", "MultiRun.lay"}, {"/BloodPb.txt", "BloodPb.lin"},
    {"/MediaPb.txt", nullptr},         {"/PredPb.txt", nullptr},          {"/BatchRun.txt", nullptr},
};

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(plat::FsPath(path), ec), ec);
  return ec ? fs::path(path).lexically_normal().string() : plat::CorePath(p.string());
}

std::string Printf(const char* format, const std::string& a, const std::string& b, int code) {
  char buf[2048];
  std::snprintf(buf, sizeof buf, format, a.c_str(), b.c_str(), code);
  return buf;
}

}  // namespace

bool IsInsideFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::string dir = Canonical(folder);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return Canonical(path).compare(0, dir.size(), dir) == 0;
}

bool IsSameFolder(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && Canonical(a + "/") == Canonical(b + "/");
}

std::string FirstFolder(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(plat::FsPath(p), ec))) return p;
  }
  return std::string();
}

bool AgreeToReplace(const ResultRenameSet& set) {
  if (set.replaced.empty()) return true;
  return plat::MessageBox(ReplaceQuestion(set), std::string(), plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}

int OfferResultRename(const std::string& path, std::string* renamedTo) {
  const std::string outputDir = AppValues().m_strOutputDir;
  if (!IsInsideFolder(path, outputDir)) return 1;
  const DefaultResult* result = nullptr;
  for (const DefaultResult& d : kDefaults)
    if (EndsWith(path, d.suffix)) result = &d;
  if (!result) return 1;

  if (plat::MessageBox("Do you want to rename the result file?", std::string(), plat::MB_YESNO) != plat::IDYES)
    return 1;

  plat::FileDialogRequest request;
  request.open = false;
  request.title = "Save As File";
  request.filter = "TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  request.defaultExt = "txt";
  request.initialDir = outputDir;
  request.pathMustExist = true;
  std::string chosen;
  if (!plat::Services().FileDialog(request, chosen)) return 0;

  const size_t slash = chosen.find_last_of('/');
  const std::string chosenDir = slash == std::string::npos ? std::string(".") : chosen.substr(0, slash + 1);
  const std::string chosenName = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (!IsSameFolder(chosenDir, outputDir)) {
    std::string shown = outputDir;
    if (!shown.empty() && shown.back() == '/') shown.pop_back();
    plat::MessageBox("Please save the file in the \"" + shown + "\" directory.");
    return 0;
  }
  if (Canonical(chosen) == Canonical(path)) {
    plat::MessageBox("Can not rename to the same file name.\nChose a different name to rename to a different file.");
    return 0;
  }

  const std::string base = chosenName.size() > 4 ? chosenName.substr(0, chosenName.size() - 4) : std::string();
  std::string oldCompanion, newCompanion;
  if (result->companion) {
    const std::string companion = result->companion;
    oldCompanion = outputDir + companion;
    newCompanion = outputDir + base + companion.substr(companion.size() - 4);
  }
  // The run's spreadsheet (its text's name with .tab) would be overwritten by
  // the next run as the text would.
  const std::string resultName = std::string(result->suffix).substr(1);
  const std::string oldSheet = outputDir + resultName.substr(0, resultName.size() - 4) + ".tab";
  const std::string newSheet = outputDir + base + ".tab";

  const char* const kRenameError = "Can not rename file '%s' to '%s'. Error #%d";
  const std::pair<const std::string*, const char*> taken[] = {{&newCompanion, "graph"}, {&newSheet, "spreadsheet"}};
  for (const auto& [name, kind] : taken) {
    if (!name->empty() && Canonical(chosen) == Canonical(*name)) {
      plat::MessageBox("The name " + chosenName + " is the name the " + kind + " file of this result would take.\n" +
                       "Choose a different name.");
      return 0;
    }
  }
  // The text moves with every file of its result: its graph file and what
  // belongs to that graph (its comment, a multiple run's concentrations) and
  // its spreadsheet, so the renamed graph never shows another graph's comment.
  (void)plat::PutBackPending({});  // files an earlier rename could not put back are where they belong again
  const bool graphMissing = !oldCompanion.empty() && Canonical(oldCompanion) != Canonical(newCompanion) &&
                            !plat::PathPresent(oldCompanion);
  const ResultRenameSet set = BuildResultRenameSet({path, chosen});
  // A folder is not a file to replace: the rename is refused, naming it.
  if (const std::string folder = FirstFolder(set.targets); !folder.empty()) {
    plat::MessageBox("The result file cannot be renamed to\n\t" + folder +
                     "\nA folder of that name is there.\n\nNo file has been renamed.");
    return 0;
  }
  // Files of the new names are replaced only when the user says so.
  if (!AgreeToReplace(set)) return 0;
  std::string failure;
  if (MoveResultSet(set, &failure)) {
    plat::MessageBox(failure);
    return 0;
  }
  // Only a missing graph file is worth a word; a graph need not have a comment.
  if (graphMissing) {
    // The text has its new name; the window stays open to show why the graph
    // file did not follow.
    plat::MessageBox(Printf(kRenameError, oldCompanion, newCompanion, ENOENT) +
                     "\n\nThere is no such file. The result file has been renamed to:\n\n\t" + chosenName +
                     CompanionsRenamedNote(set));
    if (renamedTo) *renamedTo = chosen;
    return 0;
  }

  plat::MessageBox("The result file has been successfully renamed to:\n\n\t" + chosenName +
                   CompanionsRenamedNote(set));
  return 1;
}
