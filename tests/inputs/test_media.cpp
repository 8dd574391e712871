// Reading, writing and validating the eight media.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/inputs/media_fixture.h"

namespace {

// Every medium, built with no file at all, writes its built-in values in the
// layout of the shipped default file, byte for byte.
TEST(MediumFiles, BuiltInValuesWriteTheShippedDefaultFiles) {
  ProgramFolder folder;
  // Each lambda builds its medium with no file and has it write its temp file; the order of these
  // eight must match kMediumNames, since index i pairs a writer with the name used to find both
  // its .tmp file and its shipped default.
  const std::function<BOOL()> writers[8] = {
      [] { CAir m; return m.WriteTempFile(); },      [] { CDiet m; return m.WriteTempFile(); },
      [] { CGiBio m; return m.WriteTempFile(); },    [] { CMaternal m; return m.WriteTempFile(); },
      [] { COther m; return m.WriteTempFile(); },    [] { CSoil2 m; return m.WriteTempFile(); },
      [] { CWater m; return m.WriteTempFile(); },    [] { CMulti m; return m.WriteTempFile(); },
  };
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(writers[i](), 1) << kMediumNames[i];
    // An empty shipped default fails the test here, so the byte comparison below cannot pass by
    // comparing two empty texts.
    const std::string shipped = ShippedDefault(kMediumNames[i]);
    ASSERT_FALSE(shipped.empty()) << kMediumNames[i];
    EXPECT_EQ(folder.Read(std::string(kMediumNames[i]) + ".tmp"), shipped) << kMediumNames[i];
  }
  // Writing the built-in values of all eight media must not reach the message services at all.
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

TEST(MediumFiles, WorkingFileBeforeDefaultFileAnyWhiteSpace) {
  ProgramFolder folder;
  // Only the default file under Input/ exists; it is read with its leading blank lines and CRLF
  // endings skipped, and its single number becomes the maternal value.
  folder.Write("Input/Maternal.inp", "\r\n\r\n2.5\r\n");
  {
    CMaternal m;
    EXPECT_FLOAT_EQ(g_fMaternalPbB, 2.5f);
  }
  // No blank lines, values on one line: still read; the default file is ignored.
  folder.Write("Other.tmp", "1 2 3\n4\t5 6 7");
  // If this default file were read, its text would fail the read and m_bReadOk would be 0, so the
  // checks below show the working file won.
  folder.Write("Input/Other.inp", "garbage");
  {
    COther o;
    EXPECT_EQ(o.m_bReadOk, 1);
    // The first and seventh numbers, split by a space, a line break and a tab, land in years 0 and
    // 6.
    EXPECT_FLOAT_EQ(g_fAltSourceIntake[0], 1);
    EXPECT_FLOAT_EQ(g_fAltSourceIntake[6], 7);
  }
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

// A short or malformed file fails the read with the medium's read message,
// followed by the file's path and what is wrong with it: in a message box, or
// in g_strMessage for the constructor to show.
TEST(MediumFiles, ShortOrMalformedFilesFailTheReadNamingFileAndReason) {
  // One row per medium: the file to write, its contents, the read to run, the medium's read
  // message and the reason line expected after the path.
  struct Case {
    const char* file;
    std::string contents;
    std::function<BOOL()> read;
    const char* message;
    const char* reason;
  };
  // The Maternal row builds its string with an explicit length of 4 so the NUL byte is kept; the
  // last row holds seven good numbers followed by 2 << 20 = 2097152 spaces, so only the size limit
  // can fail it.
  const Case cases[] = {
      {"Air.tmp", "\r\n\r\n30\r\n32\r\n", [] { CAir m; return m.ReadData(-1, nullptr); },
       "I/O Error:\n\tUnable to Read from Air Input File!", "The file ends after 2 numbers; it must hold 29."},
      {"Diet.tmp", "\r\n0\r\n0\r\nx\r\n", [] { CDiet m; return m.ReadData(-1, nullptr); },
       "I/O Error: \n\tUnable Read from Diet Input File!", "Number 3 of the file is not a number: \"x\"."},
      {"Water.tmp", "0 4 4 1 10 0.5", [] { CWater m; return m.ReadData(-1, 0); },
       "I/O Error: Unable to Read from Water Input File!", "The file ends after 6 numbers; it must hold 14."},
      {"Soil.tmp", "0 0 45 150", [] { CSoil2 m; return m.ReadData(); },
       "I/O Error:\n\tUnable to Read Soil/Dust Data from File", "The file ends after 4 numbers; it must hold 27."},
      {"Multi.tmp", "0 0.7 abc", [] { CMulti m; return m.ReadData(); }, "I/O Error:\n\tUnable to Open/Read MSA Data",
       "Number 3 of the file is not a number: \"abc\"."},
      {"Maternal.tmp", std::string("\r\n1\0", 4), [] { CMaternal m; return m.ReadData(); },
       "I/O Error:\n\tUnable to Open/Read Maternal Data", "The file is not a text file: it holds a NUL byte."},
      {"Other.tmp", "0 0 0", [] { COther m; return m.ReadData(); }, "I/O Error:\n\tUnable to Read Alternate Source Data",
       "The file ends after 3 numbers; it must hold 7."},
      {"GiBio.tmp", "1 2 3 4 5 6 0.1x", [] { CGiBio m; return m.ReadData(); },
       "I/O Error:\n\tUnable to Read Input file for GiBio", "Number 7 of the file is not a number: \"0.1x\"."},
      {"Other.tmp", "1 2 3 4 5 6 7" + std::string(2 << 20, ' '), [] { COther m; return m.ReadData(); },
       "I/O Error:\n\tUnable to Read Alternate Source Data",
       "The file is longer than a file of numbers can be (more than 1048576 bytes)."},
  };
  for (const Case& c : cases) {
    // A fresh folder per row keeps each row's file and shown messages apart from the previous row.
    ProgramFolder folder;
    folder.Write(c.file, c.contents);
    EXPECT_EQ(c.read(), 0) << c.file;
    // The constructor reads once and the explicit read reads again; only the first shown text is
    // checked.
    const auto shown = folder.Services().MessageTexts();
    // The constructor's read and the second read both fail with the same text.
    ASSERT_FALSE(shown.empty()) << c.file;
    // Expected layout: the read message, a blank line, the file's full path, then the reason on
    // its own line.
    EXPECT_EQ(shown.front(), std::string(c.message) + "\n\n" + folder.Path(c.file) + "\n" + c.reason) << c.file;
  }
}

// Every spelling of a number that the text streams read is read as they read
// it, bit for bit, whatever blank stands around it.
TEST(MediumFiles, NumbersReadAsTheStreamsReadThem) {
  ProgramFolder folder;
  // The spellings cover a sign, a bare leading or trailing point, exponents in both cases, a value
  // near the float maximum, a subnormal 1e-40, negative zero and leading zeros.
  const char* const spellings[] = {"1",     "+1",      "-1.5",        ".5",    "5.", "1e3",      "1E-3",
                                   "0.1",   "2.5e-07", "3.40282e+38", "1e-40", "-0", "123456789", "007"};
  // The empty blank tests a file holding the number alone.
  const char* const blanks[] = {"\r\n", " ", "\t", "\v\f", "\r", ""};
  for (const char* spelling : spellings) {
    std::istringstream stream(spelling);
    // The reference value comes from a classic-locale stream, so it does not depend on the
    // process's global locale.
    stream.imbue(std::locale::classic());
    float expected = 0;
    stream >> expected;
    for (const char* blank : blanks) {
      SCOPED_TRACE(std::string(spelling) + " within '" + blank + "'");
      folder.Write("Maternal.tmp", std::string(blank) + spelling + blank);
      // Setting a value none of the spellings reads as catches a read that succeeds but leaves the
      // old value in place.
      g_fMaternalPbB = 99;
      CMaternal m;
      ASSERT_EQ(m.m_bReadOk, 1);
      // The bit comparison separates -0 from 0, which EXPECT_EQ on floats would call equal, and
      // checks the subnormal exactly.
      EXPECT_EQ(std::memcmp(&g_fMaternalPbB, &expected, sizeof(float)), 0) << g_fMaternalPbB;
    }
  }
  // The option word is an integer; a plus sign or a leading zero must still read as 1.
  for (const char* option : {"+1", "01", "1"}) {
    // The option is followed by the fourteen other words, so the file is complete and only the
    // option spelling varies.
    folder.Write("Multi.tmp", std::string(option) + " 0.7 100 150 1 1200 0 200 0 200 0 200 0 1200 0");
    CMulti m;
    EXPECT_EQ(m.m_bReadOk, 1);
    EXPECT_EQ(g_nAltDustSourceOption, 1) << option;
  }
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

// A share kept as a fraction is shown and written back as a percent divided
// by 100; one whose percent would not be finite is a read error, since what
// would be written back could not be read again.
TEST(MediumFiles, AShareWhosePercentCannotBeWrittenBackIsAReadError) {
  struct Case {
    const char* file;
    // Zero-based index into the file's words; messages count words from 1, hence share + 1.
    int share;  // the word that holds it
    std::function<BOOL()> read;
    std::function<BOOL()> write;
    const char* message;
  };
  const Case cases[] = {
      {"Diet.tmp", 5, [] { return CDiet().m_bReadOk; }, [] { return CDiet().WriteTempFile(); },
       "I/O Error: \n\tUnable Read from Diet Input File!"},
      {"Diet.tmp", 8, [] { return CDiet().m_bReadOk; }, [] { return CDiet().WriteTempFile(); },
       "I/O Error: \n\tUnable Read from Diet Input File!"},
      {"Water.tmp", 5, [] { return CWater().m_bReadOk; }, [] { return CWater().WriteTempFile(); },
       "I/O Error: Unable to Read from Water Input File!"},
      {"Water.tmp", 6, [] { return CWater().m_bReadOk; }, [] { return CWater().WriteTempFile(); },
       "I/O Error: Unable to Read from Water Input File!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " word " + std::to_string(c.share + 1));
    // As a fraction 1e37 gives a percent of 1e39, beyond the float maximum of about 3.4e38, so it
    // is not finite; 1e36 gives 1e38, which still fits.
    for (const char* share : {"1e37", "1e36"}) {
      ProgramFolder folder;
      // Diet files hold 16 words and water files 14; every word but the share under test is 0.
      std::vector<std::string> words(c.file == std::string("Diet.tmp") ? 16 : 14, "0");
      words[c.share] = share;
      std::string file;
      for (const std::string& w : words) file += w + "\r\n";
      folder.Write(c.file, file);
      // The share is a const char*, so it is compared through std::string rather than by pointer.
      if (share == std::string("1e37")) {
        EXPECT_EQ(c.read(), 0);
        const auto texts = folder.Services().MessageTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), std::string(c.message) + "\n\n" + folder.Path(c.file) + "\nNumber " +
                                     std::to_string(c.share + 1) + " of the file is a share whose percent is not "
                                     "finite: \"1e37\".");
        // g_strMessage is global, so the text left by the failed read is cleared before the next
        // pass.
        g_strMessage.clear();
        continue;
      }
      // Near the limit: written back, read again, and written the same.
      ASSERT_EQ(c.write(), 1);
      const std::string written = folder.Read(c.file);
      ASSERT_EQ(c.write(), 1);
      EXPECT_EQ(folder.Read(c.file), written);
      EXPECT_TRUE(folder.Services().MessageTexts().empty());
    }
  }
}

TEST(MediumFiles, ReadFailureKeepsThePreviousValues) {
  ProgramFolder folder;
  folder.Write("Water.tmp", Lines(2, {"0", "7", "4", "1", "10", "0.5", "0.15", "1", "1", "1", "1", "1", "1", "1"}));
  { CWater w; }
  // Three numbers where fourteen are needed, so this read fails.
  folder.Write("Water.tmp", "0 9 9");
  CWater w;
  EXPECT_EQ(w.m_bReadOk, 0);
  // The failed read leaves 7, not the 9 it had started to see, and the consumptions from the
  // earlier read.
  EXPECT_FLOAT_EQ(g_fWaterConc, 7);
  EXPECT_FLOAT_EQ(g_fWaterConsumption[6], 1);
}

TEST(Air, ReadDerivesModeAndConstant) {
  ProgramFolder folder;
  // Twenty-two leading numbers; the seven outdoor values appended below decide the mode.
  const char* head[22] = {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3",
                          "4",  "4",  "4",  "4",  "3",  "4",  "5",  "6",  "7", "8", "9"};
  std::string base = "\r\n\r\n";
  for (const char* v : head) (base += v) += "\r\n";
  // All seven outdoor values equal 0.5, so the read picks mode 0 with 0.5 as the constant and
  // records that the values came from the default file.
  folder.Write("Input/Air.inp", base + "0.5\r\n0.5\r\n0.5\r\n0.5\r\n0.5\r\n0.5\r\n0.5\r\n");
  {
    CAir a;
    EXPECT_EQ(g_nOutdoorAirMode, 0);
    EXPECT_FLOAT_EQ(g_fConstantOutdoorAir, 0.5f);
    EXPECT_EQ(g_bAirReadFromInp, 1);
    EXPECT_FLOAT_EQ(g_fDefaultVentilationRate[6], 9);
  }
  // The last outdoor value differs, so the mode becomes 1 and the constant takes 0.1 rather than
  // any of the file's values.
  folder.Write("Air.tmp", base + "0.5\r\n0.5\r\n0.5\r\n0.5\r\n0.5\r\n0.5\r\n0.6\r\n");
  {
    CAir a;
    EXPECT_EQ(g_nOutdoorAirMode, 1);
    EXPECT_FLOAT_EQ(g_fConstantOutdoorAir, 0.1f);
    EXPECT_EQ(g_bAirReadFromInp, 0);
    // The caller's outdoor values replace the file's.
    const float caller[7] = {2, 2, 2, 2, 2, 2, 2};
    // A caller source of 3 with seven equal values of 2 turns the mode back to 0 with a constant
    // of 2.
    ASSERT_EQ(a.ReadData(3, caller), 1);
    EXPECT_EQ(g_nOutdoorAirMode, 0);
    EXPECT_FLOAT_EQ(g_fConstantOutdoorAir, 2);
  }
}

// One rule per row: a value set on top of the built-in values, the result and
// the message. Each row starts from the built-in values.
struct Rule {
  // The row name, shown when a check fails.
  const char* name;
  // Runs after the medium is built, so the constructor's read cannot overwrite the value under
  // test.
  std::function<void()> set;
  int result;
  // The exact text ValidateData leaves in g_strMessage; an empty string for a row that passes.
  const char* message;
};

template <class Medium>
void CheckRules(const std::vector<Rule>& rules, const std::function<BOOL(Medium&)>& validate) {
  for (const Rule& r : rules) {
    ProgramFolder folder;
    Medium m;
    r.set();
    // The constructor's read may leave text in g_strMessage; clearing it means only the
    // validation's own message is compared.
    g_strMessage.clear();
    EXPECT_EQ(validate(m), r.result) << r.name;
    EXPECT_EQ(g_strMessage, r.message) << r.name;
  }
}

TEST(Air, ValidationRules) {
  // The limits are inclusive: 100, 240 and 24 pass while 100.5, 240.5 and 24.5 fail, and negative
  // values fail against the lower bound of 0.
  CheckRules<CAir>(
      {
          {"indoor 100 passes", [] { g_fIndoorAirPercent = 100; }, 1, ""},
          {"indoor 100.5", [] { g_fIndoorAirPercent = 100.5f; }, 0,
           "The indoor air lead concentration (%) may not exceed 100.000"},
          {"lung year 2", [] { g_fLungAbsorption[2] = -1; }, 0,
           "The lung absorption (%) for age range\n\t2 to 3 year(s)\nmay not exceed 100.000 or be less than 0.000"},
          {"outdoor 240 passes", [] { g_fOutdoorAirConc[0] = 240; }, 1, ""},
          {"outdoor 240.5", [] { g_fOutdoorAirConc[0] = 240.5f; }, 0,
           "The outdoor air lead concentration\nfor age range 0 to 1 year(s)\nmay not exceed 240.000 or be less than "
           "0.000"},
          {"outdoor -0.1", [] { g_fOutdoorAirConc[6] = -0.1f; }, 0,
           "The outdoor air lead concentration\nfor age range 6 to 7 year(s)\nmay not exceed 240.000 or be less than "
           "0.000"},
          {"hours 24 pass", [] { g_fHoursOutdoors[3] = 24; }, 1, ""},
          {"hours 24.5", [] { g_fHoursOutdoors[3] = 24.5f; }, 0,
           "The time spent outdoors for age range\n\t3 to 4 year(s)\nmay not exceed 24.0000 or be less than 0.000"},
          {"ventilation 0", [] { g_fVentilationRate[1] = 0; }, 0,
           "The ventilation rate for age range\n\t1 to 2 year(s)\nmay not be less than 0.000"},
          // Year 1's outdoor value fails before year 2's lung absorption.
          {"first failure", [] { g_fLungAbsorption[2] = 101; g_fOutdoorAirConc[1] = 300; }, 0,
           "The outdoor air lead concentration\nfor age range 1 to 2 year(s)\nmay not exceed 240.000 or be less than "
           "0.000"},
      },
      [](CAir& a) { return a.ValidateData(); });
}

// The ventilation rates in use are compared with 2, 3, 5, 5, 5, 7, 7: the
// built-in rates (and the shipped file's) always count as changed.
TEST(Air, ChangedComparesVentilationWithFixedRates) {
  for (bool shipped : {true, false}) {
    // Exactly one folder kind is alive in each pass and both are destroyed at the end of it.
    std::optional<ShippedFolder> files;
    std::optional<ProgramFolder> none;
    if (shipped) files.emplace(); else none.emplace();
    CAir a;
    ASSERT_EQ(a.ValidateData(), 1);
    EXPECT_EQ(a.m_bChanged, 1) << shipped;
  }
  ProgramFolder folder;
  CAir a;
  const float comparison[7] = {2, 3, 5, 5, 5, 7, 7};
  // Using exactly the comparison rates is the only way to make the built-in air values count as
  // unchanged.
  std::memcpy(g_fVentilationRate, comparison, sizeof(comparison));
  ASSERT_EQ(a.ValidateData(), 1);
  EXPECT_EQ(a.m_bChanged, 0);
  g_fOutdoorAirConc[4] = 0.100005f;  // within the tolerance
  ASSERT_EQ(a.ValidateData(), 1);
  EXPECT_EQ(a.m_bChanged, 0);
  // An indoor percent of 31 is far outside the tolerance, so the flag goes back to 1.
  g_fIndoorAirPercent = 31;
  ASSERT_EQ(a.ValidateData(), 1);
  EXPECT_EQ(a.m_bChanged, 1);
}

TEST(Diet, ValidationRulesAndChangedFlag) {
  // Game alone at 120 % gets its own message naming the variable; fish 40 plus game 70 pass each
  // alone but fail as a total over 100.
  CheckRules<CDiet>(
      {
          {"no option", [] { g_nAltDietOption = -1; }, 0, "No alternative dietary method has been chosen!"},
          {"vegetables", [] { g_fHomeVegConc = -1; }, 0,
           "Lead concentration for home grown vegetables \nmay not be negative"},
          {"fish and game", [] { g_fFishPercent = 40; g_fGamePercent = 70; }, 0,
           "Total Percent (%) for fish and game animals\nmay not be greater than 100.000"},
          {"game 120", [] { g_fGamePercent = 120; }, 0,
           "userGameFracPercent = 120.000\nPercent for game animals from hunting\nmay not be greater than 100.000 or "
           "less than 0.000\n"},
          {"intake", [] { g_fDietIntake[5] = -0.5f; }, 0, "Negative dietary intake for age range\n\t5 to 6 year(s)"},
      },
      [](CDiet& d) { return d.ValidateData(); });
  ProgramFolder folder;
  CDiet d;
  // The built-in diet matches its comparison values, so validating it leaves the flag at 0.
  ASSERT_EQ(d.ValidateData(), 1);
  EXPECT_EQ(d.m_bChanged, 0);
  // One year's intake moved to 2 is enough to count the diet as changed.
  g_fDietIntake[4] = 2;
  ASSERT_EQ(d.ValidateData(), 1);
  EXPECT_EQ(d.m_bChanged, 1);
}

TEST(Diet, PercentsFollowTheFileFractions) {
  ProgramFolder folder;
  // The file keeps shares as fractions: 0.1, 0.2, 0.3 and 0.4 are fish, vegetables, fruit and
  // game.
  folder.Write("Diet.tmp", Lines(3, {"1", "1.5", "2.5", "3.5", "4.5", "0.1", "0.2", "0.3", "0.4", "2", "2", "2", "2",
                                     "2", "2", "2"}));
  CDiet d;
  EXPECT_EQ(g_nAltDietOption, 1);
  EXPECT_FLOAT_EQ(g_fFishFraction, 0.1f);
  EXPECT_FLOAT_EQ(g_fHomeVegFraction, 0.2f);
  EXPECT_FLOAT_EQ(g_fHomeFruitFraction, 0.3f);
  // The fourth fraction 0.4 is held as a percent of 40.
  EXPECT_FLOAT_EQ(g_fGamePercent, 40);
  ASSERT_EQ(d.WriteTempFile(), 1);
  // Writing back divides the percent by 100 again, reproducing the file exactly.
  EXPECT_EQ(folder.Read("Diet.tmp"), Lines(3, {"1", "1.5", "2.5", "3.5", "4.5", "0.1", "0.2", "0.3", "0.4", "2", "2",
                                              "2", "2", "2", "2", "2"}));
}

TEST(Water, ValidationRules) {
  // First draw and fountain percents are checked as a sum: 50 plus 50 reaches 100 and passes, 60
  // plus 50 fails.
  CheckRules<CWater>(
      {
          {"fountain conc", [] { g_fFountainConc = -1; }, 0,
           "The concentration of lead in funtain water\nmay not be less than 0.000"},
          {"50 and 50 pass", [] { g_fFirstDrawPercent = 50; g_fFountainPercent = 50; }, 1, ""},
          {"60 and 50", [] { g_fFirstDrawPercent = 60; g_fFountainPercent = 50; }, 0,
           "The total percent of first draw and fountains\ncannot exceed 100.000%"},
          {"consumption", [] { g_fWaterConsumption[3] = -0.1f; }, 0,
           "Water consumption may not be\nless than 0.0\nfor age range 3 to 4 year(s)"},
      },
      [](CWater& w) { return w.ValidateData(); });
}

TEST(Soil, ValidationRules) {
  CheckRules<CSoil2>(
      {
          {"weighting 100 passes", [] { g_fSoilWeightPercent = 100; }, 1, ""},
          {"weighting 100.5", [] { g_fSoilWeightPercent = 100.5f; }, 0,
           "The soil/dust weight factor may not be\ngreater than 100.0 or less than 0"},
          {"constant soil", [] { g_fConstSoilConc = 9100.5f; }, 0,
           "Constant outdoor soil concentration may not be\ngreater than 9100.000 \xB5g/g or less than 0.0"},
          {"dust 27000 passes", [] { g_fIndoorDustConc[2] = 27000; }, 1, ""},
          {"dust 27000.5", [] { g_fIndoorDustConc[2] = 27000.5f; }, 0,
           "Dust concentration may not be\ngreater than 27000.000 \xB5g/g or less than 0.0\nfor age range 2 to 3 "
           "year(s)"},
      },
      [](CSoil2& s) { return s.ValidateData(); });
  // The ingestion is taken from the dialog's texts.
  ProgramFolder folder;
  CSoil2 s;
  // The text entered for year 4 is what validation reads, not the float already stored.
  s.m_strIngestion[4] = "1.2";
  EXPECT_EQ(s.ValidateData(), 0);
  EXPECT_EQ(g_strMessage,
            "Soil concentration may not be\ngreater than 1.000 \xB5g/g or less than 0.0\nfor age range 4 to 5 year(s)");
  // The parsed 1.2 is stored into the year's ingestion even though validation rejects it.
  EXPECT_FLOAT_EQ(g_fSoilIngestion[4], 1.2f);
}

// A soil/dust value counts as changed when it is off its comparison value
// (weighting 45, soil and dust 200, the built-in ingestion) and not exactly its
// remembered default. Those are 0 when the process starts and take the built-in
// values only when a read finds neither file; the dust radios make the dust
// ones 200; reading a default file leaves them alone.
TEST(Soil, ChangedAgainstComparisonValuesAndRememberedDefaults) {
  struct Case {
    const char* what;
    // True builds the folder holding the shipped default file; false builds one with no file.
    bool files;  // the shipped default file, else none
    std::function<void()> change;
    int changed;
  };
  const Case cases[] = {
      {"shipped file: its dust of 150 is off 200", true, [] {}, 1},
      {"shipped file, dust and constants 200", true,
       [] {
         for (float& x : g_fIndoorDustConc) x = 200;
         g_fConstDustConc = 200;
       },
       0},
      {"shipped file, weighting within the tolerance", true,
       [] {
         for (float& x : g_fIndoorDustConc) x = 200;
         g_fConstDustConc = 200;
         g_fSoilWeightPercent = 45.000004f;
       },
       0},
      // The remembered constant dust is 200, the constant in use 150.
      {"no file: the constant dust of 150 is off its remembered 200", false, [] {}, 1},
      {"no file, constant dust 200: the other built-in values are remembered", false,
       [] { g_fConstDustConc = 200; }, 0},
      {"no file, a dust radio clicked: dust 150 is off 200 again", false, [] { CSoil2::ChooseDustValues(0); }, 1},
      {"no file, a dust radio clicked, dust 200", false,
       [] {
         CSoil2::ChooseDustValues(1);
         for (float& x : g_fIndoorDustConc) x = 200;
         g_fConstDustConc = 200;
       },
       0},
      {"no file, soil 0", false, [] { g_fOutdoorSoilConc[0] = 0; }, 1},
      {"no file, weighting 50", false, [] { g_fSoilWeightPercent = 50; }, 1},
      {"no file, ingestion 0.2", false, [] { g_fSoilIngestion[6] = 0.2f; }, 1},
  };
  for (const Case& c : cases) {
    std::optional<ShippedFolder> shipped;
    std::optional<ProgramFolder> empty;
    if (c.files) shipped.emplace(); else empty.emplace();
    // The remembered defaults are reset to 0 before each case, so one case's read cannot supply
    // remembered values to the next.
    ForgetRememberedSoilDefaults();  // as the process starts
    CSoil2 s;
    c.change();
    // The ingestion is validated from the dialog's texts.
    for (int i = 0; i < 7; ++i) s.m_strIngestion[i] = std::to_string(g_fSoilIngestion[i]);
    ASSERT_EQ(s.ValidateData(), 1) << c.what;
    EXPECT_EQ(s.m_bChanged, c.changed) << c.what;
  }
  // Once the built-in values are remembered, a default file read later is not:
  // its dust of 120 is off 200 and not the remembered 150.
  ProgramFolder folder;
  { CSoil2 builtIn; }
  // The dust values of 120 here are neither 200 nor the remembered 150, and this read leaves the
  // remembered values alone.
  folder.Write("Input/Soil.inp", Lines(3, {"0", "0", "45", "120", "120", "120", "120", "120", "120", "120", "200",
                                           "200", "200", "200", "200", "200", "200", "0.085", "0.135", "0.135",
                                           "0.135", "0.1", "0.09", "0.085", "150", "200", "120"}));
  CSoil2 s;
  ASSERT_EQ(s.ValidateData(), 1);
  EXPECT_EQ(s.m_bChanged, 1);
}

TEST(Soil, DustOptionMinusOneFailsEveryRead) {
  ProgramFolder folder;
  folder.Write("Soil.tmp", Lines(3, {"-1", "0", "45", "150", "150", "150", "150", "150", "150", "150", "200", "200",
                                     "200", "200", "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1",
                                     "0.09", "0.085", "200", "200", "150"}));
  // A dust option of -1 fails the constructor's read itself, unlike a soil option of -1, which the
  // read accepts.
  CSoil2 s;
  EXPECT_EQ(s.m_bReadOk, 0);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"No option has been chosen!"});
}

