// The colour chooser.
#include "choosers/ColorChooser.h"

#include <cctype>
#include <optional>
#include <string>

#include "choosers/ChooserDispatch.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/Beep.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// Lets the user type a colour, pick one from a list or mix it with three bars, and registers that
// dialog for three primitive codes. The edit and the bars meet in colour_: EditChanged and
// BarsChanged each work out a new colour, return when it equals colour_, and store it before they
// write to the other side. That order ends the echo between them, helped by barsFollow_, which
// mutes the bars while the edit moves them. SetupWindow turns the starting colour into the edit's
// first text. Two text checks, one for typing and one for closing, decide what the edit may hold.
constexpr int kEdit = 104, kList = 106, kSwatch = 115;
constexpr int kFirstBar = 116;
constexpr std::uint16_t kHelpTopic = 706;
constexpr std::uint32_t kPaletteFlag = 0x01000000;
// A value no colour has, so that the first change of the edit applies.
constexpr raster::ColorRef kNoColour = 0xFF000000;
// Dark red, dark green and dark blue behind the bars.
constexpr int kBarColourIndex[] = {4, 2, 1};

// DrawListItem reads an item's data as a standard colour index, so each value stands for itself.
std::uintptr_t ValueItself(int v) { return static_cast<std::uintptr_t>(v); }

// Red goes into the low byte: Rgb(255, 0, 0) is 0x0000FF. Each part must already be at most 255,
// or it spills into its neighbour.
raster::ColorRef Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Only an exact match counts; of equal standard colours the lowest index would win.
std::optional<int> StandardIndexOf(raster::ColorRef c) {
  for (int i = 0; i < 16; ++i)
    if (raster::StandardColor(i) == c) return i;
  return std::nullopt;
}

// Whether [text] is "[r g b]", or with [complete] false a beginning of it.
bool ListText(std::string_view text, bool complete) {
  // Starts behind the "[", which the caller has already checked.
  std::size_t i = 1;
  for (int n = 0; n < 3; ++n) {
    std::size_t digits = 0;
    unsigned value = 0;
    // Stops after three digits, so a fourth one fails as a wrong separator below: "[1234" is
    // refused at the "4".
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 3) {
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
      ++digits;
      ++i;
    }
    if (value > 255) return false;
    // Text that ends inside the list, such as "[255 0", is a valid beginning but not a complete
    // list. This must come before text[i] is read below.
    if (i == text.size()) return !complete;
    if (digits == 0 || text[i] != (n < 2 ? ' ' : ']')) return false;
    ++i;
  }
  // Refuses anything behind the "]", as in "[1 2 3]4".
  return i == text.size();
}

bool ColorText(std::string_view text, bool complete) {
  if (text.empty()) return !complete;
  // "0" alone passes, "07" does not.
  if (text.size() >= 2 && text[0] == '0') return false;
  if (text[0] == '[') return ListText(text, complete);
  unsigned value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Leaving at the first value above 15 also keeps a long row of digits from overflowing.
    if (value >= 16) return false;
  }
  return true;
}

}  // namespace

bool ColorTypingText(std::string_view text) { return ColorText(text, false); }
bool ColorClosingText(std::string_view text) { return ColorText(text, true); }

// ---- the bars ----

TColorScrollBar::TColorScrollBar(TColorChooser& owner, const ControlTemplate& t, Rect rect)
    : TScrollBarControl(&owner, t, rect), owner_(owner) {}

// The base class sets up first; the range then matches one colour byte, so that positions can go
// into Rgb as they are.
void TColorScrollBar::SetupWindow() {
  TScrollBarControl::SetupWindow();
  SetRange(0, 255);
}

// The position is stored before the chooser is told, because BarsChanged reads it back from all
// three bars.
void TColorScrollBar::SetPosition(int position) {
  TScrollBarControl::SetPosition(position);
  owner_.BarsChanged();
}

// ---- the chooser ----

TColorChooser::TColorChooser(Window* parent, ChooserRequest& request, std::uint32_t colour)
    : TValueListChooser(parent, "CHCOLOR", request, kHelpTopic),
      initialIndex_((colour >> 24 & 0x0F) == 1 ? static_cast<std::uint8_t>(colour & 0x0F) : 255),
      colour_(initialIndex_ == 255 ? colour : 0),
      barBrushes_{raster::Brush::Solid(raster::StandardColor(kBarColourIndex[0])),
                  raster::Brush::Solid(raster::StandardColor(kBarColourIndex[1])),
                  raster::Brush::Solid(raster::StandardColor(kBarColourIndex[2]))} {}

