// The common font dialog: the face, style and size lists and the sample.
#include "platform/dialog/common/FontDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "platform/dialog/DialogFont.h"
#include "platform/raster/DisplayModel.h"
#include "platform/raster/FontLibrary.h"
#include "platform/system/Beep.h"
#include "resources/MessageBlock.h"

namespace kestrawn::platform {

namespace {

// Fills the face, style and size lists of a modal dialog and reads their state back as one font.
// ChooseFont runs the dialog; SetupWindow fills the lists and sends WM_INITDIALOG last. After
// that, messages reach DefaultHandler, where the request's hook goes first and OwnHandling takes
// what it leaves. The sample and the confirmation both read the controls through Current, so a
// choice that shows no sample for want of a face or size cannot be confirmed either. The request
// is held by reference, must outlive the dialog, and gets its font and size only in Confirm.
std::string OwnText(std::uint16_t number) { return resources::MessageBlock::Program().Text(number).value_or(""); }

constexpr std::uint16_t kTextFont = 3220;
constexpr std::uint16_t kTextFace = 3221;
constexpr std::uint16_t kTextStyle = 3222;
constexpr std::uint16_t kTextSize = 3223;
constexpr std::uint16_t kTextSampleLabel = 3224;
constexpr std::uint16_t kTextRegular = 3225;  // then bold, italic, bold italic
constexpr std::uint16_t kTextSample = 3229;

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The sizes are compared first because the three-iterator std::equal would otherwise read past a
// shorter second name. The casts matter too: std::tolower is undefined for negative char values,
// which accented letters can be.
bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The points of a requested height, as the dialog shows them.
int PointsOf(int height) {
  // Height 0 counts as 16 pixels, and the sign is dropped. At 96 pixels an inch 0, 16 and -16 all
  // give 12 points, while -13 gives 9.75, rounded to 10.
  if (height == 0) height = -16;
  return std::max(1, static_cast<int>(std::lround(std::abs(height) * 72.0 / raster::kLogPixelsY)));
}

// The sample: a black frame with the sample text centred in the chosen
// font.
class FontSampleControl : public StaticControl {
 public:
  using StaticControl::StaticControl;
  // An empty font clears the sample: Draw then paints only the background and the frame.
  void SetSampleFont(std::optional<raster::Font> font) {
    font_ = std::move(font);
    Invalidate();
  }

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override {
    const raster::Rect r = ToRaster(ClientRect());
    dc.FillRect(r, background);
    if (font_) {
      const std::string text = OwnText(kTextSample);
      dc.SelectFont(*font_);
      dc.SetBkMode(raster::BkMode::Transparent);
      const raster::Size extent = font_->TextExtent(text);
      // A text larger than the control gets a negative offset and overhangs both sides equally:
      // 240 pixels in a width of 200 start 20 left of the edge.
      dc.TextOut(r.left + (r.Width() - extent.cx) / 2, r.top + (r.Height() - extent.cy) / 2, text);
    }
    // The frame last, so that a large sample stays inside it.
    dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
    // Rectangle also fills with the selected brush; the null brush keeps it from painting over the
    // text.
    dc.SelectBrush(raster::Brush::Null());
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
  }

 private:
  std::optional<raster::Font> font_;
};

}  // namespace

DialogTemplate StandardFontTemplate() {
  DialogTemplate t;
  t.name = "FONT";
  t.cx = 264;
  t.cy = 147;
  t.style = DS_CENTER;
  auto add = [&](int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, kind, style, x, y, cx, cy, {}, false});
  };
  add(kFontFaceLabel, ControlKind::Static, SS_LEFT, 6, 3, 94, 9);
  add(kFontFaceCombo, ControlKind::ComboBox, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP, 6, 13, 94, 76);
  add(kFontStyleLabel, ControlKind::Static, SS_LEFT, 108, 3, 64, 9);
  add(kFontStyleCombo, ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, 108, 13, 64, 54);
  add(kFontSizeLabel, ControlKind::Static, SS_LEFT, 179, 3, 32, 9);
  add(kFontSizeCombo, ControlKind::ComboBox, CBS_DROPDOWN | WS_TABSTOP, 179, 13, 32, 76);
  add(kFontSampleLabel, ControlKind::Static, SS_LEFT, 6, 81, 94, 9);
  add(kFontSample, ControlKind::Static, SS_LEFT, 6, 92, 166, 43);
  add(IDOK, ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 218, 6, 40, 14);
  add(IDCANCEL, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 218, 23, 40, 14);
  add(kCommonHelp, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 218, 40, 40, 14);
  return t;
}

