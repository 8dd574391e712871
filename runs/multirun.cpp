#include "runs/multirun.h"

#include <cmath>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "platform/core/services.h"
#include "runs/resultcommon.h"
#include "runs/runmodel.h"

int g_nConValueCount = 0;
std::unique_ptr<float[]> g_pConValues;

const char* const g_szMultiRunMedia[4] = {"Soil (mg/kg)", "Dust (mg/kg)", "Water (\xB5g/L)", "Air (\xB5g/m\xB3)"};

namespace {

const char kDataError[] = "Multiple Runs Data Error";
const char kOverlayError[] = "I/O Error:\n\tUnable to Output Multiple Runs Graph Result to File";

std::string T(float value) { return CGenBase::FloatToText(value); }
std::string B(float value) { return CGenBase::FloatToTextPrec(value, 1); }

std::string TextRow(int year) { return year == 0 ? "        6-12" : "\n     " + YearLabel(year); }
std::string SheetRow(int year) { return year == 0 ? "6-12\t" : "\n" + YearLabel(year) + "\t"; }

// Ends a section: false (after its message) when the stream lost data.
bool SectionOk(CGenBase& w, const char* message) {
  w.m_outFile.flush();
  if (w.m_outFile.good()) return true;
  plat::MessageBox(message);
  return false;
}

std::function<void(bool)>& WaitCursorHook() {
  static std::function<void(bool)> hook;
  return hook;
}

// The busy cursor for a scope, ended on every way out.
struct WaitCursor {
  WaitCursor() {
    if (WaitCursorHook()) WaitCursorHook()(true);
  }
  ~WaitCursor() {
    if (WaitCursorHook()) WaitCursorHook()(false);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void ClearConValues() {
  g_pConValues.reset();
  g_nConValueCount = 0;
}

}  // namespace

void SetMultiRunWaitCursor(std::function<void(bool)> show) { WaitCursorHook() = std::move(show); }

CMultiRun::CMultiRun(CWnd* parent) : CDialog(IDD, parent), m_pAir(std::make_unique<CAir>()) {
  m_bChanged = 0;
  g_strMessage.clear();
  OnClicked(IDC_RUN, [this] { OnRun(); });
  OnNotify(IDC_MEDIUM, plat::CBN_SELCHANGE, [this] { OnSelChangeMedium(); });
  OnClicked(IDC_HELP, [] { help::ShowHelpPage(nullptr, "", 0, 102); });
}

CMultiRun::~CMultiRun() = default;

bool CMultiRun::OnInitDialog() {
  CenterWindow();
  return true;
}

void CMultiRun::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_SPREADSHEET, m_bSpreadsheet);
  DDX_CBString(pDX, IDC_MEDIUM, m_strMedium);
  DDX_CBString(pDX, IDC_OVERLAY, m_strOverlay);
  DDX_CBString(pDX, IDC_SUMMARY, m_strSummary);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
  DDX_Text(pDX, IDC_START, m_fStartValue);
  DDX_Text(pDX, IDC_END, m_fEndValue);
  DDX_Text(pDX, IDC_RUNS, m_nRuns);
}

void CMultiRun::OnHelpKey(int id) {
  help::ShowContextHelp(id);
}

void CMultiRun::OnSelChangeMedium() {
  if (!UpdateData(true)) return;
  if (!SelectMedium(m_strMedium)) return;
  SetDlgItemText(IDC_END, "1000.000");
}

