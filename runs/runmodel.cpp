/*
 * Runs the model once and writes its results. CheckAndRun reads the controls, checks the time
 * step, the result name and the inputs, asks for a comment, then RunAndWrite runs the model and
 * gathers the graph, text and optional spreadsheet files into one CRewriteSet committed as a
 * whole. After a successful run OnRun closes the dialog, CResult asks how to show the result, and
 * ShowResult opens the text or a curve. Every writer shares m_outFile and ends each section with a
 * SectionOk check of the stream.
 */
#include "runs/runmodel.h"

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/runinputs.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "platform/core/services.h"
#include "runs/inputsection.h"
#include "runs/resultcommon.h"
#include "runs/runsteps.h"

// Index i holds the label of code i + 1, so the list order is the code order.
const char* const g_szTimeStepLabels[kTimeStepCodes] = {
    "1 - Every 4 Hours (6 times a day).",      "2 - Daily (once a day).",
    "3 - Hourly (24 times a day).",           "4 - Every 15 Minutes (96 times a day).",
    "5 - Every 20 Minutes (72 times a day).", "6 - Every 30 Minutes (48 times a day).",
    "7 - Every 2 Hours (12 times a day).",    "8 - Every 3 Hours (8 times a day).",
    "9 - Every 6 Hours (4 times a day).",     "10 - Every 12 Hours (2 times a day).",
    "11 - Monthly (once a month)."};

// "2 - Daily (once a day)." gives 2; a label differing in any byte, even the final period, gives
// 0.
int TimeStepCode(const std::string& label) {
  for (int i = 0; i < kTimeStepCodes; ++i)
    if (label == g_szTimeStepLabels[i]) return i + 1;
  return 0;
}

namespace {

// Titles of the refusal box and of the run failure box.
const char kEntryError[] = "Data Entry Error for Single Run";
const char kWriteFailure[] = "Unable to Write Run Model results";

using runsteps::B;
using runsteps::SectionOk;
using runsteps::T;

using namespace inputsection;
// The row label of a text table: row 0 carries its own leading text.
const RowStart TextRowStart = SingleRunTextRow;

}  // namespace

// Starts the dialog with no message text left from earlier.
CRunModel::CRunModel(CWnd* parent) : CDialog(IDD, parent), m_pAir(std::make_unique<CAir>()) {
  g_strMessage.clear();
  OnClicked(IDC_RUN, [this] { OnRun(); });
  OnClicked(IDC_HELP, [] { help::ShowHelpPage(nullptr, "", 0, 91); });
  OnClicked(IDC_TIMESTEP_INFO, [this] { OnTimeStepHelp(); });
}

CRunModel::~CRunModel() = default;

bool CRunModel::OnInitDialog() {
  CenterWindow();
  return true;
}

void CRunModel::DoDataExchange(CDataExchange* pDX) {
  runsteps::ExchangeRunButtons(pDX, IDC_RUN, m_btnRun, IDC_SPREADSHEET, m_btnSpreadsheet, m_bSpreadsheet);
  DDX_CBString(pDX, IDC_TIMESTEP, m_strTimeStep);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
}

void CRunModel::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

void CRunModel::OnTimeStepHelp() {
  plat::MessageBox(
      "Results of model runs using timesteps greater than\nevery 3 Hours (8 times a day) will be considered\n"
      "draft. To change the time steps, select from the list box.\n\nTo run the model, click <Run>.",
      "Select Timesteps", plat::MB_OK);
}

// Code 1 clears m_bChanged, which CheckAndRun has just set, so a run at the first time step skips
// the comment step there.
int CRunModel::ReadTimeStep() {
  const int code = TimeStepCode(m_strTimeStep);
  if (code == 0) {
    ShowRefusal("No/Wrong time step has been specified!", std::string(), {IDC_TIMESTEP});
    return 0;
  }
  m_nTimeStep = code;
  if (code == 1) m_bChanged = 0;
  return 1;
}

// A bad name is refused with the focus on the name box and the text CheckResultName left in
// g_strMessage; only a good name goes on to the full input checks.
int CRunModel::CheckResultFileName() {
  if (!runsteps::CheckResultName(m_strResultName, "Please enter the result file name", false))
    return Refuse(*this, IDC_RESULTNAME, g_strMessage);
  return CheckAllInputs();
}

