// Layouts of the small dialogs the shell and every input dialog share.
#pragma once

void RegisterShellDialogTemplates();
