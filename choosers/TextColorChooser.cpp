// The text-colour chooser.
#include "choosers/TextColorChooser.h"

#include "choosers/ChooserDispatch.h"
#include "core/Interp.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/dialog/DialogFont.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/Beep.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// Lets the user choose a text attribute either as two colour numbers or as one combined number,
// and keeps both forms and a painted sample in step. A change in the foreground or background edit
// goes through EditChanged to Combine, which writes the combined edit; a change there goes through
// OnCommand to Split, which writes the pair and the sample. The flag syncing_ stops Split's own
// writes from running Combine. On closing, the combined edit's text becomes the answer.
constexpr int kForegroundEdit = 104, kForegroundList = 106;
constexpr int kBackgroundEdit = 108, kBackgroundList = 110;
constexpr int kCombinedEdit = 114;
constexpr int kSample = 121;
constexpr std::uint16_t kHelpTopic = 714;

std::uintptr_t ValueItself(int v) { return static_cast<std::uintptr_t>(v); }

}  // namespace

void TTextSample::SetAttribute(std::optional<unsigned> attribute) {
  attribute_ = attribute;
  Invalidate();
}

void TTextSample::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  StaticControl::Draw(dc, background);
  const Rect c = ClientRect();
  const raster::Rect inside{1, 1, c.right - 1, c.bottom - 1};
  if (!attribute_) {
    dc.FillRect(inside, raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
    return;
  }
  // The high four bits select the background and the low four the text colour: 31 gives background
  // 1 and text 15. Masking keeps both indexes within 0 to 15 even when the edit holds a larger
  // number.
  const raster::ColorRef back = raster::StandardColor((*attribute_ >> 4) & 15);
  dc.FillRect(inside, raster::Brush::Solid(back));
  raster::Font old = dc.SelectFont(DialogFontLibrary().Stock(raster::StockFont::SystemFixed));
  const std::string text = environment::DialogText(519);
  const raster::Size extent = dc.GetTextExtent(text);
  dc.SetTextColor(raster::StandardColor(*attribute_ & 15));
  dc.SetBkColor(back);
  dc.SetBkMode(raster::BkMode::Opaque);
  dc.TextOut((c.Width() - extent.cx) / 2, (c.Height() - extent.cy) / 2, text);
  // The device context belongs to the caller, so the font it came with is put back.
  dc.SelectFont(old);
}

TTextColorChooser::TTextColorChooser(Window* parent, ChooserRequest& request, std::uint8_t attribute)
    : TPaletteColorChooser(parent, "CHSETTC", request, kHelpTopic, attribute) {}

const MessageTable& TTextColorChooser::Table() {
  // The parent table must match the class whose OnCommand is called as the fallback below, here
  // TValueListChooser in both places.
  static const MessageTable table =
      MessageTable::Of<TTextColorChooser>(&TValueListChooser::Table(), {{WM_COMMAND, &TTextColorChooser::OnCommand}});
  return table;
}

Control* TTextColorChooser::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // Sample looks this control up as a TTextSample, so the template's item has to be created as
  // that type here.
  if (t.id == kSample) return new TTextSample(this, t, rect);
  return TPaletteColorChooser::MakeControl(t, rect);
}

TTextSample* TTextColorChooser::Sample() const { return ItemAs<TTextSample>(kSample); }

void TTextColorChooser::SetupWindow() {
  TValueListChooser::SetupWindow();
  SetupCommon();
  SetText(environment::DialogText(137));
  SetValidator(kCombinedEdit, IntegerUpTo(255));
  if (auto* e = ItemAs<EditControl>(kCombinedEdit)) e->SetLimit(kValueEditLimit);
  const int foreground = initial_ & 15, background = (initial_ >> 4) & 15;
  AddValueList(kForegroundList, kForegroundEdit, std::to_string(foreground), 0, 15, 4, foreground, ValueItself,
               IntegerUpTo(15));
  AddValueList(kBackgroundList, kBackgroundEdit, std::to_string(background), 0, 15, 4, background, ValueItself,
               IntegerUpTo(15));
}

bool TTextColorChooser::Combine() {
  std::optional<long> fg = GetDlgItemInt(kForegroundEdit, false);
  std::optional<long> bg = GetDlgItemInt(kBackgroundEdit, false);
  if (!fg || !bg) return false;
  const long v = *bg * 16 + *fg;
  // Text that is already right is not rewritten, which would only raise another change. An edit
  // without a readable number compares unequal to v and so is filled in.
  if (GetDlgItemInt(kCombinedEdit, false) != v) SetDlgItemInt(kCombinedEdit, v, false);
  return true;
}

// Takes the combined number apart: 31 becomes foreground 15 and background 1. When there is no
// number, both edits and the sample are cleared, so they do not go on showing an older choice.
void TTextColorChooser::Split() {
  // The pair is written one edit at a time. Going from 0 to 31, a Combine after the first write
  // would see 15 with the old background 0 and put 15 over the 31 just typed.
  syncing_ = true;
  if (std::optional<long> n = GetDlgItemInt(kCombinedEdit, false)) {
    const long fg = *n & 15, bg = (*n >> 4) & 15;
    if (GetDlgItemInt(kForegroundEdit, false) != fg) SetDlgItemInt(kForegroundEdit, fg, false);
    if (GetDlgItemInt(kBackgroundEdit, false) != bg) SetDlgItemInt(kBackgroundEdit, bg, false);
    if (TTextSample* s = Sample()) s->SetAttribute(static_cast<unsigned>(*n));
  } else {
    SetDlgItemText(kForegroundEdit, "");
    SetDlgItemText(kBackgroundEdit, "");
    if (TTextSample* s = Sample()) s->SetAttribute(std::nullopt);
  }
  syncing_ = false;
}

void TTextColorChooser::EditChanged(int) {
  if (!syncing_) Combine();
}

LResult TTextColorChooser::OnCommand(Message& m) {
  if (CommandId(m) == kCombinedEdit && CommandNotify(m) == EN_CHANGE) {
    Split();
    return 0;
  }
  return TValueListChooser::OnCommand(m);
}

bool TTextColorChooser::CanClose() {
  // The check comes before Combine, which would overwrite the evidence: a pasted 300 is split into
  // 12 and 2, and combining these would silently turn it into 44. Empty text passes the validator,
  // but leaves the pair empty, so Combine then refuses it.
  if (!EditAccepts(kCombinedEdit)) {
    MessageBeep(0);
    return false;
  }
  if (!Combine() || !TChooserDialog::CanClose()) return false;
  ResultText() = GetDlgItemText(kCombinedEdit);
  return !ResultText().empty();
}

void InstallTextColorChooser(ChooserDispatch& dispatch) {
  dispatch.Register(82, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    // The attribute is fetched at each run, not at registration, so the chooser starts from the
    // current colours.
    return ExecChooser(std::make_unique<TTextColorChooser>(r.parent, r, c.L.host.Text().TextAttribute()));
  });
}

}  // namespace kestrawn::choosers
