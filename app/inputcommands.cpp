#include "app/inputcommands.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "app/vardowinapp.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/mediumfile.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "platform/core/cp1252.h"
#include "platform/core/filemove.h"
#include "platform/core/services.h"
#include "resources/ids.h"

using namespace res;

namespace {

// Builds the dialog with no parent, shows it modally and destroys it; the
// result is not used.
template <typename Dialog>
void ShowModal() {
  Dialog dlg;
  dlg.DoModal();
}

// The alternate-source dialog, after the reminder of its absorption percent.
void ShowAlternateSource() {
  plat::MessageBox(g_szAltSourceNotice, g_szAltSourceNoticeTitle, plat::MB_OK);
  ShowModal<COther>();
}

enum class ResetResult { kReset, kNotRead, kNotWritten };

// One medium reset: built without a window it reads its default file (its
// working file is gone by then), or its built-in values, and writes them as
// its working file. A read that fails writes nothing.
template <typename Medium>
ResetResult ResetMedium() {
  Medium medium;
  if (!medium.m_bReadOk) {
    g_strMessage.clear();  // the read has said why
    return ResetResult::kNotRead;
  }
  return medium.WriteTempFile() ? ResetResult::kReset : ResetResult::kNotWritten;
}

struct ResetStep {
  const char* medium;
  const char* title;  // how the message names its inputs
  ResetResult (*reset)();
};

const ResetStep kResetSteps[] = {
    {"Air", "Air Data", ResetMedium<CAir>},
    {"Diet", "Dietary Data", ResetMedium<CDiet>},
    {"GiBio", "GI Values/Bioavailability", ResetMedium<CGiBio>},
    {"Maternal", "Maternal Data", ResetMedium<CMaternal>},
    {"Other", "Alternate Source Data", ResetMedium<COther>},
    {"Soil", "Soil/Dust Data", ResetMedium<CSoil2>},
    {"Water", "Drinking Water Data", ResetMedium<CWater>},
    {"Multi", "Multiple Source Analysis", ResetMedium<CMulti>},
};

}  // namespace

// "Reset All Parameters": every working file rewritten from its default; a
// failed write ends the program. A medium whose defaults cannot be read is
// not reset: it keeps its working file, and the message names it instead of
// reporting success.
void CVARDOwinApp::OnResetParameters() {
  // Each working file goes aside before the purge, so that a medium whose
  // defaults cannot be read keeps it.
  std::vector<std::string> aside;
  for (const ResetStep& step : kResetSteps) aside.push_back(CGenBase::SetAside(WorkingFilePath(step.medium)));
  DeleteTempFiles();
  g_strMessage.clear();
  bool failed = false;
  std::string notReset;
  bool anyReset = false, multiReset = false;
  for (size_t i = 0; i < std::size(kResetSteps); ++i) {
    const ResetStep& step = kResetSteps[i];
    ResetResult result = step.reset();
    // A working file the purge could not remove (a folder) cannot be written either.
    if (result == ResetResult::kNotRead && CGenBase::PathExists(WorkingFilePath(step.medium)))
      result = ResetResult::kNotWritten;
    if (result == ResetResult::kNotWritten) failed = true;
    if (result == ResetResult::kNotRead) {
      notReset += std::string("\n\t") + step.title;
      if (!aside[i].empty() && plat::RenameNoReplace(aside[i], WorkingFilePath(step.medium)) != 0)
        notReset += " (its earlier values are lost: " + WorkingFilePath(step.medium) + " could not be put back)";
    } else {
      if (!aside[i].empty()) CGenBase::RemoveFile(aside[i]);
      anyReset = anyReset || result == ResetResult::kReset;
      if (result == ResetResult::kReset && std::string(step.medium) == "Multi") multiReset = true;
    }
  }
  if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
  g_strMessage.clear();
  if (failed) {
    plat::MessageBox("I/O Error: Unable to Reset Data from Input File!", "", plat::MB_OK | plat::MB_ICONERROR);
    QCoreApplication::exit(-2);
    return;
  }
  if (multiReset) g_fMsaAverageDust = 150.0f;
  if (!notReset.empty()) {
    plat::MessageBox("These inputs were not reset, because their default values could not be read:\n" + notReset +
                         "\n\nThey keep the values they had." +
                         (anyReset ? " All other inputs have been reset to default values." : ""),
                     "", plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  plat::MessageBox("Parameters have been reset to default values!");
}

bool RunInputCommand(int id) {
  switch (id) {
    // One case per command, e.g.: case ID_AIR_DATA: case ID_TB_AIR: ShowModal<CAir>(); return true;
    case ID_AIR_DATA: case ID_TB_AIR: ShowModal<CAir>(); return true;
    case ID_DIET_DATA: case ID_TB_DIET: ShowModal<CDiet>(); return true;
    case ID_WATER_DATA: case ID_TB_WATER: ShowModal<CWater>(); return true;
    case ID_GIBIO_DATA: case ID_TB_GIBIO: ShowModal<CGiBio>(); return true;
    case ID_SOIL_DATA: case ID_TB_SOIL: ShowModal<CSoil2>(); return true;
    case ID_MATERNAL_DATA: case ID_TB_MATERNAL: ShowModal<CMaternal>(); return true;
    case ID_OTHER_DATA: case ID_TB_OTHER: ShowAlternateSource(); return true;
    default: return false;
  }
}

bool HasInputCommand(int id) {
  switch (id) {
    // The same ids as above.
    case ID_AIR_DATA: case ID_TB_AIR:
    case ID_DIET_DATA: case ID_TB_DIET:
    case ID_WATER_DATA: case ID_TB_WATER:
    case ID_GIBIO_DATA: case ID_TB_GIBIO:
      return true;
    case ID_SOIL_DATA: case ID_TB_SOIL:
    case ID_MATERNAL_DATA: case ID_TB_MATERNAL:
    case ID_OTHER_DATA: case ID_TB_OTHER:
      return true;
    default: return false;
  }
}
