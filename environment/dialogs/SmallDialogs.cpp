// The entered-lines, screen-sizes, edit-line and About dialogs.
#include "environment/dialogs/SmallDialogs.h"

#include <memory>

#include "core/io/TextIo.h"
#include "environment/ProgramBitmaps.h"
#include "environment/dialogs/DialogTemplates.h"
#include "platform/dialog/Control.h"
#include "platform/raster/DeviceContext.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

constexpr int kLogEdit = 100;
constexpr int kCopyButton = 101;
constexpr int kDeleteButton = 102;
constexpr int kCopyToLineButton = 103;
// The command sent to the parent window to make it paste what was just copied.
constexpr std::uint16_t kPasteCommand = 24322;

}  // namespace

// The log is held by reference and must outlive the dialog.
TBufDialog::TBufDialog(Window* parent, LineLog& log) : TBaseDialog(parent, DialogTemplateNamed("BufDialog")), log_(log) {}

const MessageTable& TBufDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TBufDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TBufDialog::OnCommand}});
  return table;
}

void TBufDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetText(DialogText(199));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(kCopyButton, DialogText(3000));
  SetDlgItemText(kCopyToLineButton, DialogText(3001));
  SetDlgItemText(kDeleteButton, DialogText(198));
  TrimSystemMenu(*this);
  // The limit equals the log's capacity, so the whole log fits. The empty selection at the start
  // matters for the buttons: with nothing selected, they act on the whole log.
  if (auto* edit = ItemAs<EditControl>(kLogEdit)) {
    edit->SetLimit(static_cast<int>(LineLog::kCapacity));
    edit->SetControlText(log_.Text());
    SetFocusItem(kLogEdit);
    edit->SetSelection(0, 0);
  }
}

// Copies the selection, or the whole log when nothing is selected. Answers false if nothing could
// be copied, and the callers then keep the dialog open.
bool TBufDialog::CopySelection() {
  auto* edit = ItemAs<EditControl>(kLogEdit);
  if (edit == nullptr) return false;
  auto [start, end] = edit->Selection();
  if (start == end) edit->SetSelection(0, -1);
  // Read again after selecting everything: if start and end are still equal, the edit is empty,
  // which gives the beep.
  std::tie(start, end) = edit->Selection();
  if (start == end) {
    MessageBeep(0);
    return false;
  }
  edit->Copy();
  return true;
}

LResult TBufDialog::OnCommand(Message& m) {
  // Other notifications from the controls, such as those of the edit, must not be mistaken for
  // clicks, so they go to the base class.
  if (CommandNotify(m) != BN_CLICKED) return Inherited(TBaseDialog::Table(), m);
  switch (CommandId(m)) {
    case kCopyButton:
      if (CopySelection()) Ok();
      return 0;
    case kCopyToLineButton:
      // The text travels through the clipboard, so the copy must come before the paste command.
      // That command is sent while the dialog is still open; without a parent the text just stays
      // on the clipboard.
      if (CopySelection()) {
        if (Parent() != nullptr) Parent()->Send(WM_COMMAND, CommandWParam(kPasteCommand, kNotifyMenu));
        Ok();
      }
      return 0;
    case kDeleteButton:
      // Without a selection the whole text is deleted. This changes only the control; the log
      // itself is updated in CanClose.
      if (auto* edit = ItemAs<EditControl>(kLogEdit)) {
        auto [start, end] = edit->Selection();
        if (start == end) edit->SetSelection(0, -1);
        // The control is writable for the moment of the deletion.
        edit->SetReadOnly(false);
        edit->Clear();
        edit->SetReadOnly(true);
      }
      return 0;
    default:
      return Inherited(TBaseDialog::Table(), m);
  }
}

bool TBufDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  auto* edit = ItemAs<EditControl>(kLogEdit);
  // An untouched text leaves the log as it is. A deletion can stop in the middle of a line, which
  // Replace repairs: "fd 100", CR LF, "rt 90" without its line end gets a final CR LF back.
  if (edit != nullptr && edit->Modified()) log_.Replace(edit->ControlText());
  return true;
}

