// Layouts of the beginner wizard: its hidden host, the sheet, the welcome page
// and the calculation page.
#pragma once

void RegisterWizardDialogTemplates();
