// Layouts of the batch file selection and the batch run.
#pragma once

void RegisterBatchDialogTemplates();
