// The stepping dialog and the turtle's input box.
#include "environment/dialogs/TurtleDialogs.h"

#include <algorithm>

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/reader/Reader.h"
#include "core/values/NumberFormat.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/DialogTemplates.h"
#include "graphics/World.h"
#include "platform/dialog/DialogFont.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/LogFont.h"
#include "platform/system/Beep.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Runs two modal dialogs for the turtle engine: one shows a step and offers to stop, the other
// takes a line of text at a point of the canvas. InstallTurtleDialogs stores a callback for each
// in the engine's state, and a call builds the dialog and waits in ExecDialog. Results come back
// by side effect: the step dialog sets an error or clears the stepping option in the interpreter,
// the input box writes the caller's string. The step dialog's position outlives it in one static
// record.
constexpr int kStepText = 101;
constexpr int kStopButton = 102;
constexpr int kSteppingOffButton = 103;
constexpr std::uint16_t kErrStop = 25;

// The three buttons of the stepping dialog: the keypad's plus and minus
// show and hide the turtles instead of reaching the dialog, and the
// characters they type are swallowed.
class TStepButton : public ButtonControl {
 public:
  TStepButton(Window* parent, const ControlTemplate& t, Rect rect, TMainWindow& main)
      : ButtonControl(parent, t, rect), main_(main) {}

  LResult DefaultHandler(Message& m) override {
    // Plus or minus goes out as if picked from the menu, and Shift widens it: Shift with keypad
    // minus sends cmHideAllTurtles, minus alone cmHideTurtles. Returning 0 keeps the key from the
    // button.
    if (m.id == WM_KEYDOWN && (m.wParam == vk::Add || m.wParam == vk::Subtract)) {
      const bool shift = m.lParam & kKeyShiftDown;
      std::uint16_t command = 0;
      if (m.wParam == vk::Add) command = shift ? cmShowAllTurtles : cmShowTurtles;
      if (m.wParam == vk::Subtract) command = shift ? cmHideAllTurtles : cmHideTurtles;
      keyHandled_ = true;
      main_.Send(WM_COMMAND, CommandWParam(command, kNotifyMenu));
      return 0;
    }
    // WM_CHAR carries a character and not a key, so a '+' or '-' typed on the main keys is dropped
    // here too.
    if (m.id == WM_CHAR && (m.wParam == '+' || m.wParam == '-')) {
      keyHandled_ = false;
      return 0;
    }
    return ButtonControl::DefaultHandler(m);
  }

 private:
  TMainWindow& main_;
  // Set by a keypad key until its character has come and gone.
  bool keyHandled_ = false;
};

// The input box's edit has no system-menu keys.
class TTurtleInputEdit : public EditControl {
 public:
  using EditControl::EditControl;
  LResult DefaultHandler(Message& m) override {
    // Alt alone and Alt+Space stop here; other Alt combinations still reach the edit.
    if (m.id == WM_SYSKEYDOWN && (m.wParam == vk::Menu || m.wParam == vk::Space)) return 0;
    return EditControl::DefaultHandler(m);
  }
};

}  // namespace

StepDialogPlace& StepDialogState() {
  static StepDialogPlace place;
  return place;
}

bool TextReadsAsList(core::Interp& L, const std::string& text) {
  // Clearing first keeps an older error from failing a good line. It also means that an error
  // pending in L before the call is gone afterwards. The list itself is not used; only the error
  // code decides.
  core::ClearErrorState(L);
  core::ParseTextToList(L, text);
  const bool ok = L.errors.code == 0;
  core::ClearErrorState(L);
  return ok;
}

// ---- stepping ----

TStepDialog::TStepDialog(core::Interp& L, TMainWindow& main, std::string text)
    : TBaseDialog(&main, DialogTemplateNamed("STEP")), L_(L), main_(main), text_(std::move(text)) {
  // Set here and reset in the destructor, so both marks follow the object's life whichever way it
  // closes. They are plain values and not counts, which suits one step dialog at a time.
  StepDialogState().open = true;
  // The owner windows keep their captions active while the dialog is up.
  KeepCaptionsActive = 1;
}

