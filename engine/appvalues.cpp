/*
 * Holds the process-wide application values and recognises the session's working files. AppValues
 * creates the single CAppValues on its first call. SetProgramDir must run before IsWorkingFile can
 * match anything, because an empty program folder makes every path a non-working file.
 */
#include "engine/appvalues.h"

#include <cstring>

namespace {
// Code page 1252 ("\xB5" is the micro sign). Read together the lines form one
// sentence; the citation is of the model's validation study.
constexpr const char* kWarning[5] = {
    "Environmental exposures associated with blood lead levels above 30 \xB5g/dl are above",
    "the range of values that have been used in the calibration and empirical validation of ",
    "this model. (Halvard and Moe 1998. The biokinetic lead model of children: an ",
    "independent validation and verification of the model's predictions in children. ",
    "Journal of Environmental Exposure Studies, 106(6): 1551-1562.)",
};
}  // namespace

CAppValues::CAppValues() {
  std::memset(m_szHighPbBWarning, 0, sizeof(m_szHighPbBWarning));
  // The memset before this loop keeps each line terminated: strncpy copies at most 254 bytes, so
  // the 255th byte of each row stays zero even for a longer line.
  for (int i = 0; i < 5; ++i) std::strncpy(m_szHighPbBWarning[i], kWarning[i], 254);
}

void CAppValues::SetProgramDir(const std::string& dir) {
  m_strProgramDir = dir;
  // An empty folder stays empty, so Input and Output become the relative "Input/" and "Output/".
  if (!m_strProgramDir.empty() && m_strProgramDir.back() != '/') m_strProgramDir += '/';
  m_strInputDir = m_strProgramDir + "Input/";
  m_strOutputDir = m_strProgramDir + "Output/";
}

CAppValues& AppValues() {
  static CAppValues values;
  return values;
}

const char* const kWorkingFiles[10] = {"Air.tmp",   "Diet.tmp",  "GiBio.tmp", "Maternal.tmp", "Other.tmp",
                                       "Soil.tmp",  "Water.tmp", "Multi.tmp", "VARDOwin.tmp", "comment.tmp"};

bool IsWorkingFile(const std::string& path) {
  const std::string& dir = AppValues().m_strProgramDir;
  if (dir.empty() || path.size() <= dir.size() || path.compare(0, dir.size(), dir) != 0) return false;
  // Only a name directly in the program folder matches, and the match is case-sensitive, so
  // "Output/Air.tmp" under it is not a working file.
  const std::string name = path.substr(dir.size());
  for (const char* working : kWorkingFiles)
    if (name == working) return true;
  return false;
}
