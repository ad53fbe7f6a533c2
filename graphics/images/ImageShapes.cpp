// The image engine's drawing operations and its reader: TEX, REC, ELL, LIN, FIL and GET.
//
// Shapes are drawn with the raster core's device contexts twice: into the
// colour bitmap in the engine's colours, and into the mask in their mask
// colours (white for a transparent colour, black for an opaque one), so
// that a transparent pixel stays black in the image and an opaque one is
// never hidden by the mask.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Numbers.h"
#include "graphics/World.h"
#include "graphics/images/ImageEngine.h"
#include "platform/raster/DisplayModel.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// The image popped for a drawing operation, duplicated: false when there
// is nothing to do or no bitmap could be made (the image is then pushed
// back unchanged, or the error is set).
struct Drawing {
  EngineImage image;
  OwnedBitmaps owned;
  explicit Drawing(Engine& E) : owned(E.W.gdi) {}
};

// Both surfaces of a drawing: the colour bitmap and, when there is one, the
// mask.
struct Surfaces {
  raster::DeviceContext colour;
  std::optional<raster::DeviceContext> mask;
};

Surfaces SurfacesOf(Engine& E, const OwnedBitmaps& owned) {
  Surfaces s{raster::DeviceContext(E.W.gdi.Get(owned.bitmap)), std::nullopt};
  if (auto m = E.W.gdi.Get(owned.mask)) s.mask.emplace(m);
  return s;
}

// A line from (x0, y0) to (x1, y1), both ends included, [width] wide.
void DrawLine(raster::DeviceContext& dc, raster::ColorRef colour, int width, int x0, int y0, int x1, int y1) {
  dc.SelectPen(raster::Pen::Solid(colour, width));
  dc.MoveTo(x0, y0);
  // Lines leave out their last pixel: the line is drawn one pixel beyond
  // its end in the direction of travel.
  const int dx = x1 - x0, dy = y1 - y0;
  int ex = x1 + (dx > 0) - (dx < 0), ey = y1 + (dy > 0) - (dy < 0);
  if (dx == 0 && dy == 0) ex = x1 + 1;
  dc.LineTo(ex, ey);
}

// REC and ELL: the rectangle's pixels (normalised), whether the shape is
// filled, and the drawing with the mask prepared. False when there is
// nothing to draw (the image was pushed back) or on an error.
bool BeginShape(Engine& E, Drawing& d, int& x, int& y, int& w, int& h, bool& filled) {
  std::vector<int> r;
  if (!E.stack.PopIntegerList(r, 4) || !E.stack.PopImage(d.image)) return false;
  x = r[0];
  y = r[1];
  w = r[2];
  h = r[3];
  if (w < 0) {
    x += w + 1;
    w = -w;
  }
  if (h < 0) {
    y += h + 1;
    h = -h;
  }
  const EngineImage& image = d.image;
  if (image.Empty() || (w == 0 && h == 0) || x >= image.width || y >= image.height || x + w - 1 < 0 ||
      y + h - 1 < 0) {
    E.PushUnchanged(image);
    return false;
  }
  const ImageColour &left = E.settings.left, &right = E.settings.right;
  filled = !E.settings.transparentPut || (!right.transparent && right.rgb != raster::kBlack);
  if (!E.Begin() || !E.Duplicate(image, d.owned)) return false;
  if ((left.transparent || (filled && right.transparent)) && !d.owned.mask) {
    if (!E.AddMask(d.owned, image.width, image.height)) return false;
  }
  return true;
}

}  // namespace

