// Layout of the known-media prediction dialog.
#pragma once

void RegisterPredPbDialogTemplates();
