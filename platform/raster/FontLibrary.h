// The fonts the raster core can draw with: bundled faces, stock fonts, matching and enumeration.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/Font.h"

namespace kestrawn::raster {

enum class StockFont { System, SystemFixed };

struct FontFamily {
  std::string name;  // Windows-1252
  std::uint8_t pitchAndFamily = 0;
  bool bundled = false;  // one of the faces compiled into the program
};

// The faces compiled into the program (DejaVu Sans, DejaVu Sans Mono and
// DejaVu Serif, each upright and bold) answer first, so that text looks and
// measures the same on every machine; the stock system font is DejaVu Sans
// Bold with a 16-pixel cell ("System"), the stock fixed font DejaVu Sans Mono
// with a 15-pixel cell and 8-pixel characters ("Fixedsys"). A face the
// program does not carry is taken from the machine's fonts through Qt when
// the machine has it. As on the platform, creating a font never fails for an
// unknown face: the face is then chosen by the requested pitch and family
// (fixed pitch or modern: DejaVu Sans Mono; Roman: DejaVu Serif; otherwise
// DejaVu Sans).
//
// Fonts need a QGuiApplication to exist (Qt reads the outlines); without one,
// CreateFont answers nothing and the stock fonts are null fonts.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  std::optional<Font> CreateFont(const LogFont& request) const;
  // The same font object every time for a kind.
  Font Stock(StockFont kind) const;

  // The families a face name can name: the bundled ones, "System",
  // "Fixedsys" and the machine's, sorted without regard to case.
  std::vector<FontFamily> EnumFontFamilies() const;
  // Whether [face] names one of those families (letter case ignored).
  bool HasFamily(std::string_view face) const;

  static LogFont StockLogFont(StockFont kind);

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

}  // namespace kestrawn::raster
