// Drawing boxes: the picture of a box's value, the slider glyphs and thumbs, and a box's snapshot.
#include <algorithm>
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/boxes/BoxLayout.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/boxes/Sliders.h"
#include "graphics/images/Pictures.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Draws on the colour bitmap and, for a transparent box, in black on its
// mask as well, so that whatever is drawn is opaque.
class BoxPainter {
 public:
  BoxPainter(std::shared_ptr<raster::ColorBitmap> bitmap, std::shared_ptr<raster::MonoBitmap> mask)
      : colour_(std::move(bitmap)) {
    if (mask) mask_.emplace(std::move(mask));
    // With a transparent background mode TextOut draws the letter strokes alone; otherwise each
    // character cell would be painted over the box's colour, and on the mask as well.
    for (raster::DeviceContext* dc : Dcs()) dc->SetBkMode(raster::BkMode::Transparent);
  }

  std::vector<raster::DeviceContext*> Dcs() {
    std::vector<raster::DeviceContext*> v{&colour_};
    if (mask_) v.push_back(&*mask_);
    return v;
  }
  raster::DeviceContext& Colour() { return colour_; }

  void Rect(int l, int t, int r, int b, raster::ColorRef border, std::optional<raster::ColorRef> fill) {
    colour_.SelectPen(raster::Pen::Solid(border));
    colour_.SelectBrush(fill ? raster::Brush::Solid(*fill) : raster::Brush::Null());
    colour_.Rectangle(l, t, r, b);
    if (mask_) {
      mask_->SelectPen(raster::Pen::Solid(raster::kBlack));
      // Without a fill the interior of the mask stays as it was, so a bare frame makes only its
      // border opaque.
      mask_->SelectBrush(fill ? raster::Brush::Solid(raster::kBlack) : raster::Brush::Null());
      mask_->Rectangle(l, t, r, b);
    }
  }
  void Lines(std::initializer_list<raster::Point> points, raster::ColorRef colour) {
    const std::vector<raster::Point> v(points);
    colour_.SelectPen(raster::Pen::Solid(colour));
    colour_.Polyline(v);
    if (mask_) {
      mask_->SelectPen(raster::Pen::Solid(raster::kBlack));
      mask_->Polyline(v);
    }
  }
  void Text(int x, int y, std::string_view text, raster::ColorRef colour) {
    colour_.SetTextColor(colour);
    colour_.TextOut(x, y, text);
    if (mask_) {
      mask_->SetTextColor(raster::kBlack);
      mask_->TextOut(x, y, text);
    }
  }
  void SelectFont(const raster::Font& font) {
    for (raster::DeviceContext* dc : Dcs()) dc->SelectFont(font);
  }
  void SetTextAlign(unsigned align) {
    for (raster::DeviceContext* dc : Dcs()) dc->SetTextAlign(align);
  }

 private:
  raster::DeviceContext colour_;
  std::optional<raster::DeviceContext> mask_;
};

// The raised thumb with its sunken inner square.
std::shared_ptr<raster::ColorBitmap> MakeGlyph(int side) {
  const int s = std::max(side, 1), d = s / 3;
  std::optional<raster::ColorBitmap> made = raster::ColorBitmap::Create(s, s);
  if (!made) return nullptr;
  auto bitmap = std::make_shared<raster::ColorBitmap>(std::move(*made));
  raster::DeviceContext dc(bitmap);
  dc.SelectPen(raster::Pen::Solid(raster::kBlack));
  dc.SelectBrush(raster::Brush::Solid(raster::StandardColor(7)));
  dc.Rectangle(0, 0, s, s);
  auto lines = [&](std::initializer_list<raster::Point> p, int colour) {
    const std::vector<raster::Point> v(p);
    dc.SelectPen(raster::Pen::Solid(raster::StandardColor(colour)));
    dc.Polyline(v);
  };
  lines({{1, s - 2}, {s - 2, s - 2}, {s - 2, 0}}, 8);
  // The inner square takes the two colours the other way round, 8 at its top and left and 15 at
  // its bottom and right, so it looks sunken where the outer edge looks raised.
  lines({{d, s - d - 1}, {d, d}, {s - d - 1, d}}, 8);
  lines({{1, s - 3}, {1, 1}, {s - 2, 1}}, 15);
  lines({{d + 1, s - d - 1}, {s - d - 1, s - d - 1}, {s - d - 1, d - 1}}, 15);
  return bitmap;
}

