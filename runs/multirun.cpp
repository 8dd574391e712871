/*
 * Sweeps one medium's concentration from the start value to the end value in m_nRuns equal steps.
 * OnRun checks the inputs. RunAll then opens the text file, plus the spreadsheet and overlay files
 * when chosen, and runs the model once per step, appending each step's inputs and results to every
 * open file. Each step's swept concentration is collected in g_pConValues so the .con list can be
 * written after the last step. All files go into one CRewriteSet and are committed together. Any
 * failure closes them, restores the swept medium and clears the list. On success the dialog closes
 * and ShowResults picks text or graphs from the overlay and summary answers.
 */
#include "runs/multirun.h"

#include <cmath>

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
#include "runs/runmodel.h"
#include "runs/runsteps.h"

// WriteOverlayFiles allocates the array only while this count is 0, and ClearConValues sets it
// back to 0 together with freeing the array.
int g_nConValueCount = 0;
std::unique_ptr<float[]> g_pConValues;

const char* const g_szMultiRunMedia[4] = {"Soil (mg/kg)", "Dust (mg/kg)", "Water (\xB5g/L)", "Air (\xB5g/m\xB3)"};

namespace {

// Title of the report OnRun shows when CheckRunInputs refuses an input.
const char kDataError[] = "Multiple Runs Data Error";
// Shared by a failed overlay step and a failed concentration list, so both give the user the same
// message.
const char kOverlayError[] = "I/O Error:\n\tUnable to Output Multiple Runs Graph Result to File";

using runsteps::B;
using runsteps::SectionOk;
using runsteps::T;

using namespace inputsection;
// Every text block here goes through TextRow, so all year tables in the text result use the
// multiple-run row labels and spacing.
const RowStart TextRow = MultiRunTextRow;

// Freeing the array and zeroing the count always happen together; a zero count is what makes the
// next WriteOverlayFiles call allocate a fresh array sized m_nRuns.
void ClearConValues() {
  g_pConValues.reset();
  g_nConValueCount = 0;
}

}  // namespace

// CheckResultName leaves its refusal text in g_strMessage, so it is cleared here to keep an
// earlier dialog's text from showing. m_pAir is owned by the dialog and re-reads air data at every
// step.
CMultiRun::CMultiRun(CWnd* parent) : CDialog(IDD, parent), m_pAir(std::make_unique<CAir>()) {
  m_bChanged = 0;
  g_strMessage.clear();
  OnClicked(IDC_RUN, [this] { OnRun(); });
  OnNotify(IDC_MEDIUM, plat::CBN_SELCHANGE, [this] { OnSelChangeMedium(); });
  OnClicked(IDC_HELP, [] { help::ShowHelpPage(nullptr, "", 0, 102); });
  OnClicked(IDC_INFO_RANGE, [this] { OnInfoRange(); });
  OnClicked(IDC_INFO_OVERLAY, [this] { OnInfoOverlay(); });
  OnClicked(IDC_INFO_SUMMARY, [this] { OnInfoSummary(); });
  OnClicked(IDC_INFO_RUNCOUNT, [this] { OnInfoRunCount(); });
}

CMultiRun::~CMultiRun() = default;

bool CMultiRun::OnInitDialog() {
  CenterWindow();
  return true;
}

void CMultiRun::DoDataExchange(CDataExchange* pDX) {
  runsteps::ExchangeRunButtons(pDX, IDC_RUN, m_btnRun, IDC_SPREADSHEET, m_btnSpreadsheet, m_bSpreadsheet);
  DDX_CBString(pDX, IDC_MEDIUM, m_strMedium);
  DDX_CBString(pDX, IDC_OVERLAY, m_strOverlay);
  DDX_CBString(pDX, IDC_SUMMARY, m_strSummary);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
  DDX_Text(pDX, IDC_START, m_fStartValue);
  DDX_Text(pDX, IDC_END, m_fEndValue);
  DDX_Text(pDX, IDC_RUNS, m_nRuns);
}

void CMultiRun::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