int CMultiRun::CheckRunInputs() {
  if (m_strResultName.size() >= 129) {
    g_strMessage = "File name is too long";
    return 0;
  }
  if (m_strResultName.empty()) {
    g_strMessage = "Please enter the result File name";
    return 0;
  }
  // The name is a file name in the Output folder, never a path.
  if (NameLeavesOutputFolder(m_strResultName)) {
    g_strMessage = g_szNameIsAPath;
    return 0;
  }
  if (m_nRuns >= 8) {
    g_strMessage = "The run number you entered is too large!\n\nPlease try a smaller number.";
    return 0;
  }
  if (m_nRuns <= 1) {
    g_strMessage = "The run number you entered is too small!\n\nPlease try a larger number.";
    return 0;
  }
  if (m_nRuns != 7) m_bChanged = 1;
  if (m_fStartValue < 0) {
    g_strMessage = "Negative start range value";
    return 0;
  }
  if (m_fEndValue < 0) {
    g_strMessage = "Negative end range value";
    return 0;
  }
  if (!(m_fStartValue < m_fEndValue)) {
    g_strMessage = "Start value is greater than end value.\n\nTry again.";
    return 0;
  }
  if (std::fabs(m_fStartValue) > 0.00001f || std::fabs(m_fEndValue - 1000.0f) > 0.00001f) m_bChanged = 1;
  if (m_strOverlay == "No" && m_strSummary == "No") {
    g_strMessage = "Can't run the model because 'No' is selected in\nboth <Send to Overlay> and <Display Summary "
                   "Outputs>!";
    return 0;
  }
  return CheckAllInputs();
}

void CMultiRun::OnRun() {
  if (!UpdateData(true)) return;
  if (!SelectMedium(m_strMedium)) return;
  if (!CheckRunInputs()) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage, kDataError, plat::MB_OK);
    g_strMessage.clear();
    return;
  }
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Multiple Runs")) return;
  if (!RunAll()) {
    g_strMessage.clear();  // a stream's own text; the sweep reports its failure below
    plat::MessageBox("I/O Error:\n\nUnable to write Mulitple Run results to folder " + AppValues().m_strOutputDir +
                     "\n\nPlease check the folder permissions, or check with your System Administrator.");
    return;
  }
  UpdateData(true);
  EndDialog(IDOK);
  ShowResults();
}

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
    case 2: {
      const std::string file = ResultPath(".lay");
      // A cut path would name another file: refuse rather than open the wrong graph.
      if (file.size() >= sizeof(g_szGraphFile)) {
        plat::MessageBox("The graph file path is too long to be shown:\n\n" + file);
        break;
      }
      g_nGraphType = choice == 1 ? 4 : 5;
      g_szGraphFile[file.copy(g_szGraphFile, sizeof(g_szGraphFile) - 1)] = '\0';
      AppShell().ShowGraphDocument();
      break;
    }
    default: break;
  }
  return 1;
}

BOOL CMultiRun::ShowTextResult() {
  AppShell().OpenResultFile(ResultPath(".txt"));
  return 1;
}

std::string CMultiRun::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

int CMultiRun::RunAll() {
  const WaitCursor busy;
  auto fail = [this] {
    RestoreSweepMedium();
    ClearConValues();
    return 0;
  };
  if (!SaveSweepMedium()) return fail();
  m_fSweepStep = (m_fEndValue - m_fStartValue) / static_cast<float>(m_nRuns - 1);
  if (m_bSpreadsheet) plat::MessageBox(g_szSpreadsheetNotice);
  for (int i = 0; i < m_nRuns; ++i) {
    if (!SetSweepValue(m_fStartValue, m_fEndValue, i) || !LoadInputs(3) || !ComputeUptake() || !RunBiokinetics(1) ||
        !ComputeYearlyPbB())
      return fail();
    if (!WriteRunOutput(i)) return fail();
    if (m_bSpreadsheet && !WriteSpreadsheetOutput(i)) return fail();
    if (m_strOverlay == "Yes" && !WriteOverlayFiles(i)) return fail();
  }
  RestoreSweepMedium();
  return 1;
}

// ---- text result ----