// The slider's value for its picture: clamped into the range, and written
// back to the variable when it was a number outside it or not an integer.
// A value that is not a number is left alone and shows at the minimum.
int SliderValue(core::Interp& L, Node turtle, Node entry) {
  const TurtleRecord* t = TurtleAt(L, turtle);
  const int min = t->sliderMin, max = t->sliderMax;
  Node value = core::At<core::WordRecord>(L, entry)->value;
  std::int32_t n = 0;
  if (!BoxIntegerValue(L, value, n)) return min;
  // In the range 0 to 10, a value of 12 shows as 10 and the variable becomes 10; a 7 held as an
  // integer word is left untouched.
  const int clamped = std::clamp<std::int32_t>(n, min, max);
  core::NumberRecord r;
  // BoxIntegerValue may yield an integer for something that is not an integer word, so the form of
  // the value is tested too and such a value is written back even when it lies in the range.
  const bool integerWord = core::IsWord(L, value) && !core::IsPicture(L, value) && core::ParseNumber(L, value, r) &&
                           r.IsInteger();
  if (clamped != n || !integerWord) {
    Node word = core::LongintWord(L, clamped);
    core::At<core::WordRecord>(L, entry)->value = word;
    core::NoteAppeared(L, entry, core::Thing::Value);
  }
  return clamped;
}

}  // namespace

void MakeSliderGlyphs(core::Interp& L, int captionHeight) {
  TurtleWorld& W = World(L);
  BoxMetrics& m = W.boxes.metrics;
  raster::DeviceContext dc;
  dc.SelectFont(W.gdi.Fonts().Stock(raster::StockFont::SystemFixed));
  const raster::TextMetrics tm = dc.GetTextMetrics();
  if (tm.maxCharWidth > 0 && tm.height > 0) {
    m.charWidth = tm.maxCharWidth;
    m.charHeight = tm.height + tm.externalLeading;
  }
  if (captionHeight > 1) m.titleHeight = captionHeight - 1;
  // Made after the metrics are set, since both sides come from them: with the default 8 by 15
  // characters each thumb is 15 pixels square (2 * 8 - 1 = 15).
  W.boxes.horizontalThumb = MakeGlyph(m.charHeight);
  W.boxes.verticalThumb = MakeGlyph(2 * m.charWidth - 1);
}

