// The soil concentration search on worker threads against the plain count it
// replaces: the media's value for a swept soil without files, the same answer
// on a table of inputs and targets, Cancel, and the progress on the calling
// thread.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "inputs/runinputs.h"
#include "runs/findsoilconc.h"
#include "runs/soilsearch.h"
#include "tests/inputs/media_fixture.h"

namespace {

class Model : public BaseComp {};

// Soil/dust working file: options, weight, dust, soil and ingestion per year.
std::string SoilFile(const char* dustOption, const char* soilOption, const char* weight,
                     const char* dust = "150", const char* soil = "200") {
  return Lines(3, {dustOption, soilOption, weight, dust, "160", "170", dust, dust, "140", dust, soil, "210", "190",
                   soil, "250", soil, "180", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085", "200", soil,
                   "150"});
}
// Multiple source analysis: option, soil and air contributions, then the
// household and five other sources, each a concentration and a share.
const std::string kMultiWithSources = Lines(2, {"1", "0.65", "120", "150", "0.6", "1200", "0.1", "300", "0.1", "250",
                                                "0.05", "400", "0.05", "1500", "0.1"});
const std::string kMultiHouseholdOnly = Lines(2, {"0", "0.7", "100", "150", "1", "1200", "0", "200", "0", "200",
                                                  "0", "200", "0", "1200", "0"});

struct InputSet {
  const char* name;
  std::map<std::string, std::string> files;  // working files beside the program
};
const InputSet kInputSets[] = {
    {"shipped defaults", {}},
    {"per-year soil and dust", {{"Soil.tmp", SoilFile("1", "1", "55", "320")}}},
    {"multiple source analysis", {{"Soil.tmp", SoilFile("2", "0", "45")}, {"Multi.tmp", kMultiHouseholdOnly}}},
    {"analysis with other sources", {{"Soil.tmp", SoilFile("2", "1", "40")}, {"Multi.tmp", kMultiWithSources}}},
    {"lower soil absorption, maternal 2.5",
     {{"GiBio.tmp", Lines(2, {"0", "50", "25", "0.3", "80", "15", "50"})}, {"Maternal.tmp", "2.5"}}},
};

void Plant(ProgramFolder& folder, const InputSet& set) {
  for (const auto& [name, bytes] : set.files) folder.Write(name, bytes);
}

bool SameBits(const ModelInputs& a, const ModelInputs& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- the media's value for any soil, from one reading ---

TEST(SoilSweepInputs, EqualTheMediaReadForEachConcentration) {
  struct Run {
    int mode, airSource, dustSource;
  };
  for (const InputSet& set : kInputSets) {
    for (const Run& r : {Run{0, -1, -1}, Run{3, 0, -1} /* the run's own air row */, Run{1, 0, 0} /* batch */,
                         Run{2, -1, 1}}) {
      SCOPED_TRACE(std::string(set.name) + " mode " + std::to_string(r.mode) + " air " +
                   std::to_string(r.airSource) + " dust " + std::to_string(r.dustSource));
      ShippedFolder folder;
      Plant(folder, set);
      Model m;
      m.m_nSoilSource = 0;
      m.m_nAirSource = r.airSource;
      m.m_nDustSource = r.dustSource;
      m.m_fDustConc = 275;
      for (int y = 0; y < kYears; ++y) m.m_fAirConcByYear[y] = 0.05f * static_cast<float>(y + 1);
      for (float& x : m.m_fAltSourceIntake) x = 1.5f;
      SoilSweepInputs sweep;
      ASSERT_EQ(sweep.Read(m, r.mode), 1);
      for (float q : {0.0f, 1.0f, 2.0f, 94.0f, 95.0f, 547.0f, 12345.0f, 1000000.0f}) {
        m.m_fSoilConc = q;
        ASSERT_EQ(LoadInputs(m, r.mode), 1);
        EXPECT_TRUE(SameBits(sweep.At(q), m.Inputs())) << q;
      }
      EXPECT_TRUE(folder.Services().MessageTexts().empty());
    }
  }
}

TEST(SoilSweepInputs, RefusesAnUnsweptSoilAndReportsAFailingMedium) {
  ShippedFolder folder;
  Model m;
  SoilSweepInputs sweep;
  EXPECT_EQ(sweep.Read(m, 0), 0);  // soil selector -1: the media would ignore the swept soil
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
  m.m_nSoilSource = 0;
  folder.Write("Water.tmp", "\r\n\r\n1\r\n");
  EXPECT_EQ(sweep.Read(m, 0), 0);
  // The water medium's own read error, with its reason, and its closing note.
  EXPECT_EQ(folder.Services().MessageTexts(),
            (std::vector<std::string>{"I/O Error: Unable to Read from Water Input File!\n\n" + folder.Path("Water.tmp") +
                                          "\nThe file ends after 1 number; it must hold 14.",
                                      "Water Data Error!"}));
}

// --- the search against the plain count ---

// The search as it was: one whole run per mg/kg through the media files, on
// the dialog's own model state. 1 with the result, 0 on a failing step, or
// the message that ended it.
struct Counted {
  int ok = 0;
  double result = 0;
  std::string message;
};
// One whole run at soil q; the mean is left in d.m_fAgeRangePbB.
BOOL RunAtSoil(FindSoilConc& d, float q) {
  d.m_nMedium = 0;
  d.SaveSweepMedium();
  d.SetSweepValue(q, q, 0);
  const BOOL ok = LoadInputs(d, 0) && d.ComputeUptake() && d.RunBiokinetics(1) && d.ComputeYearlyPbB() &&
                  d.AverageOverAgeRange();
  d.RestoreSweepMedium();
  return ok;
}

Counted CountOneByOne(FindSoilConc& d) {
  auto run = [&d](float q) { return RunAtSoil(d, q); };
  Counted c;
  if (!run(0)) return c;
  const double baseline = d.m_fAgeRangePbB;
  const double target = FindSoilConc::TargetGeometricMean(d.m_dCutoff, d.m_dGsd, d.m_dPercent);
  if (!(target <= 30)) return c.message = "The Target Geometric Mean is too large.", c;
  if (baseline >= target) return c.message = "The lead concentrations in other media are too high", c;
  for (double q = 1; q <= 20000; q += 1) {
    if (!run(static_cast<float>(q))) return c;
    if (static_cast<double>(d.m_fAgeRangePbB) > target) {
      c.ok = 1;
      c.result = q - 1;
      return c;
    }
  }
  return c.message = "no end", c;
}

struct Target {
  double cutoff, gsd, percent;
  const char* age;
  int userStart = 0, userEnd = 0;
};

TEST(SoilSearch, SameAnswerAsTheCountOnATableOfInputsAndTargets) {
  const Target targets[] = {
      {5, 1.6, 5, "12 to 72 months"},  // 94 on the shipped inputs
      {6, 1.45, 10, "0 to 84 months"},
      {2, 1.6, 5, "12 to 72 months"},      // the other media alone pass this target
      {8, 1.7, 2, "User Designated", 30, 60},
      {0, 1.6, 5, "12 to 72 months"},      // target 0
  };
  for (const InputSet& set : kInputSets) {
    ShippedFolder folder;
    Plant(folder, set);
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(set.name) + ", cutoff " + std::to_string(t.cutoff) + " " + t.age);
      FindSoilConc counted;
      counted.m_dCutoff = t.cutoff, counted.m_dGsd = t.gsd, counted.m_dPercent = t.percent;
      counted.m_strAgeGroup = t.age;
      ASSERT_EQ(counted.ValidateInput(), 1);
      counted.m_nUserAgeStart = t.userStart, counted.m_nUserAgeEnd = t.userEnd;
      const Counted expected = CountOneByOne(counted);
      ASSERT_NE(expected.message, "no end");
      for (int threads : {1, 3, 0}) {
        folder.Services().Clear();
        FindSoilConc searched;
        searched.m_dCutoff = t.cutoff, searched.m_dGsd = t.gsd, searched.m_dPercent = t.percent;
        searched.m_strAgeGroup = t.age;
        ASSERT_EQ(searched.ValidateInput(), 1);
        searched.m_nUserAgeStart = t.userStart, searched.m_nUserAgeEnd = t.userEnd;
        searched.m_nSearchThreads = threads;
        searched.m_dResult = -5;
        EXPECT_EQ(searched.Search(), expected.ok) << threads;
        EXPECT_EQ(searched.m_dResult, expected.ok ? expected.result : -5) << threads;
        const auto texts = folder.Services().MessageTexts();
        if (expected.message.empty()) {
          EXPECT_TRUE(texts.empty()) << threads;
        } else {
          ASSERT_EQ(texts.size(), 1u) << threads;
          EXPECT_EQ(texts[0].rfind(expected.message, 0), 0u) << threads;
        }
      }
    }
  }
}