const MessageTable& TColorChooser::Table() {
  static const MessageTable table = MessageTable::Of<TColorChooser>(
      &TValueListChooser::Table(),
      {{WM_HSCROLL, &TColorChooser::OnScroll}, {WM_CTLCOLOR, &TColorChooser::OnCtlColor}});
  return table;
}

// Ids 116 to 118 must become TColorScrollBar objects, since Bar() looks them up as that type and
// their SetPosition reports to this chooser.
Control* TColorChooser::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.id >= kFirstBar && t.id < kFirstBar + 3) return new TColorScrollBar(*this, t, rect);
  return TValueListChooser::MakeControl(t, rect);
}

TColorScrollBar* TColorChooser::Bar(int i) const { return ItemAs<TColorScrollBar>(kFirstBar + i); }

void TColorChooser::SetupWindow() {
  TValueListChooser::SetupWindow();
  SetupCommon();
  SetText(environment::DialogText(25));
  std::string initial;
  int selected = -1;
  // The constructor left either an index (0x0100000C gives 12) or, with 255 as the mark for no
  // index, an RGB value in colour_. The RGB value has to become text here, before colour_ is
  // overwritten below.
  if (initialIndex_ == 255) {
    initial = "[" + std::to_string(colour_ & 0xFF) + " " + std::to_string((colour_ >> 8) & 0xFF) + " " +
              std::to_string((colour_ >> 16) & 0xFF) + "]";
  } else {
    initial = std::to_string(initialIndex_);
    selected = initialIndex_;
  }
  // Has to precede AddValueList: with the real colour still in place, an edit showing that same
  // colour would count as unchanged and the bars and swatch would not be set.
  colour_ = kNoColour;
  // The swatch list holds a single item, sized here to fill the whole client area.
  if (auto* swatch = ItemAs<ListBoxControl>(kSwatch)) {
    const Rect c = swatch->ClientRect();
    swatch->SetColumnWidth(c.Width());
    swatch->SetItemHeight(c.Height());
  }
  AddValueList(kList, kEdit, initial, 0, 15, 4, selected, ValueItself, ColorTypingText);
}

// Works on unfinished text too: "[255" already gives red 255 with green and blue 0. Empty text, or
// a number that cannot be used, leaves the colour as it was.
void TColorChooser::EditChanged(int) {
  const std::string text = GetDlgItemText(kEdit);
  raster::ColorRef next = colour_;
  if (!text.empty() && text[0] == '[') {
    // Each number: what follows the non-digits; a missing one is 0.
    unsigned rgb[3] = {0, 0, 0};
    std::size_t i = 1;
    for (unsigned& n : rgb) {
      while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        n = std::min(n * 10 + static_cast<unsigned>(text[i++] - '0'), 255u);
    }
    next = Rgb(rgb[0], rgb[1], rgb[2]);
    initialIndex_ = 255;
  } else if (!text.empty()) {
    std::optional<long> n = GetDlgItemInt(kEdit, false);
    if (n && *n <= 15) {
      initialIndex_ = static_cast<std::uint8_t>(*n);
      next = raster::StandardColor(static_cast<int>(*n));
    }
  }
  // Also ends the echo after BarsChanged has written the edit, since colour_ then already holds
  // that colour.
  if (next == colour_) return;
  colour_ = next;
  // While the bars are set one by one they hold a mixture of old and new values. If they reported
  // it, BarsChanged would take the mixture as the colour and overwrite the text being typed.
  barsFollow_ = false;
  for (int i = 0; i < 3; ++i)
    if (TColorScrollBar* bar = Bar(i)) bar->SetPosition(static_cast<int>((colour_ >> (8 * i)) & 0xFF));
  barsFollow_ = true;
  RedrawSwatch();
}

