// Saving and loading whole input sets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <sstream>

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/inputset.h"
#include "inputs/mediumfile.h"
#include "tests/inputs/media_fixture.h"
#include "tests/support/writefault.h"

namespace {

class App : public CGenBase {};

std::string AllDefaults() {
  std::string s;
  for (const char* m : kMediumNames) s += ShippedDefault(m);
  return s;
}

std::string Tmp(const char* medium) { return std::string(medium) + ".tmp"; }

// The 116 numbers of the shipped defaults as a set would hold them.
std::vector<std::string> DefaultWords() {
  std::istringstream in(AllDefaults());
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += w + "\r\n";
  return s;
}

TEST(InputSet, SaveRightAfterStartCopiesTheDefaultFiles) {
  ShippedFolder folder;
  App app;
  const std::string path = folder.Path("Input/set.svd");
  folder.Services().QueueFileDialogAnswer(path);
  ASSERT_EQ(SaveInputSet(app), 1);
  EXPECT_EQ(folder.Read("Input/set.svd"), AllDefaults());
  EXPECT_EQ(AppValues().m_strInputSetPath, path);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"Input Data Saved Successfully to\n\n" + path + "\t"});
  const auto calls = folder.Services().Calls();
  EXPECT_EQ(calls.front().request.initialDir, AppValues().m_strInputDir);
  EXPECT_FALSE(calls.front().request.open);
}

TEST(InputSet, SavingOverAFileAsksFirst) {
  ShippedFolder folder;
  App app;
  const std::string path = folder.Path("old.svd");
  folder.Write("old.svd", "keep");
  folder.Services().QueueFileDialogAnswer(path);
  folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_EQ(SaveInputSet(app), 0);
  EXPECT_EQ(folder.Read("old.svd"), "keep");
  EXPECT_EQ(AppValues().m_strInputSetPath, path);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].text, "The file " + path + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(calls[1].flags & plat::MB_TYPEMASK, plat::MB_YESNO);
}

TEST(InputSet, MissingMediumFileIsReported) {
  ShippedFolder folder;
  App app;
  std::filesystem::remove(folder.Path("Input/Other.inp"));
  folder.Services().QueueFileDialogAnswer(folder.Path("a.svd"));
  EXPECT_EQ(SaveInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"No data source for Paint"});
  EXPECT_EQ(g_strMessage, "");
}

// A set that could not be written completely is never reported as saved.
TEST(InputSet, FailedWriteIsNotReportedAsSaved) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ShippedFolder folder;
  App app;
  const std::string path = folder.Path("full.svd");
  ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
  folder.Services().QueueFileDialogAnswer(path);
  folder.Services().QueueMessageBoxAnswer(plat::IDYES);  // it exists: replace it
  EXPECT_EQ(SaveInputSet(app), 0);
  const auto texts = folder.Services().MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "I/O Error: Unable to Save Data to Output File!");
}

TEST(InputSet, RoundTripReproducesEveryNumber) {
  ShippedFolder folder;
  App app;
  // Working files that differ from the defaults, one of them without blank lines.
  folder.Write("Other.tmp", Lines(2, {"0.1", "2.5e-07", "0", "0", "0", "0", "123456789"}));
  folder.Write("Maternal.tmp", "3.25");
  const std::string path = folder.Path("Input/round.svd");
  folder.Services().QueueFileDialogAnswer(path);
  ASSERT_EQ(SaveInputSet(app), 1);
  for (const char* m : kMediumNames) std::filesystem::remove(folder.Path(Tmp(m)));

  folder.Services().Clear();
  folder.Services().QueueFileDialogAnswer(path);
  ASSERT_EQ(LoadInputSet(app), 1);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"Input Data Loaded Successfully from\n\n" + path + "\t"});
  EXPECT_EQ(folder.Read("Other.tmp"), Lines(0, {"0.1", "2.5e-07", "0", "0", "0", "0", "1.23457e+08"}));
  EXPECT_EQ(folder.Read("Maternal.tmp"), Lines(0, {"3.25"}));
  EXPECT_EQ(folder.Read("Soil.tmp"),
            Lines(0, {"0", "0", "45", "150", "150", "150", "150", "150", "150", "150", "200", "200", "200", "200",
                      "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085", "150", "200",
                      "150"}));
  // Every working file holds its medium's numbers, in order.
  for (const char* m : kMediumNames) {
    if (std::string(m) == "Other" || std::string(m) == "Maternal") continue;
    std::string expected = ShippedDefault(m);
    expected.erase(0, expected.find_first_not_of("\r\n"));
    EXPECT_EQ(folder.Read(Tmp(m)), expected) << m;
  }
  EXPECT_EQ(AppValues().m_strInputSetPath, path);  // loading leaves it as saved
}

