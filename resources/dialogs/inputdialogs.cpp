/*
 * Groups the nine per-dialog registrations of res::dialogs into the single call that the UI side
 * makes once.
 */
#include "resources/dialogs/inputdialogs.h"

#include "resources/dialogs/dialogkit.h"

namespace res {

void RegisterInputDialogTemplates() {
  dialogs::RegisterAir();
  dialogs::RegisterDiet();
  dialogs::RegisterWater();
  dialogs::RegisterSoilDust();
  dialogs::RegisterMultipleSource();
  dialogs::RegisterGiBio();
  dialogs::RegisterGiBioNote();
  dialogs::RegisterMaternal();
  dialogs::RegisterAlternateSource();
}

}  // namespace res
