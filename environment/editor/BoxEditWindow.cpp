// The popup box editor over a box: loading the box's text, reading it back, and the modal wait.
#include "environment/editor/BoxEditWindow.h"

#include <algorithm>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "environment/EnvironmentResources.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/BaseDialog.h"
#include "environment/dialogs/MessageBoxes.h"
#include "environment/editor/EditWindow.h"
#include "graphics/boxes/BoxLayout.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Lays an editor window over a box, waits for it in a message loop of its own and stores the
// edited text in the box's variable. EditBoxObject works out text and place, disables the other
// windows and pumps messages; the window's CanClose reads the text back through Apply. The two
// share a Session, which stays valid after the window has deleted itself. Closes are posted as
// SC_CLOSE, and cancelled_ marks those that must store nothing.
constexpr std::uint32_t kBoxEditorStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
// The commands of the editor's own keys: F12 closes it, Ctrl+Delete does
// nothing.
constexpr std::uint16_t kCloseCommand = 907;
constexpr std::uint16_t kClearCommand = 24324;

}  // namespace

// The base is initialised before the members, so it takes a copy of the name and only then is the
// name moved into boxName_.
TBoxEditWindow::TBoxEditWindow(Window* owner, core::Interp& L, std::string name, Rect rect, int mode, int skipLines,
                               std::string text, EditorOptions options, std::shared_ptr<Session> session)
    : TEditorWindow(owner, name, kBoxEditorStyle, rect, skipLines, std::move(options), false),
      L_(L),
      boxName_(std::move(name)),
      text_(std::move(text)),
      session_(std::move(session)) {
  mode_ = static_cast<std::uint8_t>(mode);
  autoIndent_ = false;
  highlight_ = false;
  // The opening size is also the smallest, so the user can enlarge the editor but not shrink it
  // below that.
  minTrackWidth_ = rect.Width();
  minTrackHeight_ = rect.Height();
}

// Ends the wait even when the window is destroyed without passing through CanClose.
TBoxEditWindow::~TBoxEditWindow() { session_->running = false; }

const MessageTable& TBoxEditWindow::Table() {
  static const MessageTable table = MessageTable::Of<TBoxEditWindow>(
      &TEditorWindow::Table(), {{WM_CHAR, &TBoxEditWindow::OnChar},
                                {WM_SYSCOMMAND, &TBoxEditWindow::OnSysCommand},
                                {WM_COMMAND, &TBoxEditWindow::OnCommand},
                                {WM_RBUTTONDOWN, &TBoxEditWindow::OnOtherButtonDown},
                                {WM_MBUTTONDOWN, &TBoxEditWindow::OnOtherButtonDown}});
  return table;
}

const AcceleratorTable* TBoxEditWindow::KeyTable() const { return LoadAccelerators("BOXEDIT"); }

void TBoxEditWindow::SetupWindow() {
  TEditorWindow::SetupWindow();
  loadedOK_ = false;
  // A text the editor cannot hold whole is not opened: what it shows is
  // what is stored back.
  if (text_.size() > kBoxEditorMaxText) {
    ShowNotice(Parent(), ResourceText(kTextBoxTooLong), ResourceText(kTextLoadingCaption));
    cancelled_ = true;
    Post(WM_SYSCOMMAND, SC_CLOSE);
    return;
  }
  // While this is set ReportEditorError stays silent; a failed step shows up in the result instead
  // and closes the editor.
  loading_ = true;
  const bool loaded = ClearText() && AppendText(text_) && EnsureFinalLineBreak();
  loading_ = false;
  if (!loaded) {
    cancelled_ = true;
    Post(WM_SYSCOMMAND, SC_CLOSE);
    return;
  }
  // Loading counts as no change; otherwise closing an untouched editor would store its text.
  ClearModified();
  loadedOK_ = true;
  if (mode_ == graphics::kBoxSlider) SelectRange(1, static_cast<int>(WholeText().size()) - 1);
  else ResetCaret();
  // Only an editor that holds its text shows.
  Show(ShowCommand::ShowNormal);
  BringToTop();
}

void TBoxEditWindow::ReportEditorError(int errorNumber) {
  if (!loading_) TEditorWindow::ReportEditorError(errorNumber);
}

bool TBoxEditWindow::Apply() {
  core::Node value = core::kNil;
  core::Rooted root(L_, value);
  // A text that does not read leaves the variable and the session as they were.
  if (!graphics::ReadBoxText(L_, WholeText(), mode_, value)) {
    BringToTop();
    return false;
  }
  graphics::SetBoxVariable(L_, boxName_, value);
  // Nothing resets this, so after one successful Apply the caller gets true even if Escape ends
  // the editor later.
  session_->changed = true;
  return true;
}

bool TBoxEditWindow::CanClose() {
  // A cancelled, unloaded or unmodified editor closes without Apply. Only a failed Apply keeps it
  // open, and running then stays true so that the wait goes on.
  if (!cancelled_ && loadedOK_ && IsModified() && !Apply()) return false;
  session_->running = false;
  return true;
}

LResult TBoxEditWindow::OnChar(Message& m) {
  // 27 is Escape: the edits since the last Apply are dropped.
  if (m.wParam == 27) {
    cancelled_ = true;
    Post(WM_SYSCOMMAND, SC_CLOSE);
    return 0;
  }
  return TEditorWindow::OnChar(m);
}