TStepDialog::~TStepDialog() {
  StepDialogState().open = false;
  KeepCaptionsActive = 0;
}

const MessageTable& TStepDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TStepDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TStepDialog::OnCommand}});
  return table;
}

Control* TStepDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // Keys go to the control with the focus, so every button must be of this kind for the keypad to
  // work from whichever one holds it.
  if (t.kind == ControlKind::Button) return new TStepButton(this, t, rect, main_);
  return TBaseDialog::MakeControl(t, rect);
}

void TStepDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetDlgItemText(kStepText, text_);
  SetText(DialogText(184));
  SetDlgItemText(kStopButton, DialogText(186));
  SetDlgItemText(kSteppingOffButton, DialogText(185));
  SetDlgItemText(IDOK, DialogText(1));
  StepDialogPlace& place = StepDialogState();
  const Rect d = WindowRect();
  if (!place.placed) {
    const Rect m = main_.WindowRect();
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // The dialog's right edge lines up with the inside of the main window's frame, or with the
    // screen's edge if that is nearer. With a frame of 4, a dialog 200 wide and a screen of 1024,
    // a main window ending at 800 gives x = 596; one ending at 1100 gives x = 824.
    int x = m.right - frame <= screenW ? m.right - frame - d.Width() : screenW - d.Width();
    x = std::max(0, x);
    int y = m.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYMENU) +
            main_.ButtonBarHeight();
    if (y + d.Height() > screenH) y = screenH - d.Height();
    // Applied after the shift upwards, so a dialog taller than the screen loses its bottom and not
    // its caption.
    y = std::max(0, y);
    place.x = x;
    place.y = y;
    place.placed = true;
  }
  Move(Rect::FromSize(place.x, place.y, d.Width(), d.Height()), false);
}

bool TStepDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  // Reached only once the base class agrees to close, so a refused close leaves the stored place
  // alone.
  StepDialogState().x = WindowRect().left;
  StepDialogState().y = WindowRect().top;
  return true;
}

LResult TStepDialog::OnCommand(Message& m) {
  if (CommandNotify(m) == BN_CLICKED) {
    switch (CommandId(m)) {
      case kStopButton:
        // The step callback returns nothing, so the error state is how Stop reaches the engine. It
        // is set before Ok so that it stands when the dialog ends.
        core::SetError(L_, kErrStop);
        Ok();
        return 0;
      case kSteppingOffButton:
        L_.workspace.options.stepping = false;
        // The menu's check mark is separate from the option and has to be cleared with it, or the
        // menu would still show stepping as on.
        main_.CheckMenuItem(cmSteppingOption, false);
        Ok();
        return 0;
      default:
        break;
    }
  }
  return Inherited(TBaseDialog::Table(), m);
}

void RunStepDialog(core::Interp& L, TMainWindow& main, const core::NumberRecord& input, std::uint16_t code) {
  std::string text = core::NameOfCode(L, code, L.dict.language) + " " + core::FormatNumber(L, input, false);
  ExecDialog(std::make_unique<TStepDialog>(L, main, std::move(text)));
}

// ---- the turtle's input box ----

TTurtleInputDialog::TTurtleInputDialog(core::Interp& L, TMainWindow& main, const graphics::TurtleInputRequest& request,
                                       Point centre, std::string& text)
    : TBaseDialog(&main, DialogTemplateNamed("INPUTTURTLE")),
      L_(L),
      request_(request),
      centre_(centre),
      text_(text),
      backBrush_(raster::Brush::Solid(request.backColor)) {
  if (!request.fontFace.empty()) {
    raster::LogFont f;
    // By the GDI convention a negative height asks for the height of the characters, not of the
    // whole cell.
    f.height = -request.fontHeight;
    f.weight = request.fontWeight;
    f.italic = request.fontItalic;
    f.faceName = request.fontFace;
    font_ = DialogFontLibrary().CreateFont(f).value_or(raster::Font());
  }
  // An empty face name and a font that could not be created both end here, so SetupWindow has a
  // font to measure.
  if (font_.IsNull()) font_ = DialogFontLibrary().Stock(raster::StockFont::System);
}

