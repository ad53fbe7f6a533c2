// The interpreter's host in the windowed environment.
#include "environment/WindowHost.h"

#include <cstdio>

#include <cmath>

#include "core/Interp.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "environment/printing/WindowPrinting.h"
#include "environment/tasks/TaskWindow.h"
#include "environment/dialogs/InputBoxDialog.h"
#include "environment/dialogs/MessageBoxes.h"
#include "environment/dialogs/TurtleDialogs.h"
#include "environment/editor/EditWindow.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleEngine.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/FontLibrary.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/Profile.h"
#include "platform/system/SystemMetrics.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "resources/Cp1252.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Connects the interpreter's requests for text, keys, mouse, clipboard, dialogs and layout to the
// main window and the platform. Attach comes first for whatever needs the interpreter: it stores
// L_, fills the workspace hooks and binds the mouse functions to the graphics window. Methods that
// use L_ check it for null and fall back to a plainer result. Key input arrives as words in the
// text window's queue, where mouse events are mixed in; ReadKey and DropMouseEntries filter these
// out, and pendingWord_ holds the second half of a two-word key between calls.
constexpr std::size_t kReadLineSize = 256;
constexpr int kResetTextRows = 6;

}  // namespace

WindowHost::WindowHost(TMainWindow& main) : main_(main) {}

void WindowHost::Attach(core::Interp& L) {
  L_ = &L;
  main_.AttachInterpreter(&L);
  core::WorkspaceHooks& h = L.workspace.hooks;
  // The hooks capture this pointer instead of the host, so the main window has to outlive their
  // use.
  TMainWindow* main = &main_;
  // Each hook is set only while empty, so one installed earlier keeps its place.
  if (!h.checkMenuItem) {
    h.checkMenuItem = [main](core::Interp&, std::uint16_t item, bool checked) { main->CheckMenuItem(item, checked); };
  }
  if (!h.acceleratorVariantChanged) {
    h.acceleratorVariantChanged = [main](core::Interp&, std::uint8_t variant) { main->SetRunAccelerators(variant); };
  }
  if (!h.resetLineAnchor) h.resetLineAnchor = [main](core::Interp&) { main->Editor().ResetLineAnchor(); };
  if (!h.resetLayout) {
    h.resetLayout = [main](core::Interp&) {
      main->SetTextWindowRows(kResetTextRows);
      main->ShowSplitScreen();
    };
  }
  if (!h.updateMainCaption) h.updateMainCaption = [main](core::Interp&) { main->UpdateMainCaption(); };
  // The hook above serves later changes; the variant already in the options is applied here.
  main_.SetRunAccelerators(L.workspace.options.fkeys);
  // The graphics window records the mouse events readkey takes.
  if (auto* graphics = dynamic_cast<TGraphWindow*>(&main_.Graphics()); graphics != nullptr && !mouse_.take) {
    mouse_.take = [graphics] { return graphics->TakeMouseEvent(); };
    mouse_.pending = [graphics] { return graphics->MouseEventPending(); };
    mouse_.clear = [graphics] { graphics->ClearMouseEvents(); };
  }
  // Captures the interpreter itself by reference, so it must stay alive as long as the main window
  // may call this.
  main_.SetNotePlaying([&L] { return L.sound.notePlaying; });
}

bool WindowHost::WaitMilliseconds(std::uint32_t milliseconds) {
  return main_.ModalWait(static_cast<int>(milliseconds));
}

// ---- the text device ----

void WindowHost::WriteText(std::string_view text) { main_.TextWindow().WriteChars(text); }

std::optional<std::string> WindowHost::ReadLine() { return main_.TextWindow().WindowReadLine(kReadLineSize); }

std::optional<std::string> WindowHost::EditLine(std::string_view prompt, bool command, bool log) {
  return main_.Editor().Read(prompt, command, log);
}

std::uint8_t WindowHost::TextAttribute() { return main_.TextWindow().GetTextAttribute(); }

void WindowHost::SetTextAttribute(std::uint8_t attribute) { main_.TextWindow().SetTextAttribute(attribute); }

void WindowHost::ClearText() { main_.TextWindow().ClearGrid(); }

std::uint16_t WindowHost::TextColumns() { return static_cast<std::uint16_t>(main_.TextWindow().Grid().Columns()); }