void CMultiRun::OnInfoRange() {
  plat::MessageBox(
      "Values entered into the start value and the end value\ninput boxes pertain to a constant concentration in the\n"
      "selected medium and use the same units that are used\nfor the medium. The following are valid input ranges\n"
      "for each medium:\nSoil:  >=0.0\nDust:  >=0.0\nWater: >=0.0\nAir:   >=0.0\nDiet:  >=0.0\n"
      "Note: For Diet only: \n\tValues pertain to 6-7 year olds.\n\tOther age groups are scaled proportionately\n"
      "\tto the dietary intake of 6-7 year olds.\n\nTo change the values for start and end values,\n"
      "replace the default values in the input boxes.",
      "Enter Range", plat::MB_OK);
}

void CMultiRun::OnInfoOverlay() {
  plat::MessageBox(
      "Select <Yes> to send results of each VARDO Model run\nto an overlay file. Select <No> if you do not want\n"
      "to graph or save the results to a file.",
      "Send to Overlay", plat::MB_OK);
}

void CMultiRun::OnInfoSummary() {
  plat::MessageBox(
      "Select <Yes> to display the summary results after each run.\nNote: If you select <No> for 'Send to Overlay "
      "File', then\nonly <Yes> is acceptable here.",
      "Display Summary Outputs", plat::MB_OK);
}

void CMultiRun::OnInfoRunCount() {
  plat::MessageBox(
      "Enter the number of model runs to perform for the\nselected range. The minimum is 2 and the maximum is 7.\n"
      "This number of runs is used to divide the range\ninto equal concentration increments.\n\n"
      "To change the default range, replace the default\nvalue in the input box.",
      "Number of Runs for Range", plat::MB_OK);
}

// A medium change resets only the end value, to the 1000 default that CheckRunInputs compares
// against; the start value is kept.
void CMultiRun::OnSelChangeMedium() {
  if (!UpdateData(true)) return;
  if (!SelectMedium(m_strMedium)) return;
  SetDlgItemText(IDC_END, "1000.000");
}

// Checks run in a fixed order: result name, run count 2 to 7, non-negative start and end, start
// below end, and not both answers No; only then CheckAllInputs runs. m_bChanged is only ever set
// here, never cleared. It is set by a run count other than 7, or by a start or end more than 1e-5
// from 0 and 1000. For example, 5 runs, or an end of 500, marks the inputs changed.
int CMultiRun::CheckRunInputs() {
  if (!runsteps::CheckResultName(m_strResultName, "Please enter the result File name", false))
    return Refuse(*this, IDC_RESULTNAME, g_strMessage);
  if (m_nRuns >= 8)
    return Refuse(*this, IDC_RUNS, "The run number you entered is too large!\n\nPlease try a smaller number.");
  if (m_nRuns <= 1)
    return Refuse(*this, IDC_RUNS, "The run number you entered is too small!\n\nPlease try a larger number.");
  if (m_nRuns != 7) m_bChanged = 1;
  if (m_fStartValue < 0) return Refuse(*this, IDC_START, "Negative start range value");
  if (m_fEndValue < 0) return Refuse(*this, IDC_END, "Negative end range value");
  // Equal values are refused too (start 5, end 5), so every sweep has a nonzero step.
  if (!(m_fStartValue < m_fEndValue))
    return Refuse(*this, {IDC_START, IDC_END}, "Start value is greater than end value.\n\nTry again.");
  if (std::fabs(m_fStartValue) > 0.00001f || std::fabs(m_fEndValue - 1000.0f) > 0.00001f) m_bChanged = 1;
  if (m_strOverlay == "No" && m_strSummary == "No")
    return Refuse(*this, {IDC_OVERLAY, IDC_SUMMARY},
                  "Can't run the model because 'No' is selected in\nboth <Send to Overlay> and <Display Summary "
                  "Outputs>!");
  return CheckAllInputs();
}

// The medium is selected before the checks, so CheckAllInputs sees the chosen medium's inputs. A
// refusal reports and returns, leaving the dialog open for correction.
void CMultiRun::OnRun() {
  if (!UpdateData(true)) return;
  if (!SelectMedium(m_strMedium)) {
    FocusRefusedField({IDC_MEDIUM});  // the choice the list does not hold has been told
    return;
  }
  if (!CheckRunInputs()) {
    steps::ReportRefusal(*this, *this, kDataError);
    return;
  }
  // A comment is asked for only when an input is off its default and the run mode is not research.
  // Declining it cancels the run before any file is touched.
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Multiple Runs")) return;
  if (!RunAll()) {
    runsteps::ReportRunFailure("Unable to write Mulitple Run results", false);
    return;
  }
  UpdateData(true);
  EndDialog(IDOK);
  // Runs after EndDialog and still reads the overlay and summary answers held in the members.
  ShowResults();
}