FontDialog::FontDialog(ChooseFontRequest& request)
    : TemplateDialog(request.owner, request.dialogTemplate ? *request.dialogTemplate : StandardFontTemplate()),
      request_(request) {}

Control* FontDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // UpdateSample looks the sample up by this type, so a template that gives the id to another kind
  // of control simply has no live sample.
  if (t.id == kFontSample && t.kind == ControlKind::Static) return new FontSampleControl(this, t, rect);
  return TemplateDialog::MakeControl(t, rect);
}

void FontDialog::SetupWindow() {
  TemplateDialog::SetupWindow();
  SetText(OwnText(kTextFont));
  SetDlgItemText(kFontFaceLabel, OwnText(kTextFace));
  SetDlgItemText(kFontStyleLabel, OwnText(kTextStyle));
  SetDlgItemText(kFontSizeLabel, OwnText(kTextSize));
  SetDlgItemText(kFontSampleLabel, OwnText(kTextSampleLabel));
  SetDlgItemText(IDOK, OwnText(1));
  SetDlgItemText(IDCANCEL, OwnText(2));
  SetDlgItemText(kCommonHelp, OwnText(5));
  if (!(request_.flags & CF_SHOWHELP)) ShowItem(kCommonHelp, false);

  // Without the flag only a style is selected here; face and size are left for the user or the
  // hook to fill in.
  const bool initial = request_.flags & CF_INITTOLOGFONTSTRUCT;
  const raster::LogFont& font = request_.logFont;
  if (auto* faces = ItemAs<ComboBoxControl>(kFontFaceCombo)) {
    int chosen = -1;
    for (const raster::FontFamily& f : DialogFontLibrary().EnumFontFamilies()) {
      const int at = faces->AddString(f.name);
      if (initial && SameFace(f.name, font.faceName)) chosen = at;
    }
    if (chosen >= 0) {
      faces->SetCurSel(chosen);
    } else if (initial) {
      // An unknown face is still shown by name, but Current refuses it until a listed family is
      // entered.
      faces->SetControlText(font.faceName);
    }
  }
  if (auto* styles = ItemAs<ComboBoxControl>(kFontStyleCombo)) {
    for (std::uint16_t n = 0; n < 4; ++n) styles->AddString(OwnText(static_cast<std::uint16_t>(kTextRegular + n)));
    // The list index doubles as two bits, 1 for bold and 2 for italic, so bold italic is 1 + 2 =
    // 3. Current decodes it the same way, so the order of the four style texts must not change.
    styles->SetCurSel(initial ? (font.weight >= raster::kWeightSemiBold ? 1 : 0) + (font.italic ? 2 : 0) : 0);
  }
  if (auto* sizes = ItemAs<ComboBoxControl>(kFontSizeCombo)) {
    for (int s : kSizes) sizes->AddString(std::to_string(s));
    if (initial) {
      const int points = PointsOf(font.height);
      const int* at = std::find(std::begin(kSizes), std::end(kSizes), points);
      if (at != std::end(kSizes)) {
        sizes->SetCurSel(static_cast<int>(at - std::begin(kSizes)));
      } else {
        // A size outside the list, such as 13, is put in as text; CurrentPoints reads the text and
        // so accepts it all the same.
        sizes->SetControlText(std::to_string(points));
      }
    }
  }
  UpdateSample();
  Send(WM_INITDIALOG, 0, 0);
}

