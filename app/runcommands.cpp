/*
 * Runs the Computation commands other than the single run. Each menu id and its toolbar twin open
 * the same modal dialog. HasComputationCommand accepts exactly the same ids, so a router can ask
 * first and then run.
 */
#include "app/runcommands.h"

#include "resources/ids.h"
#include "engine/graphrequest.h"
#include "runs/multirun.h"
#include "runs/findsoilconc.h"
#include "runs/bloodlead.h"
#include "runs/batchfile.h"

using namespace res;

bool RunComputationCommand(int id) {
  switch (id) {
    // One case per command and its toolbar twin.
    case ID_MULTIPLE_RUNS:
    case ID_TB_MULTIPLE_RUNS: {
      // Set before the dialog is built and not cleared here when it closes.
      g_bMultiRunGraph = 1;
      CMultiRun dlg;
      dlg.DoModal();
      return true;
    }
    case ID_FIND_SOIL_CONC:
    case ID_TB_FIND_SOIL: {
      FindSoilConc dlg;
      dlg.DoModal();
      return true;
    }
    case ID_BLOOD_VS_MEDIA:
    case ID_TB_BLOOD_VS_MEDIA: {
      CBloodLead dlg;
      dlg.DoModal();
      return true;
    }
    case ID_BATCH_RUN:
    case ID_TB_BATCH: {
      CBatchFile dlg;
      dlg.DoModal();
      return true;
    }
    // False lets the caller pass the id on to its next handler.
    default: return false;
  }
}

bool HasComputationCommand(int id) {
  switch (id) {
    // The same ids as above.
    case ID_MULTIPLE_RUNS:
    case ID_TB_MULTIPLE_RUNS:
      return true;
    case ID_FIND_SOIL_CONC:
    case ID_TB_FIND_SOIL:
      return true;
    case ID_BLOOD_VS_MEDIA:
    case ID_TB_BLOOD_VS_MEDIA:
      return true;
    case ID_BATCH_RUN:
    case ID_TB_BATCH:
      return true;
    // Kept in step with RunComputationCommand: an id added to one switch must be added to the
    // other.
    default: return false;
  }
}