// Loading a set replaces the files the working files' links point to, so a
// link stays a link (a dangling one makes its file); links in a loop are
// refused before anything is replaced.
TEST(InputSet, ALinkInPlaceOfAWorkingFileStaysALink) {
  namespace fs = std::filesystem;
  ShippedFolder folder;
  App app;
  folder.Write("Maternal.tmp", "3.25");
  const std::string path = folder.Path("Input/links.svd");
  folder.Services().QueueFileDialogAnswer(path);
  ASSERT_EQ(SaveInputSet(app), 1);

  fs::create_directory(folder.Path("kept"));
  folder.Write("kept/Maternal.real", "7");
  fs::remove(folder.Path("Maternal.tmp"));
  fs::create_symlink(folder.Path("kept/Maternal.real"), folder.Path("Maternal.tmp"));
  fs::create_symlink("kept/Water.real", folder.Path("Water.tmp"));  // dangling, relative
  folder.Services().Clear();
  folder.Services().QueueFileDialogAnswer(path);
  ASSERT_EQ(LoadInputSet(app), 1);
  EXPECT_TRUE(fs::is_symlink(folder.Path("Maternal.tmp")));
  EXPECT_TRUE(fs::is_symlink(folder.Path("Water.tmp")));
  EXPECT_EQ(folder.Read("kept/Maternal.real"), Lines(0, {"3.25"}));
  EXPECT_EQ(folder.Read("kept/Water.real"), folder.Read("Water.tmp"));
  EXPECT_FALSE(folder.Read("kept/Water.real").empty());
  EXPECT_EQ(FolderEntries(folder.Path("kept")), (std::vector<std::string>{"Maternal.real", "Water.real"}));

  fs::remove(folder.Path("Air.tmp"));
  fs::create_symlink("Air.tmp", folder.Path("Air.tmp"));
  const std::string maternalBefore = folder.Read("kept/Maternal.real");
  folder.Services().Clear();
  folder.Services().QueueFileDialogAnswer(path);
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"Can't open the destination data file!"});
  EXPECT_EQ(folder.Read("kept/Maternal.real"), maternalBefore);
}

TEST(InputSet, SetThatFailsTheCheckIsStillSplit) {
  ShippedFolder folder;
  App app;
  folder.Write("Maternal.tmp", "-2");
  folder.Services().QueueFileDialogAnswer(folder.Path("bad.svd"));
  ASSERT_EQ(SaveInputSet(app), 1);
  std::filesystem::remove(folder.Path("Maternal.tmp"));
  folder.Services().Clear();
  folder.Services().QueueFileDialogAnswer(folder.Path("bad.svd"));
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"The maternal concentration may not be less than 0.000"});
  EXPECT_EQ(folder.Read("Maternal.tmp"), "-2\r\n");
  EXPECT_EQ(g_strMessage, "");
}

