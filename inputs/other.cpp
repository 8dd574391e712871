#include "inputs/other.h"

#include <cstring>

#include "inputs/mediumfile.h"
#include "platform/core/services.h"

float g_fAltSourceIntake[7] = {};

namespace {
const char kMedium[] = "Other";
}

COther::COther() {
  m_bReadOk = ReadData();
  if (m_bReadOk) {
    m_bChanged = 0;
    g_strMessage.clear();
  } else if (!g_strMessage.empty()) {
    plat::MessageBox(g_strMessage);
  }
}

COther::~COther() = default;

BOOL COther::ReadData() {
  if (!OpenMediumInput(*this, kMedium)) {
    for (float& x : g_fAltSourceIntake) x = 0;
    return 1;
  }
  float v[7];
  for (float& x : v) m_inFile >> x;
  // A short or malformed file is refused rather than run on half-read values.
  if (m_inFile.fail()) {
    m_inFile.close();
    plat::MessageBox("I/O Error:\n\tUnable to Read Alternate Source Data");
    return 0;
  }
  m_inFile.close();
  std::memcpy(g_fAltSourceIntake, v, sizeof(v));
  return 1;
}

BOOL COther::WriteTempFile() {
  if (!CreateOutputFile(WorkingFilePath(kMedium))) return 0;
  m_outFile << "\n\n";
  for (float x : g_fAltSourceIntake) m_outFile << x << "\n";
  if (!CloseOutputFile()) {
    g_strMessage.clear();  // this writer reports its own failure
    plat::MessageBox("I/O Error:\n\tUnable to Output Alternate Source Data");
    return 0;
  }
  return 1;
}

BOOL COther::ValidateData() {
  for (int i = 0; i < 7; ++i) {
    if (g_fAltSourceIntake[i] < 0) {
      g_strMessage = FormatText("Alternate intake may not be less than 0.0\nfor age range %d to %d year(s)", i, i + 1);
      return 0;
    }
    MarkIfChanged(*this, g_fAltSourceIntake[i], 0);
  }
  return 1;
}
