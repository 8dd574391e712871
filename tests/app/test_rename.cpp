// The rename offer on closing a default-named text result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/programfolder.h"
#include "views/resultrename.h"

namespace {

namespace fs = std::filesystem;

// One scenario of the rename offer: the Output/ files written before it, the answers queued for
// the message boxes and the save dialog, the return value expected, every Output/ file expected
// afterwards, and the text of the last message shown.
struct Case {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // Output/ name and content before
  const char* document;                                     // Output/ name of the closed result
  std::vector<int> answers;                                 // message box answers in order
  const char* chosen;                                       // relative to the program folder; null cancels
  // The expected return of OfferResultRename: 1 in the cases where every file moves, the first
  // question is answered No, or no offer is made for a name that is not a default one; 0 where the
  // rename is refused, cancelled, declined at the replace question, or a companion file is
  // missing.
  int result;
  std::vector<std::pair<const char*, const char*>> after;  // every Output/ file afterwards
  // Null skips the message check but not the check of the files; the word FOLDER is compared with
  // a text built from this run's Output path.
  const char* lastMessage;
};

// Only the entries directly in Output/ are listed, each with its content, so a case checks both
// which files remain and which old file ended under which name.
std::vector<std::pair<std::string, std::string>> OutputFiles(const ProgramFolder& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(folder.Path("Output")))
    files.emplace_back(entry.path().filename().string(), folder.Read("Output/" + entry.path().filename().string()));
  // Sorting makes the comparison independent of the directory's iteration order; pairs sort by
  // name in byte order, so upper case comes first, as "Other.tab" before "b2.grf" in the after
  // lists.
  std::sort(files.begin(), files.end());
  return files;
}