std::uint16_t WindowHost::TextRows() { return static_cast<std::uint16_t>(main_.TextWindow().Grid().Rows()); }

void WindowHost::SetCursor(std::uint16_t column, std::uint16_t row) { main_.TextWindow().GotoXY(column, row); }

std::uint16_t WindowHost::CursorColumn() { return static_cast<std::uint16_t>(main_.TextWindow().WhereX()); }

std::uint16_t WindowHost::CursorRow() { return static_cast<std::uint16_t>(main_.TextWindow().WhereY()); }

// ---- the program's end, states and boxes ----

void WindowHost::Close(int exitCode) {
  // A refused close returns normally, and the caller carries on. After an accepted one, control
  // leaves by the exception with the exit code, once the window has been destroyed.
  if (!main_.CanClose()) return;
  main_.Destroy();
  throw core::ProgramEnd{exitCode};
}

void WindowHost::Beep() { MessageBeep(0); }

void WindowHost::SetRunState(core::RunState state) { main_.SetRunState(state); }

void WindowHost::ResetBusyCursor() { main_.ResetBusyCursor(); }

bool WindowHost::StopRequested() {
  // Messages still waiting are handled first, so a stop request among them is seen by this call.
  PumpPendingMessages();
  return main_.TakeStopRequest();
}

std::optional<std::string> WindowHost::EditText(const core::EditRequest& request) {
  EditorOptions options;
  options.fonts = main_.Fonts();
  // The callbacks below copy this pointer rather than capture the host. Without an interpreter,
  // the editor keeps the default options and gets neither the primitive test nor the error
  // reporter.
  core::Interp* L = L_;
  if (L != nullptr) {
    options.autoIndent = L->workspace.options.indent;
    options.highlight = L->workspace.options.highlight;
    options.isPrimitive = [L](std::string_view word) {
      core::Node record = core::FindWordByName(*L, word);
      // A word counts as a primitive only if it has a record and that record's code is nonzero; a
      // record alone is not enough.
      return record != core::kNil && core::At<core::WordRecord>(*L, record)->code != 0;
    };
    options.reportError = [L](TEditorWindow& editor, int number) { ShowEditorErrorBox(*L, editor, number); };
  }
  // The chooser keys go to the main window's entry for editors, which the
  // choosers provide: over the editor, inserting only, without picking on
  // the graphics window.
  TMainWindow* main = &main_;
  options.chooser = [main](TEditorWindow& editor, std::string_view word, bool byName) {
    return main->RunEditorChooser(editor, word, byName);
  };
  return EditTextModally(main_, request.title, request.text, std::move(options));
}

void WindowHost::ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) {
  // The qualifier is needed because the member of the same name hides the free function.
  environment::ShowErrorDialog(&main_, title, message, detail);
}

bool WindowHost::AskYesNo(std::string_view text, std::string_view caption) {
  return environment::AskYesNo(&main_, text, caption) == IDYES;
}

std::optional<std::string> WindowHost::InputBox(const core::InputBoxRequest& request) {
  core::Interp* L = L_;
  // With no interpreter to parse the text, the check accepts any input.
  return RunInputBox(request, [L](const std::string& text) { return L == nullptr || TextReadsAsList(*L, text); });
}

void WindowHost::MessageBox(const core::InputBoxRequest& request) { RunMessageBox(request); }

void WindowHost::ShowFatalBox(std::string_view text, std::string_view caption) {
  // The message goes to stderr before the box is shown, so it is already written if the box cannot
  // appear. Only this copy is converted to UTF-8; the box receives the text as passed in.
  std::string line = resources::Cp1252ToUtf8(std::string(caption) + ": " + std::string(text)) + "\n";
  std::fputs(line.c_str(), stderr);
  ShowMessageBox(&main_, {std::string(text), std::string(caption), MessageBoxKind::Stop, MessageBoxButtons::Ok});
}

std::string WindowHost::ProfileString(std::string_view section, std::string_view key, std::string_view fallback) {
  // Created on the first call and shared by all later lookups, whichever host makes them.
  static const Profile profile = Profile::User();
  return profile.GetString(section, key, fallback);
}

core::TaskWindowService* WindowHost::TaskWindows() { return &main_.Tasks(); }

