// What the multiple runs write for the overlay graph, read back by the graph
// document the way a graph window opens it.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphrequest.h"
#include "runs/multirun.h"
#include "tests/singlerun/singlerun_fixture.h"
#include "views/graphdoc.h"

TEST(MultiRunOverlay, TheGraphDocumentReadsBackEveryStep) {
  struct Case {
    const char* medium;
    int runs;
    float start, end;
    std::vector<float> concentrations;
  } cases[] = {
      {"Soil (mg/kg)", 7, 0, 1000, {0, 166.667f, 333.333f, 500, 666.667f, 833.333f, 1000}},
      {"Water (\xB5g/L)", 2, 4, 40, {4, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium);
    RunFolder folder;
    CMultiRun run;
    ASSERT_EQ(run.SelectMedium(c.medium), 1);
    run.m_nRuns = c.runs;
    run.m_fStartValue = c.start;
    run.m_fEndValue = c.end;
    ASSERT_EQ(run.RunAll(), 1);
    ASSERT_EQ(run.ShowResult(1), 1);  // the request a graph window opens with

    CGraphDoc doc;
    EXPECT_EQ(doc.m_nGraphType, 4);
    ASSERT_EQ(doc.ReadOverlayFile(), 1);
    EXPECT_TRUE(folder.Services().MessageTexts().empty());
    EXPECT_EQ(doc.m_nRunCount, c.runs);
    EXPECT_EQ(doc.m_nMedium, run.m_nMedium);
    // The last step is still in the dialog's model state; "%g" keeps six digits.
    const int last = c.runs - 1;
    for (int y = 0; y < kYears; ++y)
      EXPECT_NEAR(doc.m_fRunYearlyPbB[last][y], run.m_fYearlyPbB[y], 1e-5f * run.m_fYearlyPbB[y]);
    for (int m = 0; m < kMonths; ++m)
      EXPECT_NEAR(doc.m_fRunMonthlyPbB[last][m], run.m_fMonthlyPbB[m], 1e-5f * run.m_fMonthlyPbB[m]);
    for (int r = 1; r < c.runs; ++r) EXPECT_GT(doc.m_fRunYearlyPbB[r][1], doc.m_fRunYearlyPbB[r - 1][1]);

    std::vector<float> values;
    ASSERT_TRUE(doc.ReadConcentrationList(values));
    ASSERT_EQ(values.size(), c.concentrations.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], c.concentrations[i]) << i;
  }
  g_nGraphType = 0;
  g_szGraphFile[0] = '\0';
}

// A graph path longer than the graph request holds is refused, never cut.
TEST(MultiRunOverlay, AnOverlongGraphPathIsNotRequested) {
  RunFolder folder;
  AppValues().m_strOutputDir += std::string(200, 'o') + "/";
  CMultiRun run;
  run.m_strResultName = std::string(100, 'n');
  g_nGraphType = 0;
  EXPECT_EQ(run.ShowResult(2), 1);
  EXPECT_EQ(folder.shell.graphs, 0);
  EXPECT_EQ(g_nGraphType, 0);
  ASSERT_EQ(folder.Services().MessageTexts().size(), 1u);
  EXPECT_EQ(folder.Services().MessageTexts()[0].rfind("The graph file path is too long to be shown:", 0), 0u);
}
