#include "app/inputcommands.h"

#include "resources/ids.h"

using namespace res;

namespace {

// Builds the dialog with no parent, shows it modally and destroys it; the
// result is not used.
template <typename Dialog>
void ShowModal() {
  Dialog dlg;
  dlg.DoModal();
}

}  // namespace

bool RunInputCommand(int id) {
  switch (id) {
    // One case per command, e.g.: case ID_AIR_DATA: case ID_TB_AIR: ShowModal<CAir>(); return true;
    default: return false;
  }
}

bool HasInputCommand(int id) {
  switch (id) {
    // The same ids as above.
    default: return false;
  }
}
