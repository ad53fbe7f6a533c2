// Font values: measures and outlines of Windows-1252 text.
#include "platform/raster/Font.h"

#include <QPainterPath>
#include <QTransform>

#include "platform/raster/detail/FontImpl.h"
#include "platform/raster/detail/GridFit.h"

namespace kestrawn::raster {

namespace {
const LogFont kNullLog{};
const std::string kNullFace;
const TextMetrics kNullMetrics{};
}  // namespace

const LogFont& Font::Log() const { return impl_ ? impl_->log : kNullLog; }
const std::string& Font::FaceName() const { return impl_ ? impl_->face : kNullFace; }
const TextMetrics& Font::Metrics() const { return impl_ ? impl_->metrics : kNullMetrics; }

int Font::Advance(std::uint8_t ch) const { return impl_ ? impl_->advances[ch] : 0; }

Size Font::TextExtent(std::string_view text) const {
  if (!impl_) return {};
  int width = 0;
  for (char c : text) width += impl_->advances[static_cast<std::uint8_t>(c)];
  return {width, impl_->metrics.height};
}

QPainterPath Font::TextOutline(std::string_view text) const {
  QPainterPath path;
  if (!impl_) return path;
  int x = 0;
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (impl_->glyphs[ch] != 0 || ch >= 0x20) {
      QPainterPath glyph;
      if (!impl_->gridFitted) {
        glyph = impl_->raw.pathForGlyph(impl_->glyphs[ch]);
      } else {
        if (!impl_->fittedMade[ch]) {
          // Fitted on the baseline at the left of the cell: the advances
          // and the baseline are whole pixels, so the fit holds wherever
          // the glyph is drawn on whole pixels.
          impl_->fittedGlyphs[ch] = detail::FitToPixelGrid(impl_->raw.pathForGlyph(impl_->glyphs[ch]));
          impl_->fittedMade[ch] = true;
        }
        glyph = impl_->fittedGlyphs[ch];
      }
      glyph.translate(x, 0);
      path.addPath(glyph);
    }
    x += impl_->advances[ch];
  }
  if (impl_->slant != 0) path = QTransform(1, 0, -impl_->slant, 1, 0, 0).map(path);
  return path;
}

}  // namespace kestrawn::raster