// Both Yes lets the CResult dialog choose how to show the result. Overlay alone goes straight to
// the distribution graph, and summary alone to the text. Both No never gets here, because
// CheckRunInputs refuses it.
void CMultiRun::ShowResults() {
  const bool overlay = m_strOverlay == "Yes", summary = m_strSummary == "Yes";
  if (overlay && summary) {
    CResult result;
    if (result.DoModal() == IDOK) ShowResult(result.m_nShowAs);
  } else if (overlay) {
    ShowResult(1);
  } else if (summary) {
    ShowResult(0);
  }
}

int CMultiRun::ShowResult(int choice) {
  switch (choice) {
    case 0: ShowTextResult(); break;
    case 1:
    // Both graph choices draw from the same .lay overlay file; choice 1 passes graph kind 4 and
    // choice 2 passes 5.
    case 2: runsteps::ShowGraph(choice == 1 ? 4 : 5, ResultPath(".lay")); break;
    default: break;
  }
  return 1;
}

BOOL CMultiRun::ShowTextResult() {
  AppShell().OpenResultFile(ResultPath(".txt"));
  return 1;
}

// Plain concatenation: no separator is inserted between the output folder and the name.
std::string CMultiRun::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

// Every failure after this point goes through fail, which undoes the sweep's state. The earlier
// result files are only replaced by the final Commit.
int CMultiRun::RunAll() {
  const runsteps::WaitCursor busy;
  auto fail = [this] {
    CloseResultFiles();
    RestoreSweepMedium();
    ClearConValues();
    return 0;
  };
  if (!SaveSweepMedium()) return fail();
  // The divisor is at least 1 because the run count is 2 to 7. Example: start 0, end 1000 and 7
  // runs give a step of 1000/6, about 166.67; with 2 runs the step is 1000.
  m_fSweepStep = (m_fEndValue - m_fStartValue) / static_cast<float>(m_nRuns - 1);
  if (m_bSpreadsheet) plat::MessageBox(g_szSpreadsheetNotice);
  if (!OpenResultFiles()) return fail();
  const bool overlay = m_strOverlay == "Yes";
  // Clears again right after opening the files so no leftover count from an earlier sweep is added
  // to.
  ClearConValues();  // a sweep always starts its list empty
  for (int i = 0; i < m_nRuns; ++i) {
    // Step i's value is set before the model runs, so the outputs written below describe that
    // step.
    if (!SetSweepValue(m_fStartValue, m_fEndValue, i) || !runsteps::RunModelSteps(*this, 3, 1)) return fail();
    if (!WriteRunOutput(i)) return fail();
    if (m_bSpreadsheet && !WriteSpreadsheetOutput(i)) return fail();
    if (overlay && !WriteOverlayFiles(i)) return fail();
  }
  // Only a sweep whose every file is whole replaces the earlier results.
  CRewriteSet results;
  // CloseOutputFile hands the finished text file to the set. The spreadsheet and overlay files
  // follow only when they were chosen.
  if (!CloseOutputFile(&results)) return fail();
  if (m_bSpreadsheet && !results.Keep(m_sheetFile)) return fail();
  // With no spreadsheet this sweep, an earlier .tab is retired in the same commit, so it does not
  // sit beside a newer text result.
  if (!m_bSpreadsheet) results.Retire(ResultPath(".tab"));
  if (overlay && (!results.Keep(m_overlayFile) || !WriteConcentrationList(results))) return fail();
  if (!results.Commit()) return fail();
  // The success path also clears the list and restores the medium, so g_pConValues holds nothing
  // outside a sweep.
  ClearConValues();
  RestoreSweepMedium();
  return 1;
}

// Short-circuits in order .txt, .tab, .lay, and skips the files not asked for. If a later one
// fails, the earlier ones are left open for fail to close.
int CMultiRun::OpenResultFiles() {
  return runsteps::OpenResultFile(m_outFile, ResultPath(".txt"), false, "Cannot open the output file!") &&
         (!m_bSpreadsheet || runsteps::OpenResultFile(m_sheetFile, ResultPath(".tab"), false,
                                                      "Cannot open the output file for spreadsheet format!")) &&
         (m_strOverlay != "Yes" ||
          runsteps::OpenResultFile(m_overlayFile, ResultPath(".lay"), false, "Cannot open the output file!"));
}

