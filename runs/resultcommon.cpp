/*
 * Shared helpers of the result writers: the year labels and right-aligned fields of the text
 * tables, the spreadsheet header with the user's details, the high-blood-lead test with its
 * warning block, and the check the run dialogs apply to result file names.
 */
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
    "The result file name may not contain a folder (\"/\" or \"\\\") nor be \".\" or \"..\".\n\nPlease enter a plain "
    "file name.";

// Of the dotted names, only "." and ".." themselves are refused; a "/" or "\" anywhere in the name
// refuses it.
bool NameLeavesOutputFolder(const std::string& name) {
  return name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos;
}

// Year 2 gives "24-36"; year 0 is the first half-year and is fixed text.
std::string YearLabel(int year) {
  if (year == 0) return "6-12";
  return std::to_string(12 * year) + "-" + std::to_string(12 * year + 12);
}

// Field("1.5", 6) gives three blanks then "1.5"; Field("123456", 6) gives " 123456".
std::string Field(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return " " + text;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Without user information yet, every field of the returned value is empty.
ResultUser CurrentResultUser() {
  const CUserInfo* info = AppValues().m_pUserInfo;
  if (!info) return {};
  return {info->m_strUserName, info->m_strDate, info->m_strSiteName, info->m_strOperableUnit};
}

BOOL WriteSpreadsheetHeader(CGenBase& writer) { return WriteSpreadsheetHeader(writer.m_outFile); }

BOOL WriteSpreadsheetHeader(plat::CTextOutFile& out) {
  const ResultUser user = CurrentResultUser();
  out << "     MORVANE\tVersion " << g_strVersion << "\n\n"
      << "     \n"
      << "     \n\n"
      << "     While VARDO Model output is generally written with three digits to the right of the\n"
      << "     decimal point, the true precision of the output is strongly influenced by least precise\n"
      << "     input values.\n\n"
      << "     Model Version:\t" << g_strVersion << " " << g_strBuild << "\n"
      << "     User Name:\t" << user.userName << "\n"
      << "     Date:\t" << user.date << "\n"
      << "     Site Name:\t" << user.siteName << "\n"
      << "     Operable Unit:\t" << user.operableUnit << "\n"
      << "     Run Mode:\t" << (g_nRunMode == kRunModeResearch ? "Research" : "Site Risk Assessment") << "\n\n";
  // Flushing first makes a failed write show in the stream state checked next.
  out.flush();
  if (!out.is_open() || !out.good()) {
    plat::MessageBox("I/O Error: Unable Write User Info to Spreadsheet Format File");
    return 0;
  }
  return 1;
}

// Reads count values from values; a count of zero gives false.
bool AnyHighPbB(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (values[i] > 30.0f) return true;
  return false;
}

// Each of the five lines is followed by the separator, and the block is opened and closed by a
// pair of line breaks, indented when asked.
void WriteHighPbBWarning(std::ostream& out, bool indented) {
  const char* sep = indented ? "\n     " : "\n";
  const auto& lines = AppValues().m_szHighPbBWarning;
  out << (indented ? "\n\n     " : "\n\n");
  for (int i = 0; i < 5; ++i) out << lines[i] << sep;
  out << (indented ? "\n\n     " : "\n\n");
}