// The dialog closes only after a run that wrote its files; the result chooser then runs modally,
// and a cancelled chooser shows nothing.
void CRunModel::OnRun() {
  if (!CheckAndRun()) return;
  UpdateData(true);
  EndDialog(IDOK);
  CResult result;
  if (result.DoModal() == IDOK) ShowResult(result.m_nShowAs);
}

// The exchange fills m_strTimeStep and m_strResultName before they are checked, and the model runs
// only after every check and, outside research mode, the comment.
int CRunModel::CheckAndRun() {
  if (!UpdateData(true)) return 0;
  m_bChanged = 1;
  if (!ReadTimeStep()) return 0;
  if (!CheckResultFileName()) {
    steps::ReportRefusal(*this, *this, kEntryError);
    return 0;
  }
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Run the Model")) return 0;
  if (!RunAndWrite()) {
    runsteps::ReportRunFailure(kWriteFailure, false);
    return 0;
  }
  return 1;
}

// Files are written graph, then text, then spreadsheet; the first to fail stops the rest and the
// set is never committed.
int CRunModel::RunAndWrite() {
  if (!runsteps::RunModelSteps(*this, 0, m_nTimeStep)) return 0;
  // A failure at any file leaves every earlier result as it was.
  CRewriteSet results;
  if (!WriteGraphFile(&results) || !WriteTextFile(&results)) return 0;
  if (m_bSpreadsheet && !WriteSpreadsheetFile(&results)) return 0;
  // Without a spreadsheet this run, an older <name>.tab is retired with the set, so no spreadsheet
  // of an earlier run stays beside the new files.
  if (!m_bSpreadsheet) results.Retire(ResultPath(".tab"));
  if (!results.Commit()) return 0;
  // The notice comes only after the commit, once the spreadsheet is in place.
  if (m_bSpreadsheet) plat::MessageBox(g_szSpreadsheetNotice);
  return 1;
}

// Choice 1 shows graph kind 2 and choice 2 kind 3, both from <name>.grf; -1 from a cancelled
// chooser, or any other value, shows nothing. Returns 1 in every case.
int CRunModel::ShowResult(int choice) {
  switch (choice) {
    case 0: ShowTextResult(); break;
    case 1:
    case 2: runsteps::ShowGraph(choice == 1 ? 2 : 3, m_strResultName + ".grf"); break;
    default: break;
  }
  return 1;
}

// The text file is written again on its own before it is opened; a failed rewrite opens nothing.
BOOL CRunModel::ShowTextResult() {
  if (!WriteTextResult()) {
    ReportTextRewriteFailure();
    return 0;
  }
  AppShell().OpenResultFile(ResultPath(".txt"));
  return 1;
}

void CRunModel::ReportTextRewriteFailure() {
  // The writer's own words, then the run's: never a silent nothing.
  runsteps::ReportRunFailure(kWriteFailure, true);
}

// Plain concatenation: an output folder of "out/" and the default name give "out/RunModel.txt" for
// ".txt".
std::string CRunModel::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

int CRunModel::WriteGraphFile(CRewriteSet* set) {
  if (!CreateOutputFile(ResultPath(".grf"))) return 0;
  // Layout: the time-step code on the first line, then every yearly blood lead value, then every
  // monthly one, one value to a line.
  m_outFile << m_nTimeStep << "\n";
  for (float v : m_fYearlyPbB) m_outFile << v << "\n";
  for (float v : m_fMonthlyPbB) m_outFile << v << "\n";
  if (!SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Graph Result Data to File")) {
    m_outFile.close();  // an unfinished rewrite keeps nothing
    return 0;
  }
  // A graph file that did not close whole is a failed run, not a success.
  return CloseOutputFile(set);
}