void OpText(Engine& E) {
  core::Interp& L = E.L;
  Node list = kNil;
  if (!E.stack.PopValue(list)) return;
  core::Rooted roots(L, list);
  const ImageColour left = E.settings.left, right = E.settings.right;
  if (list == kNil || core::IsEmptyList(L, list) || left == right) {
    E.PushUnchanged(EngineImage{});
    return;
  }
  core::BeginStringOutput(L);
  core::PrintListContents(L, list);
  std::string text = core::EndStringOutput(L).substr(0, 252);
  text += ' ';
  if (!E.Begin()) return;

  raster::Font font = E.W.gdi.Fonts().Stock(raster::StockFont::System);
  raster::FontHandle made;
  if (!E.settings.fontName.empty()) {
    raster::LogFont request;
    request.height = -raster::PointsToPixels(E.settings.fontSize);
    request.weight = E.settings.fontWeight;
    request.italic = E.settings.italic;
    request.faceName = E.settings.fontName;
    made = E.W.guarded.GuardedCreateFont(request);
    if (!made) {
      core::SetError(L, kErrNoResources);
      return;
    }
    font = *E.W.gdi.Get(made);
    E.W.gdi.Delete(made);
  }
  raster::DeviceContext measure;
  measure.SelectFont(font);
  const raster::Size extent = measure.GetTextExtent(text);
  const int w = std::min(std::max(extent.cx, 1), 300);
  const int h = std::min(std::max(extent.cy + extent.cy / 8, 1), 300);

  OwnedBitmaps owned(E.W.gdi);
  if (!E.Clear(owned, w, h, left.transparent)) return;
  Surfaces s = SurfacesOf(E, owned);
  auto draw = [&](raster::DeviceContext& dc, raster::ColorRef colour) {
    dc.SelectFont(font);
    dc.SetBkMode(raster::BkMode::Transparent);
    dc.SetTextColor(colour);
    dc.TextOut(0, 0, text);
  };
  draw(s.colour, left.rgb);
  if (s.mask && left.transparent != right.transparent) draw(*s.mask, left.MaskColour());
  EngineImage image;
  image.width = w;
  image.height = h;
  if (!E.Trim(image, owned)) return;
  E.PushMade(owned, 0, 0, image.width, image.height);
}

void OpRectangle(Engine& E) {
  Drawing d(E);
  int x, y, w, h;
  bool filled = false;
  if (!BeginShape(E, d, x, y, w, h, filled)) return;
  const ImageColour &left = E.settings.left, &right = E.settings.right;
  Surfaces s = SurfacesOf(E, d.owned);
  const int width = E.settings.penWidth;
  s.colour.SelectPen(raster::Pen::InsideFrame(left.rgb, width));
  s.colour.SelectBrush(filled ? raster::Brush::Solid(right.rgb) : raster::Brush::Null());
  s.colour.Rectangle(x, y, x + w, y + h);
  if (s.mask) {
    s.mask->SelectPen(raster::Pen::InsideFrame(left.MaskColour(), width));
    s.mask->SelectBrush(filled ? raster::Brush::Solid(right.MaskColour()) : raster::Brush::Null());
    s.mask->Rectangle(x, y, x + w, y + h);
  }
  E.PushMade(d.owned, d.image.hotX, d.image.hotY, d.image.width, d.image.height);
}

void OpEllipse(Engine& E) {
  Drawing d(E);
  int x, y, w, h;
  bool filled = false;
  if (!BeginShape(E, d, x, y, w, h, filled)) return;
  const ImageColour &left = E.settings.left, &right = E.settings.right;
  Surfaces s = SurfacesOf(E, d.owned);
  const int r = x + w - 1, b = y + h - 1;
  int width = E.settings.penWidth;
  if (w <= 1 || h <= 1) {
    DrawLine(s.colour, left.rgb, 1, x, y, r, b);
    if (s.mask) DrawLine(*s.mask, left.MaskColour(), 1, x, y, r, b);
  } else {
    raster::ColorRef fill = right.rgb, maskFill = right.MaskColour();
    if (2 * width >= w || 2 * width >= h) {
      // Too small for its outline: a disc in the left colour.
      width = 1;
      filled = true;
      fill = left.rgb;
      maskFill = left.MaskColour();
    }
    struct Box {
      int l, t, r, b;
    } const boxes[5] = {{x, y, r + 1, b + 1}, {x + 1, y + 1, r + 1, b + 1}, {x + 1, y + 1, r, b},
                        {x + 2, y + 2, r, b}, {x + 2, y + 2, r - 1, b - 1}};
    const Box box = boxes[width - 1];
    s.colour.SelectPen(raster::Pen::InsideFrame(left.rgb, width));
    s.colour.SelectBrush(filled ? raster::Brush::Solid(fill) : raster::Brush::Null());
    s.colour.Ellipse(box.l, box.t, box.r, box.b);
    if (s.mask) {
      s.mask->SelectPen(raster::Pen::InsideFrame(left.MaskColour(), width));
      s.mask->SelectBrush(filled ? raster::Brush::Solid(maskFill) : raster::Brush::Null());
      s.mask->Ellipse(box.l, box.t, box.r, box.b);
    }
  }
  E.PushMade(d.owned, d.image.hotX, d.image.hotY, d.image.width, d.image.height);
}

