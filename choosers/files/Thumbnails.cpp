// Thumbnail items of the image lists.
#include "choosers/files/Thumbnails.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/RasterOp.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

// Draws list items as a picture above a label, placed to fit the height worked out here. With a
// text line of 13 pixels an item is 81 high: the picture area takes rows 2 to 65, the label rows
// 67 to 79 and the black line row 80. The label stays clear of the right column and bottom row,
// where DrawThumbnail puts its lines.
int ThumbnailItemHeight(const raster::Font& font) {
  return font.Metrics().height + font.Metrics().externalLeading + kThumbnailSide + 4;
}

void DrawThumbnail(raster::GdiObjects& gdi, raster::DeviceContext& dc, const raster::Rect& item,
                   const graphics::PhaseEntry& phase) {
  auto colour = phase.bitmap ? gdi.Get(phase.bitmap) : nullptr;
  auto mask = phase.mask ? gdi.Get(phase.mask) : nullptr;
  auto xorPlane = phase.cursorXor ? gdi.Get(phase.cursorXor) : nullptr;
  const int width = phase.width, height = phase.height;
  if (width > 0 && height > 0 && (colour || xorPlane)) {
    // The longer side sets the scale: 128 by 32 gives 0.5 and so 64 by 16, while 20 by 20 keeps
    // its size. A very thin picture still gets one pixel.
    const double scale = std::min(1.0, double(kThumbnailSide) / std::max(width, height));
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    const int x = item.left + (item.Width() - w) / 2;
    const int y = item.top + 2 + (kThumbnailSide - h) / 2;
    const raster::StretchMode old = dc.SetStretchBltMode(raster::StretchMode::ColorOnColor);
    // A one-bit mask drawn on a colour surface takes the text colour for its 0 bits and the
    // background colour for its 1 bits, so the AND needs black and white here.
    const raster::ColorRef oldText = dc.SetTextColor(raster::kBlack);
    const raster::ColorRef oldBack = dc.SetBkColor(raster::kWhite);
    auto blit = [&](const raster::DeviceContext& source, std::uint32_t rop) {
      if (w == width && h == height) {
        dc.BitBlt(x, y, w, h, source, 0, 0, rop);
      } else {
        dc.StretchBlt(x, y, w, h, source, 0, 0, width, height, rop);
      }
    };
    if (mask) {
      // White mask pixels keep the background and black ones clear it, so the XOR that follows can
      // lay the picture in; the order matters.
      blit(raster::DeviceContext(mask), raster::kSrcAnd);
      if (xorPlane) {
        blit(raster::DeviceContext(xorPlane), raster::kSrcInvert);
      } else {
        blit(raster::DeviceContext(colour), raster::kSrcInvert);
      }
    } else if (colour) {
      blit(raster::DeviceContext(colour), raster::kSrcCopy);
    }
    dc.SetStretchBltMode(old);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
  }
  dc.SelectPen(raster::Pen::Solid(raster::kBlack));
  // LineTo leaves out its end point, so the second line draws the corner and runs to left - 1 to
  // reach the leftmost pixel.
  dc.MoveTo(item.right - 1, item.top);
  dc.LineTo(item.right - 1, item.bottom - 1);
  dc.LineTo(item.left - 1, item.bottom - 1);
}

void DrawThumbnailLabel(raster::DeviceContext& dc, const raster::Font& font, const raster::Rect& item,
                        std::string_view text, bool selected, bool focused, raster::ColorRef back) {
  const int line = font.Metrics().height + font.Metrics().externalLeading;
  const raster::Rect r{item.left, item.bottom - 1 - line, item.right - 1, item.bottom - 1};
  dc.FillRect(r, raster::Brush::Solid(selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHT) : back));
  std::string lower(text);
  // The cast keeps characters above 127 from reaching tolower as negative values, for which it is
  // undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  dc.SelectFont(font);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
  dc.TextOut(r.left + 2, r.top, lower);
  if (selected && focused) {
    dc.SelectPen(raster::Pen{raster::PenStyle::Dot, 1, raster::kBlack});
    dc.SelectBrush(raster::Brush::Null());
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
  }
}

}  // namespace kestrawn::choosers