// Unfinished files keep nothing.
void CMultiRun::CloseResultFiles() {
  m_outFile.close();
  m_sheetFile.close();
  m_overlayFile.close();
}

// ---- text result ----

BOOL CMultiRun::WriteRunOutput(int run) {
  // The result header goes only before the first step, and the air data is re-read at every step.
  // The && chain stops at the first failing part.
  return (run != 0 || WriteResultHeader(CurrentResultUser())) && m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) &&
         WriteTextInputs(run) && WriteTextBloodLead(run);
}

int CMultiRun::WriteTextInputs(int run) {
  std::ostream& o = m_outFile;
  o << "\n     " << std::string(82, '=');
  o << "\n\n     Multiple Runs: NO. " << run + 1 << "    " << "     Medium: " << m_strMedium << "\n";
  o << "\n     " << std::string(72, '*') << "\n          INPUT VARIABLES"
    << "\n     " << std::string(72, '*');
  WriteTextAir();
  WriteTextDiet();
  WriteTextWater();
  WriteTextSoilDust();

  // These widths give the alternate intake block the multiple-run spacing; the single run passes
  // its own.
  WriteTextAltIntake(o, TextRow, 27, 32, 11, *this);
  WriteTextMaternal(o, *this);
  // Checks the stream once after all the blocks, so a write error in any block is reported here.
  return SectionOk(*this, "I/O Error:\n\tUnable to Output Multiple Runs Input to File");
}

void CMultiRun::WriteTextAir() {
  std::ostream& o = m_outFile;
  o << "\n\n     ****** Air ****** \n\n"
    << "     Month     Conc (\xB5g Pb/m\xB3)\n"
    << "     " << std::string(28, '-') << "\n";
  for (int y = 0; y < kYears; ++y) o << TextRow(y) << Field(T(g_fOutdoorAirConc[y]), y == 0 ? 11 : 12);
  o << "\n\n     Indoor Air Pb Concentration: " << T(g_fIndoorAirPercent) << " percent of outdoor.\n\n"
    << "     Other Air Parameters:\n"
    << "     Month        Time       Ventilation        Lung\n"
    << "                   Outdoors       Rate          Absorption\n"
    << "                   (hours)       (m\xB3/day)         (%)\n"
    << "     " << std::string(51, '-') << "\n";
  for (int y = 0; y < kYears; ++y)
    o << TextRow(y) << Field(T(g_fHoursOutdoors[y]), y == 0 ? 11 : 12) << Field(T(g_fVentilationRate[y]), 14)
      << Field(T(g_fLungAbsorption[y]), 15);
}

void CMultiRun::WriteTextDiet() {
  inputsection::WriteTextDiet(m_outFile, TextRow,
                              "     Month   Diet Intake (\xB5g Pb/day)\n     " + std::string(34, '-') + "\n", *this,
                              kMultiRunTextAltDiet);
}

void CMultiRun::WriteTextWater() {
  // When water is the swept medium (m_nMedium 2), the block prints the swept concentration instead
  // of the working file's value.
  inputsection::WriteTextWater(m_outFile, TextRow, 34, "\n     Alternative Water Values Used\n     Values",
                               m_nMedium == 2 ? &m_fWaterConc : nullptr);
}

