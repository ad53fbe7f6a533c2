// The line-style, palette-colour, fill-pattern and pen-width choosers.
#include "choosers/AttributeChoosers.h"

#include <algorithm>
#include <optional>

#include "choosers/ChooserDispatch.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/raster/Region.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

constexpr int kEdit = 104;
constexpr int kList = 106;
constexpr int kPreview = 111;
constexpr std::uint32_t kPaletteFlag = 0x01000000;

// For patterns 1 to 6; pattern 0 is solid.
constexpr raster::HatchStyle kFillHatches[] = {raster::HatchStyle::BDiagonal, raster::HatchStyle::Cross,
                                               raster::HatchStyle::DiagCross, raster::HatchStyle::FDiagonal,
                                               raster::HatchStyle::Horizontal, raster::HatchStyle::Vertical};

std::uintptr_t ValueItself(int v) { return static_cast<std::uintptr_t>(v); }
// The item number is not checked here; it must be an index into kPenWidths, as the range given by
// the pen-width chooser's SetupWindow ensures.
std::uintptr_t PenWidthOfItem(int item) { return static_cast<std::uintptr_t>(kPenWidths[item]); }

// The marker of a selected sample: a small arrow at the item's left edge.
void DrawMarker(const DrawItem& item) {
  raster::DeviceContext& dc = *item.dc;
  const raster::ColorRef ink = GetSysColor(COLOR_WINDOWTEXT);
  const int mid = (item.item.top + item.item.bottom) / 2;
  raster::Pen old = dc.SelectPen(raster::Pen::Solid(ink));
  // Five upright strokes, each a pixel shorter at both ends than the one before, form a triangle
  // that points right: the first runs from mid - 4 to mid + 5, the last from mid to mid + 1.
  for (int i = 0; i < 5; ++i) {
    dc.MoveTo(item.item.left + 2 + i, mid - 4 + i);
    dc.LineTo(item.item.left + 2 + i, mid + 5 - i);
  }
  dc.SelectPen(old);
}

// A horizontal sample line across the item, clipped to its drawing band.
void DrawSampleLine(const DrawItem& item, const raster::Pen& pen) {
  raster::DeviceContext& dc = *item.dc;
  // Clearing first also removes the marker of an item that has just lost its selection.
  ClearItem(item);
  // The marker takes the pixels from left + 2 to left + 6. The band for the line starts at left +
  // 14, so the marker must be drawn before the clip is set.
  if (item.itemState & ODS_SELECTED) DrawMarker(item);
  const raster::Rect& r = item.item;
  std::optional<raster::Region> oldClip = dc.ClipRegion();
  raster::Region band = raster::Region::FromRect(r.left + 14, r.top, r.right - 2, r.bottom);
  // The band is cut with the clip already in force, so that the sample does not paint outside the
  // area the caller allows. The band itself keeps a wide pen from running into the marker or the
  // neighbouring items.
  if (oldClip) band = raster::Region::Combine(band, *oldClip, raster::CombineMode::And);
  dc.SelectClipRgn(&band);
  // The gaps of a dashed or dotted pen then show the cleared item instead of being filled with the
  // background colour.
  raster::BkMode oldMode = dc.SetBkMode(raster::BkMode::Transparent);
  raster::Pen oldPen = dc.SelectPen(pen);
  const int y = (r.top + r.bottom) / 2;
  dc.MoveTo(r.left + 14, y);
  dc.LineTo(r.right - 2, y);
  dc.SelectPen(oldPen);
  dc.SetBkMode(oldMode);
  // A null region takes the clip away again when there was none before.
  dc.SelectClipRgn(oldClip ? &*oldClip : nullptr);
}

}  // namespace

// ---- line style ----

TLineStyleChooser::TLineStyleChooser(Window* parent, ChooserRequest& request, int style)
    : TValueListChooser(parent, "CHCIARY", request, 709), initial_(request.flags.runEnabled ? style : 0) {}