// Each case writes its files, queues its answers, runs the offer once, then compares the return
// value, every Output/ file and the last message.
TEST(ResultRename, Paths) {
  // In "replacing declined changes nothing" the second answer is No to the replace question, so
  // nothing moves; in "missing companion" the text still moves and the older x.lay is gone, yet
  // the result is 0.
  const Case cases[] = {
      // The graph file, its comment and the spreadsheet go with the text; files of the new names are replaced on Yes.
      {"companion, comment and spreadsheet replace older ones",
       {{"RunModel.txt", "T"}, {"RunModel.grf", "G"}, {"RunModel.cmt", "C"}, {"Site1.grf", "old"}, {"Site1.cmt", "oldC"},
        {"RunModel.tab", "S"}, {"Site1.tab", "oldS"}},
       "RunModel.txt", {plat::IDYES, plat::IDYES, plat::IDOK}, "Output/Site1.txt", 1,
       {{"Site1.cmt", "C"}, {"Site1.grf", "G"}, {"Site1.tab", "S"}, {"Site1.txt", "T"}},
       "The result file has been successfully renamed to:\n\n\tSite1.txt\n\nIts other files have been renamed with "
       "it to:\n\n\tSite1.tab\n\tSite1.grf\n\tSite1.cmt"},
      {"a batch's spreadsheet goes with its text",
       {{"BatchRun.txt", "B"}, {"BatchRun.tab", "S"}}, "BatchRun.txt", {plat::IDYES, plat::IDOK}, "Output/b1.txt", 1,
       {{"b1.tab", "S"}, {"b1.txt", "B"}},
       "The result file has been successfully renamed to:\n\n\tb1.txt\n\nIts other files have been renamed with "
       "it to:\n\n\tb1.tab"},
      {"an older spreadsheet of the new name is asked about",
       {{"BatchRun.txt", "B"}, {"BatchRun.tab", "S"}, {"b1.tab", "old"}}, "BatchRun.txt", {plat::IDYES, plat::IDNO},
       "Output/b1.txt", 0, {{"BatchRun.tab", "S"}, {"BatchRun.txt", "B"}, {"b1.tab", "old"}},
       "These files already exist and will be replaced:\n\n\tb1.tab\n\nDo you want to replace them?"},
      {"the spreadsheet's new name is refused", {{"BatchRun.txt", "B"}, {"BatchRun.tab", "S"}}, "BatchRun.txt",
       {plat::IDYES}, "Output/b1.tab", 0, {{"BatchRun.tab", "S"}, {"BatchRun.txt", "B"}},
       "The name b1.tab is the name the spreadsheet file of this result would take.\nChoose a different name."},
      {"no stale comment stays with the renamed graph",
       {{"RunModel.txt", "T"}, {"RunModel.grf", "G"}, {"Site1.grf", "old"}, {"Site1.cmt", "oldC"}}, "RunModel.txt",
       {plat::IDYES, plat::IDYES, plat::IDOK}, "Output/Site1.txt", 1, {{"Site1.grf", "G"}, {"Site1.txt", "T"}},
       "The result file has been successfully renamed to:\n\n\tSite1.txt\n\nIts other files have been renamed with it to:\n\n\tSite1.grf"},
      {"replacing declined changes nothing", {{"RunModel.txt", "T"}, {"RunModel.grf", "G"}, {"Site1.grf", "old"}},
       "RunModel.txt", {plat::IDYES, plat::IDNO}, "Output/Site1.txt", 0,
       {{"RunModel.grf", "G"}, {"RunModel.txt", "T"}, {"Site1.grf", "old"}},
       "These files already exist and will be replaced:\n\n\tSite1.grf\n\nDo you want to replace them?"},
      {"every file of the new name's result goes, of whatever kind",
       {{"RunModel.txt", "T"}, {"RunModel.grf", "G"}, {"R.txt", "oldT"}, {"R.tab", "oldS"}, {"R.lay", "oldL"},
        {"R.con", "oldC"}},
       "RunModel.txt", {plat::IDYES, plat::IDYES}, "Output/R.txt", 1, {{"R.grf", "G"}, {"R.txt", "T"}},
       "The result file has been successfully renamed to:\n\n\tR.txt\n\nIts other files have been renamed with it to:\n\n\tR.grf"},
      {"multiple runs: concentrations and comment follow",
       {{"MultiRun.txt", "M"}, {"MultiRun.lay", "L"}, {"MultiRun.con", "C"}, {"MultiRun.cmt", "K"}}, "MultiRun.txt",
       {plat::IDYES, plat::IDOK}, "Output/x.txt", 1, {{"x.cmt", "K"}, {"x.con", "C"}, {"x.lay", "L"}, {"x.txt", "M"}},
       "The result file has been successfully renamed to:\n\n\tx.txt\n\nIts other files have been renamed with it to:\n\n\tx.lay\n\tx.con\n\tx.cmt"},
      {"every file of the result's name goes, whatever its kind",
       {{"BatchRun.txt", "B"}, {"BatchRun.grf", "G"}, {"Other.tab", "O"}}, "BatchRun.txt", {plat::IDYES},
       "Output/b2.txt", 1, {{"Other.tab", "O"}, {"b2.grf", "G"}, {"b2.txt", "B"}},
       "The result file has been successfully renamed to:\n\n\tb2.txt\n\nIts other files have been renamed with it to:\n\n\tb2.grf"},
      // The text moves without it (the window stays open); an older graph of the new name goes.
      {"missing companion", {{"MultiRun.txt", "M"}, {"x.lay", "old"}}, "MultiRun.txt", {plat::IDYES, plat::IDYES},
       "Output/x.txt", 0, {{"x.txt", "M"}}, nullptr},
      {"missing graph file", {{"RunModel.txt", "T"}, {"RunModel.tab", "S"}}, "RunModel.txt", {plat::IDYES},
       "Output/Site9.txt", 0, {{"Site9.tab", "S"}, {"Site9.txt", "T"}}, nullptr},
      {"the companion's new name is refused", {{"RunModel.txt", "T"}, {"RunModel.grf", "G"}}, "RunModel.txt",
       {plat::IDYES}, "Output/Site1.grf", 0, {{"RunModel.grf", "G"}, {"RunModel.txt", "T"}},
       "The name Site1.grf is the name the graph file of this result would take.\nChoose a different name."},
      {"the old companion's own name", {{"BloodPb.txt", "T"}, {"BloodPb.lin", "L"}}, "BloodPb.txt",
       {plat::IDYES}, "Output/BloodPb.lin", 0, {{"BloodPb.lin", "L"}, {"BloodPb.txt", "T"}},
       "The name BloodPb.lin is the name the graph file of this result would take.\nChoose a different name."},
      // A text of the chosen name is asked about like any other file, never a bare error.
      {"existing text replaced on Yes",
       {{"BloodPb.txt", "new"}, {"BloodPb.lin", "L"}, {"BloodPb.cmt", "c"}, {"s.txt", "old"}, {"s.lin", "oldL"}},
       "BloodPb.txt", {plat::IDYES, plat::IDYES, plat::IDOK}, "Output/s.txt", 1,
       {{"s.cmt", "c"}, {"s.lin", "L"}, {"s.txt", "new"}},
       "The result file has been successfully renamed to:\n\n\ts.txt\n\nIts other files have been renamed with it to:\n\n\ts.lin\n\ts.cmt"},
      {"existing text kept on No", {{"BloodPb.txt", "new"}, {"BloodPb.lin", "L"}, {"s.txt", "old"}, {"s.lin", "oldL"}},
       "BloodPb.txt", {plat::IDYES, plat::IDNO}, "Output/s.txt", 0,
       {{"BloodPb.lin", "L"}, {"BloodPb.txt", "new"}, {"s.lin", "oldL"}, {"s.txt", "old"}},
       "These files already exist and will be replaced:\n\n\ts.txt\n\ts.lin\n\nDo you want to replace them?"},
      {"other folder", {{"PredPb.txt", "P"}}, "PredPb.txt", {plat::IDYES}, "Input/p.txt", 0, {{"PredPb.txt", "P"}},
       "FOLDER"},
      {"same name", {{"MediaPb.txt", "P"}}, "MediaPb.txt", {plat::IDYES}, "Output/MediaPb.txt", 0,
       {{"MediaPb.txt", "P"}},
       "Can not rename to the same file name.\nChose a different name to rename to a different file."},
      {"cancelled save dialog", {{"RunModel.txt", "T"}}, "RunModel.txt", {plat::IDYES}, nullptr, 0,
       {{"RunModel.txt", "T"}}, "Do you want to rename the result file?"},
      {"answered no", {{"RunModel.txt", "T"}}, "RunModel.txt", {plat::IDNO}, nullptr, 1, {{"RunModel.txt", "T"}},
       "Do you want to rename the result file?"},
      {"not a default name", {{"runmodel.txt", "T"}}, "runmodel.txt", {}, nullptr, 1, {{"runmodel.txt", "T"}}, nullptr},
  };
  // A fresh ProgramFolder per case keeps one case's files and queued answers from reaching the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    for (const auto& [name, content] : c.files) folder.Write(std::string("Output/") + name, content);
    // The answers are taken in the order queued; a file dialog answer is queued for every case,
    // including those that never reach the dialog, and a null choice queues an empty optional,
    // which stands for a cancelled dialog.
    for (int a : c.answers) folder.Services().QueueMessageBoxAnswer(a);
    folder.Services().QueueFileDialogAnswer(c.chosen ? std::optional<std::string>(folder.Path(c.chosen))
                                                     : std::nullopt);
    // The document is always given as a path inside this folder's Output/.
    EXPECT_EQ(OfferResultRename(folder.Path(std::string("Output/") + c.document)), c.result);

    // The after list is written already sorted, so it can be compared with OutputFiles directly.
    std::vector<std::pair<std::string, std::string>> expected(c.after.begin(), c.after.end());
    EXPECT_EQ(OutputFiles(folder), expected);
    const auto messages = folder.Services().MessageTexts();
    // The files were already checked above, so a case with no expected message still verifies that
    // nothing else changed.
    if (!c.lastMessage) continue;
    ASSERT_FALSE(messages.empty());
    const std::string output = folder.Path("Output");
    // The expected folder text names the full Output path, which depends on where this
    // ProgramFolder was created, so it is built here.
    EXPECT_EQ(messages.back(), std::string(c.lastMessage) == "FOLDER"
                                   ? "Please save the file in the \"" + output + "\" directory."
                                   : std::string(c.lastMessage));
  }
}