BOOL CMultiRun::WriteRunOutput(int run) {
  const std::string path = ResultPath(".txt");
  if (run == 0)
    CreateOutputFile(path);
  else
    OpenOutputFile(path, modeAppend);
  if (!m_outFile.is_open()) {
    plat::MessageBox("Cannot open the output file!");
    return 0;
  }
  const bool ok = (run != 0 || WriteResultHeader()) && m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) &&
                  WriteTextInputs(run) && WriteTextBloodLead(run);
  const BOOL closed = CloseOutputFile();
  return ok && closed;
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

  o << "\n\n     ****** Alternate Intake ******\n\n"
    << "     Month" << Field("Alternate (\xB5g Pb/day)\n", 27) << "     " << std::string(32, '-') << "\n";
  for (int y = 0; y < kYears; ++y) o << TextRow(y) << Field(T(m_fAltSourceIntake[y]), y == 0 ? 11 : 12);

  o << "\n\n     ****** Maternal Contribution: Infant Model ******\n\n"
    << "     Maternal Blood Concentration: " << T(m_fMaternalPbB) << " \xB5g Pb/dL \n\n";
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
  CDiet diet;  // the diet working file into the diet values
  std::ostream& o = m_outFile;
  o << "\n\n     ****** Diet ******\n\n"
    << "     Month   Diet Intake (\xB5g Pb/day)\n"
    << "     " << std::string(34, '-') << "\n";
  for (int y = 0; y < kYears; ++y) o << TextRow(y) << Field(T(m_fDietIntake[y]), y == 0 ? 11 : 12);
  if (g_nAltDietOption == 1 && m_nDietSource != 0) {
    o << "\n     Alternative Dietary Values"
      << "\n     Home grown fruits concentration: " << T(g_fHomeFruitConc) << " \xB5g/g"
      << "\n     Home grown vegetables concentration: " << T(g_fHomeVegConc) << " \xB5g/g"
      << "\n     Fish from fishing concentration " << T(g_fFishConc) << " \xB5g/g"
      << "\n     Game animals from hunting concentration " << T(g_fGameConc) << " \xB5g/g"
      << "\n     Home grown fruits factor " << T(g_fHomeFruitPercent) << " % of all fruits"
      << "\n     Home grown vegetables factor " << T(g_fHomeVegPercent) << " % of all vegetables"
      << "\n     Fish from fishing factor " << T(g_fFishPercent) << " % of all meat"
      << "\n     Game animals from hunting factor " << T(g_fGamePercent) << " % of all meat";
  }
}

void CMultiRun::WriteTextWater() {
  CWater water;
  std::ostream& o = m_outFile;
  o << "\n\n     ****** Drinking Water ******\n\n"
    << "     Water Consumption: \n"
    << "     Month     Water (L/day)\n"
    << "     " << std::string(34, '-') << "\n";
  for (int y = 0; y < kYears; ++y) o << TextRow(y) << Field(T(g_fWaterConsumption[y]), y == 0 ? 11 : 12);
  if (g_nAltWaterOption == 1) {
    o << "\n     Alternative Water Values Used"
      << "\n     Values"
      << "\n     Percent of Total Consumed as First Draw: " << T(g_fFirstDrawPercent) << "%"
      << "\n     Concentration of Lead in First Draw: " << T(g_fFirstDrawConc) << " \xB5g/L"
      << "\n     Concentration of Lead in Flushed: " << T(g_fFlushedConc) << " \xB5g/L"
      << "\n     Percentage of Total Consumed from Fountains: " << T(g_fFountainPercent) << " %"
      << "\n     Concentration of Lead in Fountain Water: " << T(g_fFountainConc) << " \xB5g/L";
  } else {
    o << "\n\n     Drinking Water Concentration: " << T(m_nMedium == 2 ? m_fWaterConc : g_fWaterConc)
      << " \xB5g Pb/L\n";
  }
}