void TLineStyleChooser::SetupWindow() {
  TValueListChooser::SetupWindow();
  SetupCommon();
  SetText(environment::DialogText(27));
  // An item's number is its value here, so initial_ serves both as the edit's text and as the
  // selected item. The range 0 to 4 and the limit in IntegerUpTo must change together.
  AddValueList(kList, kEdit, std::to_string(initial_), 0, 4, 1, initial_, ValueItself, IntegerUpTo(4));
}

void TLineStyleChooser::DrawListItem(const DrawItem& item) {
  // The item data is cast straight to a pen style, so the numbers 0 to 4 must match the values of
  // raster::PenStyle.
  raster::Pen pen{static_cast<raster::PenStyle>(item.itemData), 1, GetSysColor(COLOR_WINDOWTEXT)};
  DrawSampleLine(item, pen);
}

// ---- palette colour ----

TPaletteColorChooser::TPaletteColorChooser(Window* parent, ChooserRequest& request, int index)
    : TPaletteColorChooser(parent, "CHCOLOROLD", request, 715, index) {}

// The initial index is taken as it comes, without a look at runEnabled; the registration for 243
// has already chosen 0 when nothing may run.
TPaletteColorChooser::TPaletteColorChooser(Window* parent, const char* templateName, ChooserRequest& request,
                                           std::uint16_t helpTopic, int initial)
    : TValueListChooser(parent, templateName, request, helpTopic), initial_(initial) {}

void TPaletteColorChooser::SetupWindow() {
  TValueListChooser::SetupWindow();
  SetupCommon();
  SetText(environment::DialogText(25));
  // Sixteen items, the same range that the mask 0x0F leaves in the registration, so the first
  // selection is always an item of the list.
  AddValueList(kList, kEdit, std::to_string(initial_), 0, 15, 4, initial_, ValueItself, IntegerUpTo(15));
}

void TPaletteColorChooser::DrawListItem(const DrawItem& item) {
  ClearItem(item);
  FillInset(item, 3, raster::StandardColor(static_cast<int>(item.itemData)));
  // The frame comes after the colour, so that the fill cannot cover it.
  if (item.itemState & ODS_SELECTED) FrameItem(item);
}

// ---- fill pattern ----

TFillPatternChooser::TFillPatternChooser(Window* parent, ChooserRequest& request, int pattern)
    : TValueListChooser(parent, "CHPATTERN", request, 713), initial_(request.flags.runEnabled ? pattern : 0) {}

void TFillPatternChooser::SetupWindow() {
  TValueListChooser::SetupWindow();
  SetupCommon();
  SetText(environment::DialogText(29));
  AddValueList(kList, kEdit, std::to_string(initial_), 0, 6, 2, initial_, ValueItself, IntegerUpTo(6));
}

void TFillPatternChooser::DrawListItem(const DrawItem& item) {
  raster::DeviceContext& dc = *item.dc;
  ClearItem(item);
  const int pattern = static_cast<int>(item.itemData);
  // Pattern 0 must be told apart first, because (0 - 1) % 6 is -1 and would index before the
  // table. Pattern 1 takes entry 0, BDiagonal, and pattern 6 takes entry 5, Vertical.
  raster::Brush brush = pattern == 0 ? raster::Brush::Solid(raster::StandardColor(0))
                                     : raster::Brush::Hatched(kFillHatches[(pattern - 1) % 6], raster::kBlack);
  raster::Brush oldBrush = dc.SelectBrush(brush);
  // Rectangle outlines with the current pen; a white one leaves the sample without a dark border
  // that could be taken for the selection frame.
  raster::Pen oldPen = dc.SelectPen(raster::Pen::Solid(raster::kWhite));
  const raster::Rect& r = item.item;
  dc.Rectangle(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  if (item.itemState & ODS_SELECTED) FrameItem(item);
}

// ---- pen width ----

void TWidthPreview::SetWidth(int width) {
  width_ = width;
  // Draw reads width_ only when the control is painted, so a new width needs a repaint to show.
  Invalidate();
}

void TWidthPreview::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  StaticControl::Draw(dc, background);
  const raster::Rect c = ToRaster(ClientRect());
  std::optional<raster::Region> oldClip = dc.ClipRegion();
  // The outermost pixel on each side stays as StaticControl::Draw left it, however wide the pen
  // is.
  raster::Region inside = raster::Region::FromRect(1, 1, c.right - 1, c.bottom - 1);
  dc.SelectClipRgn(&inside);
  dc.FillRect({1, 1, c.right - 1, c.bottom - 1}, raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
  raster::Pen oldPen = dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWTEXT), width_));
  // Both ends are drawn in by half the width, so the line's thick ends stay inside the box: with
  // width 10 it runs from y = 7 to 8 pixels above the bottom.
  dc.MoveTo(c.right / 2, width_ / 2 + 2);
  dc.LineTo(c.right / 2, c.bottom - width_ / 2 - 3);
  dc.SelectPen(oldPen);
  dc.SelectClipRgn(oldClip ? &*oldClip : nullptr);
}