LResult TBoxEditWindow::OnSysCommand(Message& m) {
  // Minimising closes the editor.
  if ((m.wParam & 0xFFF0) == SC_MINIMIZE) {
    Post(WM_SYSCOMMAND, SC_CLOSE);
    return 0;
  }
  return DefaultHandler(m);
}

LResult TBoxEditWindow::OnCommand(Message& m) {
  switch (CommandId(m)) {
    case kCloseCommand:
      Post(WM_SYSCOMMAND, SC_CLOSE);
      return 0;
    case kClearCommand:
      return 0;
    default:
      return TEditorWindow::OnCommand(m);
  }
}

// The right and middle buttons only bring the editor forward: a box
// editor offers no chooser menu.
LResult TBoxEditWindow::OnOtherButtonDown(Message& m) {
  BringToTop();
  SetFocus();
  return DefaultHandler(m);
}

bool EditBoxObject(TMainWindow& main, TGraphWindow& graphics, core::Interp& L, core::Node box, EditorOptions options) {
  core::Rooted root(L, box);
  const graphics::TurtleRecord* t = graphics::TurtleAt(L, box);
  // Copied out of the record because the name is needed again after the wait, to find the box.
  const std::string name(graphics::TurtleName(t));
  core::Node entry = core::FindWordByName(L, name);
  if (entry == core::kNil) return false;
  core::Node value = core::At<core::WordRecord>(L, entry)->value;
  root.Add(value);
  const graphics::BoxMetrics& m = graphics::BoxesOf(L).metrics;

  // The box's place on the screen; without a title bar the editor's
  // caption stands above the box.
  t = graphics::TurtleAt(L, box);
  const raster::Point scroll = graphics.ScrollOrigin();
  int top = t->bounds.top - scroll.y;
  // The height below is measured from this top, so it grows by the same amount: a title height of
  // 14 turns a top of 100 into 86 and adds 14 rows.
  if (t->boxByte & graphics::kBoxNoTitle) top -= m.titleHeight;
  const Point corner = graphics.ClientToScreen({t->bounds.left - scroll.x, top});
  // The bounds include their last pixel, hence the 1: left 10 and right 59 make a width of 50.
  int width = t->bounds.right - t->bounds.left + 1, height = t->bounds.bottom - top + 1;
  const int mode = t->boxByte & graphics::kBoxModeMask;
  if (mode == graphics::kBoxSlider) {
    width = 8 * m.charWidth + 3;
    height = m.charHeight + m.titleHeight + 4;
  }
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  // The client area ends up one pixel inside the box on each side. A box 50 wide at 100 with a
  // frame of 4 gives w = 56 and x = 97, so the client area covers 101 to 148 of the box's 100 to
  // 149.
  const int w = width + 2 * fx - 2, h = height + 2 * fy - 2;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // The limit at 0 comes last, so an editor larger than the screen keeps its left edge in sight.
  const int x = std::max(0, std::min(corner.x - fx + 1, sw - w));
  const int y = std::max(0, std::min(corner.y - fy + 1, sh - h));

  const graphics::BoxLayout layout = graphics::LayoutBoxText(L, value, *graphics::TurtleAt(L, box), false);
  const int skip = mode == graphics::kBoxShow || mode == graphics::kBoxPrint || mode == graphics::kBoxSlider
                       ? 0
                       : layout.offset;
  options.autoIndent = false;
  options.highlight = false;
  options.reportError = [&L](TEditorWindow& editor, int number) { ShowEditorErrorBox(L, editor, number); };
  // The run indicator would hide the editor, and the run would wait for it
  // unseen.
  main.HoldRunIndicator();
  auto session = std::make_shared<TBoxEditWindow::Session>();
  auto* editor = new TBoxEditWindow(&main, L, name, Rect::FromSize(x, y, w, h), mode, skip, layout.text,
                                    std::move(options), session);
  WindowCollection disabled = DisableOtherWindows(editor->Id());
  const bool mainWasEnabled = main.IsEnabled();
  main.Enable(false);
  // The window does not delete itself yet, so a failed creation deletes it here and enables the
  // other windows again.
  if (!editor->Create()) {
    delete editor;
    main.Enable(mainWasEnabled);
    ReenableWindows(disabled);
    return false;
  }
  editor->DeleteOnDestroy();
  // The editor covers the box while it is open.
  graphics::SetTurtleVisible(L, box, false);
  editor->Activate();
  editor->SetFocus();
  // From here the window may delete itself during any message, so the loop asks by id and no
  // longer uses the pointer.
  const WindowId id = editor->Id();
  while (session->running && Window::FromId(id) != nullptr) {
    PumpPendingMessages();
    // Asked again after pumping, since the close may just have been handled and WaitForEvents
    // would then wait for nothing.
    if (!session->running || Window::FromId(id) == nullptr) break;
    WaitForEvents();
  }
  // CanClose clears running before the window is gone, so the loop can end with the window still
  // standing.
  if (Window* left = Window::FromId(id); left != nullptr && left->IsCreated()) left->Destroy();
  main.Enable(mainWasEnabled);
  ReenableWindows(disabled);
  main.Activate();
  // Messages ran during the wait, so the box is looked up by name again; if it no longer exists
  // there is nothing to show.
  core::Node again = graphics::FindTurtle(L, name);
  if (again != core::kNil) graphics::SetTurtleVisible(L, again, true);
  return session->changed;
}

}  // namespace kestrawn::environment
