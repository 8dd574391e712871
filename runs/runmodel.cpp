#include "runs/runmodel.h"

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/dialogsteps.h"
#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/runinputs.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "platform/core/services.h"
#include "runs/resultcommon.h"
#include "runs/runsteps.h"

const char* const g_szTimeStepLabels[kTimeStepCodes] = {
    "1 - Every 4 Hours (6 times a day).",      "2 - Daily (once a day).",
    "3 - Hourly (24 times a day).",           "4 - Every 15 Minutes (96 times a day).",
    "5 - Every 20 Minutes (72 times a day).", "6 - Every 30 Minutes (48 times a day).",
    "7 - Every 2 Hours (12 times a day).",    "8 - Every 3 Hours (8 times a day).",
    "9 - Every 6 Hours (4 times a day).",     "10 - Every 12 Hours (2 times a day).",
    "11 - Monthly (once a month)."};

int TimeStepCode(const std::string& label) {
  for (int i = 0; i < kTimeStepCodes; ++i)
    if (label == g_szTimeStepLabels[i]) return i + 1;
  return 0;
}

namespace {

const char kEntryError[] = "Data Entry Error for Single Run";
const char kWriteFailure[] = "Unable to Write Run Model results";

using runsteps::B;
using runsteps::SectionOk;
using runsteps::T;

// The row label of a text table: row 0 carries its own leading text.
std::string TextRowStart(int year) { return year == 0 ? "       6-12 " : "\n     " + YearLabel(year); }
std::string SheetRowStart(int year) { return year == 0 ? "6-12\t" : "\n" + YearLabel(year) + "\t"; }

}  // namespace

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
  DDX_Check(pDX, IDC_SPREADSHEET, m_bSpreadsheet);
  DDX_CBString(pDX, IDC_TIMESTEP, m_strTimeStep);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
}

void CRunModel::OnHelpKey(int id) {
  help::ShowContextHelp(id);
}

void CRunModel::OnTimeStepHelp() {
  plat::MessageBox(
      "Results of model runs using timesteps greater than\nevery 3 Hours (8 times a day) will be considered\n"
      "draft. To change the time steps, select from the list box.\n\nTo run the model, click <Run>.",
      "Select Timesteps", plat::MB_OK);
}

int CRunModel::ReadTimeStep() {
  const int code = TimeStepCode(m_strTimeStep);
  if (code == 0) {
    plat::MessageBox("No/Wrong time step has been specified!");
    return 0;
  }
  m_nTimeStep = code;
  if (code == 1) m_bChanged = 0;
  return 1;
}

int CRunModel::CheckResultFileName() {
  return runsteps::CheckResultName(m_strResultName, "Please enter the result file name", false) && CheckAllInputs();
}

void CRunModel::OnRun() {
  if (!CheckAndRun()) return;
  UpdateData(true);
  EndDialog(IDOK);
  CResult result;
  if (result.DoModal() == IDOK) ShowResult(result.m_nShowAs);
}

int CRunModel::CheckAndRun() {
  if (!UpdateData(true)) return 0;
  m_bChanged = 1;
  if (!ReadTimeStep()) return 0;
  if (!CheckResultFileName()) {
    steps::ReportMessage(kEntryError);
    return 0;
  }
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Run the Model")) return 0;
  if (!RunAndWrite()) {
    runsteps::ReportRunFailure(kWriteFailure, false);
    return 0;
  }
  return 1;
}

int CRunModel::RunAndWrite() {
  if (!runsteps::RunModelSteps(*this, 0, m_nTimeStep)) return 0;
  if (!WriteGraphFile() || !WriteTextResult()) return 0;
  if (m_bSpreadsheet) {
    if (!WriteSpreadsheetFile()) return 0;
    plat::MessageBox(g_szSpreadsheetNotice);
  }
  return 1;
}

int CRunModel::ShowResult(int choice) {
  switch (choice) {
    case 0: ShowTextResult(); break;
    case 1:
    case 2: runsteps::ShowGraph(choice == 1 ? 2 : 3, m_strResultName + ".grf"); break;
    default: break;
  }
  return 1;
}

BOOL CRunModel::ShowTextResult() {
  if (!WriteTextResult()) return 0;
  AppShell().OpenResultFile(ResultPath(".txt"));
  return 1;
}

