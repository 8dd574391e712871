// Layout of the multiple-runs dialog.
#pragma once

void RegisterMultiRunDialogTemplates();
