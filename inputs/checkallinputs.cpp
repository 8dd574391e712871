#include "engine/genbase.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"

// Each medium is built for the check alone, so its changed flag goes with it.
// Building it reads its file and reports a file it cannot read; that read is
// the one checked, so a failure is reported once.
BOOL CGenBase::CheckAllInputs() {
  {
    CAir air;
    if (!air.m_bReadOk || !air.ValidateData()) return 0;
  }
  {
    CDiet diet;
    if (!diet.m_bReadOk || !diet.ValidateData()) return 0;
  }
  {
    CWater water;
    if (!water.m_bReadOk || !water.ValidateData()) return 0;
  }
  // The soil/dust file decides, not what an earlier read left in memory (a
  // loaded input set may have changed the option).
  int dustOption = g_nDustOption;
  CSoil2::DustOptionInFile(dustOption);
  if (dustOption == 2) {
    CMulti multi;
    if (!multi.m_bReadOk || !multi.ValidateData()) return 0;
  }
  {
    CSoil2 soil;
    if (!soil.m_bReadOk || !soil.ValidateData()) return 0;
  }
  {
    CMaternal maternal;
    if (!maternal.m_bReadOk || !maternal.ValidateData()) return 0;
  }
  {
    CGiBio gi;
    if (!gi.m_bReadOk || !gi.ValidateData()) return 0;
  }
  {
    COther other;
    if (!other.m_bReadOk || !other.ValidateData()) return 0;
  }
  return 1;
}