std::string CRunModel::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

int CRunModel::WriteGraphFile() {
  if (!CreateOutputFile(ResultPath(".grf"))) return 0;
  m_outFile << m_nTimeStep << "\n";
  for (float v : m_fYearlyPbB) m_outFile << v << "\n";
  for (float v : m_fMonthlyPbB) m_outFile << v << "\n";
  if (!SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Graph Result Data to File")) {
    CloseOutputFile();
    return 0;
  }
  // A graph file that did not close whole is a failed run, not a success.
  return CloseOutputFile();
}

BOOL CRunModel::WriteTextResult() {
  if (!CreateOutputFile(ResultPath(".txt"))) return 0;
  const bool ok = m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) && WriteResultHeader() && WriteTextInputs() &&
                  WriteTextResults();
  const BOOL closed = CloseOutputFile();
  return ok && closed;
}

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
    o << (y == 0 ? "\n       6-12 " : "\n     " + YearLabel(y)) << Field(T(g_fHoursOutdoors[y]), y == 0 ? 11 : 12)
      << Field(T(g_fVentilationRate[y]), 16) << Field(T(g_fLungAbsorption[y]), 18)
      << Field(T(g_fOutdoorAirConc[y]), 16);
  }

  {
    CDiet diet;  // the diet working file into the diet values
    o << "\n\n     ****** Diet ******\n\n"
      << "     Month    Diet Intake(\xB5g/day)\n"
      << "     -----------------------------------\n";
    for (int y = 0; y < kYears; ++y) o << TextRowStart(y) << Field(T(m_fDietIntake[y]), y == 0 ? 11 : 12);
    if (g_nAltDietOption == 1 && m_nDietSource != 0) {
      o << "\n     Alternative Dietary Values"
        << "\n     Home grown fruits concentration: " << T(g_fHomeFruitConc) << " \xB5g/g"
        << "\n     Home grown vegetables concentration: " << T(g_fHomeVegConc) << " \xB5g/g"
        << "\n     Fish from fishing concentration: " << T(g_fFishConc) << " \xB5g/g"
        << "\n     Game animals from hunting concentration: " << T(g_fGameConc) << " \xB5g/g"
        << "\n     Home grown fruits factor: " << T(g_fHomeFruitPercent) << " % of all fruits"
        << "\n     Home grown vegetables factor: " << T(g_fHomeVegPercent) << " % of all vegetables"
        << "\n     Fish from fishing factor: " << T(g_fFishPercent) << " %of all meat"
        << "\n     Game animals from hunting factor: " << T(g_fGamePercent) << " % of all meat";
    }
  }

  {
    CWater water;
    o << "\n\n     ****** Drinking Water ******\n\n"
      << "     Water Consumption: \n"
      << "     Month     Water (L/day)\n"
      << "     -----------------------------------\n";
    for (int y = 0; y < kYears; ++y) o << TextRowStart(y) << Field(T(g_fWaterConsumption[y]), y == 0 ? 11 : 12);
    o << "\n";
    if (g_nAltWaterOption == 1) {
      o << "\n     Alternate Water Values Used"
        << "\n     Values:"
        << "\n     Percent of Total Consumed as First Draw: " << T(g_fFirstDrawPercent) << "%"
        << "\n     Concentration of Lead in First Draw: " << T(g_fFirstDrawConc) << " \xB5g/L"
        << "\n     Concentration of Lead in Flushed: " << T(g_fFlushedConc) << " \xB5g/L"
        << "\n     Percentage of Total Consumed from Fountains: " << T(g_fFountainPercent) << " %"
        << "\n     Concentration of Lead in Fountain Water: " << T(g_fFountainConc) << " \xB5g/L";
    } else {
      o << "\n     Drinking Water Concentration: " << T(g_fWaterConc) << " \xB5g Pb/L\n";
    }
  }

  o << "\n     ****** Soil & Dust ******\n";
  if (g_nDustOption == 2) {
    CMulti multi;
    o << "\n     Multiple Source Analysis Used"
      << "\n     Average multiple source concentration: " << T(g_fSoilMsaAverage) << " \xB5g/g\n"
      << "\n     Mass fraction of outdoor soil to indoor dust conversion factor: " << T(g_fMsdSoilToDust)
      << "\n     Outdoor airborne lead to indoor household dust lead concentration: " << T(g_fAirToDustFactor)
      << "\n     Use alternate indoor dust Pb sources? " << (g_nAltDustSourceOption == 1 ? "Yes" : "No") << "\n";
    if (g_nAltDustSourceOption == 1) {
      o << "\n     Household dust concentration: " << T(g_fHouseholdDustConc) << " \xB5g/g"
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
  o << "\n     Month" << Field(" Soil (\xB5g Pb/g)", 24) << Field("House Dust (\xB5g Pb/g)\n", 28)
    << "     --------------------------------------------------------\n";
  for (int y = 0; y < kYears; ++y)
    o << TextRowStart(y) << Field(T(m_fSoilConcByYear[y]), y == 0 ? 21 : 22) << Field(T(m_fDustConcByYear[y]), 20);

  o << "\n\n     ****** Alternate Intake ******\n\n"
    << "     Month" << Field("Alternate (\xB5g Pb/day)\n", 28) << "     -----------------------------------\n";
  for (int y = 0; y < kYears; ++y) o << TextRowStart(y) << Field(T(m_fAltSourceIntake[y]), y == 0 ? 10 : 11);

  o << "\n\n     ****** Maternal Contribution: Infant Model ******\n\n"
    << "     Maternal Blood Concentration: " << T(m_fMaternalPbB) << " \xB5g Pb/dL \n\n";
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Input Data to File");
}

int CRunModel::WriteTextResults() {
  std::ostream& o = m_outFile;
  o << "     *****************************************\n"
    << "     CALCULATED BLOOD LEAD AND LEAD UPTAKES:  \n"
    << "     *****************************************\n\n"
    << "     Month          Air                Diet               Alternate       Water\n"
    << "                   (\xB5g/day)           (\xB5g/day)              (\xB5g/day)      (\xB5g/day)\n"
    << "     - ------------------------------------------------------------------------------\n";
  for (int y = 0; y < kYears; ++y)
    o << TextRowStart(y) << Field(T(m_fYearlyUptake[0][y]), y == 0 ? 13 : 14) << Field(T(m_fYearlyUptake[2][y]), 20)
      << Field(T(m_fYearlyUptake[4][y]), 20) << Field(T(m_fYearlyUptake[3][y]), 15);
  o << "\n\n"
    << "     Month        Soil+Dust           Total               Blood\n"
    << "                    (\xB5g/day)            (\xB5g/day)             (\xB5g/dL)\n"
    << "     ---------------------------------------------------------------\n";
  for (int y = 0; y < kYears; ++y)
    o << TextRowStart(y) << Field(T(m_fYearlyUptake[1][y]), y == 0 ? 13 : 14) << Field(T(m_fYearlyUptake[5][y]), 20)
      << Field(B(m_fYearlyPbB[y]), 19);
  if (AnyHighPbB(m_fYearlyPbB, kYears) && AllowHighPbBWarning()) WriteHighPbBWarning(o, true);
  o << "\n\n";
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Result to File");
}

int CRunModel::WriteSpreadsheetFile() {
  if (!CreateOutputFile(ResultPath(".tab"))) return 0;
  const bool ok = m_pAir->ReadData(m_nAirSource, m_fAirConcByYear) && WriteSpreadsheetHeader(*this) &&
                  WriteSpreadsheetInputs() && WriteSpreadsheetResults();
  const BOOL closed = CloseOutputFile();
  return ok && closed;
}

int CRunModel::WriteSpreadsheetInputs() {
  std::ostream& o = m_outFile;
  o << "\n\n*** Air ***\n\n"
    << "Indoor Air Pb Concentration:\t" << T(g_fIndoorAirPercent) << " percent of outdoor.\n"
    << "Other Air Parameters:\n\n"
    << "Age\t" << "Time Outdoors (hours)\t" << "Ventilation Rate (m\xB3/day)\t" << "Lung Absorption (%)\t"
    << "Outdoor Air Pb Conc (\xB5g Pb/m\xB3)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRowStart(y) << T(g_fHoursOutdoors[y]) << "\t" << T(g_fVentilationRate[y]) << "\t"
      << T(g_fLungAbsorption[y]) << "\t" << T(g_fOutdoorAirConc[y]);

  {
    CDiet diet;
    o << "\n\n*** Diet ***\n\n"
      << "Age\tDiet Intake (\xB5g/day)\n";
    for (int y = 0; y < kYears; ++y) o << SheetRowStart(y) << T(m_fDietIntake[y]);
    if (g_nAltDietOption == 1 && m_nDietSource != 0) {
      WriteSheetAltDietBlock(o);
    }
  }

  {
    CWater water;
    o << "\n\n*** Drinking Water ***\n\n"
      << "Drinking Water Concentration:\t" << T(g_fWaterConc) << " \xB5g Pb/L\n"
      << "Water Consumption: \n\n"
      << "Age\tWater (L/day)\n";
    for (int y = 0; y < kYears; ++y) o << SheetRowStart(y) << T(g_fWaterConsumption[y]);
    o << "\n";
    if (g_nAltWaterOption == 1) {
      o << "\nAlternative Water Values"
        << "\nPercent of Total Consumed as First Draw:\t" << T(g_fFirstDrawPercent) << "\t%"
        << "\nConcentration of Lead in First Draw:\t" << T(g_fFirstDrawConc) << "\t\xB5g/L"
        << "\nConcentration of Lead in Flushed:\t" << T(g_fFlushedConc) << "\t\xB5g/L"
        << "\nPercentage of Total Consumed from Fountains:\t" << T(g_fFountainPercent) << "\t%"
        << "\nConcentration of Lead in Fountain Water:\t" << T(g_fFountainConc) << "\t\xB5g/L";
    }
  }

  o << "\n\n*** Soil & Dust ***\n\n";
  WriteSheetMultiSourceBlock(o);
  o << "Age\tSoil (\xB5g Pb/g)\tHouse Dust (\xB5g Pb/g)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRowStart(y) << T(m_fSoilConcByYear[y]) << "\t" << T(m_fDustConcByYear[y]);

  o << "\n\n*** Alternate Intake ***\n\n"
    << "Age\tAlternate (\xB5g Pb/day)\n";
  for (int y = 0; y < kYears; ++y) o << SheetRowStart(y) << T(m_fAltSourceIntake[y]);

  o << "\n\n*** Maternal Contribution: Infant Model ***\n\n"
    << "Maternal Blood Concentration:\t" << T(m_fMaternalPbB) << " \xB5g Pb/dL \n\n";
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Input Data to Spreadsheet Format File");
}

int CRunModel::WriteSpreadsheetResults() {
  std::ostream& o = m_outFile;
  o << "\nCALCULATED BLOOD LEAD AND LEAD UPTAKES:\n\n"
    << "Year\t" << "Air (\xB5g/day)\t" << "Diet (\xB5g/day)\t" << "Alternate (\xB5g/day)\t" << "Water (\xB5g/day)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRowStart(y) << T(m_fYearlyUptake[0][y]) << "\t" << T(m_fYearlyUptake[2][y]) << "\t"
      << T(m_fYearlyUptake[4][y]) << "\t" << T(m_fYearlyUptake[3][y]);
  o << "\n\nYear" << "\t" << "Soil+Dust (\xB5g/day)\t" << "Total (\xB5g/day)\t" << "Blood (\xB5g/dL)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRowStart(y) << T(m_fYearlyUptake[1][y]) << "\t" << T(m_fYearlyUptake[5][y]) << "\t"
      << B(m_fYearlyPbB[y]);
  if (AnyHighPbB(m_fYearlyPbB, kYears)) WriteHighPbBWarning(o, false);
  return SectionOk(*this, "I/O Error:\n\tUnable to Write Run Model Text Result to Spreadsheet Format File");
}

CResult::CResult(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_TEXT, [this] { m_nShowAs = 0; });
  OnClicked(IDC_DISTRIBUTION, [this] { m_nShowAs = 1; });
  OnClicked(IDC_DENSITY, [this] { m_nShowAs = 2; });
}

void CResult::SetCenterRect(int left, int top, int right, int bottom) { m_rcCenter = plat::Rect{left, top, right, bottom}; }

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

void CResult::OnCancel() {
  m_nShowAs = -1;
  EndDialog(IDCANCEL);
}
