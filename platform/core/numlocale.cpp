#include "platform/core/numlocale.h"

#include <clocale>
#include <locale>

namespace plat {

void UseCNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
  // Streams built from the global C++ locale format numbers with it.
  std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
}

}  // namespace plat