void CMultiRun::WriteTextSoilDust() {
  std::ostream& o = m_outFile;
  o << "\n\n     ****** Soil& Dust ******\n";
  WriteTextMultiSource(o, m_fMsaAverage, "\n\n     ");
  o << "\n    Month" << Field("Soil (\xB5g Pb/g)", 28) << Field("House Dust (ug Pb/g)\n", 28) << "     "
    << std::string(61, '-');

  // Which values the columns show depends on the dust and soil options and on
  // what is swept; other combinations give no rows.
  const int dust = g_nDustOption, soil = g_nSoilOption;
  // Example: with soil swept and dust option 1, every year's soil column shows the constant
  // m_fSoilConc. Only dust option 2 switches it to the per-year m_fSoilConcByYear.
  const bool sweptSoil = m_nMedium == 0, sweptDust = m_nMedium == 1;
  if (dust < 0 || dust > 2) return;
  // Returns before any row when the dust option is outside 0 to 2, or when soil is not swept and
  // its option is neither 0 nor 1, leaving just the headings.
  if (!sweptSoil && soil != 0 && soil != 1) return;
  for (int y = 0; y < kYears; ++y) {
    float soilValue, dustValue;
    if (sweptSoil)
      soilValue = dust == 2 ? m_fSoilConcByYear[y] : m_fSoilConc;
    else
      soilValue = soil == 0 ? g_fConstSoilConc : g_fOutdoorSoilConc[y];
    if (sweptDust)
      dustValue = m_fDustConc;
    else
      dustValue = dust == 0 ? g_fConstDustConc : g_fIndoorDustConc[y];
    int soilWidth = y == 0 ? 21 : 22;
    // Only the first row with dust option 1, dust swept and soil option 1 narrows the soil field
    // from 21 to 15.
    if (y == 0 && dust == 1 && sweptDust && soil == 1) soilWidth = 15;
    o << (y == 0 ? "\n        6-12" : "\n     " + YearLabel(y)) << Field(T(soilValue), soilWidth)
      << Field(T(dustValue), 25);
  }
}

int CMultiRun::WriteTextBloodLead(int /*run*/) {
  std::ostream& o = m_outFile;
  const std::string stars = "     " + std::string(72, '*') + "\n";
  const std::string rule = "     " + std::string(72, '-') + "\n";
  WriteTextUptakes(o, TextRow,
                   "\n" + stars + "          CALCULATED BLOOD LEAD AND LEAD UPTAKES:\n" + stars + "\n" +
                       "     Month            Air                Diet               Alternate       Water\n"
                       "                    (\xB5g/day)            (\xB5g/day)"
                       "            (\xB5g/day)      (\xB5g/day)\n" +
                       rule,
                   "     Month       Soil+Dust            Total               Blood\n"
                   "                    (\xB5g/day)           (\xB5g/day)             (\xB5g/dL)\n" +
                       rule,
                   *this);
  o << "\n";
  // The text warning is also subject to AllowHighPbBWarning; the spreadsheet warning below is not.
  if (AnyHighPbB(m_fYearlyPbB, kYears) && AllowHighPbBWarning()) WriteHighPbBWarning(o, false);
  return SectionOk(*this, "I/O Error:\n\tUnable to Output Multiple Runs Text Results to File");
}

// ---- spreadsheet result ----

int CMultiRun::WriteSpreadsheetOutput(int run) {
  // Mirrors WriteRunOutput for the spreadsheet; the spreadsheet header is written only before step
  // 0.
  return (run != 0 || WriteSpreadsheetHeader()) && m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) &&
         WriteSpreadsheetInputs(run) && WriteSpreadsheetBloodLead(run);
}

// The leading :: reaches the free function that writes into a given stream, not this member.
int CMultiRun::WriteSpreadsheetHeader() { return ::WriteSpreadsheetHeader(m_sheetFile); }

int CMultiRun::WriteSpreadsheetInputs(int run) {
  std::ostream& o = m_sheetFile;
  o << "\nMultiple Runs:   NO. " << run + 1 << "\n"
    << "\nMedium: " << m_strMedium << "\n";
  WriteSpreadsheetAir();
  WriteSpreadsheetDiet();
  WriteSpreadsheetWater();
  WriteSpreadsheetSoilDust();
  WriteSheetAltIntake(o, "***Alternate Intake***", *this);
  WriteSheetMaternal(o, "***Maternal Contribution: Infant Model***", *this);
  return SectionOk(m_sheetFile, "I/O Error:\n\tUnable to Output Multiple Runs Input to Spreadsheet Format File");
}

void CMultiRun::WriteSpreadsheetAir() {
  std::ostream& o = m_sheetFile;
  o << "\n***Air***\n\n"
    << "Age\tConc (\xB5g Pb/m\xB3)\n";
  for (int y = 0; y < kYears; ++y) o << SheetRow(y) << T(g_fOutdoorAirConc[y]);
  o << "\n\nIndoor Air Pb Concentration:\t" << T(g_fIndoorAirPercent) << " percent of outdoor.\n"
    << "Other Air Parameters:\n\n"
    << "Age\t" << "Time Outdoors (hours)\t" << "Ventilation Rate (m\xB3/day)\t" << "Lung Absorption (%)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(g_fHoursOutdoors[y]) << "\t" << T(g_fVentilationRate[y]) << "\t"
      << T(g_fLungAbsorption[y]);
}

