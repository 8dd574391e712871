// The core's code page 1252 text at the Qt boundary.
#pragma once

#include <QString>

#include <string>

namespace plat {

// Code page 1252 text of the core as a QString, and back.
QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);

}  // namespace plat
