// The life of each dialog in offscreen Qt windows: an accepted edit written
// byte for byte, the first failing rule under the medium's title, a refused
// number, Reset, and the change comment.
#include <filesystem>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/water.h"
#include "tests/mediadialogs_a/driver.h"

namespace {

using namespace dlgtest;

// One row per dialog; every test below loops over all four rows, so the same check runs on the
// air, diet, drinking-water and GI dialogs, each in a fresh folder.
struct Medium {
  const char* name;
  const char* caption;
  // Builds the dialog and returns what DoModal returns; Show queues its WhenShown steps before
  // calling this, because DoModal blocks until the dialog ends.
  std::function<int()> open;
  bool note;  // the GI information note comes first
  // An accepted edit and the working file it gives.
  int editId;
  const char* typed;
  // The exact bytes expected in "<name>.tmp" after typed goes into editId and OK is pressed.
  std::string written;
  // A default file whose value in editId differs from the built-in one.
  std::string defaultFile;
  // What editId shows when only the default file under Input exists, as after Reset.
  const char* defaultShown;
  // Two broken values; the first rule's message is the one shown.
  std::vector<std::pair<int, const char*>> broken;
  // Only this text is expected among the messages, even though both broken values fail a rule.
  const char* message;
  const char* errorTitle;
  const char* commentTitle;
};

// The dialog lives only for the call, so each opening starts from the files on disk, not from a
// previous object.
template <typename Dialog>
int Open() {
  Dialog dlg;
  return dlg.DoModal();
}

// The indoor value is the first entry, the one edit 1000 writes; for example, AirFile("40") is the
// Air row's written file.
std::string AirFile(const char* indoor) {
  return Lines(2, {indoor, "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4", "4", "3.2159",
                   "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "0.1", "0.1", "0.1", "0.1", "0.1",
                   "0.1", "0.1"});
}

// The argument is the fourteenth entry, the one edit 1044 writes.
std::string DietFile(const char* year4) {
  return Lines(3, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "2.26", "1.96", "2.13", "2.04", year4, "2.05",
                   "2.22"});
}

// The argument is the second entry, the one edit 1154 writes.
std::string WaterFile(const char* conc) {
  return Lines(2, {"0", conc, "4", "1", "10", "0.5", "0.15", "0.2", "0.5", "0.52", "0.53", "0.55", "0.58", "0.59"});
}

// The argument is the sixth entry, the one edit 1141 writes.
std::string GiFile(const char* soil) { return Lines(2, {"0", "50", "30", "0.2", "100", soil, "50"}); }

// Built once on the first call and shared by every test. In the Air row, 101 in edit 1000 and 25
// in edit 1008 are both typed, yet only the indoor-over-100 message is expected.
const std::vector<Medium>& Media() {
  static const std::vector<Medium> media = {
      {"Air", "Air Data", Open<CAir>, false, 1000, "40", AirFile("40"), AirFile("25"), "25",
       {{1000, "101"}, {1008, "25"}}, "The indoor air lead concentration (%) may not exceed 100.000",
       "Air Data Entry Error", "Air Data"},
      {"Diet", "Dietary Data", Open<CDiet>, false, 1044, "3", DietFile("3"), DietFile("1.5"), "1.5",
       {{1041, "-1"}, {1046, "-2"}}, "Negative dietary intake for age range\n\t1 to 2 year(s)",
       "Dietary Data Entry Error", "Diet Data"},
      {"Water", "Drinking Water Data", Open<CWater>, false, 1154, "5", WaterFile("5"), WaterFile("4.5"), "4.5",
       {{1068, "-1"}, {1154, "-1"}}, "The lead concentration in drinking water\nmay not be less than 0.000",
       "Water Data Entry Error", "Water Data"},
      {"GiBio", "GI Values/Bioavailability Information", Open<CGiBio>, true, 1141, "40", GiFile("40"),
       GiFile("35"), "35", {{1141, "-1"}, {1143, "101"}},
       "Total percent accessible for Dust\nmay not be greater than 100.000 or less than 0.000",
       "Gi-Bioavailability Data Entry Error", "GI Values + Bioavailability Data"},
  };
  return media;
}

// Shows the medium's dialog and runs act on it (after closing the GI note).
int Show(const Medium& m, Act act) {
  // Both polling steps are queued before open() blocks. Pressing button 1 on the note closes it,
  // and the medium's dialog then comes up and is matched by its own caption.
  if (m.note) WhenShown("GI Values/Bioavailability", [](plat::QtDialogWindow& w) { Click(w, 1); });
  WhenShown(m.caption, act);
  return m.open();
}

bool Exists(const ProgramFolder& f, const std::string& file) { return std::filesystem::exists(f.Path(file)); }