// Ignored until EditChanged has first set the bars, and whenever it is moving them.
void TColorChooser::BarsChanged() {
  if (!barsFollow_) return;
  TColorScrollBar *r = Bar(0), *g = Bar(1), *b = Bar(2);
  if (r == nullptr || g == nullptr || b == nullptr) return;
  const raster::ColorRef next = Rgb(r->GetPosition(), g->GetPosition(), b->GetPosition());
  if (next == colour_) return;
  // Stored before the edit is written, so that EditChanged finds nothing new and does not move the
  // bars again.
  colour_ = next;
  if (std::optional<int> index = StandardIndexOf(colour_))
    SetDlgItemInt(kEdit, *index, false);
  else
    SetDlgItemText(kEdit, "[" + std::to_string(r->GetPosition()) + " " + std::to_string(g->GetPosition()) + " " +
                              std::to_string(b->GetPosition()) + "]");
  RedrawSwatch();
}

// The item's data is not used; DrawListItem paints the swatch from colour_, so colour_ must be set
// before this call.
void TColorChooser::RedrawSwatch() {
  if (auto* swatch = ItemAs<ListBoxControl>(kSwatch)) {
    swatch->ResetContent();
    swatch->AddString({}, 0);
    swatch->Invalidate();
  }
}

void TColorChooser::DrawListItem(const DrawItem& item) {
  raster::DeviceContext& dc = *item.dc;
  if (item.controlId == kSwatch) {
    // The pen has the brush's colour, so the swatch shows no outline. The previous pen and brush
    // are put back before returning.
    raster::Pen oldPen = dc.SelectPen(raster::Pen::InsideFrame(colour_));
    raster::Brush oldBrush = dc.SelectBrush(raster::Brush::Solid(colour_));
    dc.Rectangle(item.item.left, item.item.top, item.item.right + 2, item.item.bottom + 2);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    return;
  }
  if (item.controlId != kList) return;
  ClearItem(item);
  FillInset(item, 3, raster::StandardColor(static_cast<int>(item.itemData)));
  if (item.itemState & ODS_SELECTED) FrameItem(item);
}

LResult TColorChooser::OnScroll(Message& m) {
  TScrollBarControl::Reflect(*this, m);
  return 0;
}

// For a bar, picks the brush by its distance from the first bar: id 117 gives entry 1, which is
// standard colour 2. The answer points into barBrushes_, so the brushes have to live as long as
// the dialog.
LResult TColorChooser::OnCtlColor(Message& m) {
  const std::uint16_t kind = HighWord(static_cast<std::uintptr_t>(m.lParam));
  int id = LowWord(static_cast<std::uintptr_t>(m.lParam));
  if (id > 1000) id -= 1000;
  if (kind == CTLCOLOR_SCROLLBAR && id >= kFirstBar && id < kFirstBar + 3) {
    auto* dc = reinterpret_cast<raster::DeviceContext*>(m.wParam);
    dc->SetBkColor(raster::StandardColor(kBarColourIndex[id - kFirstBar]));
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LResult>(&barBrushes_[id - kFirstBar]);
  }
  return TBaseDialog::OnCtlColor(m);
}

// Typing allows empty text and unfinished lists, so the stricter check is made here, before the
// base class may accept the close.
bool TColorChooser::CanClose() {
  if (!ColorClosingText(GetDlgItemText(kEdit))) {
    MessageBeep(0);
    return false;
  }
  return TValueListChooser::CanClose();
}

void InstallColorChooser(ChooserDispatch& dispatch) {
  // The colour the chooser starts from: the current one only when it can
  // run, else the standard colour [index].
  auto start = [](const ChooserRequest& r, std::uint32_t current, std::uint32_t index) {
    // With index 15 this gives 0x0100000F, which the constructor reads as standard colour 15
    // rather than as an RGB value.
    return r.flags.runEnabled ? current : kPaletteFlag + index;
  };
  dispatch.Register(166, [start](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TColorChooser>(r.parent, r, start(r, graphics::CurrentPenColor(c.L), 0)));
  });
  dispatch.Register(200, [start](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TColorChooser>(r.parent, r, start(r, graphics::CurrentFillColor(c.L), 0)));
  });
  dispatch.Register(208, [start](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    const std::uint32_t background = graphics::World(c.L).canvas.GetBackground();
    return ExecChooser(std::make_unique<TColorChooser>(r.parent, r, start(r, background, 15)));
  });
}

}  // namespace kestrawn::choosers
