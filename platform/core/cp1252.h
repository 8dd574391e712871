// Conversion between the 8-bit code page 1252 text the core keeps and UTF-8.
#pragma once

#include <string>

namespace plat {

std::string Cp1252ToUtf8(const std::string& text);
// Characters without a code page 1252 byte become '?'.
std::string Utf8ToCp1252(const std::string& text);

}  // namespace plat
