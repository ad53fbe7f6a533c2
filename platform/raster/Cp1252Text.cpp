// Windows-1252 to QString and back, through the code-page table of the resources.
#include "platform/raster/Cp1252Text.h"

#include <QList>
#include <QString>

#include "resources/Cp1252.h"

namespace kestrawn::raster {

QString ToQString(std::string_view cp1252) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  for (char c : cp1252)
    out.append(QChar(static_cast<char16_t>(
        resources::Cp1252ToUnicode(static_cast<std::uint8_t>(c)))));
  return out;
}

std::string FromQString(const QString& text, char replacement) {
  std::string out;
  for (char32_t cp : text.toUcs4()) {
    const auto byte = resources::UnicodeToCp1252(cp);
    out += byte ? static_cast<char>(*byte) : replacement;
  }
  return out;
}

}  // namespace kestrawn::raster
