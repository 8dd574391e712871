// Extreme inputs in every result with columns: no line may run two numbers
// together, whatever the width of the values.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "runs/bloodlead.h"
#include "runs/multirun.h"
#include "runs/predpb.h"
#include "runs/resultcommon.h"
#include "runs/runmodel.h"
#include "tests/singlerun/singlerun_fixture.h"

namespace {

// The words of a result made only of digits, points and minus signs that are
// neither one number (perhaps ending a sentence) nor an age range ("12-24"):
// columns that ran together.
std::vector<std::string> RunTogether(const std::string& bytes) {
  static const std::regex numeric("[-.]*[0-9][-0-9.]*"), number("-?[0-9]+(\\.[0-9]+)?\\.?"),
      ages("[0-9]+-[0-9]+");
  std::vector<std::string> found;
  std::istringstream words(bytes);
  for (std::string w; words >> w;)
    if (std::regex_match(w, numeric) && !std::regex_match(w, number) && !std::regex_match(w, ages))
      found.push_back(w);
  return found;
}

// Each result of every run kind with columns, run on the inputs of the folder.
std::vector<std::pair<std::string, std::string>> RunEveryKind(RunFolder& folder) {
  std::vector<std::pair<std::string, std::string>> results;
  // The text and the spreadsheet of a result.
  const auto take = [&](const std::string& stem) {
    for (const char* ext : {".txt", ".tab"}) results.emplace_back(stem + ext, folder.Read("Output/" + stem + ext));
  };
  {
    CRunModel run;
    run.m_bSpreadsheet = 1;
    EXPECT_EQ(run.RunAndWrite(), 1);
    take("RunModel");
  }
  {
    CMultiRun run;
    run.m_nRuns = 2;
    run.m_bSpreadsheet = 1;
    EXPECT_EQ(run.RunAll(), 1);
    take("MultiRun");
  }
  {
    CBloodLead run;
    run.m_nRuns = 3;
    run.m_bSpreadsheet = 1;
    EXPECT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
    EXPECT_EQ(run.RunSweep(), 1);
    take("BloodPb");
  }
  {
    CPredPb run;
    run.m_bSpreadsheet = 1;
    EXPECT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
    EXPECT_EQ(run.RunPrediction(), 1);
    take("PredPb");
  }
  return results;
}

std::string WaterFile(const char* conc) {
  return Lines(2, {"0", conc, "4", "1", "10", "0.5", "0.15", "0.2", "0.5", "0.52", "0.53", "0.55", "0.58", "0.59"});
}

}  // namespace

TEST(ResultColumns, ExtremeInputsNeverRunTwoNumbersTogether) {
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"Maternal.tmp", Lines(2, {"1e30"})},
      {"Maternal.tmp", Lines(2, {"3e20"})},
      {"Water.tmp", WaterFile("1e9")},
      {"Water.tmp", WaterFile("1e30")},
      {"Air.tmp", Lines(2, {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4", "4",
                            "3.2159", "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "1e25", "1e25",
                            "1e25", "1e25", "1e25", "1e25", "1e25"})},
      {"Other.tmp", Lines(2, {"1e25", "1e25", "1e25", "1e25", "1e25", "1e25", "1e25"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.bytes);
    RunFolder folder;
    folder.Write(c.file, c.bytes);
    for (const auto& [name, bytes] : RunEveryKind(folder)) {
      EXPECT_FALSE(bytes.empty()) << name;
      EXPECT_EQ(RunTogether(bytes), std::vector<std::string>{}) << name;
    }
  }
}

// The pieces the check rests on: a value as wide as its field keeps a blank.
TEST(ResultColumns, AFieldNeverTouchesTheColumnBefore) {
  EXPECT_EQ(Field("2.5", 6), "   2.5");
  EXPECT_EQ(Field("123456", 6), " 123456");
  EXPECT_EQ(Field("1234567", 6), " 1234567");
  EXPECT_EQ(RunTogether("a 1.000 12-24 -3 --- 1998. 5.5986960.0 12-241.0 7"),
            (std::vector<std::string>{"5.5986960.0", "12-241.0"}));
}
