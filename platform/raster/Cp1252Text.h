// Windows-1252 text at the Qt boundary.
#pragma once

#include <string>
#include <string_view>

class QString;

namespace kestrawn::raster {

// Text inside Kestrawn is single bytes in Windows-1252; it becomes Unicode
// only when it is handed to Qt (font names, text to rasterise) and comes back
// through FromQString, where a character the code page lacks becomes
// [replacement].
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text, char replacement = '?');

}  // namespace kestrawn::raster