TPenWidthChooser::TPenWidthChooser(Window* parent, ChooserRequest& request, int width)
    : TValueListChooser(parent, "CHHRUBKY", request, 711), initial_(request.flags.runEnabled ? width : 1) {}

Control* TPenWidthChooser::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // The preview must be made as this class, since Preview looks it up by type and EditChanged sets
  // its width through it.
  if (t.id == kPreview) return new TWidthPreview(this, t, rect);
  return TValueListChooser::MakeControl(t, rect);
}

TWidthPreview* TPenWidthChooser::Preview() const { return ItemAs<TWidthPreview>(kPreview); }

void TPenWidthChooser::SetupWindow() {
  TValueListChooser::SetupWindow();
  SetupCommon();
  // Unlike in the other choosers, an item's number is not its value, so the item to select has to
  // be searched for.
  SetText(environment::DialogText(28));
  // The last item of that width, or none for a width the list lacks.
  int selected = -1;
  for (int i = 0; i < static_cast<int>(kPenWidths.size()); ++i)
    if (kPenWidths[i] == initial_) selected = i;
  // The edit shows the current width even when no item is selected. AnyInteger lets the user type
  // a width that is not in the list, where the other choosers stop at their last item.
  AddValueList(kList, kEdit, std::to_string(initial_), 0, static_cast<int>(kPenWidths.size()) - 1, 1, selected,
               PenWidthOfItem, AnyInteger());
}

void TPenWidthChooser::DrawListItem(const DrawItem& item) {
  // The item data is already the width, put there by PenWidthOfItem, and not an index into
  // kPenWidths.
  DrawSampleLine(item, raster::Pen::Solid(GetSysColor(COLOR_WINDOWTEXT), static_cast<int>(item.itemData)));
}

void TPenWidthChooser::EditChanged(int) {
  // The preview is null if the dialog has no such control, and the edit then works without it.
  if (TWidthPreview* preview = Preview()) {
    std::optional<long> width = GetDlgItemInt(kEdit, false);
    // Text that is not a number, such as an empty edit, gives the preview width 0.
    preview->SetWidth(width ? static_cast<int>(*width) : 0);
  }
}

// ---- registration ----

void InstallAttributeChoosers(ChooserDispatch& dispatch) {
  // The current pen pattern is fetched in any case; the constructor drops it for 0 when runEnabled
  // is off. The fill pattern and pen width below work the same way, the width falling back to 1.
  dispatch.Register(188, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TLineStyleChooser>(r.parent, r, graphics::CurrentPenPattern(c.L)));
  });
  dispatch.Register(243, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    // Without runEnabled the turtle is not asked. The flag lies above the low four bits, so the
    // mask leaves 0 and the chooser starts at the first colour.
    const std::uint32_t colour = r.flags.runEnabled ? graphics::CurrentShapeColor(c.L) : kPaletteFlag;
    return ExecChooser(std::make_unique<TPaletteColorChooser>(r.parent, r, static_cast<int>(colour & 0x0F)));
  });
  dispatch.Register(202, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TFillPatternChooser>(r.parent, r, graphics::CurrentFillPattern(c.L)));
  });
  dispatch.Register(174, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TPenWidthChooser>(r.parent, r, graphics::CurrentPenWidth(c.L)));
  });
}

}  // namespace kestrawn::choosers
