/*
 * Puts Qt's default locale to C once the C-library numeric step has run.
 */
#include "platform/qt/qtlocale.h"

#include <QLocale>

#include "platform/core/numlocale.h"

namespace plat {

void FixNumberLocale() {
  UseCNumericLocale();
  QLocale::setDefault(QLocale::c());
}

}  // namespace plat