TEST(SoilSearch, OneMgPerKgAlreadyOverTheTargetGivesZero) {
  ShippedFolder folder;
  FindSoilConc d;
  ASSERT_EQ(d.ValidateInput(), 1);
  d.m_dPercent = 50;  // the target is the cutoff
  d.m_nMedium = 0;
  d.SaveSweepMedium();
  d.SetSweepValue(0, 0, 0);
  ASSERT_TRUE(LoadInputs(d, 0) && d.ComputeUptake() && d.RunBiokinetics(1) && d.ComputeYearlyPbB() &&
              d.AverageOverAgeRange());
  d.RestoreSweepMedium();
  d.m_dCutoff = d.m_fAgeRangePbB * (1 + 1e-7);  // between the baseline and the mean at 1 mg/kg
  const Counted expected = CountOneByOne(d);
  ASSERT_EQ(expected.ok, 1);
  ASSERT_EQ(expected.result, 0);
  d.m_dResult = 12;
  EXPECT_EQ(d.Search(), 1);
  EXPECT_EQ(d.m_dResult, 0);
}

// --- progress and Cancel ---

// Every file under the program folder, by path, with its bytes.
std::map<std::string, std::string> FolderBytes(const ProgramFolder& folder) {
  std::map<std::string, std::string> files;
  const std::filesystem::path root = folder.Path("");
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[e.path().string()] = folder.Read(std::filesystem::relative(e.path(), root));
  return files;
}

