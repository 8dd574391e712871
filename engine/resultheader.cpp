// The head of the single-run, multiple-run and blood-lead-against-media text
// results: model version, user information, run mode, and in site risk
// assessment the change comments.
#include <string>

#include "engine/basecomp.h"
#include "engine/runmode.h"

// Writes the banner and user fields, then flushes before checking the stream so that a failed
// write shows up. On failure it sets g_strMessage and returns 0. In Research mode it then returns
// 1; otherwise a dashed rule follows and the result is that of AppendComments.
BOOL BaseComp::WriteResultHeader(const ResultUser& user) {
  const std::string indent(5, ' ');

  m_outFile << std::string(18, ' ') << "MORVANE Version " << g_strVersion << "\n\n"
            << "     \n"
            << "     \n\n"
            << "     While VARDO Model output is generally written with three digits to the right of the\n"
            << "     decimal point, the true precision of the output is strongly influenced by least precise\n"
            << "     input values.\n\n"
            << indent << std::string(82, '=')
            << "\n     Model Version: " << g_strVersion << " " << g_strBuild
            << "\n     User Name: " << user.userName
            << "\n     Date: " << user.date
            << "\n     Site Name: " << user.siteName
            << "\n     Operable Unit: " << user.operableUnit
            << "\n     Run Mode: " << (g_nRunMode == kRunModeResearch ? "Research" : "Site Risk Assessment");
  if (g_nRunMode != kRunModeResearch) m_outFile << "\n" << indent << std::string(82, '-') << "\n";
  m_outFile.flush();
  if (!m_outFile.is_open() || !m_outFile.good()) {
    g_strMessage = "I/O Error: Unable Write User Info to File!";
    return 0;
  }
  return g_nRunMode == kRunModeResearch ? 1 : AppendComments();
}
