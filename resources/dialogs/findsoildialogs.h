// Layout of the soil concentration search, its busy cursor and its progress window.
#pragma once

#include <memory>

#include "runs/findsoilconc.h"

void RegisterFindSoilDialogTemplates();
// The progress window over a search dialog (which may have no window).
std::unique_ptr<IFindSoilProgress> MakeFindSoilProgressWindow(FindSoilConc& dialog);
