#include "app/inputcommands.h"

#include <QCoreApplication>

#include "app/vardowinapp.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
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

// Writes one medium's working file from its default (or built-in) values;
// false when the write failed.
template <typename Medium>
bool WriteDefaults() {
  Medium medium;
  return medium.WriteTempFile() != 0;
}

// "Reset All Parameters": every working file rewritten from its default; a
// failed write ends the program.
void ResetAllParameters() {
  if (theApp) theApp->DeleteTempFiles();
  g_strMessage.clear();
  bool failed = false;
  for (bool (*write)() : {WriteDefaults<CAir>, WriteDefaults<CDiet>, WriteDefaults<CGiBio>, WriteDefaults<CMaternal>,
                          WriteDefaults<COther>, WriteDefaults<CSoil2>, WriteDefaults<CWater>, WriteDefaults<CMulti>})
    if (!write()) failed = true;
  if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
  g_strMessage.clear();
  if (failed) {
    plat::MessageBox("I/O Error: Unable to Reset Data from Input File!", "", plat::MB_OK | plat::MB_ICONERROR);
    QCoreApplication::exit(-2);
    return;
  }
  g_fMsaAverageDust = 150.0f;
  plat::MessageBox("Parameters have been reset to default values!");
}

}  // namespace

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
    case ID_RESET_PARAMETERS: case ID_TB_RESET: ResetAllParameters(); return true;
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
    case ID_RESET_PARAMETERS: case ID_TB_RESET:
      return true;
    default: return false;
  }
}
