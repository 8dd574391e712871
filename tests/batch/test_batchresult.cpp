// The batch result pieces: record columns, headers and the exceedance
// percentage, against lines written by hand from the layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "runs/batchresult.h"
#include "tests/support/pipeguard.h"

namespace {

BatchDefaults InputDefaults() {
  BatchDefaults d;
  d.water = 4.0f;
  d.air = 0.1f;
  d.other = 0.0f;
  d.absSoil = 30.0f;
  d.absDust = 30.0f;
  return d;
}

TEST(BatchRecord, SplitsAtRunsOfBlanksAndMarksMissingFields) {
  const BatchFields f = SplitBatchRecord("  A1   7 -2 36 *  150 4 0.1 0 5.5 30 30 99 extra");
  EXPECT_EQ(f.id, "A1");
  EXPECT_FALSE(f.idMissing);
  EXPECT_EQ(f.fam, 7);
  EXPECT_TRUE(f.blkMissing);  // negative
  EXPECT_EQ(f.age, 36);
  EXPECT_TRUE(f.missing[kSoil]);  // "*"
  EXPECT_FLOAT_EQ(f.value[kDust], 150.0f);
  EXPECT_FLOAT_EQ(f.value[kAbsDust], 30.0f);

  // A tab separates fields as a blank does, alone or among blanks.
  const BatchFields tab = SplitBatchRecord("B2\t1 \t2\t\t3");
  EXPECT_EQ(tab.id, "B2");
  EXPECT_EQ(tab.fam, 1);
  EXPECT_EQ(tab.blk, 2);
  EXPECT_EQ(tab.age, 3);
  EXPECT_TRUE(tab.missing[kSoil]);  // missing at the end of the line

  // A field that is not wholly a number is no value, not its leading digits.
  const BatchFields lead = SplitBatchRecord("C3 12x abc 5.5e1 *12 4OO");
  EXPECT_TRUE(lead.famOverflow);
  EXPECT_TRUE(lead.blkOverflow);
  EXPECT_FALSE(lead.blkMissing);
  EXPECT_EQ(lead.age, 55);  // a whole number, however written
  EXPECT_TRUE(lead.missing[kSoil]);
  EXPECT_TRUE(lead.invalid[kDust]);

  EXPECT_EQ(SplitBatchRecord("ABCDEFGHIJKLMNOPQ 1").id, "ABCDEFGHIJKLMN");  // 14 characters kept
  const BatchFields empty = SplitBatchRecord("");
  EXPECT_EQ(empty.id, "---");
  EXPECT_TRUE(empty.ageMissing);
  EXPECT_EQ(SplitBatchRecord("* 1").id, "---");
}

TEST(BatchRecord, AgeYearIsLimitedToSix) {
  struct {
    int age, year;
  } cases[] = {{1, 0}, {11, 0}, {12, 1}, {36, 3}, {83, 6}, {84, 6}, {85, 6}, {-5, 0}};
  for (auto c : cases) EXPECT_EQ(BatchAgeYear(c.age), c.year) << c.age;
}

TEST(BatchRecord, ColumnsInTheWidthsOfBothResults) {
  struct Case {
    const char* line;
    const char* text;
    const char* sheet;
    bool runnable;
  } cases[] = {
      {"A1 1 1 36 200 150 4 0.1 0 5.5 30 30",
       "     A1 001 001  36    200.0      150.0    4.00         0.10      0.000   30.000  30.000    5.5    ",
       "A1\t001 \t001 \t 36\t   200.0  \t    150.0   \t  4.00       \t 0.10     \t 0.000    \t30.000    \t30.000    "
       "\t  5.5   \t",
       true},
      // Every field after SOIL missing: the inputs' values, marked.
      {"A1 1 1 36 200 * * * * * * *",
       "     A1 001 001  36    200.0      200.0*   4.00*        0.10*       0.000* 30.000* 30.000*   ---    ",
       "A1\t001 \t001 \t 36\t   200.0  \t    200.0* \t  4.00*       \t 0.10*\t 0.000*\t30.000*\t30.000*\t  ---   \t",
       true},
      // SOIL from DUST.
      {"Kid 1234 7 84 * 75.25 1.5 0.25 2 3 40 50",
       "    Kid 1234 007  84     75.2*      75.2    1.50         0.25      2.000   40.000  50.000    3.0    ",
       "Kid\t1234 \t007 \t 84\t    75.2*\t     75.2   \t  1.50       \t 0.25     \t 2.000    \t40.000    \t50.000    "
       "\t  3.0   \t",
       true},
      // Neither SOIL nor DUST, FAM and BLK missing, an ID of eight characters.
      {"LONGID99 * -1 12 * * 4 0.1 0 * 30 30",
       "LONGID99 --- ---  12      ---      ---      4.00         0.10      0.000   30.000  30.000    ---    ",
       "LONGID99\t--- \t--- \t 12\t     --- \t    ---     \t  4.00       \t 0.10     \t 0.000    \t30.000    "
       "\t30.000    \t  ---   \t",
       false},
      {"A 1 1 -3 200 200 4 0.1 0 1 30 30",
       "      A 001 001 ---    200.0      200.0    4.00         0.10      0.000   30.000  30.000    1.0    ",
       "A\t001 \t001 \t---\t   200.0  \t    200.0   \t  4.00       \t 0.10     \t 0.000    \t30.000    \t30.000    "
       "\t  1.0   \t",
       false},
      {"A 1 1 85 200 200 4 0.1 0 1 30 30",
       "      A 001 001  85    200.0      200.0    4.00         0.10      0.000   30.000  30.000    1.0    ", nullptr,
       false},
      {"A 1 1 0 200 200 4 0.1 0 1 30 30",
       "      A 001 001   0    200.0      200.0    4.00         0.10      0.000   30.000  30.000    1.0    ", nullptr,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const BatchColumns col = FormatBatchColumns(SplitBatchRecord(c.line), InputDefaults());
    EXPECT_EQ(col.text, c.text);
    if (c.sheet) {
      EXPECT_EQ(col.sheet, c.sheet);
    }
    EXPECT_EQ(col.runnable, c.runnable);
  }
  const BatchColumns dust = FormatBatchColumns(SplitBatchRecord("A 1 1 36 * 75"), InputDefaults());
  EXPECT_FLOAT_EQ(dust.soil, 75.0f);
  EXPECT_FLOAT_EQ(dust.dust, 75.0f);
}

// Each field must be wholly a number (an integer for FAM, BLK and AGE); what
// is no number, too large to hold or outside what its input dialog accepts
// makes the record an error.
TEST(BatchRecord, FieldTextsAndWhatTheRecordWrites) {
  // A record with every field present; one field at a time is replaced.
  const std::vector<std::string> base = {"A", "1", "1", "36", "200", "150", "4", "0.1", "0", "5.5", "30", "30"};
  const std::string huge = "1" + std::string(300, '0');
  struct Case {
    int field;  // 0-based
    const char* text;
    const char* column;  // the field's text column as written
    bool runnable;
  } cases[] = {
      {10, "nan", "   ---  ", false},          // no number
      {10, "inf", "   ---  ", false},
      {10, "infinity", "   ---  ", false},
      {10, "0x64", "   ---  ", false},         // hex is no decimal
      {10, "1e2", "100.000  ", true},
      {10, "+1E+1", " 10.000  ", true},
      {10, "5.5e1%", "   ---  ", false},
      {10, "12abc", "   ---  ", false},
      {10, "1e", "   ---  ", false},
      {10, "+", "   ---  ", false},
      {10, ".5", "  0.500  ", true},
      {10, "5.", "  5.000  ", true},
      {10, "100.000001", "100.000  ", true},  // within the dialog's tolerance
      {10, "500", "500.000  ", false},         // the GI dialog refuses more than 100
      {10, "1e39", "   ---  ", false},         // beyond a float
      {10, huge.c_str(), "   ---  ", false},
      {10, "1e-400", "  0.000  ", true},       // too small: 0
      {10, "-5", "30.000* ", true},            // negative: missing, the input's value
      {10, "-5x", "   ---  ", false},          // not a negative number
      {4, "4OO", "     ---  ", false},         // letters O, not zeros
      {4, "abc", "     ---  ", false},
      {4, "9100", "  9100.0  ", true},
      {4, "9101", "  9101.0  ", false},
      {5, "27001", "  27001.0  ", false},
      {7, "241", "241.00     ", false},
      {6, "1e300", "   ---        ", false},
      {9, "nan", "  ---    ", false},
      {1, "99999999999", "--- ", false},
      {1, "12x", "--- ", false},
      {1, "-3.5", "--- ", true},                // negative: missing
      {3, "36.9", "001 ---", false},            // no whole number of months
      {3, "36.0", " 36 ", true},
      {3, "0x24", "001 ---", false},
  };
  BatchDefaults d;
  d.water = 4.0f;
  d.air = 0.1f;
  d.absSoil = 30.0f;
  d.absDust = 30.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in field " + std::to_string(c.field + 1));
    std::vector<std::string> fields = base;
    fields[static_cast<size_t>(c.field)] = c.text;
    std::string line;
    for (const auto& f : fields) line += f + " ";
    const BatchColumns col = FormatBatchColumns(SplitBatchRecord(line), d);
    EXPECT_NE(col.text.find(c.column), std::string::npos) << col.text;
    EXPECT_EQ(col.runnable, c.runnable);
    for (const char* word : {"nan", "inf"}) {
      EXPECT_EQ(col.text.find(word), std::string::npos) << col.text;
      EXPECT_EQ(col.sheet.find(word), std::string::npos) << col.sheet;
    }
  }
}

TEST(BatchRecord, PredAndExceedanceColumns) {
  EXPECT_EQ(TextPredColumns(3.14159f, 12.3456), "   3.14       12.346");
  EXPECT_EQ(SheetPredColumns(3.14159f, 12.3456), "   3.14     \t  12.346");
  EXPECT_EQ(TextRecordErrorPred(), "    ---     ");
  EXPECT_EQ(SheetRecordErrorPred(), "    ---      \t");
}

TEST(BatchExceedance, AnchorsAndTheNormalTail) {
  EXPECT_EQ(ExceedancePercent(3.0f, 0.0f, 1.6), 100.0);  // cutoff 0: always exceeded
  EXPECT_NEAR(ExceedancePercent(5.0f, 5.0f, 1.6), 50.0, 1e-4);
  // Against the exact normal tail; the approximation is good to 7.5e-8.
  for (float pred : {0.5f, 2.0f, 4.0f, 7.5f, 12.0f, 40.0f}) {
    for (double gsd : {1.3, 1.6, 1.8}) {
      const double z = (std::log(5.0) - std::log(static_cast<double>(pred))) / std::log(gsd);
      const double exact = 50.0 * std::erfc(z / std::sqrt(2.0));
      EXPECT_NEAR(ExceedancePercent(pred, 5.0f, gsd), exact, 1e-3) << pred << " " << gsd;
    }
  }
}

TEST(BatchHeader, TextAndSpreadsheetBlocks) {
  BatchHeaderValues v;
  v.userName = "Ann Lee";
  v.date = "05/01/2024";
  v.siteName = "Elm Street";
  v.operableUnit = "OU-1";
  v.inputFile = "kids.dat";
  const std::string text =
      "\n                                   LEAD BATCH MODE OUTPUT FILE\n\n"
      "     \n"
      "     \n\n"
      "     While VARDO Model output is generally written with three digits to the right of the\n"
      "     decimal point, the true precision of the output is strongly influenced by least precise\n"
      "     input values.\n\n"
      "     ===============================================================================\n"
      "     Model Version: 2.0 Build1\n"
      "     User Name: Ann Lee\n"
      "     Date: 05/01/2024\n"
      "     Site Name: Elm Street\n"
      "     Operable Unit: OU-1\n"
      "     Run Mode: Research\n"
      "     ----------------------------------------------------------------------------------\n\n"
      "     * : signify default values used in place of missing input data.\n"
      "     ---: signify missing input data.\n"
      "     PBB & PRED are the observed and predicted blood Pb levels in \xB5g/dL.\n\n"
      "     Percent exceedance was calculated using values of GSD and PbB Cutoff as follows:\n"
      "     GSD = 1.600\n"
      "     PbB Cutoff ( C ) = 5.000 \xB5g/dL\n\n"
      "     Input File: kids.dat\n\n"
      " ID     FAM BLK  AGE    SOIL     DUST      WATER       AIR         OTHER    ABSSoil  ABSDust    PBB       PRED  "
      "     P(PbB>C)\n"
      "                 (mon)  (\xB5g/g)   (\xB5g/g)    (\xB5g/L)      (\xB5g/m\xB3)     (\xB5g/day) (%)      (%)   "
      "     (\xB5g/dL)   (\xB5g/dL)    (%)\n"
      " ----------------------------------------------------------------------------------------------------------------"
      "------------";
  EXPECT_EQ(BatchTextHeader(v), text);

  v.siteRisk = true;
  v.gsd = 1.75;
  v.cutoff = 10.0f;
  const std::string sheet =
      "LEAD BATCH MODE OUTPUT FILE\n"
      "Model Version: 2.0 Build1\n\n"
      "User Name:\tAnn Lee\nDate:\t05/01/2024\nSite Name:\tElm Street\nOperable Unit:\tOU-1\n"
      "Run Mode:\tSite Risk Assessment\n\n"
      "* : signify default values used in place of missing input data.\n"
      "# : signify surrogate values entered (determined) by user.\n"
      "---: signify missing input data.\n"
      "PBB & PRED are the observed and predicted blood Pb levels in \xB5g/dL.\n\n"
      "Percent exceedance was calculated using values of GSD and PbB Cutoff as follows:\n"
      "GSD = 1.75\n"
      "PbB Cutoff ( C ) = 10 \xB5g/dL\n\n"
      "Input File: kids.dat\n\n"
      "ID\tFAM\tBLK\tAGE (mon)\tSOIL (\xB5g/g)\tDUST (\xB5g/g)\tWATER (\xB5g/L)\tAIR (\xB5g/m\xB3)\tOther (\xB5g/day)\t"
      "ABSSoil (%)\tABSDust (%)\tPBB (\xB5g/dL)\tPRED (\xB5g/dL)\tP(PbB>C) (%)\n";
  EXPECT_EQ(BatchSheetHeader(v), sheet);
  EXPECT_NE(BatchTextHeader(v).find("     Run Mode: Site Risk Assessment\n"), std::string::npos);
  EXPECT_NE(BatchTextHeader(v).find("     GSD = 1.750\n     PbB Cutoff ( C ) = 10.000 \xB5g/dL\n"), std::string::npos);
}

// The batch file as a user's editor wrote it: CR, LF and CR LF all end a
// line, a last line needs no line end, and a line longer than the limit is
// one line, its start handed out and flagged.
TEST(BatchLineReader, LineEndsAndOverlongLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<bool> tooLong;
    int breaks;
  };
  const std::string longLine(1 << 20, 'x');  // far beyond the limit and the read buffer
  // A CR LF split across the reader's buffer: the pair is still one line end.
  const std::string edge = std::string((1 << 16) - 1, 'y') + "\r\nz";
  const Case cases[] = {
      {"CR LF", "a b\r\nc\r\n", {"a b", "c"}, {false, false}, 2},
      {"LF", "a b\nc\n", {"a b", "c"}, {false, false}, 2},
      {"CR", "a b\rc\rd", {"a b", "c", "d"}, {false, false, false}, 2},
      {"mixed", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}, {false, false, false, false, false}, 4},
      {"over-long", "ab\n" + longLine + "\r\nnext 1\r\n", {"ab", std::string(10, 'x'), "next 1"},
       {false, true, false}, 3},
      {"exactly the limit", std::string(10, 'w') + "\n", {std::string(10, 'w')}, {false}, 1},
      {"buffer edge", edge, {std::string(10, 'y'), "z"}, {true, false}, 1},
  };
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vardo-reader-" + std::to_string(::getpid()))).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    BatchLineReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.CountLineBreaks(), c.breaks);
    std::vector<std::string> lines;
    std::vector<bool> flags;
    std::string line;
    bool tooLong = false;
    while (reader.ReadLine(line, 10, &tooLong)) {
      lines.push_back(line);
      flags.push_back(tooLong);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(flags, c.tooLong);
    EXPECT_FALSE(reader.Failed());
  }
  std::remove(path.c_str());
  BatchLineReader folder;
  EXPECT_FALSE(folder.Open(std::filesystem::temp_directory_path().string()));  // a folder is no batch file
  // Nor is a pipe, and opening it does not wait for a writer.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  {
    PipeHangGuard guard(path);
    BatchLineReader pipe;
    EXPECT_FALSE(pipe.Open(path));
    EXPECT_FALSE(guard.Fired());
  }
  std::remove(path.c_str());
}

}  // namespace
