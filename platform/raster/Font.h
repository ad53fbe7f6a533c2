// A created font: the request, the face that answered it and its measures.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/raster/LogFont.h"
#include "platform/raster/Size.h"
#include "platform/raster/TextMetrics.h"

class QPainterPath;
class QRawFont;

namespace kestrawn::raster {

class FontLibrary;

// Fonts are made by FontLibrary and are immutable values, cheap to copy; a
// device context keeps a copy of the selected one. A default-constructed Font
// is the null font: it measures 0 and draws nothing.
//
// Layout is done in whole pixels, as the platform does it: every character
// of the Windows-1252 code page has an integer advance (its design advance
// at the font's size, rounded), and a text's extent is the sum of its
// characters' advances by the font's height. The pixels come from the
// glyph outlines, filled without antialiasing; the outlines of the bundled
// fixed face are fitted to the pixel grid first, so that its stems are all
// equally thick (see detail/GridFit.h).
class Font {
 public:
  Font() = default;

  bool IsNull() const { return impl_ == nullptr; }
  // The request the font was made from.
  const LogFont& Log() const;
  // The face that answers the request (Windows-1252), for example
  // "DejaVu Sans"; the stock fonts answer "System" and "Fixedsys".
  const std::string& FaceName() const;
  const TextMetrics& Metrics() const;

  int Advance(std::uint8_t ch) const;
  // Width: the sum of the advances; height: the font's height.
  Size TextExtent(std::string_view text) const;

  // The outline of [text] laid out from the origin, the origin on the
  // baseline at the left of the first character, y growing downward, in
  // pixels; italic fonts are slanted. Used by the device context's text
  // output, which turns it by the escapement.
  QPainterPath TextOutline(std::string_view text) const;

  friend bool operator==(const Font& a, const Font& b) { return a.impl_ == b.impl_; }

 private:
  friend class FontLibrary;
  struct Impl;
  explicit Font(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

}  // namespace kestrawn::raster
