/*
 * Converts between QString and code page 1252 bytes by way of UTF-8.
 */
#include "platform/qt/qtcp1252.h"

#include "platform/core/cp1252.h"

namespace plat {

QString FromCp1252(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
std::string ToCp1252(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace plat