TEST(AirDietWaterGi, AcceptedEditIsWrittenByteForByte) {
  for (const Medium& m : Media()) {
    SCOPED_TRACE(m.name);
    QtFolder f;
    // Research mode asks for no change comment, so one OK both validates and writes.
    g_nRunMode = kRunModeResearch;
    const int result = Show(m, [&](plat::QtDialogWindow& w) {
      Type(w, m.editId, m.typed);
      Click(w, 1);
    });
    // Button 1 is OK, and DoModal returns the id of the button that ended the dialog.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(f.Read(std::string(m.name) + ".tmp"), m.written);
    EXPECT_TRUE(f.Services().MessageTexts().empty());
    for (const auto& c : f.Services().Calls()) EXPECT_NE(c.kind, "PromptComment");  // research mode
  }
}

TEST(AirDietWaterGi, FirstFailingRuleIsShownUnderTheMediumsTitleAndTheDialogStaysOpen) {
  for (const Medium& m : Media()) {
    SCOPED_TRACE(m.name);
    QtFolder f;
    bool open = false;
    const int result = Show(m, [&](plat::QtDialogWindow& w) {
      for (const auto& [id, text] : m.broken) Type(w, id, text);
      Click(w, 1);
      // Read between the two clicks: a failed validation must leave the dialog up, and only Cancel
      // (2) then ends it.
      open = w.isVisible();
      Click(w, 2);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{m.message});
    EXPECT_EQ(Titles(f.Services().Calls()), std::vector<std::string>{m.errorTitle});
    // A refused OK writes no working file.
    EXPECT_FALSE(Exists(f, std::string(m.name) + ".tmp"));
  }
}

TEST(AirDietWaterGi, TextThatIsNoNumberStopsTheOk) {
  for (const Medium& m : Media()) {
    SCOPED_TRACE(m.name);
    QtFolder f;
    bool open = false;
    Show(m, [&](plat::QtDialogWindow& w) {
      // "4O" ends in the letter O, so the text does not parse as a number.
      Type(w, m.editId, "4O");
      Click(w, 1);
      open = w.isVisible();
      Click(w, 2);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{"Please enter a number."});
    EXPECT_FALSE(Exists(f, std::string(m.name) + ".tmp"));
  }
}

TEST(AirDietWaterGi, ResetDeletesTheWorkingFileAndTheNextOpeningShowsTheDefaultFile) {
  for (const Medium& m : Media()) {
    SCOPED_TRACE(m.name);
    QtFolder f;
    // The working file outranks the default file, so the first opening must show typed.
    f.Write(std::string("Input/") + m.name + ".inp", m.defaultFile);
    f.Write(std::string(m.name) + ".tmp", m.written);
    std::string shown;
    EXPECT_EQ(Show(m,
                  [&](plat::QtDialogWindow& w) {
                    shown = Text(w, m.editId);
                    // Reset is button 3; the check below expects it to end the dialog with 3 and
                    // delete the working file.
                    Click(w, 3);
                  }),
              3);
    EXPECT_EQ(shown, m.typed);
    EXPECT_FALSE(Exists(f, std::string(m.name) + ".tmp"));
    Show(m, [&](plat::QtDialogWindow& w) {
      shown = Text(w, m.editId);
      Click(w, 2);
    });
    EXPECT_EQ(shown, m.defaultShown);
    EXPECT_FALSE(Exists(f, std::string(m.name) + ".tmp"));  // Cancel writes nothing
  }
}

TEST(AirDietWaterGi, SiteRiskAssessmentAsksForTheCommentAndACancelPutsTheWorkingFileBack) {
  for (const Medium& m : Media()) {
    SCOPED_TRACE(m.name);
    QtFolder f;
    // Site Risk Assessment asks for a comment after a valid OK.
    g_nRunMode = kRunModeSiteRisk;
    bool openAfterCancel = false, writtenAfterCancel = true;
    const int result = Show(m, [&](plat::QtDialogWindow& w) {
      Type(w, m.editId, m.typed);
      // No answer is queued, so this prompt is cancelled.
      Click(w, 1);  // the comment prompt is cancelled: the change does not stand
      openAfterCancel = w.isVisible();
      writtenAfterCancel = Exists(f, std::string(m.name) + ".tmp");
      // Queued before the second OK so that the next prompt takes it.
      f.Services().QueueCommentAnswer("site data");
      Click(w, 1);  // validated and asked again
    });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_FALSE(writtenAfterCancel);
    EXPECT_EQ(f.Read(std::string(m.name) + ".tmp"), m.written);
    EXPECT_EQ(result, 1);
    const std::string title = m.commentTitle;
    // The cancelled prompt left its title; the next entry follows it.
    EXPECT_EQ(f.Read("comment.tmp"), "\r\n# " + title + "\r\n# " + title + "\r\nsite data");
  }
}

}  // namespace