int CRunModel::WriteTextFile(CRewriteSet* set) {
  if (!CreateOutputFile(ResultPath(".txt"))) return 0;
  // The air data is read before anything is written, and the chain stops at the first step that
  // fails.
  const bool ok = m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) && WriteResultHeader(CurrentResultUser()) && WriteTextInputs() &&
                  WriteTextResults();
  if (!ok) {
    m_outFile.close();  // an unfinished rewrite keeps nothing
    return 0;
  }
  return CloseOutputFile(set);
}

// Sections in order: air, diet, water, soil and dust, alternate intake, maternal; one stream check
// at the end covers them all.
int CRunModel::WriteTextInputs() {
  std::ostream& o = m_outFile;
  o << "\n     " << std::string(82, '=');
  o << "\n\n     ****** Air ******\n\n"
    << "     Indoor Air Pb Concentration: " << T(g_fIndoorAirPercent) << " percent of outdoor.\n"
    << "     Other Air Parameters:\n\n"
    << "     Month      Time        Ventilation          Lung          Outdoor Air\n"
    << "                  Outdoors          Rate          Absorption       Pb Conc\n"
    << "                  (hours)        (m\xB3/day)            (%)            (\xB5g Pb/m\xB3)\n"
    << "     ----------------------------------------------------------------------";
  for (int y = 0; y < kYears; ++y) {
    // The air table follows its rule line directly: its first row starts a line too.
    o << (y == 0 ? "\n       6-12 " : "\n     " + YearLabel(y)) << Field(T(g_fHoursOutdoors[y]), y == 0 ? 11 : 12)
      << Field(T(g_fVentilationRate[y]), 16) << Field(T(g_fLungAbsorption[y]), 18)
      << Field(T(g_fOutdoorAirConc[y]), 16);
  }

  WriteTextDiet(o, TextRowStart,
                "     Month    Diet Intake(\xB5g/day)\n"
                "     -----------------------------------\n",
                *this, kSingleRunTextAltDiet);
  WriteTextWater(o, TextRowStart, 35, "\n\n     Alternate Water Values Used\n     Values:", nullptr);

  o << "\n     ****** Soil & Dust ******\n";
  WriteTextMultiSource(o, m_fMsaAverage, "\n     ");
  o << "\n     Month" << Field(" Soil (\xB5g Pb/g)", 24) << Field("House Dust (\xB5g Pb/g)\n", 28)
    << "     --------------------------------------------------------\n";
  // Year 0 takes a soil field one narrower after its own leading text, as in the air table.
  for (int y = 0; y < kYears; ++y)
    o << TextRowStart(y) << Field(T(m_fSoilConcByYear[y]), y == 0 ? 21 : 22) << Field(T(m_fDustConcByYear[y]), 20);

  WriteTextAltIntake(o, TextRowStart, 28, 35, 10, *this);
  WriteTextMaternal(o, *this);
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Input Data to File");
}

int CRunModel::WriteTextResults() {
  std::ostream& o = m_outFile;
  WriteTextUptakes(o, TextRowStart,
                   "     *****************************************\n"
                   "     CALCULATED BLOOD LEAD AND LEAD UPTAKES:  \n"
                   "     *****************************************\n\n"
                   "     Month          Air                Diet               Alternate       Water\n"
                   "                   (\xB5g/day)           (\xB5g/day)              (\xB5g/day)      (\xB5g/day)\n"
                   "     - ------------------------------------------------------------------------------\n",
                   "     Month        Soil+Dust           Total               Blood\n"
                   "                    (\xB5g/day)            (\xB5g/day)             (\xB5g/dL)\n"
                   "     ---------------------------------------------------------------\n",
                   *this);
  // The warning needs a yearly value above 30 and AllowHighPbBWarning's consent; the spreadsheet
  // writer below checks only the values.
  if (AnyHighPbB(m_fYearlyPbB, kYears) && AllowHighPbBWarning()) WriteHighPbBWarning(o, true);
  o << "\n\n";
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Result to File");
}

int CRunModel::WriteSpreadsheetFile(CRewriteSet* set) {
  if (!CreateOutputFile(ResultPath(".tab"))) return 0;
  // Same order as the text file: air data, header, inputs, results, each only if the one before
  // succeeded.
  const bool ok = m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) && WriteSpreadsheetHeader() &&
                  WriteSpreadsheetInputs() && WriteSpreadsheetResults();
  if (!ok) {
    m_outFile.close();  // an unfinished rewrite keeps nothing
    return 0;
  }
  return CloseOutputFile(set);
}