// Corrects the slider's value, lays out the text, stores the actual size and thumb position in the
// record, then draws on new bitmaps. The thumb itself is not drawn here: StampThumb adds it at the
// flush and BoxSnapshot in its copy. A variable without a value, or bitmaps that cannot be made,
// give the empty image.
Node RenderBox(core::Interp& L, Node turtle, bool refreshOnly, Node entry) {
  TurtleWorld& W = World(L);
  const BoxMetrics& m = W.boxes.metrics;
  core::Rooted roots(L, turtle, entry);
  if (entry == kNil || core::At<core::WordRecord>(L, entry)->value == kNil) return TurtleSetOf(L).emptyImage;

  const bool ranged = TurtleAt(L, turtle)->sliderMin != TurtleAt(L, turtle)->sliderMax;
  const int value = ranged ? SliderValue(L, turtle, entry) : 0;
  // Read after SliderValue, which may have put a new word in the variable; the layout must print
  // the corrected value.
  Node v = core::At<core::WordRecord>(L, entry)->value;
  const BoxLayout layout = LayoutBoxText(L, v, *TurtleAt(L, turtle), true);

  TurtleRecord* t = TurtleAt(L, turtle);
  const bool slider = layout.mode == kBoxSlider && ranged;
  int columns = layout.columns, rows = layout.rows;
  bool title = (t->boxByte & kBoxNoTitle) == 0;
  int width = 0, bodyHeight = 0;
  if (slider) {
    const SliderGeometry g = ComputeSliderGeometry(t->boxCols, t->boxRows, t->nameLength, title, value,
                                                   t->sliderMin, t->sliderMax, m);
    columns = g.columns;
    rows = g.rows;
    title = g.title;
    width = g.width;
    bodyHeight = g.bodyHeight;
    t->sliderThumb[0] = static_cast<std::int16_t>(g.thumbX);
    t->sliderThumb[1] = static_cast<std::int16_t>(g.thumbY);
  } else {
    // With 8 by 15 characters, 10 columns and 2 rows give a width of 83 and a body of 34: the text
    // plus a few pixels for the frame and the gap inside it.
    width = columns * m.charWidth + 3;
    bodyHeight = rows * m.charHeight + 4;
  }
  t->boxActualCols = static_cast<std::uint8_t>(columns);
  t->boxActualRows = static_cast<std::uint8_t>(rows);
  // The thumb is not part of the picture and its new position is already in the record, so a
  // refresh can answer the old picture and save the drawing.
  if (slider && refreshOnly && t->shape != kNil && t->shape != TurtleSetOf(L).emptyImage &&
      PictureLength(L, t->shape) > 0)
    return t->shape;

  const int top = title ? m.titleHeight : 0;
  const int height = bodyHeight + top;
  const std::uint8_t background = t->boxBackground;
  // Backgrounds 1 to 16 are standard colours 0 to 15, 255 is transparent, and the rest, 0
  // included, are white.
  const bool transparent = background == 255;
  OwnedBitmaps owned(W.gdi);
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(width, height);
  if (transparent) owned.mask = W.guarded.GuardedCreateBitmap(width, height);
  if (!owned.bitmap || (transparent && !owned.mask)) return TurtleSetOf(L).emptyImage;
  auto bitmap = W.gdi.Get(owned.bitmap);
  auto mask = transparent ? W.gdi.Get(owned.mask) : nullptr;
  raster::ColorRef textColour = raster::kBlack;
  if (transparent) {
    // A transparent box starts as black pixels under a mask that is set throughout; BoxPainter
    // then clears the mask to black wherever it draws.
    bitmap->Fill(raster::kBlack);
    mask->Fill(true);
  } else if (background >= 1 && background <= 16) {
    bitmap->Fill(raster::StandardColor(background - 1));
    if (background == 1) textColour = raster::StandardColor(15);
  } else {
    bitmap->Fill(raster::kWhite);
  }

  t = TurtleAt(L, turtle);
  const std::uint8_t byte = t->boxByte;
  const int margin = t->boxMargin;
  const std::string name(TurtleName(t));
  BoxPainter paint(bitmap, mask);
  paint.SelectFont(W.gdi.Fonts().Stock(raster::StockFont::SystemFixed));
  if ((byte & kBoxNoFrame) == 0) paint.Rect(0, 0, width, height, raster::kBlack, std::nullopt);
  // The bar is one pixel taller than top, so its lower border falls on the body's first row and
  // the two share one line.
  if (title) paint.Rect(0, 0, width, m.titleHeight + 1, raster::kBlack, m.captionColor);

  if (!slider) {
    int x = 2, shownColumns = columns;
    // A positive margin indents the text and costs columns: margin 2 in a box of 10 columns starts
    // at x 18 and shows 8. A negative one drops characters from the left of each line instead.
    if (margin > 0) {
      x += margin * m.charWidth;
      shownColumns = std::max(columns - margin, 0);
    }
    int y = 2 + top;
    int line = 0;
    const std::string& text = layout.text;
    // Only whole lines are drawn. Two rows of 15 without a title give a height of 34: the lines go
    // at y 2 and 17, and at 32 another no longer fits.
    for (std::size_t i = 0; i <= text.size() && y + m.charHeight <= height - 2;) {
      std::size_t end = text.find('\r', i);
      if (end == std::string::npos) end = text.size();
      // Lines above the offset are walked without moving y, so the first one shown lands at the
      // top.
      if (line >= layout.offset) {
        std::string_view s(text.data() + i, end - i);
        if (layout.mode == kBoxOutputColour && s.find('[') != std::string_view::npos) {
          // The margin is handed to ColouredRuns instead of being cut off here, because cutting
          // the raw line could split a colour code or count its characters as text.
          for (const ColouredRun& run : ColouredRuns(s, std::max(-margin, 0), shownColumns))
            paint.Text(x + run.column * m.charWidth, y, run.text,
                       run.colour == 0 ? textColour : raster::StandardColor(run.colour));
        } else {
          if (margin < 0) s.remove_prefix(std::min<std::size_t>(s.size(), -margin));
          s = s.substr(0, std::min<std::size_t>(s.size(), shownColumns));
          paint.Text(x, y, s, textColour);
        }
        y += m.charHeight;
      }
      ++line;
      if (end >= text.size()) break;
      i = end + 1;
      if (i < text.size() && text[i] == '\n') ++i;
    }
  } else if (!transparent) {
    const int H = bodyHeight, tt = top, Wd = width;
    // The body's edges have 8 at the top and left and 15 at the bottom and right, which makes it
    // look sunken, the reverse of the thumb's outer edge.
    paint.Lines({{1, H + tt - 2}, {1, tt + 1}, {Wd - 1, tt + 1}}, raster::StandardColor(8));
    paint.Lines({{2, H + tt - 2}, {Wd - 2, H + tt - 2}, {Wd - 2, tt + 2}}, raster::StandardColor(15));
  }
  if (title) {
    paint.SelectFont(W.gdi.Fonts().Stock(raster::StockFont::System));
    const int h = paint.Colour().GetTextExtent(name).cy;
    paint.SetTextAlign(raster::kTaCenter | raster::kTaTop);
    paint.Text(width / 2, (m.titleHeight + 1 - h) / 2, name, m.captionTextColor);
  }

  Node image = NewImageNode(L, owned, 0, 0, width, height);
  // The image is kept rooted while NewPictureOf makes the node that will hold it.
  core::Rooted imageRoot(L, image);
  return NewPictureOf(L, std::span<const Node>(&image, 1));
}