void RunBufDialog(Window* parent, LineLog& log) { ExecDialog(std::make_unique<TBufDialog>(parent, log)); }

// ---- the edit-line dialog ----

TEditLineDialog::TEditLineDialog(Window* parent, DialogTemplate dialogTemplate, std::string caption,
                                 std::string prompt, std::string& buffer, int maxLength)
    : TBaseDialog(parent, std::move(dialogTemplate)),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      buffer_(buffer),
      maxLength_(maxLength) {}

// The template comes from the caller and must use these numbers: 101 for the edit and 102 for the
// prompt.
void TEditLineDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(caption_);
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(102, prompt_);
  SetDlgItemText(101, buffer_);
  if (auto* e = ItemAs<EditControl>(101)) e->SetLimit(maxLength_);
}

// The buffer is written before the base class decides, so a changed buffer alone does not show
// that the dialog was accepted.
bool TEditLineDialog::CanClose() {
  buffer_ = GetDlgItemText(101, static_cast<std::size_t>(maxLength_));
  return TBaseDialog::CanClose();
}

// ---- the screen sizes ----

namespace {

// The controls that the code reads, fills or reacts to; the labels appear only as plain numbers in
// SetupWindow.
enum ScreenSizesItem : int {
  kWidthEdit = 102,
  kHeightEdit = 104,
  kCentredBox = 105,
  kScrollBox = 106,
  kRowsEdit = 108,
  kDefaultsButton = 111,
  kPromptEdit = 113,
  kHelpButton = 132,
};

}  // namespace

// The sizes are a reference to the caller's record, which must outlive the dialog, while the
// defaults are the dialog's own copy.
TScreenSizesDialog::TScreenSizesDialog(Window* parent, TScreenSizes& sizes, TScreenSizes defaults)
    : TBaseDialog(parent, DialogTemplateNamed("GSTS_DIALOG")), sizes_(sizes), defaults_(std::move(defaults)) {}

const MessageTable& TScreenSizesDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TScreenSizesDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TScreenSizesDialog::OnCommand}});
  return table;
}

void TScreenSizesDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(44));
  // Each pair is an item number and the number of its text. The first pair is spelled out because
  // it gives the type for the bare braces after it.
  for (auto [item, text] : {std::pair{109, 46}, {110, 47}, {101, 64}, {103, 65}, {107, 68}, {112, 69}, {105, 66},
                            {106, 67}, {111, 45}, {132, 5}, {1, 1}, {2, 2}}) {
    SetDlgItemText(item, DialogText(static_cast<std::uint16_t>(text)));
  }
  // There is no help viewer, so help is not offered.
  EnableItem(kHelpButton, false);
  if (auto* e = ItemAs<EditControl>(kPromptEdit)) e->SetLimit(static_cast<int>(TScreenSizes::kMaxPrompt));
  Show(sizes_);
}

// Fills the controls from any record, so it serves both the set-up and the defaults button. It
// does not change sizes_.
void TScreenSizesDialog::Show(const TScreenSizes& s) {
  SetDlgItemInt(kWidthEdit, s.graphicsWidth, false);
  SetDlgItemInt(kHeightEdit, s.graphicsHeight, false);
  CheckDlgButton(kCentredBox, s.centerGraphics ? 1 : 0);
  CheckDlgButton(kScrollBox, s.scrollGraphics ? 1 : 0);
  SetDlgItemInt(kRowsEdit, s.textRows, false);
  SetDlgItemText(kPromptEdit, s.prompt.substr(0, TScreenSizes::kMaxPrompt));
}

// The defaults button only refills the controls; the values reach the record when CanClose reads
// them back.
LResult TScreenSizesDialog::OnCommand(Message& m) {
  if (CommandId(m) == kDefaultsButton && CommandNotify(m) == BN_CLICKED) {
    Show(defaults_);
    return 0;
  }
  return Inherited(TBaseDialog::Table(), m);
}