void CMultiRun::WriteTextSoilDust() {
  std::ostream& o = m_outFile;
  o << "\n\n     ****** Soil& Dust ******\n";
  if (g_nDustOption == 2) {
    CMulti multi;
    o << "\n     Multiple Source Analysis Used"
      << "\n     Average multiple source concentration: " << T(g_fMsaAverageDust) << " \xB5g/g\n"
      << "\n     Mass fraction of outdoor soil to indoor dust conversion factor: " << T(g_fMsdSoilToDust)
      << "\n     Outdoor airborne lead to indoor household dust lead concentration: " << T(g_fAirToDustFactor)
      << "\n     Use alternate indoor dust Pb sources? " << (g_nAltDustSourceOption == 1 ? "Yes" : "No") << "\n";
    if (g_nAltDustSourceOption == 1) {
      o << "\n\n     Household dust concentration: " << T(g_fHouseholdDustConc) << " \xB5g/g"
        << "\n     Secondary occupational dust Pb concentration: " << T(g_fOccupationalDustConc) << " \xB5g/g"
        << "\n     Dust at school Pb concentration: " << T(g_fSchoolDustConc) << " \xB5g/g"
        << "\n     Dust at daycare Pb concentration: " << T(g_fDaycareDustConc) << " \xB5g/g"
        << "\n     Second home dust Pb concentration: " << T(g_fSecondHomeDustConc) << " \xB5g/g"
        << "\n     Lead-based paint in home Pb concentration: " << T(g_fPaintDustConc) << " \xB5g/g"
        << "\n     Household dust (average) exposure factor: " << T(g_fHouseholdFraction * 100) << "%"
        << "\n     Secondary occupational dust exposure factor: " << T(g_fOccupationalFraction * 100) << "%"
        << "\n     Dust at school exposure factor: " << T(g_fSchoolFraction * 100) << "%"
        << "\n     Dust at daycare exposure factor: " << T(g_fDaycareFraction * 100) << "%"
        << "\n     Second home dust exposure factor: " << T(g_fSecondHomeFraction * 100) << "%"
        << "\n     Lead-based paint in home exposure factor: " << T(g_fPaintFraction * 100) << "%\n";
    }
  }
  o << "\n    Month" << Field("Soil (\xB5g Pb/g)", 28) << Field("House Dust (ug Pb/g)\n", 28) << "     "
    << std::string(61, '-');

  // Which values the columns show depends on the dust and soil options and on
  // what is swept; other combinations give no rows.
  const int dust = g_nDustOption, soil = g_nSoilOption;
  const bool sweptSoil = m_nMedium == 0, sweptDust = m_nMedium == 1;
  if (dust < 0 || dust > 2) return;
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
    if (y == 0 && dust == 1 && sweptDust && soil == 1) soilWidth = 15;
    o << (y == 0 ? "\n        6-12" : "\n     " + YearLabel(y)) << Field(T(soilValue), soilWidth)
      << Field(T(dustValue), 25);
  }
}

int CMultiRun::WriteTextBloodLead(int /*run*/) {
  std::ostream& o = m_outFile;
  const std::string stars = "     " + std::string(72, '*') + "\n";
  const std::string rule = "     " + std::string(72, '-') + "\n";
  o << "\n" << stars << "          CALCULATED BLOOD LEAD AND LEAD UPTAKES:\n" << stars << "\n"
    << "     Month            Air                Diet               Alternate       Water\n"
    << "                    (\xB5g/day)            (\xB5g/day)            (\xB5g/day)      (\xB5g/day)\n"
    << rule;
  for (int y = 0; y < kYears; ++y)
    o << TextRow(y) << Field(T(m_fYearlyUptake[0][y]), y == 0 ? 13 : 14) << Field(T(m_fYearlyUptake[2][y]), 20)
      << Field(T(m_fYearlyUptake[4][y]), 20) << Field(T(m_fYearlyUptake[3][y]), 15);
  o << "\n\n"
    << "     Month       Soil+Dust            Total               Blood\n"
    << "                    (\xB5g/day)           (\xB5g/day)             (\xB5g/dL)\n"
    << rule;
  for (int y = 0; y < kYears; ++y)
    o << TextRow(y) << Field(T(m_fYearlyUptake[1][y]), y == 0 ? 13 : 14) << Field(T(m_fYearlyUptake[5][y]), 20)
      << Field(B(m_fYearlyPbB[y]), 19);
  o << "\n";
  if (AnyHighPbB(m_fYearlyPbB, kYears) && AllowHighPbBWarning()) WriteHighPbBWarning(o, false);
  return SectionOk(*this, "I/O Error:\n\tUnable to Output Multiple Runs Text Results to File");
}

