// Layouts of the blood-lead-against-media dialog and its result choice.
#pragma once

void RegisterBloodLeadDialogTemplates();