TEST(Multi, ValidationRules) {
  // Shares are held as fractions and reported as percents, so a day-care share of 1.1 is 110 % and
  // fails, while a negative air-to-dust factor has no lower bound.
  CheckRules<CMulti>(
      {
          {"daycare share", [] { g_fDaycareFraction = 1.1f; }, 0,
           "Day care percent (%) may not be\ngreater than 100.000 or less than 0.0\n"},
          {"house dust 27000 passes", [] { g_fHouseholdDustConc = 27000; }, 1, ""},
          {"house dust 27001", [] { g_fHouseholdDustConc = 27001; }, 0,
           "House dust concentration may not be\ngreater than 27000.000 \xB5g/g or less than 0.0\n"},
          {"negative air factor passes", [] { g_fAirToDustFactor = -5; }, 1, ""},
          {"soil contribution", [] { g_fMsdSoilToDust = 1.5f; }, 0,
           "The contribution of soil lead may not be\ngreater than 1.000 or less than 0.000\n"},
          {"shares 100", [] {
             g_fOccupationalFraction = g_fSchoolFraction = g_fDaycareFraction = 0.25f;
             // Four shares of 0.25 sum to exactly 1 and pass.
             g_fPaintFraction = 0.25f;
           }, 1, ""},
          {"shares 100.001", [] {
             g_fOccupationalFraction = g_fSchoolFraction = g_fDaycareFraction = 0.25f;
             // Paint alone is 25.001 %, yet the sum exceeds 1 and the failure is reported with the
             // paint message.
             g_fPaintFraction = 0.25001f;
           }, 0,
           "The lead-based paint in home fractional percent (%) may not\nbe greater than 100.000 or less than 0.000\n"},
      },
      [](CMulti& m) { return m.ValidateData(); });
  ProgramFolder folder;
  CMulti m;
  // Five shares of 0.2 take the whole total, so the household fraction, 1 minus the shares, is 0.
  g_fOccupationalFraction = g_fSchoolFraction = g_fDaycareFraction = g_fSecondHomeFraction = g_fPaintFraction = 0.2f;
  ASSERT_EQ(m.ValidateData(), 1);
  EXPECT_EQ(g_fHouseholdFraction, 0.0f);
  g_fAirToDustFactor = 90;
  // Clearing the flag first means the 1 checked below comes from this validation and the new air
  // factor.
  m.m_bChanged = 0;
  ASSERT_EQ(m.ValidateData(), 1);
  EXPECT_EQ(m.m_bChanged, 1);
}