namespace {

// The flush's thumb of a slider, copied over the box's picture.
void StampThumb(core::Interp& L, Node turtle, const PixelRect& entry, raster::Point at, const raster::Rect* clip) {
  TurtleWorld& W = World(L);
  const TurtleRecord* t = TurtleAt(L, turtle);
  if (t->sliderMin == t->sliderMax || t->shape == TurtleSetOf(L).emptyImage) return;
  const bool vertical = IsVerticalSlider(*t);
  const std::shared_ptr<raster::ColorBitmap>& glyph = vertical ? W.boxes.verticalThumb : W.boxes.horizontalThumb;
  if (!glyph) return;
  const int side = glyph->Width();
  const int x = at.x + t->sliderThumb[0], y = at.y + t->sliderThumb[1];
  // This rectangle names its last pixel, hence side - 1, while the raster::Rect below ends one
  // past it and uses side.
  if (!RectsMeet(entry, PixelRect{x, y, x + side - 1, y + side - 1})) return;
  const PixelRect& compose = W.canvas.ComposeRect();
  raster::Rect place{x - compose.left, y - compose.top, x - compose.left + side, y - compose.top + side};
  if (clip) place = place.Intersected(*clip);
  if (place.IsEmpty()) return;
  const raster::DeviceContext source(glyph);
  // The source corner moves with the clipping: a thumb at 10 clipped to start at 14 is copied from
  // its own column 4.
  W.canvas.ScratchDc().BitBlt(place.left, place.top, place.Width(), place.Height(), source,
                              place.left - (x - compose.left), place.top - (y - compose.top), raster::kSrcCopy);
}

}  // namespace

