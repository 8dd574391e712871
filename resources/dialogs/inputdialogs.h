// Window layouts of the exposure-input dialogs and of the GI information note,
// registered by template id for plat::QtDialogWindow.
#pragma once

namespace res {

// Registers templates 101, 103, 104, 105, 106, 108, 156, 158 and 1197.
// Call once on the UI side before any of these dialogs is shown.
void RegisterInputDialogTemplates();

}  // namespace res
