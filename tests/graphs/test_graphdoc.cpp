/*
 * Tests the graph document's file readers, the curve-options dialog, the rename offered when a
 * default-named graph is closed, and the document's archive. Each test builds a GraphFixture,
 * writes the graph file by hand with the fixture helpers, and queues scripted dialog, message-box
 * and file-dialog answers. It then calls OnNewDocument, DoModal or SaveModified and checks the
 * document's fields and the calls the scripted services recorded. The size and memory checks read
 * process-wide counters (/proc/self/io and getrusage) just before and after one call, so they
 * bound what that call did rather than measure it exactly.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/appvalues.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/archive.h"
#include "platform/core/cp1252.h"
#include "tests/graphs/graphfixture.h"
#include "views/graphdoc.h"

namespace {

namespace fs = std::filesystem;

// True when any recorded text holds part anywhere; used where other messages may come before or
// after the one being checked.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

// Builds a line-graph file's lines: medium code 0 and age code 19, which the first test reads as
// "SOIL" and "12 to 72 months", then n points. Each point is a concentration line followed by a
// blood lead line.
std::vector<std::string> LinePairs(int n) {
  std::vector<std::string> v = {"0", "19"};
  for (int i = 0; i < n; ++i) {
    v.push_back(std::to_string(100 * (i + 1)));
    // Point i has concentration 100*(i+1) and blood lead 2.5+i, so for n = 15 the last point is
    // 1500 and 16.5; std::to_string writes the double with six decimals, as "2.500000".
    v.push_back(std::to_string(2.5 + i));
  }
  return v;
}

// Both with and without the CR LF after the last value, the same 15 points, labels and cleared
// g_bNewGraph must come out, and no message is shown.
TEST(GraphReaders, LineFileIsReadWithOrWithoutAFinalLineBreak) {
  for (bool finalBreak : {false, true}) {
    // Each pass gets its own fixture, so the second read starts from a fresh folder and request.
    GraphFixture f;
    f.folder.Write("Output/BloodPb.lin", Lines(LinePairs(15), finalBreak));
    f.Request(1, f.folder.Path("Output/BloodPb.lin"));
    CGraphDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_nLinePoints, 15);
    EXPECT_EQ(doc.m_fLineConc[14], 1500.0f);
    EXPECT_EQ(doc.m_fLinePbB[14], 16.5f);
    EXPECT_EQ(doc.m_strMediumLabel, "SOIL");
    EXPECT_EQ(doc.m_strAgeLabel, "12 to 72 months");
    EXPECT_TRUE(f.Messages().empty());
    EXPECT_EQ(g_bNewGraph, 0);
  }
}

TEST(GraphReaders, MalformedFilesAreRefusedWithAReason) {
  struct Case {
    int type;
    const char* name;
    std::string content;
    const char* reason;
  };
  // Three points and then a lone concentration "400", leaving a concentration with no blood lead
  // after it.
  std::vector<std::string> oddLine = LinePairs(3);
  oddLine.push_back("400");
  // Index 5 is the second point's blood lead (0 and 1 are the header, 2 and 3 point 1, 4 and 5
  // point 2); "1,5" with a comma is not read as a number, so the message names point 2.
  std::vector<std::string> badNumber = LinePairs(3);
  badNumber[5] = "1,5";
  // One whole record of 93 lines followed by 40 more numbers, so the file does not split into
  // whole runs of 93.
  std::vector<std::string> twoAndAHalf = SingleRecord(5, 5);
  for (int i = 0; i < 40; ++i) twoAndAHalf.push_back("5");
  // Index 20 lies among run 1's monthly values (index 0 is the time-step code, 1 to 7 are yearly,
  // 8 to 92 monthly).
  std::vector<std::string> nanRecord = SingleRecord(5, 5);
  nanRecord[20] = "nan";
  // Eight runs, one more than an overlay file may hold.
  const std::string eightRuns = Overlay(0, {1, 2, 3, 4, 5, 6, 7, 8});
  // Two whole runs and then only the seven yearly numbers of a third; an overlay run is 7 yearly
  // and 85 monthly values, 92 numbers, because the blank lines Overlay writes are not counted.
  const std::string halfRun = Overlay(0, {1, 2}) + Lines({"1", "2", "3", "4", "5", "6", "7"});
  // Each case gives the reader type, the file name, its content and a fragment of the expected
  // message. Types 2 and 3 read the same .grf format, and types 4 and 5 the same .lay format. An
  // empty file is tried on each kind of reader.
  const Case cases[] = {
      {1, "a.lin", Lines(LinePairs(16)), "more than 15 points"},
      {1, "a.lin", Lines(oddLine), "a concentration has no blood lead"},
      {1, "a.lin", Lines(badNumber), "point 2 is not a pair of numbers"},
      {1, "a.lin", "", "does not begin with the medium and the age range"},
      {2, "a.grf", "", "whole runs of 93 numbers"},
      {3, "a.grf", Lines(twoAndAHalf), "whole runs of 93 numbers"},
      {2, "a.grf", Lines(nanRecord), "run 1 holds a value that is not a number"},
      {4, "a.lay", eightRuns, "more than 7 runs"},
      {5, "a.lay", halfRun, "whole runs of 92 numbers"},
      {4, "a.lay", "SOIL\r\n", "does not begin with the medium"},
  };
  for (const Case& c : cases) {
    GraphFixture f;
    f.folder.Write(std::string("Output/") + c.name, c.content);
    f.Request(c.type, f.folder.Path(std::string("Output/") + c.name));
    // Options are queued so that a refusal here comes from the read itself and not from a
    // cancelled dialog, which also makes OnNewDocument return false.
    f.QueueOptions();
    CGraphDoc doc;
    EXPECT_FALSE(doc.OnNewDocument()) << c.reason;
    const auto messages = f.Messages();
    // Exactly one message, naming both the reason and the file, and no points or runs kept from a
    // half-read file.
    ASSERT_EQ(messages.size(), 1u) << c.reason;
    EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.name), std::string::npos) << messages[0];
    EXPECT_EQ(doc.m_nLinePoints, 0);
    EXPECT_EQ(doc.m_nRunCount, 0);
  }
}

// Bytes this process has read from files so far; -1 where the system keeps no count.
long long BytesRead() {
  // /proc/self/io lists "key: value" pairs; rchar counts every byte the whole process has passed
  // through read calls. The loop returns -1 when the file cannot be opened or has no rchar line.
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// Appends megabytes of the given bytes repeated.
void AppendMegabytes(const std::string& path, const std::string& pattern, int megabytes) {
  // The chunk grows by whole patterns until it reaches at least 1 MiB, so a pattern is never split
  // inside a chunk. The file is opened for append, so the head written before it stays.
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += pattern;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  for (int i = 0; i < megabytes; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

// Each case is a valid head followed by 32 MB of a repeated tail. The reader must refuse the file
// after reading less than 1 MiB, so it has to stop once the graph's limit is passed rather than
// read to the end.
TEST(GraphReaders, OversizedFilesAreRefusedHavingReadOnlyWhatTheGraphHolds) {
  if (BytesRead() < 0) GTEST_SKIP() << "no count of bytes read";
  struct Case {
    int type;
    const char* name;
    std::string head;
    std::string tail;  // repeated for 32 MB
    const char* reason;
  };
  // The tails, in order: a 16th point; an eighth run's values; one unbroken number of 32 million
  // sevens; and a second run that begins with an endless run of "x".
  const Case cases[] = {
      {1, "a.lin", Lines(LinePairs(15)), "100\r\n2.5\r\n", "it holds more than 15 points."},
      {4, "a.lay", Overlay(0, {1, 2, 3, 4, 5, 6, 7}), "5.000000\r\n", "it holds more than 7 runs."},
      {1, "a.lin", Lines({"0", "19"}), "7", "point 1 is not a pair of numbers."},  // one endless number
      {2, "a.grf", Lines(SingleRecord(5, 5)), "x", "run 2 holds a value that is not a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    GraphFixture f;
    const std::string path = f.folder.Path(std::string("Output/") + c.name);
    f.folder.Write(std::string("Output/") + c.name, c.head);
    AppendMegabytes(path, c.tail, 32);
    f.Request(c.type, path);
    f.QueueOptions();
    CGraphDoc doc;
    // Only the bytes read during OnNewDocument count, and anything else the process reads
    // meanwhile adds to them, so 1 << 20 is an upper bound.
    const long long before = BytesRead();
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_LT(BytesRead() - before, 1 << 20);
    const auto messages = f.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The whole message: the path on its own tab-indented line, then the reason.
    EXPECT_EQ(messages[0], "The graph file\n\t" + path + "\ncannot be shown: " + c.reason);
    EXPECT_EQ(doc.m_nLinePoints, 0);
    EXPECT_EQ(doc.m_nRunCount, 0);
  }

  // Only the first 30 characters of a comment file count.
  GraphFixture f;
  // b.cmt sits beside b.lin with the same stem, so it is taken as that graph's comment.
  f.folder.Write("Output/b.lin", Lines(LinePairs(2)));
  f.folder.Write("Output/b.cmt", "");
  AppendMegabytes(f.folder.Path("Output/b.cmt"), "comment ", 32);
  f.Request(1, f.folder.Path("Output/b.lin"));
  g_bNewGraph = 0;
  CGraphDoc doc;
  const long long before = BytesRead();
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_LT(BytesRead() - before, 1 << 20);
  // The 30 characters are "comment " three times (24) plus "commen" (6).
  EXPECT_EQ(g_strGraphComment, "comment comment comment commen");
}

// The format lets the last of any number of runs count; reading them all
// takes no more memory than reading one.
TEST(GraphReaders, ALongSingleRunFileIsReadInFlatMemory) {
  GraphFixture f;
  const std::string path = f.folder.Path("Output/long.grf");
  f.folder.Write("Output/long.grf", "");
  // The chunk repeats whole records, each ending in CR LF, so the file is 48 MB of records valued
  // 4 followed by one valued 10.
  AppendMegabytes(path, Lines(SingleRecord(4, 4)), 48);
  std::ofstream(path, std::ios::binary | std::ios::app) << Lines(SingleRecord(10, 10));
  f.Request(2, path);
  f.QueueOptions();
  rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the process's peak resident size so far; growth under 16 MB over a 48 MB file
  // shows the records are not all held at once.
  const long peakBefore = usage.ru_maxrss;  // kilobytes
  CGraphDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss - peakBefore, 16 * 1024);
  // The last record counts, so its monthly values of 10 are the ones kept.
  EXPECT_EQ(doc.m_fMonthlyPbB[84], 10.0f);
  EXPECT_TRUE(f.Messages().empty());
}

// Each graph type has its own message for a missing file, even types 2 and 3, which read the same
// format.
TEST(GraphReaders, MissingFilesNameTheirGraph) {
  struct Case { int type; const char* message; };
  const Case cases[] = {{1, "Can't open the input file!"},
                        {2, "Can't open the input file for single distribution curve!"},
                        {3, "Can't open the input file for single density curve!"},
                        {4, "Can't open the input file for getting overlay data!"}};
  for (const Case& c : cases) {
    GraphFixture f;
    f.Request(c.type, f.folder.Path("Output/none.xyz"));
    CGraphDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(f.Messages(), std::vector<std::string>{c.message});
  }
}

// Medium code 9 is unknown: the document still opens, shows the two messages in this order and
// leaves its labels unset. The file has no final line break.
TEST(GraphReaders, LineFileWithAnUnknownMediumStillOpens) {
  GraphFixture f;
  std::vector<std::string> v = LinePairs(2);
  v[0] = "9";
  f.folder.Write("Output/x.lin", Lines(v, false));
  f.Request(1, f.folder.Path("Output/x.lin"));
  CGraphDoc doc;
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{"No medium selected!", "No medium or age specified!"}));
  EXPECT_FALSE(doc.m_bLabelsSet);
}

// The request passes a bare name, and the file written in the Output folder is the one read; of
// its two records, the second (valued 10) is kept.
TEST(GraphReaders, SingleRunFileShowsItsLastRecordInTheOutputFolder) {
  GraphFixture f;
  std::vector<std::string> records = SingleRecord(4, 4);
  const std::vector<std::string> second = SingleRecord(10, 10);
  records.insert(records.end(), second.begin(), second.end());
  f.folder.Write("Output/RunModel.grf", Lines(records));
  f.Request(2, "RunModel.grf");  // the single run passes the bare name
  f.QueueOptions("10", "1.6");
  CGraphDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_fMonthlyPbB[84], 10.0f);
  // Every monthly value is 10, so the age-range value is 10.
  EXPECT_EQ(doc.m_fAgeRangePbB, 10.0f);
  EXPECT_NEAR(doc.m_fXMax, 49.152f, 1e-4f);
  EXPECT_NEAR(doc.m_fStep, 0.3072f, 1e-6f);
  // The age-range value equals the cutoff of 10, so half the distribution lies above it.
  EXPECT_NEAR(doc.m_fPercentAbove, 50.0f, 1e-3f);
  EXPECT_EQ(doc.m_strAgeLabel, "12 to 72 months");
  EXPECT_EQ(doc.m_bMultiRun, 0);
}

// Seven runs are the most accepted, and medium code 2 reads as "WATER". Run values rise from 4 to
// 16, so run 4 (index 3) is 10 and the percent above the cutoff grows from the first run to the
// last.
TEST(GraphReaders, OverlayFileHoldsUpToSevenRuns) {
  GraphFixture f;
  f.folder.Write("Output/MultiRun.lay", Overlay(2, {4, 6, 8, 10, 12, 14, 16}));
  f.Request(4, f.folder.Path("Output/MultiRun.lay"));
  f.QueueOptions("10");
  CGraphDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_nRunCount, 7);
  EXPECT_EQ(doc.m_strMediumLabel, "WATER");
  EXPECT_NEAR(doc.m_fRunPercentAbove[3], 50.0f, 1e-3f);  // run 4 has its mean at the cutoff
  EXPECT_LT(doc.m_fRunPercentAbove[0], doc.m_fRunPercentAbove[6]);
  EXPECT_EQ(doc.m_fRunCurveX[0][0], 0.0f);  // point 0 of a run is not copied
  EXPECT_GT(doc.m_fRunCurveX[6][199], doc.m_fRunCurveX[0][199]);
  EXPECT_EQ(doc.m_fMonthlyPbB[40], 16.0f);  // the model part keeps the last run

  // An empty overlay file read as type 5 opens with no runs, while a file whose first line is a
  // word is refused (see the malformed-file cases).
  GraphFixture g;
  g.folder.Write("Output/empty.lay", "");
  g.Request(5, g.folder.Path("Output/empty.lay"));
  g.QueueOptions();
  CGraphDoc empty;
  EXPECT_TRUE(empty.OnNewDocument());
  EXPECT_EQ(empty.m_nRunCount, 0);
}

// Even when the options are cancelled, g_bNewGraph is cleared.
TEST(GraphReaders, CancellingTheOptionsDiscardsTheGraph) {
  GraphFixture f;
  f.folder.Write("Output/RunModel.grf", Lines(SingleRecord(5, 5)));
  f.Request(3, "RunModel.grf");
  CGraphDoc doc;  // no script: the user cancels
  EXPECT_FALSE(doc.OnNewDocument());
  EXPECT_EQ(g_bNewGraph, 0);
}

// GSD limits are 1.3 to 1.8 and cutoff limits 0 to 30, both ends accepted; values about 2e-5
// outside them, a zero GSD, a negative cutoff and an age range not in the list are refused.
TEST(CurveOptions, LimitsAndMessages) {
  struct Case { float gsd; float cutoff; const char* age; const char* message; };
  const Case cases[] = {
      {1.8f, 10, "24 to 36 months", nullptr},
      {1.3f, 30, "24 to 36 months", nullptr},
      {1.6f, 0, "0 to 6 months", nullptr},
      {1.80002f, 10, "24 to 36 months", "The GSD value entered is larger than upper limit 1.800"},
      {1.29998f, 10, "24 to 36 months", "The GSD value entered is less than lower limit 1.300"},
      {0.0f, 10, "24 to 36 months", "Negative/Zero GSD value"},
      {1.6f, 30.0001f, "24 to 36 months", "The cutoff may not exceed maximum blood\nconcentration 30.000 \xB5g/L"},
      {1.6f, -0.5f, "24 to 36 months", "Negative Cutoff value"},
      {1.6f, 10, "0 to 7 months", "No/Wrong age range has been selectd!"},
  };
  for (const Case& c : cases) {
    g_strMessage.clear();
    CProbDlg dlg;
    dlg.m_fGSD = c.gsd;
    dlg.m_fCutoff = c.cutoff;
    dlg.m_strAgeRange = c.age;
    // ValidateData returns 1 for accepted options; on refusal it returns 0 and leaves its text in
    // g_strMessage.
    EXPECT_EQ(dlg.ValidateData(), c.message ? 0 : 1) << c.gsd << " " << c.cutoff;
    EXPECT_EQ(g_strMessage, c.message ? c.message : "");
  }
  // A dialog with its other members as constructed and "0 to 6 months" validates, takes index 0
  // and counts as changed.
  g_strMessage.clear();
  CProbDlg dlg;
  dlg.m_strAgeRange = "0 to 6 months";
  ASSERT_TRUE(dlg.ValidateData());
  EXPECT_EQ(dlg.m_nAgeRange, 0);
  EXPECT_TRUE(dlg.m_bChanged);
  // The cutoff is compared with 10 and the age range with "24 to 36 months",
  // not with what the dialog opens with: as opened, the options count as changed.
  struct Change { const char* what; float cutoff; float gsd; const char* age; bool changed; };
  const Change changes[] = {
      {"as opened", 5, 1.6f, "12 to 72 months", true},
      {"the comparison values", 10, 1.6f, "24 to 36 months", false},
      {"within the tolerance", 10.000001f, 1.6f, "24 to 36 months", false},
      {"cutoff", 5, 1.6f, "24 to 36 months", true},
      {"gsd", 10, 1.7f, "24 to 36 months", true},
      {"age range as opened", 10, 1.6f, "12 to 72 months", true},
  };
  for (const Change& c : changes) {
    CProbDlg options;
    options.m_fCutoff = c.cutoff;
    options.m_fGSD = c.gsd;
    options.m_strAgeRange = c.age;
    ASSERT_TRUE(options.ValidateData()) << c.what;
    EXPECT_EQ(options.m_bChanged != 0, c.changed) << c.what;
  }
}

// The dialog opens with cutoff 5, GSD 1.6, 19 age ranges with "12 to 72 months" selected, and the
// X-scale control hidden. A cutoff of 31 is over the 30 limit, so the dialog stays open; 12 is
// then accepted with Enter (id 1).
TEST(CurveOptions, DialogKeepsItsWindowUntilTheOptionsAreValid) {
  GraphFixture f;
  CProbDlg dlg;
  bool stayedOpen = false;
  f.factory.QueueScript(CProbDlg::IDD, [&](plat::FakeDialogWindow& w) {
    EXPECT_EQ(w.GetText(CProbDlg::IDC_CUTOFF), "5");
    EXPECT_EQ(w.GetText(CProbDlg::IDC_GSD), "1.6");
    EXPECT_EQ(w.At(CProbDlg::IDC_AGE_RANGE).items.size(), 19u);
    EXPECT_EQ(w.GetItemText(CProbDlg::IDC_AGE_RANGE, w.GetCurSel(CProbDlg::IDC_AGE_RANGE)), "12 to 72 months");
    EXPECT_FALSE(w.IsVisible(CProbDlg::IDC_XSCALE));
    w.SetText(CProbDlg::IDC_CUTOFF, "31");
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
    stayedOpen = !w.Ended();
    w.SetText(CProbDlg::IDC_CUTOFF, "12");
    w.Click(1);  // Enter
  });
  EXPECT_EQ(dlg.DoModal(), CDialog::IDOK);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dlg.m_fCutoff, 12.0f);
  const auto calls = f.folder.Services().Calls();
  // The only service call is the refusal's message box; the accepted cutoff shows nothing, since
  // in run mode 0 no comment is asked.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "GSD, Cutoff and Age Type");
}

// In run mode 1 (site risk assessment) changed options ask for a comment. The first answer is a
// cancel, which keeps the dialog open, and the second gives "Site GSD"; comment.tmp then holds the
// dialog's title.
TEST(CurveOptions, SiteRiskAssessmentAsksForAComment) {
  GraphFixture f;
  g_nRunMode = 1;
  f.folder.Services().QueueCommentAnswer(std::nullopt);   // cancelled: the dialog stays
  f.folder.Services().QueueCommentAnswer("Site GSD");
  CProbDlg dlg;
  int prompts = 0;
  f.factory.QueueScript(CProbDlg::IDD, [&](plat::FakeDialogWindow& w) {
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
    EXPECT_FALSE(w.Ended());
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
  });
  EXPECT_EQ(dlg.DoModal(), CDialog::IDOK);
  // Calls accumulate over all three dialogs, so a count that stays at 2 means the later dialogs
  // asked nothing.
  for (const auto& c : f.folder.Services().Calls()) prompts += c.kind == "PromptComment";
  EXPECT_EQ(prompts, 2);
  EXPECT_NE(f.folder.Read("comment.tmp").find("GSD, Cutoff and Age Type"), std::string::npos);

  // Only options at the comparison values ask nothing.
  CProbDlg comparison;
  f.factory.QueueScript(CProbDlg::IDD, [](plat::FakeDialogWindow& w) {
    w.SetText(CProbDlg::IDC_CUTOFF, "10");
    w.Select(CProbDlg::IDC_AGE_RANGE, 10);  // "24 to 36 months"
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
  });
  EXPECT_EQ(comparison.DoModal(), CDialog::IDOK);
  prompts = 0;
  for (const auto& c : f.folder.Services().Calls()) prompts += c.kind == "PromptComment";
  EXPECT_EQ(prompts, 2);
  // In research mode nothing is asked.
  g_nRunMode = 0;
  CProbDlg research;
  f.factory.QueueScript(CProbDlg::IDD, [](plat::FakeDialogWindow& w) { w.Click(CProbDlg::IDC_SHOW_GRAPH); });
  EXPECT_EQ(research.DoModal(), CDialog::IDOK);
  prompts = 0;
  for (const auto& c : f.folder.Services().Calls()) prompts += c.kind == "PromptComment";
  EXPECT_EQ(prompts, 2);
}

// A character with no Windows-1252 form is refused: the dialog stays open, keeps the text, puts
// the focus on the comment, and one message names the character with its code point. A comment
// with only Windows-1252 characters is then accepted.
TEST(CurveOptions, ACommentWithCharactersTheCommentFileCannotHoldIsRefused) {
  GraphFixture f;
  const std::string east = plat::Utf8ToCp1252("\u6771");
  CProbDlg dlg;
  f.factory.QueueScript(CProbDlg::IDD, [&](plat::FakeDialogWindow& w) {
    w.Type(CProbDlg::IDC_COMMENT, "Mill " + east);
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
    EXPECT_FALSE(w.Ended());
    EXPECT_EQ(w.GetText(CProbDlg::IDC_COMMENT), "Mill " + east);
    EXPECT_EQ(w.m_focus, CProbDlg::IDC_COMMENT);
    w.Type(CProbDlg::IDC_COMMENT, "Mill \xB5");
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
  });
  EXPECT_EQ(dlg.DoModal(), CDialog::IDOK);
  EXPECT_EQ(dlg.m_strComment, "Mill \xB5");
  const auto calls = f.folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Characters Not Allowed");
  EXPECT_NE(calls[0].text.find(east + " (U+6771)"), std::string::npos);
}

// Typing "1." and then "1.7" into the GSD brings one note. Giving the cutoff the focus lets the
// next GSD edit, "1.75", bring a second one. The third call is the message for a 31-character
// comment, one over the 30 allowed.
TEST(CurveOptions, GsdNoteShowsOnceUntilAnotherOptionHasTheFocus) {
  GraphFixture f;
  CProbDlg dlg;
  f.factory.QueueScript(CProbDlg::IDD, [&](plat::FakeDialogWindow& w) {
    w.Type(CProbDlg::IDC_GSD, "1.");
    w.Type(CProbDlg::IDC_GSD, "1.7");
    w.Notify(CProbDlg::IDC_CUTOFF, plat::EN_SETFOCUS);
    w.Type(CProbDlg::IDC_GSD, "1.75");
    w.Type(CProbDlg::IDC_COMMENT, std::string(31, 'c'));
    w.Click(2);
  });
  dlg.DoModal();
  const auto calls = f.folder.Services().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].title, "Change GSD");
  EXPECT_EQ(calls[1].title, "Change GSD");
  EXPECT_EQ(calls[2].text, "A comment 30 characters or less is required.\n");
}

// A comment of exactly 30 characters is kept whole and written, followed by CR LF, in a .cmt file
// with the graph's stem in the same folder.
TEST(GraphComments, WrittenBesideTheGraphAndReadBackWhole) {
  GraphFixture f;
  const std::string comment(30, 'x');
  f.folder.Write("Output/RunModel.grf", Lines(SingleRecord(5, 5)));
  f.Request(2, "RunModel.grf");
  f.QueueOptions("10", "1.6", "12 to 72 months", comment);
  {
    CGraphDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_strComment, comment);
  }
  EXPECT_EQ(f.folder.Read("Output/RunModel.cmt"), comment + "\r\n");

  // The next graph of the same file starts from that comment.
  std::string initial;
  // The next dialog for the same graph file opens with that comment.
  f.factory.QueueScript(CProbDlg::IDD, [&](plat::FakeDialogWindow& w) {
    initial = w.GetText(CProbDlg::IDC_COMMENT);
    w.Click(CProbDlg::IDC_SHOW_GRAPH);
  });
  CGraphDoc again;
  ASSERT_TRUE(again.OnNewDocument());
  EXPECT_EQ(initial, comment);

  // A multiple-run graph writes beside its overlay file.
  fs::create_directories(f.folder.Path("Output/site"));
  f.folder.Write("Output/site/m.lay", Overlay(0, {5, 6}));
  g_bNewGraph = 1;
  g_bMultiRunGraph = 1;
  f.Request(5, f.folder.Path("Output/site/m.lay"));
  f.QueueOptions("10", "1.6", "12 to 72 months", "multi");
  CGraphDoc multi;
  ASSERT_TRUE(multi.OnNewDocument());
  EXPECT_EQ(f.folder.Read("Output/site/m.cmt"), "multi\r\n");
  EXPECT_EQ(g_bMultiRunGraph, 0);
}

// Choosing "User Designated" opens the age dialog; months 24 to 36 give age range index 17, a
// start of 24 and a label naming both ends.
TEST(GraphComments, UserDesignatedAgeRangeAsksForItsMonths) {
  GraphFixture f;
  f.folder.Write("Output/RunModel.grf", Lines(SingleRecord(5, 5)));
  f.Request(2, "RunModel.grf");
  f.QueueOptions("10", "1.6", "User Designated");
  f.factory.QueueScript(CUserAge::IDD, [](plat::FakeDialogWindow& w) {
    w.SetText(CUserAge::IDC_LOW, "24");
    w.SetText(CUserAge::IDC_HIGH, "36");
    w.Click(1);
  });
  CGraphDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_nAgeRange, 17);
  EXPECT_EQ(doc.m_nUserAgeStart, 24);
  EXPECT_EQ(doc.m_strAgeLabel, "User Designated: Ages 24 - 36 months");
}

// Two documents are opened one after the other, with the global request changed between them; the
// first still holds its own type, full path (the bare name resolved in the Output folder), options
// and comment, and each has the title of its type.
TEST(GraphDocument, KeepsTheRequestItWasOpenedWith) {
  GraphFixture f;
  f.folder.Write("Output/RunModel.grf", Lines(SingleRecord(5, 5)));
  f.folder.Write("Output/MultiRun.lay", Overlay(0, {5, 6}));
  f.Request(2, "RunModel.grf");
  f.QueueOptions("8", "1.7", "12 to 72 months", "first");
  CGraphDoc first;
  ASSERT_TRUE(first.OnNewDocument());
  f.Request(5, f.folder.Path("Output/MultiRun.lay"));
  f.QueueOptions("12", "1.5", "12 to 72 months", "second");
  CGraphDoc second;
  ASSERT_TRUE(second.OnNewDocument());

  EXPECT_EQ(first.m_nGraphType, 2);
  EXPECT_EQ(first.m_strGraphPath, f.folder.Path("Output/RunModel.grf"));
  EXPECT_EQ(first.m_fCutoff, 8.0f);
  EXPECT_EQ(first.m_fGSD, 1.7f);
  EXPECT_EQ(first.m_strComment, "first");
  EXPECT_EQ(first.Title(), "Distribution Probability Percent");
  EXPECT_EQ(second.Title(), "Prob. Density for Multiple Runs");

  // Closing the first offers to rename its own file, not the second's; before
  // it, each dialog's changed GSD brought its note.
  f.folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_TRUE(first.SaveModified());
  std::vector<std::string> titles;
  for (const auto& c : f.folder.Services().Calls())
    if (c.kind == "MessageBox") titles.push_back(c.title);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0], "Change GSD");
  EXPECT_EQ(titles[1], "Change GSD");
}

// The rename offer on closing a graph shown under a default name.
struct RenameFixture : GraphFixture {
  RenameFixture() {
    folder.Write("Output/MultiRun.lay", "lay");
    folder.Write("Output/MultiRun.txt", "txt");
    folder.Write("Output/MultiRun.con", "con");
    folder.Write("Output/MultiRun.cmt", "cmt");
    Request(0, folder.Path("Output/MultiRun.lay"));
  }
  bool Exists(const std::string& name) { return fs::exists(folder.Path("Output/" + name)); }
  std::string Out(const std::string& name) { return folder.Path("Output/" + name); }
};

// With a .tab file present as well, a Yes and a chosen Site1.lay move all five files; the calls
// are the question, the file dialog and the success message, which lists the companions in this
// order.
TEST(GraphRename, MovesTheGraphWithItsCompanions) {
  RenameFixture f;
  f.folder.Write("Output/MultiRun.tab", "tab");
  CGraphDoc doc;
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  f.folder.Services().QueueFileDialogAnswer(f.Out("Site1.lay"));
  EXPECT_TRUE(doc.SaveModified());
  for (const char* ext : {"lay", "txt", "tab", "con", "cmt"}) {
    EXPECT_EQ(f.folder.Read(std::string("Output/Site1.") + ext), ext);
    EXPECT_FALSE(f.Exists(std::string("MultiRun.") + ext));
  }
  const auto calls = f.folder.Services().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].request.title, "Save As File");
  EXPECT_EQ(calls[1].request.filter, "LAY Files (*.lay)|*.lay|All Files (*.*)|*.*||");
  EXPECT_EQ(calls[2].text, "The result file has been successfully renamed to:\n\n\tSite1.lay\n\nIts other files have "
                           "been renamed with it to:\n\n\tSite1.txt\n\tSite1.tab\n\tSite1.con\n\tSite1.cmt");
}

// MultiRun has no comment here, while Old.lay and Old.cmt exist; the warning lists both. No
// returns 0 and leaves every file as it was; Yes replaces Old.lay and removes Old.cmt.
TEST(GraphRename, ReplacesExistingFilesOnlyWhenTheUserAgrees) {
  for (int answer : {plat::IDNO, plat::IDYES}) {
    RenameFixture f;
    fs::remove(f.Out("MultiRun.cmt"));
    f.folder.Write("Output/Old.lay", "old lay");
    f.folder.Write("Output/Old.cmt", "old cmt");
    CGraphDoc doc;
    f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
    f.folder.Services().QueueFileDialogAnswer(f.Out("Old.lay"));
    f.folder.Services().QueueMessageBoxAnswer(answer);
    EXPECT_EQ(doc.SaveModified(), answer == plat::IDYES ? 1 : 0);
    EXPECT_TRUE(Contains(f.Messages(), "These files already exist and will be replaced:\n\n\tOld.lay\n\tOld.cmt"));
    if (answer == plat::IDNO) {
      EXPECT_EQ(f.folder.Read("Output/Old.lay"), "old lay");
      EXPECT_TRUE(f.Exists("MultiRun.lay"));
    } else {
      EXPECT_EQ(f.folder.Read("Output/Old.lay"), "lay");
      EXPECT_FALSE(f.Exists("Old.cmt"));  // a stale comment does not stay with the new graph
      // Once the rename is agreed, the Output folder still holds the moved files.
      EXPECT_EQ(fs::directory_iterator(f.folder.Path("Output")) == fs::directory_iterator(), false);
    }
  }
}

// A folder is not a file to replace: one at a companion's new name refuses
// the rename before anything moves, naming it.
TEST(GraphRename, AFolderAtANewNameIsRefused) {
  RenameFixture f;
  fs::create_directories(f.Out("Site1.con"));
  f.folder.Write("Output/Site1.con/notes.txt", "kept");
  CGraphDoc doc;
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  f.folder.Services().QueueFileDialogAnswer(f.Out("Site1.lay"));
  EXPECT_FALSE(doc.SaveModified());
  EXPECT_EQ(f.folder.Services().MessageTexts().back(), "Unable to rename the result file to\n\t" + f.Out("Site1.con") +
                                                           "\nA folder of that name is there.\n\nNo file has been renamed.");
  for (const char* ext : {"lay", "txt", "con", "cmt"})
    EXPECT_EQ(f.folder.Read(std::string("Output/MultiRun.") + ext), ext);
  // The folder and its contents stay, and Site1.con is the only name starting with "Site1." in the
  // Output folder, so nothing was moved in before the refusal.
  EXPECT_EQ(f.folder.Read("Output/Site1.con/notes.txt"), "kept");
  for (const auto& e : fs::directory_iterator(f.folder.Path("Output")))
    EXPECT_EQ(e.path().filename().string().rfind("Site1.", 0) == 0, e.path().filename() == "Site1.con") << e.path();
}

// Moves left before the forced failure; FailingMove replaces the document's move hook.
int g_movesBeforeFailure = 0;
int FailingMove(const std::string& from, const std::string& to) {
  // Checked before it is decremented: from 3, moves 1 to 3 go through (3, 2 and 1 are not 0) and
  // move 4 sees 0 and returns EACCES without moving; any later move sees -1 and goes through.
  if (g_movesBeforeFailure-- == 0) return EACCES;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Site1.txt already exists and Yes agrees to replace it, so the first move puts it aside. When the
// fourth move fails, every file must be back under its old name, Site1.txt must hold its old text,
// and no success message is shown.
TEST(GraphRename, AFailedMoveLeavesEveryFileAsItWasAndIsReported) {
  RenameFixture f;
  f.folder.Write("Output/Site1.txt", "other txt");
  CGraphDoc doc;
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  f.folder.Services().QueueFileDialogAnswer(f.Out("Site1.lay"));
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  g_movesBeforeFailure = 3;  // put aside, graph, text, then the concentration list fails
  auto* saved = CGraphDoc::s_pfnMoveFile;
  CGraphDoc::s_pfnMoveFile = FailingMove;
  EXPECT_FALSE(doc.SaveModified());
  // The hook is restored before the checks, so an expectation that fails does not leave the
  // failing move in place for later tests.
  CGraphDoc::s_pfnMoveFile = saved;
  for (const char* ext : {"lay", "txt", "con", "cmt"})
    EXPECT_EQ(f.folder.Read(std::string("Output/MultiRun.") + ext), ext);
  EXPECT_EQ(f.folder.Read("Output/Site1.txt"), "other txt");
  EXPECT_FALSE(f.Exists("Site1.lay"));
  EXPECT_TRUE(Contains(f.Messages(), "No file has been renamed."));
  EXPECT_FALSE(Contains(f.Messages(), "successfully"));
}

TEST(GraphRename, RefusedChoicesKeepTheWindowOpen) {
  struct Case { std::string chosen; const char* message; };
  // probe only supplies paths; each case's path is rebased onto its own fixture's folder at 1101.
  RenameFixture probe;
  std::string shownDir = AppValues().m_strOutputDir;
  shownDir.pop_back();
  const Case cases[] = {
      {probe.folder.Path("Input/Site1.lay"), nullptr},
      {probe.Out("Site1.txt"), "The file extension is NOT correct.\nIt should be 'lay'"},
      {probe.Out("MultiRun.lay"), "Can not rename to the same file name."},
  };
  for (const Case& c : cases) {
    RenameFixture f;
    CGraphDoc doc;
    f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
    std::string chosen = c.chosen;
    chosen.replace(0, probe.folder.Path("").size(), f.folder.Path(""));
    f.folder.Services().QueueFileDialogAnswer(chosen);
    EXPECT_FALSE(doc.SaveModified()) << c.chosen;
    // For a file outside the Output folder, the expected message names the Output folder; Out("")
    // ends with a separator, which the substr drops.
    const std::string expected =
        c.message ? c.message : "Please save the file in the \"" + f.Out("").substr(0, f.Out("").size() - 1) + "\" directory.";
    EXPECT_TRUE(Contains(f.Messages(), expected)) << f.Messages().back();
    // Each refused choice leaves the graph under its old name.
    EXPECT_TRUE(f.Exists("MultiRun.lay"));
  }
}

// A non-default name in the Output folder, or a default name outside it, closes without any call;
// the bare default name "RunModel.grf" asks the question, and answering No still returns true.
TEST(GraphRename, OnlyDefaultNamesInTheOutputFolderAreOffered) {
  for (const std::string path : {"Output/Site.lay", "Input/MultiRun.lay"}) {
    GraphFixture f;
    f.Request(4, f.folder.Path(path));
    CGraphDoc doc;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(f.folder.Services().Calls().empty()) << path;
  }
  GraphFixture f;
  f.Request(2, "RunModel.grf");
  CGraphDoc doc;
  f.folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Do you want to rename the result file?"});
}

// The archive holds the value, the flag's low 16 bits and the extent, in that
// order; a short one is refused whole.
TEST(GraphArchive, StoresAndLoadsItsThreeValuesInOrder) {
  GraphFixture f;
  f.Request(2, "x");
  CGraphDoc doc;
  doc.m_nArchiveValue = 5;
  doc.m_nArchiveFlag = 0x12345;
  std::string bytes;
  // Stores into bytes; the expected 14 bytes are the value, the flag's low 16 bits and the two
  // extents, each of the latter shown as 4000 when loaded back.
  CArchive out(bytes, CArchive::store);
  doc.Serialize(out);
  EXPECT_EQ(bytes, std::string("\x05\0\0\0\x45\x23\xA0\x0F\0\0\xA0\x0F\0\0", 14));

  CGraphDoc back;
  // The flag and extents are cleared first, so the values checked after the load come from the
  // archive.
  back.m_nArchiveFlag = 0;
  back.m_sizeExtent[0] = back.m_sizeExtent[1] = 0;
  CArchive in(bytes, CArchive::load);
  back.Serialize(in);
  EXPECT_EQ(back.m_nArchiveValue, 5);
  EXPECT_EQ(back.m_nArchiveFlag, 0x2345);
  EXPECT_EQ(back.m_sizeExtent[0], 4000);
  EXPECT_EQ(back.m_sizeExtent[1], 4000);

  // One byte short of a whole archive: Serialize throws CArchiveException, and the document keeps
  // its value of 0 and its extent of 4000 as constructed.
  std::string shortBytes = bytes.substr(0, 13);
  CArchive cut(shortBytes, CArchive::load);
  CGraphDoc untouched;
  EXPECT_THROW(untouched.Serialize(cut), CArchiveException);
  EXPECT_EQ(untouched.m_nArchiveValue, 0);
  EXPECT_EQ(untouched.m_sizeExtent[1], 4000);
}

}  // namespace
