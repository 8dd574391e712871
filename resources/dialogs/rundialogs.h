// Layouts of the run dialogs and the result choice.
#pragma once

void RegisterRunDialogTemplates();
