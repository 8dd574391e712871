// Numbers never follow the user's locale: results, working files and dialog
// numbers are always written and read with a decimal point.
#pragma once

namespace plat {

// Fixes the C library's numeric category (printf, strtod) to "C". Qt sets the
// process locale from the environment when the application object is built,
// so call this after that.
void UseCNumericLocale();

}  // namespace plat