// Accepts a whole number with spaces around it: " 12 " gives 12, while "10.5", "12pt", "0" and an
// empty text give nullopt.
std::optional<int> FontDialog::CurrentPoints() const {
  const std::string text = GetDlgItemText(kFontSizeCombo);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int points = 0;
  std::size_t digits = 0;
  // Stopping after four digits keeps the sum from overflowing; a fifth digit stays unread and
  // fails the end-of-text test below.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
    points = points * 10 + (text[i++] - '0');
    ++digits;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (digits == 0 || i != text.size() || points < 1 || points > 999) return std::nullopt;
  return points;
}

std::optional<raster::LogFont> FontDialog::Current() const {
  std::string face = GetDlgItemText(kFontFaceCombo);
  const std::optional<int> points = CurrentPoints();
  if (!points || face.empty()) return std::nullopt;
  bool known = false;
  for (const raster::FontFamily& f : DialogFontLibrary().EnumFontFamilies()) {
    if (SameFace(f.name, face)) {
      // The library's own spelling replaces what was typed, so the resulting font carries the
      // family's exact name.
      face = f.name;
      known = true;
      break;
    }
  }
  if (!known) return std::nullopt;
  const auto* styles = ItemAs<ComboBoxControl>(kFontStyleCombo);
  // No selection (-1) and a template without the style list both count as regular.
  const int style = styles != nullptr ? std::max(0, styles->CurSel()) : 0;
  // Starting from the request's font carries over the fields this dialog has no control for.
  raster::LogFont f = request_.logFont;
  f.faceName = face;
  // A negative height means character height: 12 points become -16 at 96 pixels an inch.
  f.height = -raster::PointsToPixels(*points);
  f.width = 0;
  f.weight = (style & 1) ? raster::kWeightBold : raster::kWeightNormal;
  f.italic = (style & 2) != 0;
  return f;
}

void FontDialog::UpdateSample() {
  auto* sample = ItemAs<FontSampleControl>(kFontSample);
  if (sample == nullptr) return;
  std::optional<raster::LogFont> f = Current();
  // An incomplete choice passes nullopt on, so the previous sample does not linger beside controls
  // that no longer describe it.
  sample->SetSampleFont(f ? DialogFontLibrary().CreateFont(*f) : std::nullopt);
}

LResult FontDialog::DefaultHandler(Message& m) {
  if (request_.hook) {
    // Any value from the hook ends the message here, so a hook can hold back IDOK by answering it.
    if (std::optional<LResult> answer = request_.hook(*this, m)) return *answer;
  }
  return OwnHandling(m);
}

LResult FontDialog::OwnHandling(Message& m) {
  switch (m.id) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND: {
      const int id = CommandId(m);
      const std::uint16_t code = CommandNotify(m);
      // The notification code is not looked at, so the button, Enter and a command sent by the
      // hook all confirm alike.
      if (id == IDOK) {
        Confirm();
        return 0;
      }
      if ((id == kFontFaceCombo || id == kFontStyleCombo || id == kFontSizeCombo) &&
          (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        UpdateSample();
        return 0;
      }
      break;
    }
    default: break;
  }
  return TemplateDialog::DefaultHandler(m);
}

void FontDialog::Confirm() {
  const std::optional<raster::LogFont> f = Current();
  if (!f) {
    MessageBeep(0);
    // The dialog stays open with the focus on the field to correct; when both are wrong, the size
    // comes first.
    SetFocusItem(CurrentPoints() ? kFontFaceCombo : kFontSizeCombo);
    return;
  }
  request_.logFont = *f;
  // Current has just succeeded, so CurrentPoints holds a value here; 12 points are stored as 120.
  request_.pointSize = *CurrentPoints() * 10;
  EndDialog(IDOK);
}

bool ChooseFont(ChooseFontRequest& request) {
  // Cleared first, so that false with error 0 means the user cancelled, whatever an earlier run
  // left there.
  request.error = 0;
  const int result = ExecDialog(std::make_unique<FontDialog>(request));
  if (result == -1) request.error = 0xFFFF;
  return result == IDOK;
}

}  // namespace kestrawn::platform