void OpLine(Engine& E) {
  std::vector<int> r;
  Drawing d(E);
  if (!E.stack.PopIntegerList(r, 4) || !E.stack.PopImage(d.image)) return;
  if (d.image.Empty()) {
    E.PushUnchanged(d.image);
    return;
  }
  const ImageColour& left = E.settings.left;
  if (!E.Begin() || !E.Duplicate(d.image, d.owned)) return;
  if (left.transparent && !E.AddMask(d.owned, d.image.width, d.image.height)) return;
  Surfaces s = SurfacesOf(E, d.owned);
  DrawLine(s.colour, left.rgb, E.settings.penWidth, r[0], r[1], r[0] + r[2], r[1] + r[3]);
  if (s.mask) DrawLine(*s.mask, left.MaskColour(), E.settings.penWidth, r[0], r[1], r[0] + r[2], r[1] + r[3]);
  E.PushMade(d.owned, d.image.hotX, d.image.hotY, d.image.width, d.image.height);
}

void OpFill(Engine& E) {
  std::vector<int> p;
  Drawing d(E);
  if (!E.stack.PopIntegerList(p, 2) || !E.stack.PopImage(d.image)) return;
  const EngineImage& image = d.image;
  const int x0 = p[0], y0 = p[1];
  const Pixels from = E.PixelsOf(image);
  if (image.Empty() || x0 < 0 || y0 < 0 || x0 >= image.width || y0 >= image.height ||
      !from.colour->Contains(x0, y0)) {
    E.PushUnchanged(image);
    return;
  }
  const ImageColour& left = E.settings.left;
  const raster::ColorRef k = from.colour->Pixel(x0, y0);
  const bool t = from.Bit(x0, y0);
  if (t == left.transparent && k == left.rgb) {
    E.PushUnchanged(image);
    return;
  }
  if (!E.Begin() || !E.Duplicate(image, d.owned)) return;
  if (left.transparent && !E.AddMask(d.owned, image.width, image.height)) return;
  const Pixels to{E.W.gdi.Get(d.owned.bitmap), E.W.gdi.Get(d.owned.mask)};
  // Every pixel of the region is reached: a pixel is painted when it is
  // taken from the stack, and the pending stack grows as it must.
  const int w = image.width, h = image.height;
  std::vector<std::uint8_t> seen(std::size_t(w) * std::size_t(h), 0);
  auto inRegion = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && from.colour->Contains(x, y) && !seen[std::size_t(y) * w + x] &&
           from.colour->Pixel(x, y) == k && from.Bit(x, y) == t;
  };
  static constexpr int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  const int steps = E.settings.diagonalFill ? 8 : 4;
  std::vector<std::pair<int, int>> pending = {{x0, y0}};
  seen[std::size_t(y0) * w + x0] = 1;
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    to.colour->SetPixel(x, y, left.rgb);
    if (to.mask) to.mask->SetBit(x, y, left.transparent);
    for (int i = 0; i < steps; ++i) {
      const int nx = x + kSteps[i][0], ny = y + kSteps[i][1];
      if (inRegion(nx, ny)) {
        seen[std::size_t(ny) * w + nx] = 1;
        pending.push_back({nx, ny});
      }
    }
  }
  E.PushMade(d.owned, image.hotX, image.hotY, w, h);
}

void OpGet(Engine& E) {
  std::vector<int> p;
  EngineImage image;
  if (!E.stack.PopIntegerList(p, 2) || !E.stack.PopImage(image)) return;
  const Pixels px = E.PixelsOf(image);
  const int x = p[0], y = p[1];
  if (image.Empty() || x < 0 || y < 0 || x >= image.width || y >= image.height || !px.colour->Contains(x, y)) {
    E.stack.PushNumber(core::NumberRecord::Integer(-1));
    return;
  }
  const raster::ColorRef c = px.colour->Pixel(x, y);
  const bool transparent = px.Bit(x, y);
  for (int i = 0; i < 16; ++i) {
    if (raster::StandardColor(i) != c) continue;
    E.stack.PushNumber(core::NumberRecord::Integer(!transparent ? i : c == raster::kBlack ? -1 : -2));
    return;
  }
  // Any other colour is its [r g b] list.
  core::Interp& L = E.L;
  Node list = kNil;
  core::Rooted roots(L, list);
  for (std::uint8_t part : {raster::BlueOf(c), raster::GreenOf(c), raster::RedOf(c)}) {
    Node n = core::LongintWord(L, part);
    list = core::Cons(L, n, list);
  }
  Operand o;
  o.kind = OperandKind::Value;
  o.value = list;
  E.stack.Push(o);
}

}  // namespace kestrawn::graphics
