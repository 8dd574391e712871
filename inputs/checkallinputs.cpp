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
BOOL CGenBase::CheckAllInputs() {
  {
    CAir air;
    if (!air.ReadData(-1, nullptr) || !air.ValidateData()) return 0;
  }
  {
    CDiet diet;
    if (!diet.ReadData(-1, nullptr) || !diet.ValidateData()) return 0;
  }
  {
    CWater water;
    if (!water.ReadData(-1, 0) || !water.ValidateData()) return 0;
  }
  // The soil/dust file decides, not what an earlier read left in memory (a
  // loaded input set may have changed the option).
  int dustOption = g_nDustOption;
  CSoil2::DustOptionInFile(dustOption);
  if (dustOption == 2) {
    CMulti multi;
    if (!multi.ReadData() || !multi.ValidateData()) return 0;
  }
  {
    CSoil2 soil;
    if (!soil.ReadData() || !soil.ValidateData()) return 0;
  }
  {
    CMaternal maternal;
    if (!maternal.ReadData() || !maternal.ValidateData()) return 0;
  }
  {
    CGiBio gi;
    if (!gi.ReadData() || !gi.ValidateData()) return 0;
  }
  {
    COther other;
    if (!other.ReadData() || !other.ValidateData()) return 0;
  }
  return 1;
}