const MessageTable& TTurtleInputDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TTurtleInputDialog>(&TBaseDialog::Table(), {{WM_CTLCOLOR, &TTurtleInputDialog::OnCtlColor}});
  return table;
}

Control* TTurtleInputDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.kind == ControlKind::Edit) return new TTurtleInputEdit(this, t, rect);
  return TBaseDialog::MakeControl(t, rect);
}

void TTurtleInputDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  auto* edit = ItemAs<EditControl>(101);
  if (edit == nullptr) return;
  edit->SetControlFont(font_);
  edit->SetLimit(kEditLimit);
  // In a Windows edit the limit holds back typing, not text set by the program, so a longer
  // initial text is cut here.
  edit->SetControlText(text_.substr(0, kEditLimit));
  // A font 16 high with a border of 1 gives 16 + 2 + 7 = 25. The dialog takes the same size as the
  // edit, so the edit fills it.
  const int height = font_.Metrics().height + 2 * GetSystemMetrics(SM_CYBORDER) + 7;
  edit->Move(Rect::FromSize(0, 0, request_.width, height));
  Move(Rect::FromSize(centre_.x - request_.width / 2, centre_.y - height / 2, request_.width, height));
  SetFocusItem(101);
}

LResult TTurtleInputDialog::OnCtlColor(Message& m) {
  if (HighWord(static_cast<std::uintptr_t>(m.lParam)) != CTLCOLOR_EDIT) return Inherited(TBaseDialog::Table(), m);
  auto* dc = reinterpret_cast<raster::DeviceContext*>(m.wParam);
  dc->SetTextColor(request_.textColor);
  dc->SetBkColor(request_.backColor);
  // The text's background colour covers only the characters; the brush fills the rest of the edit.
  // The brush is a member because the edit paints with it after this handler has returned.
  return reinterpret_cast<LResult>(&backBrush_);
}

bool TTurtleInputDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  const std::string typed = GetDlgItemText(101, 255);
  // A line that does not read keeps the dialog open with the focus back in the edit, and the
  // caller's string is not touched.
  if (!TextReadsAsList(L_, typed)) {
    MessageBeep(0);
    SetFocusItem(101);
    return false;
  }
  text_ = typed;
  return true;
}

std::optional<std::string> RunTurtleInput(core::Interp& L, TMainWindow& main,
                                          const graphics::TurtleInputRequest& request) {
  graphics::TurtleInputRequest r = request;
  if (r.textColor == r.backColor) r.backColor = GetSysColor(COLOR_WINDOW);
  // Needed when the first substitute matches the text as well. With a white window colour, white
  // text on white stays white on white after the line above and gets the window text colour here.
  if (r.textColor == r.backColor) r.backColor = GetSysColor(COLOR_WINDOWTEXT);
  const Point centre = main.Graphics().ClientToScreen({r.canvasX, r.canvasY});
  std::string text = r.prompt;
  const int result = ExecDialog(std::make_unique<TTurtleInputDialog>(L, main, r, centre, text));
  // An empty optional means the box was not confirmed; an empty line confirmed with OK comes back
  // as an empty string.
  if (result != IDOK) return std::nullopt;
  return text;
}

void InstallTurtleDialogs(core::Interp& L, TMainWindow& main) {
  graphics::TurtleEngineState& engine = graphics::EngineOf(L);
  // The callbacks keep this pointer, so the main window must live as long as they can be called.
  // The interpreter is not captured: each call uses the one it is handed.
  TMainWindow* window = &main;
  engine.stepDialog = [window](core::Interp& L, const core::NumberRecord& input, std::uint16_t code) {
    RunStepDialog(L, *window, input, code);
  };
  engine.turtleInput = [window](core::Interp& L, const graphics::TurtleInputRequest& request) {
    return RunTurtleInput(L, *window, request);
  };
}

}  // namespace kestrawn::environment