int CRunModel::WriteSpreadsheetInputs() {
  std::ostream& o = m_outFile;
  o << "\n\n*** Air ***\n\n"
    << "Indoor Air Pb Concentration:\t" << T(g_fIndoorAirPercent) << " percent of outdoor.\n"
    << "Other Air Parameters:\n\n"
    << "Age\t" << "Time Outdoors (hours)\t" << "Ventilation Rate (m\xB3/day)\t" << "Lung Absorption (%)\t"
    << "Outdoor Air Pb Conc (\xB5g Pb/m\xB3)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(g_fHoursOutdoors[y]) << "\t" << T(g_fVentilationRate[y]) << "\t"
      << T(g_fLungAbsorption[y]) << "\t" << T(g_fOutdoorAirConc[y]);

  WriteSheetDiet(o, "*** Diet ***", "Age\tDiet Intake (\xB5g/day)\n", *this);

  {
    CWater water;
    o << "\n\n*** Drinking Water ***\n\n"
      << "Drinking Water Concentration:\t" << T(g_fWaterConc) << " \xB5g Pb/L\n"
      << "Water Consumption: \n\n"
      << "Age\tWater (L/day)\n";
    WriteSheetYears(o, g_fWaterConsumption);
    o << "\n";
    // The alternate water values are listed only under option 1.
    if (g_nAltWaterOption == 1) {
      o << "\nAlternative Water Values";
      WriteAltWaterValues(o, kSheetAltWater);
    }
  }

  WriteSheetSoilDust(o, "*** Soil & Dust ***", *this);
  WriteSheetAltIntake(o, "*** Alternate Intake ***", *this);
  WriteSheetMaternal(o, "*** Maternal Contribution: Infant Model ***", *this);
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Input Data to Spreadsheet Format File");
}

int CRunModel::WriteSpreadsheetResults() {
  std::ostream& o = m_outFile;
  WriteSheetUptakes(o, *this);
  if (AnyHighPbB(m_fYearlyPbB, kYears)) WriteHighPbBWarning(o, false);
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Result to Spreadsheet Format File");
}

// The global qualifier reaches the shared writer, which this member of the same name would
// otherwise hide.
int CRunModel::WriteSpreadsheetHeader() { return ::WriteSpreadsheetHeader(*this); }

// Each radio stores its choice at once, so m_nShowAs is set even before OnOK's exchange.
CResult::CResult(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_TEXT, [this] { OnDisplayText(); });
  OnClicked(IDC_DISTRIBUTION, [this] { OnDistributionCurve(); });
  OnClicked(IDC_DENSITY, [this] { OnDensityCurve(); });
}

void CResult::OnDisplayText() { m_nShowAs = 0; }

void CResult::OnDistributionCurve() { m_nShowAs = 1; }

void CResult::OnDensityCurve() { m_nShowAs = 2; }

void CResult::SetCenterRect(int left, int top, int right, int bottom) { m_rcCenter = plat::Rect{left, top, right, bottom}; }

// A top of -1 means no rectangle was given. Otherwise the dialog is centred over the rectangle and
// raised by 10: a 400-wide rectangle at left 100 and a 200-wide dialog give left 200.
bool CResult::OnInitDialog() {
  if (m_rcCenter.top == -1) {
    CenterWindow();
  } else if (Window()) {
    const plat::Rect own = Window()->GetWindowRect();
    Window()->MoveWindow(m_rcCenter.left + (m_rcCenter.Width() - own.Width()) / 2,
                         m_rcCenter.top + (m_rcCenter.Height() - own.Height()) / 2 - 10);
  }
  return true;
}

void CResult::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, {IDC_TEXT, IDC_DISTRIBUTION, IDC_DENSITY}, m_nShowAs); }

void CResult::OnOK() {
  UpdateData(true);
  EndDialog(IDOK);
}

// -1 tells ShowResult to show nothing.
void CResult::OnCancel() {
  m_nShowAs = -1;
  EndDialog(IDCANCEL);
}
