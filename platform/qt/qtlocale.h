// Numbers never follow the user's locale, neither in the C library nor in Qt.
#pragma once

namespace plat {

// Call after the QApplication is constructed: Qt sets the process locale from
// the environment then.
void FixNumberLocale();

}  // namespace plat
