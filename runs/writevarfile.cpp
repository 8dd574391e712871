/*
 * Writes the VarOut.txt dump in the Output folder through the base class's output stream:
 * OpenVarFile first, then the header and each value with the separator the caller passes, and
 * CloseVarFile last, which tells the user where the file went before closing it.
 */
#include "runs/writevarfile.h"

#include "engine/appvalues.h"
#include "platform/core/services.h"

std::string CWriteVarFile::VarFilePath() { return AppValues().m_strOutputDir + "VarOut.txt"; }

BOOL CWriteVarFile::OpenVarFile() {
  // The create and the stream's open state must both hold; otherwise the user gets the message and
  // the result is 0.
  if (CreateOutputFile(VarFilePath()) && m_outFile.is_open()) return 1;
  plat::MessageBox("Could not open file.");
  return 0;
}

void CWriteVarFile::WriteVarHeader() {
  m_outFile << "MONTH \tSTEP   \tMRBC    \tMKidney   \tMTTRAB   \tMCORT   \tMLIVER   \tMOTHER   \tMPLASM   "
               "\tPBPLASM   \tBLOOD\n";
}

void CWriteVarFile::WriteVarValue(float value, const char* separator) {
  m_outFile << value << (separator ? separator : "");
}

BOOL CWriteVarFile::CloseVarFile() {
  plat::MessageBox("VarOut.txt has been placed in your\nOutput Directory for storage of\nBiokinetic Variables.");
  return CloseOutputFile();
}
