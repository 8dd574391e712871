/*
 * Loads the data each graph type's view draws from the graph-data file named by the shared graph
 * globals, and offers to rename a result file when the window closes. OnNewDocument picks a reader
 * by graph type. Type 1 reads concentration and blood-lead pairs. Types 2 and 3 read one run and
 * build one distribution or density curve. Types 4 and 5 read several runs and build a curve for
 * each, copying it into per-run arrays. The curve options dialog sets the shared GSD, cutoff and
 * comment that the curve steps read, so it runs before any curve is built. The line and overlay
 * readers gather values in locals and store them only once the whole file has passed.
 */
#include "views/graphdoc.h"

#include "platform/core/cp1252.h"

#include "platform/core/archive.h"
#include "platform/core/boundedread.h"
#include "platform/core/filemove.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/appvalues.h"
#include "engine/graphrequest.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "platform/core/textfile.h"
#include "views/probdlg.h"
#include "views/resultrename.h"

namespace fs = std::filesystem;

namespace {


const char* const kMediumWords[kMediumCount] = {"SOIL", "DUST", "WATER", "AIR", "DIET"};

// Handed to probcurve::ComputeDensity as the routine it calls to report a negative geometric mean.
void NegativeGeoMean() { plat::MessageBox("Negative Geo Mean!"); }

// The whole token must be an integer: "12x" fails because ptr stops short of the end, and an empty
// token fails the parse. from_chars takes no leading spaces or '+'.
bool ToInt(const std::string& s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Finite numbers only: the view turns them into positions.
bool ToFloat(const std::string& s, float& v) {
  const char* begin = s.data();
  // from_chars rejects a leading '+', so one is skipped. An empty token reads the string's
  // terminator here and then fails the parse.
  if (*begin == '+') ++begin;
  const auto r = std::from_chars(begin, s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Opens a graph-data file; shows the reader's message and gives false when it
// is not there or cannot be opened.
bool OpenGraphFile(plat::CTokenReader& in, const std::string& path, const char* openError, const char* readError) {
  // A positive result is success. Zero shows the open message, and a negative result shows the
  // read message.
  const int open = in.Open(path);
  if (open > 0) return true;
  plat::MessageBox(open == 0 ? openError : readError);
  return false;
}

enum class RunRead { Whole, Ended, Short, NotANumber, ReadError };

// One run's numbers: the time-step code when the file has one, then the
// yearly and the monthly blood lead.
RunRead ReadRun(plat::CTokenReader& in, bool withCode, float* yearly, float* monthly) {
  // With a code, k starts at -1, so the first token is parsed as an int and then dropped. Yearly
  // values take k from 0 up to kYears, and monthly values take k - kYears. A read failure outranks
  // the other results. Ended means no token came at all. For example, with a code, a file that
  // stops after the code and one yearly value fails at k = 1 without a read error, which gives
  // Short.
  const int first = withCode ? -1 : 0;
  std::string token;
  for (int k = first; k < kYears + kMonths; ++k) {
    if (!in.Next(token)) return in.Failed() ? RunRead::ReadError : k == first ? RunRead::Ended : RunRead::Short;
    int code = 0;
    const bool number = k < 0 ? ToInt(token, code) : k < kYears ? ToFloat(token, yearly[k]) : ToFloat(token, monthly[k - kYears]);
    if (!number) return RunRead::NotANumber;
  }
  return RunRead::Whole;
}

void Refuse(const std::string& path, const std::string& reason) {
  plat::MessageBox("The graph file\n\t" + path + "\ncannot be shown: " + reason);
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Used to compare two paths as the same file. When either filesystem step fails, it falls back to
// a lexical normalisation of the raw path.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(plat::FsPath(path), ec), ec);
  return ec ? fs::path(path).lexically_normal().string() : plat::CorePath(p.string());
}

}  // namespace

// MoveResultSet receives this pointer for each move. It starts as a rename that does not replace
// an existing target.
int (*CGraphDoc::s_pfnMoveFile)(const std::string&, const std::string&) = plat::RenameNoReplace;

CGraphDoc::CGraphDoc() : m_nGraphType(g_nGraphType) {
  // Forces a terminator into the global buffer's last byte, so the copy below stops inside the
  // buffer.
  g_szGraphFile[sizeof g_szGraphFile - 1] = '\0';
  m_strGraphFile = g_szGraphFile;
  m_strGraphPath = ResolveGraphPath(m_strGraphFile);
  std::memset(m_fYearlyPbB, 0, sizeof m_fYearlyPbB);
  std::memset(m_fMonthlyPbB, 0, sizeof m_fMonthlyPbB);
  // Each new graph starts from a cutoff of 10. The options dialog may replace it.
  g_fCutoff = 10.0f;
}

BOOL CGraphDoc::OnNewDocument() {
  BOOL ok = 1;
  switch (m_nGraphType) {
    case 1: ok = ReadLineGraphFile(); break;
    case 2: ok = ReadDistributionFile(); break;
    case 3: ok = ReadDensityFile(); break;
    case 4:
    case 5:
      // The curve helpers and Extent's warning check this flag, so it is set before any curve is
      // built.
      m_bMultiRun = 1;
      if (!ReadOverlayFile() || !AskCurveOptions()) return 0;
      // SelectRun loads each run into the working arrays, the curve is built from them, and its
      // results are copied into row r of the per-run arrays.
      for (int r = 0; r < m_nRunCount; ++r) {
        SelectRun(r);
        if (m_nGraphType == 4) {
          BuildDistributionCurve(r);
          m_fRunPercentAbove[r] = m_fPercentAbove;
          for (int k = 1; k < probcurve::kPoints; ++k) {
            m_fRunCurveX[r][k] = m_fCurveX[k];
            m_fRunCumulative[r][k] = m_fCumulative[k];
          }
        } else {
          BuildDensityCurve(r);
          m_fRunProbAbove[r] = m_fProbAbove;
          m_fRunProbBelow[r] = m_fProbBelow;
          for (int k = 1; k < probcurve::kPoints; ++k) {
            m_fRunCurveX[r][k] = m_fCurveX[k];
            m_fRunDensity[r][k] = m_fDensity[k];
          }
        }
      }
      break;
    default:
      break;
  }
  // A failed reader returns here before the document takes the shared GSD, cutoff and comment.
  // Type 1 and unknown types keep ok at 1.
  if (!ok) return 0;
  m_fGSD = g_fGSD;
  m_fCutoff = g_fCutoff;
  m_strComment = g_strGraphComment;
  return 1;
}

// The readers take one number at a time and stop where the file passes what
// its graph can hold, so a large file is refused without being read whole.
BOOL CGraphDoc::ReadLineGraphFile() {
  const std::string& path = m_strGraphPath;
  const char* const readError = "I/O Error:\n\tUnable to Open/Read Line Data";
  plat::CTokenReader in;
  if (!OpenGraphFile(in, path, "Can't open the input file!", readError)) return 0;
  // A saved comment is read only for a graph that is not new. The new-graph flag is cleared either
  // way.
  if (!g_bNewGraph) ReadGraphComment(GraphCommentPath(path), g_strGraphComment);
  g_bNewGraph = 0;

  std::string medium, age;
  const bool header = in.Next(medium) && in.Next(age);
  // A read failure is reported before the header is parsed, so an I/O error takes the place of a
  // format refusal.
  if (in.Failed()) {
    plat::MessageBox(readError);
    return 0;
  }
  int mediumValue = 0, ageValue = 0;
  if (!header || !ToInt(medium, mediumValue) || !ToInt(age, ageValue)) {
    Refuse(path, "it does not begin with the medium and the age range.");
    return 0;
  }
  float conc[kMaxLinePoints], pbb[kMaxLinePoints];
  int n = 0;
  // Each pass reads one concentration and blood-lead pair, and n counts the stored pairs. A clean
  // end of file before a concentration ends the list.
  for (std::string c, b;; ++n) {
    if (!in.Next(c)) {
      if (!in.Failed()) break;
      plat::MessageBox(readError);
      return 0;
    }
    // The limit is checked only once another token has been found. A file with exactly
    // kMaxLinePoints pairs therefore ends cleanly at n == kMaxLinePoints, and one token more is
    // refused.
    if (n == kMaxLinePoints) {
      Refuse(path, "it holds more than 15 points.");
      return 0;
    }
    const bool concRead = ToFloat(c, conc[n]);
    if (concRead && !in.Next(b)) {
      if (in.Failed()) {
        plat::MessageBox(readError);
        return 0;
      }
      Refuse(path, "a concentration has no blood lead.");
      return 0;
    }
    // Either value failing its parse refuses the file. The point is numbered from 1 in the
    // message.
    if (!concRead || !ToFloat(b, pbb[n])) {
      Refuse(path, "point " + std::to_string(n + 1) + " is not a pair of numbers.");
      return 0;
    }
  }
  m_nMedium = mediumValue;
  m_nAgeRange = ageValue;
  m_nLinePoints = n;
  std::memcpy(m_fLineConc, conc, sizeof(float) * static_cast<size_t>(n));
  std::memcpy(m_fLinePbB, pbb, sizeof(float) * static_cast<size_t>(n));
  // Bad labels do not fail the read: the graph still opens, with m_bLabelsSet cleared.
  if (!SetMediumAndAgeLabels(m_nMedium, m_nAgeRange)) {
    m_bLabelsSet = 0;
    plat::MessageBox("No medium or age specified!");
  }
  return 1;
}

// Any number of runs; each overwrites the one before, so only the last is kept.
BOOL CGraphDoc::ReadSingleRunFile(const char* openError, const char* readError) {
  const std::string& path = m_strGraphPath;
  plat::CTokenReader in;
  if (!OpenGraphFile(in, path, openError, readError)) return 0;
  float yearly[kYears], monthly[kMonths];
  for (int run = 1;; ++run) {
    const RunRead read = ReadRun(in, true, yearly, monthly);
    // Ended is accepted only after at least one run. An empty file falls through to the whole-runs
    // refusal below.
    if (read == RunRead::Ended && run > 1) break;
    if (read == RunRead::ReadError) {
      plat::MessageBox(readError);
      return 0;
    }
    if (read == RunRead::NotANumber) {
      Refuse(path, "run " + std::to_string(run) + " holds a value that is not a number.");
      return 0;
    }
    if (read != RunRead::Whole) {
      Refuse(path, "it does not hold whole runs of 93 numbers.");
      return 0;
    }
    // Each run is copied only after it has read whole. Until a later run fails, the members hold
    // the last good run.
    std::memcpy(m_fYearlyPbB, yearly, sizeof yearly);
    std::memcpy(m_fMonthlyPbB, monthly, sizeof monthly);
  }
  m_nMedium = 1;  // the file names no medium; only the label step needs one
  if (!AskCurveOptions()) return 0;
  m_bMultiRun = 0;
  return 1;
}

BOOL CGraphDoc::ReadDistributionFile() {
  if (!ReadSingleRunFile("Can't open the input file for single distribution curve!",
                         "I/O Error:\n\tUnable to Open/Read Single Distribution Curve Data"))
    return 0;
  BuildDistributionCurve(0);
  return 1;
}

BOOL CGraphDoc::ReadDensityFile() {
  if (!ReadSingleRunFile("Can't open the input file for single density curve!",
                         "I/O Error:\n\tUnable to Open/Read Single Density Curve Data"))
    return 0;
  BuildDensityCurve(0);
  return 1;
}

BOOL CGraphDoc::ReadOverlayFile() {
  // Cleared first, so every failure path leaves no runs counted.
  m_nRunCount = 0;
  const std::string& path = m_strGraphPath;
  const char* const readError = "I/O Error:\n\tUnable to Open/Read Multiple Curves Data";
  plat::CTokenReader in;
  if (!OpenGraphFile(in, path, "Can't open the input file for getting overlay data!", readError)) return 0;
  std::string token;
  const bool any = in.Next(token);
  if (in.Failed()) {
    plat::MessageBox(readError);
    return 0;
  }
  // A file with no tokens is accepted as a graph of zero runs.
  if (!any) return 1;  // an empty graph
  int medium = 0;
  if (!ToInt(token, medium)) {
    Refuse(path, "it does not begin with the medium.");
    return 0;
  }
  float yearly[kMaxOverlayRuns][kYears], monthly[kMaxOverlayRuns][kMonths];
  int runs = 0;
  for (;; ++runs) {
    // Once runs reaches kMaxOverlayRuns, only one more token is probed. Any token found is
    // reported as Whole, so the overflow check below refuses the file. A clean end gives Ended.
    const RunRead read = runs < kMaxOverlayRuns ? ReadRun(in, false, yearly[runs], monthly[runs])
                         : in.Next(token)         ? RunRead::Whole
                         : in.Failed()            ? RunRead::ReadError
                                                  : RunRead::Ended;
    if (read == RunRead::Ended) break;
    if (read == RunRead::ReadError) {
      plat::MessageBox(readError);
      return 0;
    }
    if (runs == kMaxOverlayRuns) {
      Refuse(path, "it holds more than 7 runs.");
      return 0;
    }
    if (read == RunRead::NotANumber) {
      Refuse(path, "run " + std::to_string(runs + 1) + " holds a value that is not a number.");
      return 0;
    }
    if (read == RunRead::Short) {
      Refuse(path, "it does not hold whole runs of 92 numbers.");
      return 0;
    }
  }
  m_nMedium = medium;
  // Only the runs actually read are copied. Rows past runs in the member arrays are left as they
  // were.
  std::memcpy(m_fRunYearlyPbB, yearly, sizeof(float) * kYears * static_cast<size_t>(runs));
  std::memcpy(m_fRunMonthlyPbB, monthly, sizeof(float) * kMonths * static_cast<size_t>(runs));
  m_nRunCount = runs;
  return 1;
}

void CGraphDoc::SelectRun(int run) {
  // An out-of-range run is ignored, and the working arrays keep the run selected before.
  if (run < 0 || run >= m_nRunCount) return;
  std::memcpy(m_fYearlyPbB, m_fRunYearlyPbB[run], sizeof m_fYearlyPbB);
  std::memcpy(m_fMonthlyPbB, m_fRunMonthlyPbB[run], sizeof m_fMonthlyPbB);
}

BOOL CGraphDoc::SetMediumAndAgeLabels(int medium, int ageRange) {
  // The medium is checked first. When only the age range fails, the medium label is still set.
  if (medium < 0 || medium >= kMediumCount) {
    plat::MessageBox("No medium selected!");
    return 0;
  }
  m_strMediumLabel = kMediumWords[medium];
  if (ageRange < 0 || ageRange >= kAgeRangeCount) {
    plat::MessageBox("No age range specified!");
    return 0;
  }
  // Range 17 is the user-designated range. It takes its bounds from the global user ages, not from
  // the label table.
  if (ageRange == 17) {
    m_nUserAgeStart = g_nUserAgeLow;
    m_nUserAgeEnd = g_nUserAgeHigh;
    m_strAgeLabel = "User Designated: Ages " + std::to_string(g_nUserAgeLow) + " - " +
                    std::to_string(g_nUserAgeHigh) + " months";
  } else {
    m_strAgeLabel = g_szAgeRangeLabels[ageRange];
  }
  return 1;
}

BOOL CGraphDoc::AskCurveOptions() {
  CProbDlg dlg;
  // Comments always live beside the graph file, wherever it was found.
  const std::string commentPath = GraphCommentPath(m_strGraphPath);
  // The dialog starts with the saved comment, unless the graph is new.
  if (!g_bNewGraph) ReadGraphComment(commentPath, dlg.m_strComment);
  // Cancel fails the graph and clears the new-graph flag, as OK does further on.
  if (dlg.DoModal() != CDialog::IDOK) {
    g_bNewGraph = 0;
    return 0;
  }
  g_fGSD = dlg.m_fGSD;
  g_fCutoff = dlg.m_fCutoff;
  m_fXAxisScale = dlg.m_fXAxisScale;
  m_strAgeLabel = dlg.m_strAgeRange;
  g_strGraphComment = dlg.m_strComment;

  if (g_bNewGraph && g_bMultiRunGraph) g_bMultiRunGraph = 0;
  // The comment file is rewritten on each OK. A write or open failure only warns and does not fail
  // the graph.
  if (BeginRewrite(m_outFile, commentPath, modeWrite)) {
    m_outFile << g_strGraphComment << "\n";
    if (!FinishRewrite(m_outFile))
      plat::MessageBox("I/O Error:\n\tUnable to write to graph comment output file.", "Comment",
                       plat::MB_OK | plat::MB_ICONWARNING);
  } else {
    plat::MessageBox("Cannot open the graph comment output file!", "Comment", plat::MB_OK | plat::MB_ICONWARNING);
  }
  g_bNewGraph = 0;
  m_nAgeRange = dlg.m_nAgeRange;
  // The user-designated range asks for the ages. Cancelling there fails the graph, after the
  // dialog's values have already been stored.
  if (m_nAgeRange == 17) {
    CUserAge age;
    if (age.DoModal() != CDialog::IDOK) return 0;
    m_nUserAgeStart = g_nUserAgeLow;
    m_nUserAgeEnd = g_nUserAgeHigh;
  }
  if (!SetMediumAndAgeLabels(m_nMedium, m_nAgeRange)) {
    plat::MessageBox("Error Age Type Specified");
    return 0;
  }
  return 1;
}

void CGraphDoc::Extent(bool warnNonPositive) {
  // The age-range average must come first: the extent and every later curve step read
  // m_fAgeRangePbB.
  AverageOverAgeRange();
  if (warnNonPositive && m_fAgeRangePbB <= 0.0f) plat::MessageBox("geo_mean <=0!");
  const probcurve::Extent e = probcurve::ComputeExtent(m_fAgeRangePbB, g_fGSD);
  m_fXMax = e.xMax;
  m_fStep = e.step;
}

void CGraphDoc::ComputeDensity() {
  probcurve::ComputeDensity(m_fStep, m_fAgeRangePbB, g_fGSD, m_fCurveX, m_fDensity, NegativeGeoMean);
}

void CGraphDoc::AccumulateCurve() { probcurve::Accumulate(m_fDensity, m_fStep, m_fCumulative); }

void CGraphDoc::ComputeCutoffProbability() {
  const probcurve::CutoffShare share = probcurve::ComputeCutoff(g_fCutoff, m_fAgeRangePbB, g_fGSD);
  m_fProbAbove = share.above;
  m_fProbBelow = share.below;
}

void CGraphDoc::ComputePercentAbove() { m_fPercentAbove = probcurve::PercentAbove(m_fProbAbove, m_fProbBelow); }

void CGraphDoc::BuildDistributionCurve(int run) {
  if (m_bMultiRun && run >= m_nRunCount) return;
  // Only multi-run distribution curves warn about a non-positive mean. The steps run in order
  // because Accumulate reads m_fDensity and PercentAbove reads the cutoff shares.
  Extent(m_bMultiRun != 0);
  ComputeDensity();
  AccumulateCurve();
  ComputeCutoffProbability();
  ComputePercentAbove();
}

void CGraphDoc::BuildDensityCurve(int run) {
  // In multi-run mode a run past the count builds nothing. A single-run document ignores run. Both
  // branches compute the same two steps, in a different order.
  if (m_bMultiRun && run >= m_nRunCount) return;
  Extent(false);
  if (m_bMultiRun) {
    ComputeCutoffProbability();
    ComputeDensity();
  } else {
    ComputeDensity();
    ComputeCutoffProbability();
  }
}

std::string CGraphDoc::Title() const {
  switch (m_nGraphType) {
    case 1: return "Blood Pb Conc. vs. Media Pb Conc.";
    case 2: return "Distribution Probability Percent";
    case 3: return "Distribution Probability Density";
    case 4: return "Distribution Prob. for Multiple Runs";
    case 5: return "Prob. Density for Multiple Runs";
    default: return std::string();
  }
}

bool CGraphDoc::ReadConcentrationList(std::vector<float>& values) const {
  values.clear();
  // The extension is cut only when the last dot follows the last slash. For example,
  // "/out/MultiRun.lay" gives "/out/MultiRun.con", while "/out/v1.2/run" is kept whole.
  const size_t dot = m_strGraphPath.find_last_of('.');
  const size_t slash = m_strGraphPath.find_last_of('/');
  const std::string base =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? m_strGraphPath.substr(0, dot)
                                                                              : m_strGraphPath;
  plat::CTokenReader in;
  std::string token;
  int medium = 0;
  // Open must answer exactly 1. A missing file, a missing or non-integer medium, or medium 4 gives
  // false with an empty list.
  if (in.Open(base + ".con") != 1 || !in.Next(token) || !ToInt(token, medium) || medium == 4)
    return false;  // a diet sweep lists no concentrations
  // One number per run; whatever follows an unreadable one is left out.
  float v;
  // Reading stops at kMaxOverlayRuns values, at the end, or at the first token that is not a
  // finite number.
  while (values.size() < static_cast<size_t>(kMaxOverlayRuns) && in.Next(token) && ToFloat(token, v))
    values.push_back(v);
  // Only a read failure empties the list and answers false. An unreadable number keeps the values
  // read before it.
  if (in.Failed()) values.clear();
  return !in.Failed();
}

BOOL CGraphDoc::SaveModified() {
  struct Default {
    const char* name;
    const char* ext;
    const char* filter;
  };
  static const Default kDefaults[] = {
      {"BloodPb.lin", "lin", "LIN Files (*.lin)|*.lin|All Files (*.*)|*.*||"},
      {"RunModel.grf", "grf", "GRF Files (*.grf)|*.grf|All Files (*.*)|*.*||"},
      {"MultiRun.lay", "lay", "LAY Files (*.lay)|*.lay|All Files (*.*)|*.*||"},
  };
  const std::string& current = m_strGraphPath;
  const std::string outputDir = AppValues().m_strOutputDir;
  const std::string name = FileName(current);
  const Default* d = nullptr;
  // Only a file bearing one of the three default names is offered a rename. Any other name lets
  // the window close.
  for (const Default& candidate : kDefaults)
    if (name == candidate.name) d = &candidate;
  // Its companions are the Output folder's: a copy elsewhere is not offered.
  if (!d || !IsSameFolder(fs::path(current).parent_path().string(), outputDir)) return 1;

  if (plat::MessageBox("Do you want to rename the result file?", std::string(), plat::MB_YESNO) != plat::IDYES)
    return 1;

  plat::FileDialogRequest request;
  request.open = false;
  request.title = "Save As File";
  request.filter = d->filter;
  request.defaultExt = d->ext;
  request.initialDir = outputDir;
  request.pathMustExist = true;
  std::string chosen;
  // Cancelling the save dialog keeps the window open.
  if (!plat::Services().FileDialog(request, chosen)) return 0;

  const size_t slash = chosen.find_last_of('/');
  // The folder keeps its trailing slash. A bare name counts as the current folder.
  const std::string chosenDir = slash == std::string::npos ? std::string(".") : chosen.substr(0, slash + 1);
  const std::string newName = FileName(chosen);
  if (!IsSameFolder(chosenDir, outputDir)) {
    std::string shown = outputDir;
    if (!shown.empty() && shown.back() == '/') shown.pop_back();
    plat::MessageBox("Please save the file in the \"" + shown + "\" directory.");
    return 0;
  }
  // CheckFileExtension leaves its message in g_strMessage. The message is shown when there is one
  // and is always cleared.
  if (!CheckFileExtension(newName, d->ext)) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    return 0;
  }
  const std::string newGraph = outputDir + newName;
  // Comparing resolved paths catches names that differ only in spelling, such as a relative path
  // or dot segments.
  if (Canonical(newGraph) == Canonical(current)) {
    plat::MessageBox("Can not rename to the same file name.\nChose a different name to rename to a different file.");
    return 0;
  }

  // The graph moves with every file of its result: its text, spreadsheet,
  // comment and concentrations, those that are there.
  (void)plat::PutBackPending({});  // files an earlier rename could not put back are where they belong again
  const ResultRenameSet set = BuildResultRenameSet({current, newGraph});
  if (!plat::PathPresent(current)) {
    plat::MessageBox("Unable to rename the result file:\n\n\t" + current + "\n\nIt no longer exists.");
    return 0;
  }
  // A folder is not a file to replace: the rename is refused, naming it.
  if (const std::string folder = FirstFolder(set.targets); !folder.empty()) {
    plat::MessageBox("Unable to rename the result file to\n\t" + folder + "\nA folder of that name is there.\n\n" +
                     "No file has been renamed.");
    return 0;
  }
  if (!AgreeToReplace(set)) return 0;

  // Existing files are only put aside until every move has succeeded, so a
  // failure leaves every file as it was.
  std::string failure;
  // A true result means the moves failed, and failure holds the message to show.
  if (MoveResultSet(set, &failure, s_pfnMoveFile)) {
    plat::MessageBox(failure);
    return 0;
  }

  plat::MessageBox("The result file has been successfully renamed to:\n\n\t" + newName + CompanionsRenamedNote(set));
  return 1;
}

void CGraphDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The flag is stored as its low 16 bits and read back zero-extended. Loading must read the
    // four values in the same order and widths as storing writes them.
    ar << static_cast<std::int32_t>(m_nArchiveValue) << static_cast<std::uint16_t>(m_nArchiveFlag & 0xFFFF)
       << static_cast<std::int32_t>(m_sizeExtent[0]) << static_cast<std::int32_t>(m_sizeExtent[1]);
    return;
  }
  std::int32_t value = 0, cx = 0, cy = 0;
  std::uint16_t flag = 0;
  ar >> value >> flag >> cx >> cy;
  m_nArchiveValue = value;
  m_nArchiveFlag = flag;
  m_sizeExtent[0] = cx;
  m_sizeExtent[1] = cy;
}
