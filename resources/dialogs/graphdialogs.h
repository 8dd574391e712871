// Layout of the curve-options dialog of the probability graphs.
#pragma once

void RegisterGraphDialogTemplates();
