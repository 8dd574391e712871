#include "runs/resultcommon.h"

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/soil2.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"

const char* const g_szSpreadsheetNotice =
    "You have chosen to write output\nto spreadsheet format.  A spreadsheet file\n'*.tab' will appear in the output "
    "folder.  Please\nconsult the VARDO Model User Guide on opening\na spreadsheet file using a Spreadsheet "
    "Application";

const char* const g_szNameIsAPath =
    "The result file name may not contain a folder (\"/\", \"\\\" or \"..\").\n\nPlease enter a plain file name.";

bool NameLeavesOutputFolder(const std::string& name) {
  return name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos;
}

std::string YearLabel(int year) {
  if (year == 0) return "6-12";
  return std::to_string(12 * year) + "-" + std::to_string(12 * year + 12);
}

std::string Field(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

BOOL WriteSpreadsheetHeader(CGenBase& writer) {
  static const CUserInfo kNobody;
  const CUserInfo* user = AppValues().m_pUserInfo ? AppValues().m_pUserInfo : &kNobody;
  std::ostream& out = writer.m_outFile;
  out << "     MORVANE\tVersion " << g_strVersion << "\n\n"
      << "     \n"
      << "     \n\n"
      << "     While VARDO Model output is generally written with three digits to the right of the\n"
      << "     decimal point, the true precision of the output is strongly influenced by least precise\n"
      << "     input values.\n\n"
      << "     Model Version:\t" << g_strVersion << " " << g_strBuild << "\n"
      << "     User Name:\t" << user->m_strUserName << "\n"
      << "     Date:\t" << user->m_strDate << "\n"
      << "     Site Name:\t" << user->m_strSiteName << "\n"
      << "     Operable Unit:\t" << user->m_strOperableUnit << "\n"
      << "     Run Mode:\t" << (g_nRunMode == kRunModeResearch ? "Research" : "Site Risk Assessment") << "\n\n";
  out.flush();
  if (!writer.m_outFile.is_open() || !out.good()) {
    plat::MessageBox("I/O Error: Unable Write User Info to Spreadsheet Format File");
    return 0;
  }
  return 1;
}

bool AnyHighPbB(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (values[i] > 30.0f) return true;
  return false;
}

void WriteHighPbBWarning(std::ostream& out, bool indented) {
  const char* sep = indented ? "\n     " : "\n";
  const auto& lines = AppValues().m_szHighPbBWarning;
  out << (indented ? "\n\n     " : "\n\n");
  for (int i = 0; i < 5; ++i) out << lines[i] << sep;
  out << (indented ? "\n\n     " : "\n\n");
}

namespace {
std::string T(float value) { return CGenBase::FloatToText(value); }
}  // namespace

void WriteSheetMultiSourceBlock(std::ostream& o) {
  if (g_nDustOption != 2) return;
  CMulti multi;
  o << "\n\nMultiple Source Analysis Used"
    << "\nAverage multiple source concentration:\t" << T(g_fMsaAverageDust) << " \xB5g/g\n"
    << "\nMass fraction of outdoor soil to indoor dust conversion factor:\t" << T(g_fMsdSoilToDust)
    << "\nOutdoor airborne lead to indoor household dust lead concentration:\t" << T(g_fAirToDustFactor)
    << "\nUse alternate indoor dust Pb sources?\t" << (g_nAltDustSourceOption == 1 ? "Yes" : "No");
  if (g_nAltDustSourceOption == 1) {
    o << "\n\nHousehold dust concentration:\t" << T(g_fHouseholdDustConc) << "\t\xB5g/g"
      << "\nSecondary occupational dust Pb concentration:\t" << T(g_fOccupationalDustConc) << "\t\xB5g/g"
      << "\nDust at school Pb concentration:\t" << T(g_fSchoolDustConc) << "\t\xB5g/g"
      << "\nDust at daycare Pb concentration:\t" << T(g_fDaycareDustConc) << "\t\xB5g/g"
      << "\nSecond home dust Pb concentration:\t" << T(g_fSecondHomeDustConc) << "\t\xB5g/g"
      << "\nLead-based paint in home Pb concentration:\t" << T(g_fPaintDustConc) << "\t\xB5g/g"
      << "\nHousehold dust (average) exposure factor:\t" << T(g_fHouseholdFraction * 100) << "\t%"
      << "\nSecondary occupational dust exposure factor:\t" << T(g_fOccupationalFraction * 100) << "\t%"
      << "\nDust at school exposure factor:\t" << T(g_fSchoolFraction * 100) << "\t%"
      << "\nDust at daycare exposure factor:\t" << T(g_fDaycareFraction * 100) << "\t%"
      << "\nSecond home dust exposure factor:\t" << T(g_fSecondHomeFraction * 100) << "\t%"
      << "\nLead-based paint in home exposure factor:\t" << T(g_fPaintFraction * 100) << "%\n";
  }
}

void WriteSheetAltDietBlock(std::ostream& o) {
  o << "\nAlternative Dietary Values"
    << "\nHome grown fruits concentration:\t" << T(g_fHomeFruitConc) << " \xB5g/g"
    << "\nHome grown vegetables concentration:\t" << T(g_fHomeVegConc) << " \xB5g/g"
    << "\nFish from fishing concentration\t" << T(g_fFishConc) << " \xB5g/g"
    << "\nGame animals from hunting concentration\t" << T(g_fGameConc) << " \xB5g/g"
    << "\nHome grown fruits factor\t" << T(g_fHomeFruitPercent) << "\t% of all fruits"
    << "\nHome grown vegetables factor\t" << T(g_fHomeVegPercent) << "\t% of all vegetables"
    << "\nFish from fishing factor\t" << T(g_fFishPercent) << "\t%of all meat"
    << "\nGame animals from hunting factor\t" << T(g_fGamePercent) << "\t% of all meat";
}