// Copies the first image of the box's picture into new bitmaps and puts in the slider's thumb,
// which the live picture lacks. A box without a picture gives the empty image; bitmaps that cannot
// be made set error 261 and give kNil.
Node BoxSnapshot(core::Interp& L, Node turtle) {
  TurtleWorld& W = World(L);
  core::Rooted root(L, turtle);
  const TurtleRecord* t = TurtleAt(L, turtle);
  if (PictureLength(L, t->shape) < 1) return TurtleSetOf(L).emptyImage;
  const ImageView image = ReadImage(L, PictureImage(L, t->shape, 0));
  const int w = std::min(image.width, kMaxImageSide), h = std::min(image.height, kMaxImageSide);
  OwnedBitmaps owned(W.gdi);
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(std::max(w, 1), std::max(h, 1));
  if (image.mask) owned.mask = W.guarded.GuardedCreateBitmap(std::max(w, 1), std::max(h, 1));
  if (!owned.bitmap || (image.mask && !owned.mask)) {
    core::SetError(L, 261);
    return kNil;
  }
  raster::DeviceContext target(W.gdi.Get(owned.bitmap));
  if (auto source = W.gdi.Get(image.bitmap)) target.BitBlt(0, 0, w, h, raster::DeviceContext(source), 0, 0, raster::kSrcCopy);
  const bool slider = (t->boxByte & kBoxModeMask) == kBoxSlider && t->sliderMin != t->sliderMax;
  const auto& glyph = IsVerticalSlider(*t) ? W.boxes.verticalThumb : W.boxes.horizontalThumb;
  const int tx = t->sliderThumb[0], ty = t->sliderThumb[1];
  if (slider && glyph) target.BitBlt(tx, ty, glyph->Width(), glyph->Height(), raster::DeviceContext(glyph), 0, 0, raster::kSrcCopy);
  if (image.mask) {
    raster::DeviceContext maskTarget(W.gdi.Get(owned.mask));
    if (auto source = W.gdi.Get(image.mask))
      maskTarget.BitBlt(0, 0, w, h, raster::DeviceContext(source), 0, 0, raster::kSrcCopy);
    // Black in the mask makes the thumb's whole square opaque, even over a transparent part of the
    // box.
    if (slider && glyph) maskTarget.PatBlt(tx, ty, glyph->Width(), glyph->Height(), raster::kBlackness);
  }
  Node made = NewImageNode(L, owned, image.hotX, image.hotY, w, h);
  core::Rooted madeRoot(L, made);
  return NewPictureOf(L, std::span<const Node>(&made, 1));
}

void InstallBoxes(core::Interp& L) {
  TurtleWorld& W = World(L);
  W.boxHooks.stampThumb = StampThumb;
  W.boxHooks.showBox = [](core::Interp& L, const std::string& name, bool render) {
    Node entry = core::FindWordByName(L, name);
    if (entry == kNil) return;
    if ((core::At<core::WordRecord>(L, entry)->flags & core::kFlagBoxBound) == 0) return;
    Node t = FindTurtle(L, name);
    if (t == kNil || TurtleAt(L, t)->boxByte == 0) {
      // The variable is still marked as boxed but its box is gone, so the mark is cleared and
      // later calls stop at the flag test above.
      core::At<core::WordRecord>(L, entry)->flags &= ~core::kFlagBoxBound;
      return;
    }
    core::Rooted roots(L, t, entry);
    BeginTurtleBatch(L);
    // The old image is erased while the record still describes it; only then do visibility and
    // shape change, and the new image is drawn before the batch is flushed.
    EraseTurtleImage(L, t);
    TurtleAt(L, t)->visible = 1;
    if (render) {
      Node shape = RenderBox(L, t, true, entry);
      TurtleAt(L, t)->shape = shape;
    }
    DrawTurtleImage(L, t);
    FlushTurtleBatch(L);
  };
  int caption = 0;
  if (core::MetricsService* metrics = L.host.Metrics()) caption = metrics->SystemMetric(4);
  // Without a usable metric 20 is passed, which gives a title bar height of 19.
  MakeSliderGlyphs(L, caption > 0 ? caption : 20);
}

}  // namespace kestrawn::graphics
