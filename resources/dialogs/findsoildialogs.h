// Layout of the soil concentration search, and its busy cursor.
#pragma once

void RegisterFindSoilDialogTemplates();