// Records the calls and cancels at the given one.
struct Recorder : IFindSoilProgress {
  struct Shared {
    std::vector<std::thread::id> threads;
    std::vector<long> tried;
    std::vector<double> means, targets;
    int made = 0;
    size_t cancelAt = 0;  // 0: never
  };
  explicit Recorder(Shared& s) : s(s) {}
  bool Update(long tried, double mean, double target) override {
    s.threads.push_back(std::this_thread::get_id());
    s.tried.push_back(tried);
    s.means.push_back(mean);
    s.targets.push_back(target);
    return s.cancelAt == 0 || s.tried.size() < s.cancelAt;
  }
  Shared& s;
};

TEST(SoilSearch, CancelMidwayKeepsTheResultAndEveryFile) {
  for (bool beginner : {false, true}) {
    SCOPED_TRACE(beginner ? "beginner" : "standard");
    ShippedFolder folder;
    folder.Write("Soil.tmp", SoilFile("2", "0", "45"));
    folder.Write("Multi.tmp", kMultiWithSources);
    const auto before = FolderBytes(folder);
    Recorder::Shared shared;
    shared.cancelAt = 3;
    SetFindSoilProgress([&](FindSoilConc&) {
      ++shared.made;
      return std::make_unique<Recorder>(shared);
    });
    std::unique_ptr<FindSoilConc> d = beginner ? std::make_unique<FindSoilConcBeginner>(0, 0, 800, 600)
                                               : std::make_unique<FindSoilConc>();
    d->m_dCutoff = 29.9;  // PC 50: about ten thousand runs
    d->m_dPercent = 50;
    d->m_nSearchThreads = 1;  // seconds on any machine, so the third report comes midway
    ASSERT_EQ(d->ValidateInput(), 1);
    d->m_dResult = 42;
    EXPECT_EQ(d->Search(), 0);
    SetFindSoilProgress(nullptr);
    EXPECT_EQ(d->m_dResult, 42);
    EXPECT_EQ(shared.made, 1);
    ASSERT_EQ(shared.tried.size(), 3u);
    EXPECT_EQ(shared.tried[0], 0);
    EXPECT_LT(shared.tried[2], 9000);  // stopped well before the end
    EXPECT_TRUE(folder.Services().MessageTexts().empty());
    EXPECT_EQ(FolderBytes(folder), before);
    EXPECT_EQ(d->m_nSoilSource, -1);
    EXPECT_EQ(d->m_fSoilConc, 200.0f);
  }
}

TEST(SoilSearch, ProgressComesOnTheCallingThreadAndRises) {
  ShippedFolder folder;
  Recorder::Shared shared;
  SetFindSoilProgress([&](FindSoilConc&) { return std::make_unique<Recorder>(shared); });
  FindSoilConc d;
  d.m_dCutoff = 10;  // 547 runs
  ASSERT_EQ(d.ValidateInput(), 1);
  d.m_nSearchThreads = 2;  // slow enough for a few reports
  std::thread::id caller;
  std::thread searching([&] {
    caller = std::this_thread::get_id();
    EXPECT_EQ(d.Search(), 1);
  });
  searching.join();
  SetFindSoilProgress(nullptr);
  EXPECT_EQ(d.m_dResult, 547);
  ASSERT_FALSE(shared.threads.empty());
  for (std::thread::id t : shared.threads) EXPECT_EQ(t, caller);
  for (size_t i = 1; i < shared.tried.size(); ++i) EXPECT_GE(shared.tried[i], shared.tried[i - 1]);
  for (double t : shared.targets) EXPECT_NEAR(t, 4.615859, 1e-6);
  EXPECT_EQ(shared.tried.front(), 0);
  EXPECT_NEAR(shared.means.front(), 1.7939, 5e-5);  // the baseline until a run has ended
  // Later means are those of runs made. Which run a report carries depends on
  // the threads' timing, and workers may pass the crossing a little before
  // they stop, so only that is checked: the mean of some concentration run.
  FindSoilConc count;
  count.m_dCutoff = 10;
  ASSERT_EQ(count.ValidateInput(), 1);
  std::set<float> runMeans = {static_cast<float>(shared.means.front())};  // no run ended yet
  for (int q = 1; q <= 548 + 64; ++q) {
    ASSERT_EQ(RunAtSoil(count, static_cast<float>(q)), 1);
    runMeans.insert(count.m_fAgeRangePbB);
  }
  for (size_t i = 1; i < shared.means.size(); ++i) {
    const float m = static_cast<float>(shared.means[i]);
    EXPECT_GE(m, shared.means.front());
    // Further out only a worker held back by the system could be.
    if (m <= *runMeans.rbegin()) {
      EXPECT_EQ(runMeans.count(m), 1u) << m;
    }
  }
}

}  // namespace
