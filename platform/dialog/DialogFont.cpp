// The dialog face and its base units.
#include "platform/dialog/DialogFont.h"

#include <map>
#include <memory>

#include "platform/raster/FontLibrary.h"
#include "platform/raster/LogFont.h"

namespace kestrawn::platform {

// Builds one font library on first use, caches a font for each point size, and measures the dialog
// base units from that cached font.
const raster::FontLibrary& DialogFontLibrary() {
  static const std::unique_ptr<raster::FontLibrary> library = std::make_unique<raster::FontLibrary>();
  return *library;
}

const raster::Font& DialogFont(int points) {
  static std::map<int, raster::Font> fonts;
  auto it = fonts.find(points);
  if (it != fonts.end()) return it->second;
  raster::LogFont request;
  // Points become pixels at 96 to the inch, rounded: 8 points give 804 / 72 = 11. The minus sign
  // asks for character height, not cell height.
  request.height = -((points * 96 + 36) / 72);
  request.weight = raster::kWeightNormal;
  request.pitchAndFamily = raster::kVariablePitch | raster::kFamilySwiss;
  request.faceName = "DejaVu Sans";
  raster::Font font = DialogFontLibrary().CreateFont(request).value_or(raster::Font());
  return fonts.emplace(points, font).first->second;
}

DialogUnits DialogBaseUnits(int points) {
  const raster::Font& font = DialogFont(points);
  if (font.IsNull()) return {};
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int width = font.TextExtent(kLetters).cx;
  DialogUnits units;
  // Average of 52 letters, rounded: a width of 312 gives (12 + 1) / 2 = 6.
  units.baseX = (width / 26 + 1) / 2;
  units.baseY = font.Metrics().height;
  return units;
}

}  // namespace kestrawn::platform