// ---- spreadsheet result ----

int CMultiRun::WriteSpreadsheetOutput(int run) {
  const std::string path = ResultPath(".tab");
  if (run == 0)
    CreateOutputFile(path);
  else
    OpenOutputFile(path, modeAppend);
  if (!m_outFile.is_open()) {
    plat::MessageBox("Cannot open the output file for spreadsheet format!");
    return 0;
  }
  const bool ok = (run != 0 || WriteSpreadsheetHeader(*this)) &&
                  m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) && WriteSpreadsheetInputs(run) &&
                  WriteSpreadsheetBloodLead(run);
  const BOOL closed = CloseOutputFile();
  return ok && closed;
}

int CMultiRun::WriteSpreadsheetInputs(int run) {
  std::ostream& o = m_outFile;
  o << "\nMultiple Runs:   NO. " << run + 1 << "\n"
    << "\nMedium: " << m_strMedium << "\n";
  WriteSpreadsheetAir();
  WriteSpreadsheetDiet();
  WriteSpreadsheetWater();
  WriteSpreadsheetSoilDust();
  o << "\n\n***Alternate Intake***\n\n"
    << "Age\tAlternate (\xB5g Pb/day)\n";
  for (int y = 0; y < kYears; ++y) o << SheetRow(y) << T(m_fAltSourceIntake[y]);
  o << "\n\n***Maternal Contribution: Infant Model***\n\n"
    << "Maternal Blood Concentration:\t" << T(m_fMaternalPbB) << " \xB5g Pb/dL \n\n";
  return SectionOk(*this, "I/O Error:\n\tUnable to Output Multiple Runs Input to Spreadsheet Format File");
}

void CMultiRun::WriteSpreadsheetAir() {
  std::ostream& o = m_outFile;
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
  CDiet diet;
  std::ostream& o = m_outFile;
  o << "\n\n***Diet***\n\n"
    << "Age\tDiet Intake(\xB5g/day)\n";
  for (int y = 0; y < kYears; ++y) o << SheetRow(y) << T(m_fDietIntake[y]);
  if (g_nAltDietOption == 1 && m_nDietSource != 0) {
    WriteSheetAltDietBlock(o);
  }
}

void CMultiRun::WriteSpreadsheetWater() {
  CWater water;
  std::ostream& o = m_outFile;
  o << "\n\n***Drinking Water***\n\n"
    << "Water Consumption: \n\n"
    << "Age\tWater (L/day)\n";
  for (int y = 0; y < kYears; ++y) o << SheetRow(y) << T(g_fWaterConsumption[y]);
  if (g_nAltWaterOption == 1) {
    o << "\nAlternative Water Values Used"
      << "\nValues:"
      << "\nPercent of Total Consumed as First Draw:\t" << T(g_fFirstDrawPercent) << "\t%"
      << "\nConcentration of Lead in First Draw:\t" << T(g_fFirstDrawConc) << "\t\xB5g/L"
      << "\nConcentration of Lead in Flushed:\t" << T(g_fFlushedConc) << "\t\xB5g/L"
      << "\nPercentage of Total Consumed from Fountains:\t" << T(g_fFountainPercent) << "\t%"
      << "\nConcentration of Lead in Fountain Water:\t" << T(g_fFountainConc) << "\t\xB5g/L";
  } else {
    o << "Drinking Water Concentration:\t" << T(m_nMedium == 2 ? m_fWaterConc : g_fWaterConc) << "\xB5g Pb/L\n";
  }
}

