// The turtle-text chooser.
#include "choosers/TurtleTextChooser.h"

#include "choosers/ChooserDispatch.h"
#include "choosers/ChooserTemplates.h"
#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FilePrimitives.h"
#include "core/heap/Roots.h"
#include "core/reader/Reader.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/dialog/DialogFont.h"
#include "platform/raster/DisplayModel.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/Region.h"
#include "platform/system/Beep.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {
// Asks for a text, shows it in the turtle's font while it is typed and returns it in brackets. On
// each change of the edit, OnCommand has ReadText run the typed characters through the Logo reader
// and gives the result to the preview, which repaints. CanClose reads the edit once more and
// stores that text as the answer, and RunTurtleTextChooser adds the brackets after the dialog has
// ended.
constexpr int kEdit = 104;
constexpr int kPreview = 111;
constexpr std::uint16_t kHelpTopic = 712;
}  // namespace

TTextPreview::TTextPreview(Window* parent, const ControlTemplate& t, Rect rect, graphics::TurtleFont font)
    : StaticControl(parent, t, rect), font_(std::move(font)) {}

void TTextPreview::SetPreviewText(std::string text) {
  text_ = std::move(text);
  Invalidate();
}

void TTextPreview::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  StaticControl::Draw(dc, background);
  const Rect c = ClientRect();
  dc.FillRect({1, 1, c.right - 1, c.bottom - 1}, raster::Brush::Solid(raster::kWhite));
  const raster::FontLibrary& fonts = DialogFontLibrary();
  raster::Font font = fonts.Stock(raster::StockFont::System);
  if (!font_.name.empty()) {
    raster::LogFont request;
    // A negative height asks for a character height rather than a cell height, the usual meaning
    // of a point size.
    request.height = -raster::PointsToPixels(font_.size);
    request.weight = font_.weight;
    request.italic = font_.italic != 0;
    request.charSet = 1;
    request.faceName = font_.name;
    // The stock system font chosen above stays in use when the requested one cannot be made.
    if (std::optional<raster::Font> made = fonts.CreateFont(request)) font = *made;
  }
  raster::Font old = dc.SelectFont(font);
  std::optional<raster::Region> oldClip = dc.ClipRegion();
  raster::Region inside = raster::Region::FromRect(1, 1, c.right - 1, c.bottom - 1);
  // Clipping one pixel inside the edges keeps a long text from running over the border. This
  // replaces the caller's clip region, so the former one, or none, is restored after the text is
  // drawn.
  dc.SelectClipRgn(&inside);
  dc.SetTextColor(raster::kBlack);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.TextOut(1, 1, text_);
  dc.SelectClipRgn(oldClip ? &*oldClip : nullptr);
  dc.SelectFont(old);
}

TTurtleTextChooser::TTurtleTextChooser(Window* parent, ChooserRequest& request, ChooserContext& context)
    : TChooserDialog(parent, ChooserTemplate("ChTText"), request, kHelpTopic), context_(context) {}

const MessageTable& TTurtleTextChooser::Table() {
  static const MessageTable table = MessageTable::Of<TTurtleTextChooser>(
      &TChooserDialog::Table(), {{WM_COMMAND, &TTurtleTextChooser::OnCommand}});
  return table;
}

Control* TTurtleTextChooser::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // The font is read once, when the control is made; the preview keeps its own copy from then on.
  if (t.id == kPreview) return new TTextPreview(this, t, rect, graphics::CurrentFont(context_.L));
  return TChooserDialog::MakeControl(t, rect);
}

TTextPreview* TTurtleTextChooser::Preview() const { return ItemAs<TTextPreview>(kPreview); }

void TTurtleTextChooser::SetupWindow() {
  TChooserDialog::SetupWindow();
  SetText(environment::DialogText(159));
  if (auto* e = ItemAs<EditControl>(kEdit)) e->SetLimit(kEditLimit);
  SetupButtons();
}

// Parses the edit's text into a list and converts that list back to text. Failure in either step
// shows only in the interpreter's error code, so the code is tested after each one, and nullopt
// means failure while an empty string is a valid result.
std::optional<std::string> TTurtleTextChooser::ReadText() {
  core::Interp& L = context_.L;
  const std::string typed = GetDlgItemText(kEdit, kEditLimit);
  // An error left from earlier work would otherwise be taken for a failure of this parse.
  core::ClearErrorState(L);
  core::Node list = core::ParsePCharToList(L, typed);
  // The root keeps the new list alive if the conversion to text triggers a collection.
  core::Rooted r(L, list);
  std::optional<std::string> text;
  if (L.errors.code == 0) text = core::ValueToText(L, list);
  if (L.errors.code != 0) text.reset();
  core::ClearErrorState(L);
  return text;
}

LResult TTurtleTextChooser::OnCommand(Message& m) {
  if (CommandId(m) == kEdit && CommandNotify(m) == EN_CHANGE) {
    std::optional<std::string> text = ReadText();
    if (!text) MessageBeep(0);
    // Unreadable text blanks the preview, so it does not keep showing the last text that could be
    // read.
    if (TTextPreview* p = Preview()) p->SetPreviewText(text.value_or(""));
    return 0;
  }
  return TChooserDialog::OnCommand(m);
}

bool TTurtleTextChooser::CanClose() {
  std::optional<std::string> text = ReadText();
  if (!text) {
    MessageBeep(0);
    SetFocusItem(kEdit);
    return false;
  }
  if (!TChooserDialog::CanClose()) return false;
  // The answer is written only after both the reader and the base class have agreed, so a refused
  // close leaves it unchanged.
  ResultText() = std::move(*text);
  return true;
}

std::int16_t RunTurtleTextChooser(ChooserContext& context, ChooserRequest& request) {
  std::int16_t result = ExecChooser(std::make_unique<TTurtleTextChooser>(request.parent, request, context));
  // The brackets go around whatever text the request holds, however the dialog ended: hello
  // becomes [hello]. The result code is what tells the endings apart.
  request.text = "[" + request.text + "]";
  return result;
}

void InstallTurtleTextChooser(ChooserDispatch& dispatch) { dispatch.Register(211, RunTurtleTextChooser); }

}  // namespace kestrawn::choosers