// A set that cannot be split completely leaves every working file as it was.
TEST(InputSet, IncompleteLoadLeavesTheWorkingFilesAlone) {
  ShippedFolder folder;
  App app;
  folder.Write("Air.tmp", "user air");
  folder.Write("Soil.tmp", "user soil");
  std::string shortSet = AllDefaults();
  shortSet.resize(shortSet.size() - 4);  // the last number is missing
  folder.Write("short.svd", shortSet);
  folder.Services().QueueFileDialogAnswer(folder.Path("short.svd"));
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"I/O Error: Unable to Load Data from Input File!\n\nThe set ends after 115 "
                                     "numbers; it must hold 116.\n\nNo input has been changed."});
  EXPECT_EQ(folder.Read("Air.tmp"), "user air");
  EXPECT_EQ(folder.Read("Soil.tmp"), "user soil");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Diet.tmp")));

  // A working file that cannot be written: none is replaced.
  folder.Write("full.svd", AllDefaults());
  std::filesystem::create_directory(folder.Path("Water.tmp"));
  folder.Services().Clear();
  folder.Services().QueueFileDialogAnswer(folder.Path("full.svd"));
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"Can't open the destination data file!\n\nThe file\n '" +
                                     folder.Path("Water.tmp") + "'\ncould not be replaced (Is a directory)."});
  EXPECT_EQ(folder.Read("Air.tmp"), "user air");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Diet.tmp")));
  for (const std::string& name : FolderEntries(folder.Path("")))
    EXPECT_FALSE(name.ends_with(".part") || name.ends_with(".new")) << name;  // nothing staged is left
}

// The working files are staged under names of the load's own making: a link
// planted where a staged file was once written is never followed.
TEST(InputSet, LoadingNeverWritesThroughALinkPlantedBesideTheWorkingFiles) {
  ShippedFolder folder;
  App app;
  folder.Write("set.svd", AllDefaults());
  folder.Write("precious.txt", "precious");
  std::filesystem::create_symlink(folder.Path("precious.txt"), folder.Path("Soil.tmp.new"));
  folder.Services().QueueFileDialogAnswer(folder.Path("set.svd"));
  EXPECT_EQ(LoadInputSet(app), 1);
  EXPECT_EQ(folder.Read("precious.txt"), "precious");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.Path("Soil.tmp"))));
  EXPECT_FALSE(folder.Read("Soil.tmp").empty());
}