// A folder is not a file to replace: with one at the graph's new name the
// rename is refused, naming it, and every file and the folder stay.
TEST(ResultRename, AFolderAtTheGraphsNewNameIsRefused) {
  // RunModel.txt with a graph file and a folder standing at the graph's new name, Site1.grf.
  ProgramFolder folder;
  folder.Write("Output/RunModel.txt", "T");
  folder.Write("Output/RunModel.grf", "G");
  // The folder holds a file so the test can tell whether the folder was removed or replaced rather
  // than left alone.
  fs::create_directories(folder.Path("Output/Site1.grf"));
  folder.Write("Output/Site1.grf/notes.txt", "kept");
  // One Yes to the offer and Site1.txt from the save dialog; no replace question is answered, so
  // the refusal must come before or instead of it.
  folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  folder.Services().QueueFileDialogAnswer(folder.Path("Output/Site1.txt"));
  EXPECT_EQ(OfferResultRename(folder.Path("Output/RunModel.txt")), 0);
  // The message names the full path of the folder and states that no file moved.
  EXPECT_EQ(folder.Services().MessageTexts().back(), "The result file cannot be renamed to\n\t" +
                                                         folder.Path("Output/Site1.grf") +
                                                         "\nA folder of that name is there.\n\nNo file has been renamed.");
  EXPECT_EQ(folder.Read("Output/Site1.grf/notes.txt"), "kept");
  EXPECT_EQ(folder.Read("Output/RunModel.txt"), "T");
  EXPECT_EQ(folder.Read("Output/RunModel.grf"), "G");
  // Exactly these three entries remain: no Site1.txt was created and no other file appeared.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path("Output"))) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"RunModel.grf", "RunModel.txt", "Site1.grf"}));
}