core::PrintService* WindowHost::Printer() { return &main_.Printing(); }

// ---- keys and the mouse ----

void WindowHost::DropMouseEntries() {
  EventQueue& q = main_.TextWindow().Queue();
  // A mouse entry takes four words: 0, a mouse code and two more. Only the head of the queue is
  // examined, so an entry behind a real key stays until that key has been taken. The emptiness
  // test in the inner loop copes with an entry cut short.
  while (q.Count() >= 2 && q.Peek(0) == 0 && IsMouseCode(*q.Peek(1))) {
    for (int i = 0; i < 4 && !q.Empty(); ++i) q.Take();
  }
}

bool WindowHost::KeyWaiting() {
  // Mouse entries go first, or their words would count as a waiting key.
  DropMouseEntries();
  // The held second half of a key is no longer in the queue, so it has to be tested separately.
  return pendingWord_.has_value() || !main_.TextWindow().Queue().Empty();
}

bool WindowHost::KeyPressed() {
  PumpPendingMessages();
  // Handling messages can close the text window, so whether it is alive is asked after the pump.
  return main_.TextWindow().Alive() && KeyWaiting();
}

std::optional<std::uint16_t> WindowHost::ReadKey() {
  // Hands out the held word and empties the holder in one step, so it is delivered exactly once.
  if (pendingWord_) return std::exchange(pendingWord_, std::nullopt);
  TLogoTextWindow& text = main_.TextWindow();
  for (;;) {
    std::optional<std::uint16_t> word = text.ReadKey();
    // A word with a nonzero low byte is a complete key. A zero low byte announces a second word
    // that tells an extended key from a mouse entry.
    if (!word || (*word & 0xFF) != 0) return word;
    std::optional<std::uint16_t> code = text.ReadKey();
    if (!code) return std::nullopt;
    if (!IsMouseCode(*code)) {
      // The caller gets an extended key in two calls: this one returns the zero-byte word, the
      // next one returns the code kept here.
      pendingWord_ = code;
      return word;
    }
    // Discards the last two words of the mouse entry, then the loop goes on to the next key. If
    // reading yields nothing at any point, the whole call does too.
    if (!text.ReadKey() || !text.ReadKey()) return std::nullopt;
  }
}

void WindowHost::ClearKeys() {
  main_.TextWindow().Queue().Clear();
  // Otherwise the second half of a key already begun would survive the clearing and be read as a
  // key of its own.
  pendingWord_.reset();
}

void WindowHost::ClearTypeAhead() { main_.Editor().ClearTypeAhead(); }

std::optional<core::MouseEvent> WindowHost::TakeMouseEvent() {
  return mouse_.take ? mouse_.take() : std::nullopt;
}

bool WindowHost::MouseEventPending() { return mouse_.pending && mouse_.pending(); }

void WindowHost::ClearMouseEvents() {
  if (mouse_.clear) mouse_.clear();
}

bool WindowHost::WaitForKeyOrMouse() {
  for (;;) {
    // Pumping comes before the tests because it is what delivers new keys, mouse events and the
    // closing of the window; sleeping comes last, when none of them has ended the wait.
    PumpPendingMessages();
    if (!main_.TextWindow().Alive()) return false;
    if (KeyWaiting() || MouseEventPending()) return true;
    // A pending error also ends the wait with true, so true does not promise that a key or mouse
    // event is there.
    if (L_ != nullptr && L_->errors.code != 0) return true;
    WaitForEvents();
  }
}

// ---- the clipboard ----

std::string WindowHost::ClipboardText() { return GetClipboardText().value_or(""); }

// Without the qualifier this would call the member itself and recurse without end.
bool WindowHost::SetClipboardText(std::string_view text) { return platform::SetClipboardText(text); }

std::optional<std::string> WindowHost::ClipboardData(std::string_view format) {
  auto bytes = GetClipboardData(RegisterClipboardFormat(format));
  if (!bytes) return std::nullopt;
  // Built from the byte range, so zero bytes inside the data are kept.
  return std::string(bytes->begin(), bytes->end());
}

bool WindowHost::SetClipboardData(std::string_view format, std::string_view data) {
  const std::vector<std::uint8_t> bytes(data.begin(), data.end());
  return platform::SetClipboardData(RegisterClipboardFormat(format), bytes);
}