void CMultiRun::WriteSpreadsheetDiet() {
  WriteSheetDiet(m_sheetFile, "***Diet***", "Age\tDiet Intake(\xB5g/day)\n", *this);
}

void CMultiRun::WriteSpreadsheetWater() {
  CWater water;
  std::ostream& o = m_sheetFile;
  o << "\n\n***Drinking Water***\n\n"
    << "Water Consumption: \n\n"
    << "Age\tWater (L/day)\n";
  WriteSheetYears(o, g_fWaterConsumption);
  // Alternate option 1 lists the five alternate values. Otherwise one concentration is printed:
  // the swept value when water is swept, else g_fWaterConc.
  if (g_nAltWaterOption == 1) {
    o << "\nAlternative Water Values Used"
      << "\nValues:";
    WriteAltWaterValues(o, kSheetAltWater);
  } else {
    o << "Drinking Water Concentration:\t" << T(m_nMedium == 2 ? m_fWaterConc : g_fWaterConc) << "\xB5g Pb/L\n";
  }
}

void CMultiRun::WriteSpreadsheetSoilDust() { WriteSheetSoilDust(m_sheetFile, "***Soil& Dust***", *this); }

int CMultiRun::WriteSpreadsheetBloodLead(int /*run*/) {
  std::ostream& o = m_sheetFile;
  WriteSheetUptakes(o, *this);
  o << "\n";
  // With no high value, two blank lines take the warning's place, so each step's block ends the
  // same way.
  if (AnyHighPbB(m_fYearlyPbB, kYears))
    WriteHighPbBWarning(o, false);
  else
    o << "\n\n";
  return SectionOk(m_sheetFile, "I/O Error:\n\tUnable to Output Multiple Runs Text Results to Spreadsheet Format File");
}

// ---- overlay files ----

float CMultiRun::SweptConcentration() const {
  // Soil, dust and air report their first year's value, and water its single value. Any index
  // above 2 is treated as air.
  switch (m_nMedium) {
    case 0: return m_fSoilConcByYear[0];
    case 1: return m_fDustConcByYear[0];
    case 2: return m_fWaterConc;
    default: return m_fAirConcByYear[0];
  }
}

int CMultiRun::WriteOverlayFiles(int run) {
  std::ostream& o = m_overlayFile;
  // .lay layout: the medium index once at the top, then for each step a blank line, the yearly
  // blood lead values, a blank line and the monthly values, one per line.
  if (run == 0) o << m_nMedium << "\n";
  o << "\n";
  for (float v : m_fYearlyPbB) o << v << "\n";
  o << "\n";
  for (float v : m_fMonthlyPbB) o << v << "\n";
  if (!SectionOk(m_overlayFile, kOverlayError)) return 0;

  // The array is sized once per sweep, on the first step, to the run count.
  if (g_nConValueCount == 0) g_pConValues = std::make_unique<float[]>(static_cast<size_t>(m_nRuns));
  // The cap keeps extra calls from writing past the m_nRuns slots.
  if (g_nConValueCount < m_nRuns) g_pConValues[static_cast<size_t>(g_nConValueCount++)] = SweptConcentration();
  return 1;
}

// The legend of the overlay graph: a list that cannot be written fails the
// sweep rather than leave a graph without its concentrations unnoticed.
int CMultiRun::WriteConcentrationList(CRewriteSet& results) {
  plat::CTextOutFile list;
  // The list is written only when every step recorded its concentration. It holds the medium
  // index, then one concentration per step, and joins the set with the other files.
  if (g_nConValueCount == m_nRuns && BeginRewrite(list, ResultPath(".con"), modeWrite)) {
    list << m_nMedium << "\n";
    for (int i = 0; i < m_nRuns; ++i) list << g_pConValues[static_cast<size_t>(i)] << "\n";
    if (results.Keep(list)) return 1;
  }
  plat::MessageBox(kOverlayError);
  return 0;
}