// The offer for MultiRun.txt with no MultiRun.lay beside it, checking each service call: the
// Yes/No question, the save dialog's request, then the error text.
TEST(ResultRename, SaveDialogAndErrorTexts) {
  ProgramFolder folder;
  folder.Write("Output/MultiRun.txt", "M");
  folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  folder.Services().QueueFileDialogAnswer(folder.Path("Output/x.txt"));
  std::string renamed;
  // The second argument receives the new path of the text even though the result is 0, since the
  // text itself did move.
  EXPECT_EQ(OfferResultRename(folder.Path("Output/MultiRun.txt"), &renamed), 0);
  EXPECT_EQ(renamed, folder.Path("Output/x.txt"));
  const auto calls = folder.Services().Calls();
  // Three calls in all: no success message follows the error.
  ASSERT_EQ(calls.size(), 3u);
  // Only the button bits are compared, so icon or other flags in the call do not affect the check.
  EXPECT_EQ(calls[0].flags & plat::MB_TYPEMASK, plat::MB_YESNO);
  const plat::FileDialogRequest& r = calls[1].request;
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.title, "Save As File");
  EXPECT_EQ(r.filter, "TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||");
  EXPECT_EQ(r.defaultExt, "txt");
  // The initial directory ends with a slash after the Output path.
  EXPECT_EQ(r.initialDir, folder.Path("Output") + "/");
  // Renaming the absent MultiRun.lay fails with error number 2, and the message still reports the
  // new name of the text.
  EXPECT_EQ(calls[2].text, "Can not rename file '" + folder.Path("Output/MultiRun.lay") + "' to '" +
                               folder.Path("Output/x.lay") +
                               "'. Error #2\n\nThere is no such file. The result file has been renamed to:\n\n\tx.txt");
  // The text has moved although its companion could not.
  EXPECT_FALSE(fs::exists(folder.Path("Output/MultiRun.txt")));
  EXPECT_TRUE(fs::exists(folder.Path("Output/x.txt")));
}

// Paths are compared after resolving them: a symbolic link to Output and a path through ".." count
// as inside it, while a name differing only in letter case does not, nor does a sibling folder
// whose name starts with "Output".
TEST(ResultRename, FolderComparisonFollowsLinksNotLetterCase) {
  ProgramFolder folder;
  fs::create_directory_symlink(folder.Path("Output"), folder.Path("Linked"));
  EXPECT_TRUE(IsInsideFolder(folder.Path("Linked/RunModel.txt"), folder.Path("Output/")));
  EXPECT_TRUE(IsInsideFolder(folder.Path("Input/../Output/RunModel.txt"), folder.Path("Output/")));
  EXPECT_FALSE(IsInsideFolder(folder.Path("output/RunModel.txt"), folder.Path("Output/")));
  EXPECT_FALSE(IsInsideFolder(folder.Path("Output2/RunModel.txt"), folder.Path("Output/")));
  // The folders match with or without a trailing slash, and through the link.
  EXPECT_TRUE(IsSameFolder(folder.Path("Linked/"), folder.Path("Output")));
}

}  // namespace