// Reads the controls back, checks the numbers, and asks the base class last, so that it is asked
// only about valid input.
bool TScreenSizesDialog::CanClose() {
  sizes_.centerGraphics = IsDlgButtonChecked(kCentredBox) != 0;
  sizes_.scrollGraphics = IsDlgButtonChecked(kScrollBox) != 0;
  bool ok = true;
  for (auto [item, field] : {std::pair{kWidthEdit, &sizes_.graphicsWidth}, {kHeightEdit, &sizes_.graphicsHeight},
                             {kRowsEdit, &sizes_.textRows}}) {
    std::optional<long> v = GetDlgItemInt(item, false);
    // The value is compared while still a long, before it is narrowed to int. An entry of 40000,
    // or one that gives no number, ends the loop and keeps the dialog open.
    if (!v || *v > 32767) {
      ok = false;
      break;
    }
    *field = static_cast<int>(*v);
  }
  // Both ends are allowed. Only width and height are held to this range; the text rows have just
  // the limit of 32767 above.
  auto inRange = [](int side) { return side >= TScreenSizes::kMinSide && side <= TScreenSizes::kMaxSide; };
  ok = ok && inRange(sizes_.graphicsWidth) && inRange(sizes_.graphicsHeight);
  // The prompt is taken only once the three numbers have passed.
  if (ok) sizes_.prompt = GetDlgItemText(kPromptEdit, TScreenSizes::kMaxPrompt);
  if (!ok) {
    MessageBeep(0);
    return false;
  }
  return TBaseDialog::CanClose();
}

// ---- About ----

namespace {

// A static that shows a picture from its top-left corner.
class PictureStatic : public StaticControl {
 public:
  // Keeps only a reference, so the picture must outlive the control; the About dialog passes its
  // own logo_.
  PictureStatic(Window* parent, const ControlTemplate& t, Rect rect, const raster::ColorBitmap& picture)
      : StaticControl(parent, t, rect), picture_(picture) {}

 protected:
  // The device context takes a shared bitmap, so each drawing works from a fresh copy of the
  // picture. It is copied pixel for pixel without scaling, and the background brush is not used.
  void Draw(raster::DeviceContext& dc, const raster::Brush&) override {
    raster::DeviceContext source(std::make_shared<raster::ColorBitmap>(picture_));
    dc.BitBlt(0, 0, picture_.Width(), picture_.Height(), source, 0, 0, raster::kSrcCopy);
  }

 private:
  const raster::ColorBitmap& picture_;
};

}  // namespace

// The logo is fetched here because both MakeControl and SetupWindow need it later.
TAboutDialog::TAboutDialog(Window* parent, std::vector<std::string> extensions)
    : TBaseDialog(parent, DialogTemplateNamed("998")), extensions_(std::move(extensions)), logo_(LogoBitmap()) {}

// Only the picture item gets the special control; the rest are made by the base class.
Control* TAboutDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.id == kPictureItem) return new PictureStatic(this, t, rect, logo_);
  return TBaseDialog::MakeControl(t, rect);
}

// Item 100 is shown in place of item 101, and the window's only renamed button is IDCANCEL, with
// the text used for OK elsewhere.
void TAboutDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(93));
  ShowItem(101, false);
  ShowItem(100, true);
  SetDlgItemText(IDCANCEL, DialogText(1));
  SetDlgItemText(102, DialogText(487) + core::kVersionText);
  std::string text = DialogText(488) + DialogText(489) + DialogText(490);
  // Without extensions the heading is left out too. Otherwise a blank line precedes it, and two
  // names "a" and "b" appear as "a, b", with no comma before the first.
  if (!extensions_.empty()) {
    text += "\r\n\r\n" + DialogText(491);
    for (std::size_t i = 0; i < extensions_.size(); ++i) text += (i == 0 ? "" : ", ") + extensions_[i];
  }
  SetDlgItemText(103, text);
  // The picture keeps the rectangle's top-left corner and has its own size.
  if (Control* picture = Item(kPictureItem)) {
    const Rect r = picture->WindowRect();
    picture->Move(Rect::FromSize(r.left, r.top, logo_.Width(), logo_.Height()));
  }
}

void ShowAboutDialog(Window* parent, std::vector<std::string> extensions) {
  ExecDialog(std::make_unique<TAboutDialog>(parent, std::move(extensions)));
}

}  // namespace kestrawn::environment