// In a program folder every user may write to, a set another user left, or
// their link or file at a working file's name, is neither read nor written
// through: the load or the save says which file, and changes nothing.
TEST(InputSet, AnotherUsersSetOrWorkingFileInASharedFolderIsNeitherReadNorWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave files as another user (nobody)";
  TempFolder home("vardo-home");
  home.Write("notes.txt", "private notes");
  enum Step { kLoad, kSave };
  const struct {
    const char* what;
    Step step;
    const char* name;  // another user's, in the program folder
    bool link;         // a link to the user's notes, rather than a file
  } cases[] = {
      {"loading their set", kLoad, "set.svd", false},
      {"loading over their link at a working file", kLoad, "Soil.tmp", true},
      {"saving over their link", kSave, "saved.svd", true},
      {"saving with their working file", kSave, "Air.tmp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShippedFolder folder;
    App app;
    std::filesystem::permissions(folder.Root(), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    if (std::string(c.name) != "set.svd") folder.Write("set.svd", AllDefaults());
    if (c.link) {
      std::filesystem::create_symlink(home.Path("notes.txt"), folder.Path(c.name));
    } else {
      folder.Write(c.name, std::string(c.name) == "set.svd" ? AllDefaults() : ShippedDefault("Air"));
    }
    ASSERT_EQ(::lchown(folder.Path(c.name).c_str(), 65534, 65534), 0);
    const std::string target = c.step == kLoad ? "set.svd" : "saved.svd";
    folder.Services().QueueFileDialogAnswer(folder.Path(target));
    EXPECT_EQ(c.step == kLoad ? LoadInputSet(app) : SaveInputSet(app), 0);
    const auto texts = folder.Services().MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("'" + folder.Path(c.name) + "'\n"), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("another user"), std::string::npos) << texts.back();
    EXPECT_EQ(home.Read("notes.txt"), "private notes");
    for (const char* m : kMediumNames) {
      if (Tmp(m) == c.name) continue;
      EXPECT_FALSE(std::filesystem::exists(folder.Path(Tmp(m)))) << m;
    }
    if (c.step == kSave && !c.link) {
      EXPECT_FALSE(std::filesystem::exists(folder.Path("saved.svd")));
    }
  }
}

// A set is read whole before any working file is touched: every number must
// be a whole word of its kind, the options whole numbers, exactly 116 of them
// and nothing after them. Anything else is refused with what is wrong, and
// every working file stays as it was.
TEST(InputSet, ASetThatDoesNotParseChangesNothingAndSaysWhatIsWrong) {
  const auto set = [](int word = 0, const char* text = nullptr) {
    std::vector<std::string> words = DefaultWords();
    if (word) words.at(word - 1) = text;
    return Joined(words);
  };
  const std::string longWord(300, '1');
  const struct {
    std::string set;
    const char* problem;
  } cases[] = {
      {set(30, "0.5"), "Number 30 (Diet, value 1) of the set must be a whole number: \"0.5\"."},
      {set(102, "0.0"), "Number 102 (Multi, value 1) of the set must be a whole number: \"0.0\"."},
      {set(116, "1,5"), "Number 116 (Multi, value 15) of the set is not a number: \"1,5\"."},
      {set(116, "0x10"), "Number 116 (Multi, value 15) of the set is not a number: \"0x10\"."},
      {set(116, "1.5abc"), "Number 116 (Multi, value 15) of the set is not a number: \"1.5abc\"."},
      {set(5, "1e400"), "Number 5 (Air, value 5) of the set is too large: \"1e400\"."},
      {set(88, "99999999999"), "Number 88 (Water, value 1) of the set is too large: \"99999999999\"."},
      {set(1, longWord.c_str()),
       "Number 1 (Air, value 1) of the set is not a number: a word of more than 256 characters."},
      {set() + "7\r\n", "The set holds more after its 116 numbers: \"7\"."},
      {set() + "x", "The set holds more after its 116 numbers: \"x\"."},
      // Values the media's readers refuse: a share whose percent is not finite.
      {set(35, "1e37"), "Number 35 (Diet, value 6) of the set is a share whose percent is not finite: \"1e37\"."},
      {set(38, "-1e37"), "Number 38 (Diet, value 9) of the set is a share whose percent is not finite: \"-1e37\"."},
      {set(94, "4e36"), "Number 94 (Water, value 7) of the set is a share whose percent is not finite: \"4e36\"."},
      // A byte-order mark is skipped only at the very start.
      {"\r\n\xEF\xBB\xBF" + set(), "Number 1 (Air, value 1) of the set is not a number: \"\xEF\xBB\xBF" "30\"."},
      {set() + std::string(1, '\0'), "The set is not a text file: it holds a NUL byte."},
      {set() + std::string(2 << 20, '\n'),
       "The set is longer than a file of numbers can be (more than 1048576 bytes)."},
  };
  ASSERT_EQ(DefaultWords().size(), 116u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    ShippedFolder folder;
    App app;
    for (const char* m : kMediumNames) folder.Write(Tmp(m), std::string("user ") + m);
    folder.Write("bad.svd", c.set);
    const auto before = FolderEntries(folder.Path(""));
    folder.Services().QueueFileDialogAnswer(folder.Path("bad.svd"));
    EXPECT_EQ(LoadInputSet(app), 0);
    EXPECT_EQ(folder.Services().MessageTexts(),
              std::vector<std::string>{std::string("I/O Error: Unable to Load Data from Input File!\n\n") + c.problem +
                                       "\n\nNo input has been changed."});
    for (const char* m : kMediumNames) EXPECT_EQ(folder.Read(Tmp(m)), std::string("user ") + m);
    EXPECT_EQ(FolderEntries(folder.Path("")), before);  // nothing staged is left behind
  }
}

// Line breaks do not matter to a set: one whose last number ends the file
// (its final line end taken away, as many editors do) is whole, and so is one
// that starts with a UTF-8 byte-order mark.
TEST(InputSet, ASetEndingInItsLastNumberOrStartingWithAByteOrderMarkLoads) {
  std::string bare = Joined(DefaultWords());
  bare.resize(bare.size() - 2);
  std::string oneLine;
  for (const std::string& w : DefaultWords()) oneLine += (oneLine.empty() ? "" : " ") + w;
  const std::string bom = "\xEF\xBB\xBF";
  const std::pair<const char*, std::string> sets[] = {
      {"no final line end", bare},
      {"byte-order mark", bom + AllDefaults()},
      {"both, numbers on one line", bom + oneLine},
  };
  ShippedFolder plain;
  {
    App app;
    plain.Write("plain.svd", AllDefaults());
    plain.Services().QueueFileDialogAnswer(plain.Path("plain.svd"));
    ASSERT_EQ(LoadInputSet(app), 1);
  }
  for (const auto& [name, text] : sets) {
    SCOPED_TRACE(name);
    ShippedFolder folder;
    App app;
    folder.Write("set.svd", text);
    folder.Services().QueueFileDialogAnswer(folder.Path("set.svd"));
    EXPECT_EQ(LoadInputSet(app), 1);
    EXPECT_EQ(folder.Services().MessageTexts(),
              std::vector<std::string>{"Input Data Loaded Successfully from\n\n" + folder.Path("set.svd") + "\t"});
    for (const char* m : kMediumNames) EXPECT_EQ(folder.Read(Tmp(m)), plain.Read(Tmp(m))) << m;
  }
}

// Saving checks every medium file before it copies any: one that could not
// be read back is refused by name. A file whose last number has no line end
// after it gets one, so it cannot run into the next medium's first number.
TEST(InputSet, SavingRefusesAMediumFileThatCannotBeReadAndEndsEachWithALineEnd) {
  {
    ShippedFolder folder;
    App app;
    folder.Write("Diet.tmp", Lines(3, {"0.5", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1", "1",
                                       "1"}));
    folder.Services().QueueFileDialogAnswer(folder.Path("set.svd"));
    EXPECT_EQ(SaveInputSet(app), 0);
    EXPECT_EQ(folder.Services().MessageTexts(),
              std::vector<std::string>{"I/O Error: Unable to Save Data to Output File!\n\n" + folder.Path("Diet.tmp") +
                                       "\nNumber 1 of the file must be a whole number: \"0.5\".\n\nThe set has not "
                                       "been saved."});
    EXPECT_FALSE(std::filesystem::exists(folder.Path("set.svd")));
  }
  ShippedFolder folder;
  App app;
  folder.Write("Maternal.tmp", "3.25");
  folder.Write("Other.tmp", "1 2 3 4 5 6 7");
  folder.Write("Multi.tmp", "0 0.7 100 150 1 1200 0 200 0 200 0 200 0 1200 0");
  folder.Services().QueueFileDialogAnswer(folder.Path("set.svd"));
  ASSERT_EQ(SaveInputSet(app), 1);
  for (const char* m : kMediumNames) std::filesystem::remove(folder.Path(Tmp(m)));
  folder.Services().QueueFileDialogAnswer(folder.Path("set.svd"));
  ASSERT_EQ(LoadInputSet(app), 1);
  EXPECT_EQ(folder.Read("Maternal.tmp"), Lines(0, {"3.25"}));
  EXPECT_EQ(folder.Read("Other.tmp"), Lines(0, {"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(folder.Read("Multi.tmp"), Lines(0, {"0", "0.7", "100", "150", "1", "1200", "0", "200", "0", "200", "0",
                                                "200", "0", "1200", "0"}));
}

// In site risk assessment a loaded set that departs from the defaults needs a
// comment, as a change in a dialog does; without one every working file stays
// as it was (and the title alone stays in the comment file).
TEST(InputSet, SiteRiskAssessmentAsksForACommentOnASetThatDepartsFromTheDefaults) {
  std::vector<std::string> site = DefaultWords();
  for (int i = 0; i < 7; ++i) {
    site[63 + i] = "100";  // the indoor dust of each year
    site[70 + i] = "800";  // the outdoor soil
  }
  struct Case {
    const char* name;
    int mode;
    bool departs;
    std::optional<std::string> answer;
    int prompts;
    bool loaded;
    const char* comments;  // null: no comment file
  };
  const Case cases[] = {
      {"site set, commented", kRunModeSiteRisk, true, std::string("survey 2019"), 1, true,
       "\r\n# Load Input From File (*.svd)\r\nsurvey 2019"},
      {"site set, cancelled", kRunModeSiteRisk, true, std::nullopt, 1, false, "\r\n# Load Input From File (*.svd)"},
      {"default set", kRunModeSiteRisk, false, std::nullopt, 0, true, nullptr},
      {"research", kRunModeResearch, true, std::nullopt, 0, true, nullptr},
  };
  const int savedMode = g_nRunMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedFolder folder;
    App app;
    g_nRunMode = c.mode;
    folder.Write("Air.tmp", ShippedDefault("Air"));
    folder.Write("Soil.tmp", Lines(0, {"0", "0", "45", "150", "150", "150", "150", "150", "150", "150", "300", "300",
                                       "300", "300", "300", "300", "300", "0.085", "0.135", "0.135", "0.135", "0.1",
                                       "0.09", "0.085", "150", "200", "150"}));
    const std::string soilBefore = folder.Read("Soil.tmp");
    folder.Write("set.svd", c.departs ? Joined(site) : AllDefaults());
    folder.Services().QueueFileDialogAnswer(folder.Path("set.svd"));
    if (c.prompts) folder.Services().QueueCommentAnswer(c.answer);
    EXPECT_EQ(LoadInputSet(app), c.loaded ? 1 : 0);
    int prompts = 0;
    for (const auto& call : folder.Services().Calls()) prompts += call.kind == "PromptComment";
    EXPECT_EQ(prompts, c.prompts);
    if (c.loaded) {
      EXPECT_EQ(folder.Services().MessageTexts(),
                std::vector<std::string>{"Input Data Loaded Successfully from\n\n" + folder.Path("set.svd") + "\t"});
      EXPECT_NE(folder.Read("Soil.tmp"), soilBefore);
      EXPECT_TRUE(std::filesystem::exists(folder.Path("Diet.tmp")));
      for (const std::string& name : FolderEntries(folder.Path("")))  // nothing set aside, no journal
        EXPECT_TRUE(name.ends_with(".tmp") || name == "Input" || name == "Output" || name == "set.svd") << name;
    } else {
      EXPECT_TRUE(folder.Services().MessageTexts().empty());
      EXPECT_EQ(folder.Read("Soil.tmp"), soilBefore);
      EXPECT_EQ(folder.Read("Air.tmp"), ShippedDefault("Air"));
      for (const char* m : {"Diet", "GiBio", "Maternal", "Other", "Water", "Multi"})
        EXPECT_FALSE(std::filesystem::exists(folder.Path(Tmp(m)))) << m;
      std::vector<std::string> expected{"Air.tmp", "Input", "Output", "Soil.tmp", "comment.tmp", "set.svd"};
      EXPECT_EQ(FolderEntries(folder.Path("")), expected);  // nothing set aside is left
    }
    if (c.comments)
      EXPECT_EQ(folder.Read("comment.tmp"), c.comments);
    else
      EXPECT_FALSE(std::filesystem::exists(folder.Path("comment.tmp")));
  }
  g_nRunMode = savedMode;
}