void CMultiRun::WriteSpreadsheetSoilDust() {
  std::ostream& o = m_outFile;
  o << "\n\n***Soil& Dust***\n\n";
  WriteSheetMultiSourceBlock(o);
  // House dust is the dust the run used (a value derived from soil would
  // misreport every dust sweep).
  o << "Age\tSoil (\xB5g Pb/g)\tHouse Dust (\xB5g Pb/g)\n";
  for (int y = 0; y < kYears; ++y) o << SheetRow(y) << T(m_fSoilConcByYear[y]) << "\t" << T(m_fDustConcByYear[y]);
}

int CMultiRun::WriteSpreadsheetBloodLead(int /*run*/) {
  std::ostream& o = m_outFile;
  o << "\nCALCULATED BLOOD LEAD AND LEAD UPTAKES:\n\n"
    << "Year\t" << "Air (\xB5g/day)\t" << "Diet (\xB5g/day)\t" << "Alternate (\xB5g/day)\t" << "Water (\xB5g/day)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(m_fYearlyUptake[0][y]) << "\t" << T(m_fYearlyUptake[2][y]) << "\t"
      << T(m_fYearlyUptake[4][y]) << "\t" << T(m_fYearlyUptake[3][y]);
  o << "\n\nYear" << "\t" << "Soil+Dust (\xB5g/day)\t" << "Total (\xB5g/day)\t" << "Blood (\xB5g/dL)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(m_fYearlyUptake[1][y]) << "\t" << T(m_fYearlyUptake[5][y]) << "\t" << B(m_fYearlyPbB[y]);
  o << "\n";
  if (AnyHighPbB(m_fYearlyPbB, kYears))
    WriteHighPbBWarning(o, false);
  else
    o << "\n\n";
  return SectionOk(*this, "I/O Error:\n\tUnable to Output Multiple Runs Text Results to Spreadsheet Format File");
}

// ---- overlay files ----

float CMultiRun::SweptConcentration() const {
  switch (m_nMedium) {
    case 0: return m_fSoilConcByYear[0];
    case 1: return m_fDustConcByYear[0];
    case 2: return m_fWaterConc;
    default: return m_fAirConcByYear[0];
  }
}

int CMultiRun::WriteOverlayFiles(int run) {
  const std::string path = ResultPath(".lay");
  if (run == 0) {
    ClearConValues();  // a sweep always starts its list empty
    if (CreateOutputFile(path)) m_outFile << m_nMedium << "\n";
  } else {
    OpenOutputFile(path, modeAppend);
  }
  if (!m_outFile.is_open()) {
    plat::MessageBox("Cannot open the output file!");
    return 0;
  }
  m_outFile << "\n";
  for (float v : m_fYearlyPbB) m_outFile << v << "\n";
  m_outFile << "\n";
  for (float v : m_fMonthlyPbB) m_outFile << v << "\n";
  const bool ok = SectionOk(*this, kOverlayError);
  const BOOL closed = CloseOutputFile();
  if (!ok || !closed) return 0;

  if (g_nConValueCount == 0) g_pConValues = std::make_unique<float[]>(static_cast<size_t>(m_nRuns));
  g_pConValues[static_cast<size_t>(g_nConValueCount)] = SweptConcentration();
  if (g_nConValueCount + 1 < m_nRuns) {
    ++g_nConValueCount;
    return 1;
  }
  const int written = WriteConcentrationList();
  ClearConValues();
  return written;
}

// The legend of the overlay graph: a list that cannot be written fails the
// sweep rather than leave a graph without its concentrations unnoticed.
int CMultiRun::WriteConcentrationList() {
  plat::CTextOutFile list;
  if (BeginRewrite(list, ResultPath(".con"), modeWrite)) {
    list << m_nMedium << "\n";
    for (int i = 0; i < m_nRuns; ++i) list << g_pConValues[static_cast<size_t>(i)] << "\n";
    if (FinishRewrite(list)) return 1;
  }
  plat::MessageBox(kOverlayError);
  return 0;
}