TEST(MaternalAndOther, ValidationRules) {
  CheckRules<CMaternal>(
      {
          {"zero passes", [] { g_fMaternalPbB = 0; }, 1, ""},
          {"negative", [] { g_fMaternalPbB = -0.1f; }, 0, "The maternal concentration may not be less than 0.000"},
      },
      [](CMaternal& m) { return m.ValidateData(); });
  CheckRules<COther>(
      {
          {"negative", [] { g_fAltSourceIntake[6] = -1; }, 0,
           "Alternate intake may not be less than 0.0\nfor age range 6 to 7 year(s)"},
      },
      [](COther& o) { return o.ValidateData(); });
  ProgramFolder folder;
  CMaternal m;
  // Off 1 by only 0.000005, within the tolerance, so the maternal value does not count as changed.
  g_fMaternalPbB = 1.000005f;
  ASSERT_EQ(m.ValidateData(), 1);
  EXPECT_EQ(m.m_bChanged, 0);
  g_fMaternalPbB = 1.1f;
  ASSERT_EQ(m.ValidateData(), 1);
  EXPECT_EQ(m.m_bChanged, 1);
  COther o;
  // Any one year's alternate intake moved to 0.01 marks the medium as changed.
  g_fAltSourceIntake[2] = 0.01f;
  ASSERT_EQ(o.ValidateData(), 1);
  EXPECT_EQ(o.m_bChanged, 1);
}

}  // namespace
