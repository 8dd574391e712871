// Layouts of the disclaimer, the user-mode choice and the About box.
#pragma once

void RegisterStartupDialogTemplates();