// What departs from a default: a working file whose numbers differ from its
// default file's beyond the six digits a working file keeps, or that cannot
// be compared.
TEST(InputSet, AWorkingFileDepartsFromItsDefaultWhenItsNumbersDiffer) {
  struct Case {
    const char* name;
    const char* working;       // Maternal.tmp; null: none
    const char* defaultFile;   // Input/Maternal.inp; null: none
    bool departs;
  };
  const Case cases[] = {
      {"no working file", nullptr, "1", false},
      {"the same number, written otherwise", "1.000001\r\n", "\r\n\r\n1\r\n", false},
      {"another number", "1.5\r\n", "1", true},
      {"a working file that cannot be read", "one\r\n", "1", true},
      {"no default file to compare with", "1\r\n", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedFolder folder;
    std::filesystem::remove(folder.Path("Input/Maternal.inp"));
    if (c.defaultFile) folder.Write("Input/Maternal.inp", c.defaultFile);
    if (c.working) folder.Write("Maternal.tmp", c.working);
    EXPECT_EQ(DepartsFromDefault(kMaternalFile), c.departs);
    EXPECT_EQ(InputsDepartFromDefaults(), c.departs);
  }
}

TEST(InputSet, WrongExtensionIsRefused) {
  ShippedFolder folder;
  App app;
  folder.Write("set.txt", AllDefaults());
  folder.Services().QueueFileDialogAnswer(folder.Path("set.txt"));
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"The file extension is NOT correct.\nIt should be 'svd'"});
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Air.tmp")));
}

}  // namespace