std::optional<std::vector<core::ClipboardFormat>> WindowHost::ClipboardFormats() {
  // An unavailable clipboard gives no value, while an available one without formats gives an empty
  // list. A format whose name cannot be found is listed with an empty name.
  if (!ClipboardAvailable()) return std::nullopt;
  std::vector<core::ClipboardFormat> formats;
  for (platform::ClipboardFormat f : EnumClipboardFormats())
    formats.push_back({f, GetClipboardFormatName(f).value_or(std::string())});
  return formats;
}

// ---- the main window ----

void WindowHost::ShowLayout(core::ScreenLayout layout) {
  switch (layout) {
    case core::ScreenLayout::Text: main_.ShowTextScreen(); break;
    case core::ScreenLayout::Graphic: main_.ShowGraphicScreen(); break;
    case core::ScreenLayout::Split: main_.ShowSplitScreen(); break;
  }
}

void WindowHost::ShowCommandWindow() { main_.EnsureTextVisible(); }

void WindowHost::ShowButtonBar(bool show) { main_.ShowButtonBar(show); }

std::int32_t WindowHost::ButtonBarHeight() { return main_.ButtonBarHeight(); }

void WindowHost::MaximizeMainWindow() { main_.MaximizeMainWindow(); }

void WindowHost::PlaceMainWindow(const WindowGeometry& geometry, std::uint8_t showCommand) {
  main_.SetMainWindowPlacement(geometry, showCommand);
}

core::WindowGeometry WindowHost::MainWindowGeometry() {
  std::uint8_t show = 0;
  return main_.MainWindowPlacement(show);
}

std::uint8_t WindowHost::MainWindowShowCommand() {
  std::uint8_t show = 0;
  // One call yields both the geometry and the show command; here the geometry is dropped, and
  // MainWindowGeometry drops the other half.
  main_.MainWindowPlacement(show);
  return show;
}

std::optional<core::ScreenPoint> WindowHost::GraphicsToScreen(bool corner, double x, double y) {
  GraphicsView& view = main_.Graphics();
  graphics::TurtleWorld* world = L_ != nullptr ? graphics::FindWorld(*L_) : nullptr;
  if (!view.IsCreated() || world == nullptr) return std::nullopt;
  // The canvas point, then the window's client point under it (the view
  // scrolled by its origin), then the screen point of that.
  long double column = 0, row = 0;
  // For the corner, column and row stay 0, the canvas's top left pixel, and x and y are ignored.
  if (!corner) {
    column = graphics::PixelColumn(*L_, x);
    row = graphics::PixelRow(*L_, y);
  }
  raster::Point scroll = world->canvas.Window() != nullptr ? world->canvas.Window()->ScrollOrigin() : raster::Point{};
  // Floor rounds towards the left also for negative values: -0.5 becomes -1, where the cast alone
  // would give 0. A column of 120.7 with a scroll of 50 gives client column 70.
  const auto cx = static_cast<long long>(std::floor(column)) - scroll.x;
  const auto cy = static_cast<long long>(std::floor(row)) - scroll.y;
  // Half the int range leaves room for the window's screen offset to be added without overflow.
  if (cx < INT32_MIN / 2 || cx > INT32_MAX / 2 || cy < INT32_MIN / 2 || cy > INT32_MAX / 2) return std::nullopt;
  Point screen = view.ClientToScreen({static_cast<int>(cx), static_cast<int>(cy)});
  return core::ScreenPoint{screen.x, screen.y};
}

void WindowHost::SetMousePosition(std::int32_t x, std::int32_t y) { SetCursorPos({x, y}); }

// ---- metrics ----

std::int32_t WindowHost::SystemMetric(std::uint16_t index) { return GetSystemMetrics(index); }

core::CharSize WindowHost::FixedFontCharSize() {
  const raster::FontLibrary* fonts = main_.Fonts();
  if (fonts == nullptr) return {};
  raster::DeviceContext dc;
  dc.SelectFont(fonts->Stock(raster::StockFont::SystemFixed));
  // In a fixed-pitch font one character's extent holds for all, so a single letter is measured.
  raster::Size cell = dc.GetTextExtent("X");
  return {cell.cx, cell.cy};
}

}  // namespace kestrawn::environment
