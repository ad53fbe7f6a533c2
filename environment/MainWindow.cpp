// The main window: construction, children, layouts, keyboard routing,
// placement and the close query.
#include "environment/MainWindow.h"

#include <QCursor>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Interp.h"
#include "core/workspace/Workspace.h"
#include "environment/EnvironmentResources.h"
#include "environment/dialogs/MessageBoxes.h"
#include "environment/printing/WindowPrinting.h"
#include "environment/tasks/TaskWindow.h"
#include "platform/system/Beep.h"
#include "platform/window/LogoApplication.h"
#include "platform/window/MessageBox.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Set by the constructor and cleared by the destructor, so Instance() answers null before the
// first window is built and after it is gone.
TMainWindow* theMainWindow = nullptr;

constexpr std::uint32_t kMainWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kCommandRowsAtStart = 6;

// Leaves an eighth of the screen free on each side: a 1600 by 800 screen gives left 200, top 100,
// right 1400, bottom 700, a window of 1200 by 600.
Rect RestoredRect() {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  return {w / 8, h / 8, w - w / 8, h - h / 8};
}

}  // namespace

TMainWindow* TMainWindow::Instance() { return theMainWindow; }

// editor_ keeps a reference to device_, so device_ must live as long as the editor does. busy_
// gets a pair of callbacks that push and pop the wait cursor.
TMainWindow::TMainWindow(std::string title, std::unique_ptr<Menu> menu, Parts parts)
    : TOwnerWindow(nullptr, std::move(title), kMainWindowStyle, RestoredRect()),
      parts_(std::move(parts)),
      mainMenu_(std::move(menu)),
      noMenu_(BlockLoadMenu("NOMENU")),
      device_(*this),
      editor_(device_),
      busy_([] { PushCursor(QCursor(Qt::WaitCursor)); }, [] { PopCursor(); }) {
  LoadAcceleratorTables();
  theMainWindow = this;
  // An absent menu becomes an empty one, since the layout methods call mainMenu_ without testing
  // it.
  if (!noMenu_) noMenu_ = std::make_unique<Menu>();
  if (!mainMenu_) mainMenu_ = std::make_unique<Menu>();
  if (parts_.commandLineProject) fkeysVariant_ = 12;

  // The children, in the order the window keeps them: the graphics window,
  // then the command window over it.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Reaches past the screen: on one 1600 by 800 it spans -1 to 1601 across and -1 to 899 down. The
  // first layout then fits the window to the client area.
  const Rect graphicsRect = Rect::FromSize(-1, -1, screenWidth + 2, screenHeight + 100);
  if (parts_.makeGraphics) {
    // The pointer is released because the window belongs to the parent's child list; the
    // destructor deletes whatever children are left there.
    graphics_ = parts_.makeGraphics(*this, ResourceText(kTextGraphicsTitle), graphicsRect).release();
  }
  // Covers both a missing factory and one that returned null, so graphics_ is set from here on.
  if (graphics_ == nullptr) graphics_ = new GraphicsView(this, ResourceText(kTextGraphicsTitle), graphicsRect);
  // The grid leaves room for the frame and the vertical scroll bar, so that
  // a command window as wide as the screen needs no horizontal one.
  const int margin = 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
  text_ = new TLogoTextWindow(this, ResourceText(kTextCommandTitle), kCommandRowsAtStart, *parts_.fonts, margin);
  bar_ = new TButtonBar(this);
  if (!bar_->AllLoaded()) {
    // The pictures are drawn by the program: a missing one is a fault of
    // the build.
    std::fprintf(stderr, "a picture of the button bar is missing\n");
    std::abort();
  }
  // A command-line project keeps the bar hidden and leaves buttonBarHeight_ alone; otherwise the
  // bar's height is recorded, because the layouts subtract it from the client area.
  if (parts_.commandLineProject) {
    bar_->Show(ShowCommand::Hide);
  } else {
    buttonBarHeight_ = kButtonBarHeight;
  }

  // The hooks read the main window's state at the time they are called, not now. They allow for a
  // null L_, since the interpreter is attached later: until then no error is pending and sound
  // counts as on.
  TLogoTextWindow::Hooks hooks;
  hooks.errorPending = [this] { return L_ != nullptr && L_->errors.code != 0; };
  hooks.programRunning = [this] { return ProgramRunning(); };
  hooks.stop = [this] { StopRequest(); };
  hooks.fkeysVariant = [this] { return fkeysVariant_; };
  hooks.soundOn = [this] { return L_ == nullptr || L_->workspace.options.sound; };
  hooks.resized = [this] { RefitSplitGraphics(); };
  text_->SetHooks(std::move(hooks));
}

TMainWindow::~TMainWindow() {
  // Balances the push in SetupWindow, so that the application's cursor stack is left as it was
  // found.
  if (setupCursor_) PopCursor();
  busy_.Reset();
  // The children go while the main window's members still exist.
  Destroy();
  while (!Children().empty()) delete Children().back();
  // Cleared only if it still points here; a window constructed later has put its own address there
  // and must keep it.
  if (theMainWindow == this) theMainWindow = nullptr;
}

// Built once, on the first call. The owner window's table is the parent, and the handlers that
// only add to a message hand it on with Inherited and that same table.
const MessageTable& TMainWindow::Table() {
  static const MessageTable table = MessageTable::Of<TMainWindow>(
      &TOwnerWindow::Table(), {{WM_COMMAND, &TMainWindow::OnCommand},
                               {WM_TIMER, &TMainWindow::OnTimer},
                               {WM_INITMENU, &TMainWindow::OnInitMenu},
                               {WM_CHAR, &TMainWindow::OnKey},
                               {WM_KEYDOWN, &TMainWindow::OnKey},
                               {WM_SETFOCUS, &TMainWindow::OnFocus},
                               {WM_KILLFOCUS, &TMainWindow::OnFocus},
                               {WM_NCACTIVATE, &TMainWindow::OnNcActivate},
                               {WM_SIZE, &TMainWindow::OnSize},
                               {WM_GETMINMAXINFO, &TMainWindow::OnGetMinMaxInfo},
                               {WM_TYPETEXT, &TMainWindow::OnTypeText},
                               {WM_DESTROY, &TMainWindow::OnDestroy},
                               {MM_MCINOTIFY, &TMainWindow::OnMciNotify},
                               {WM_ERASEBKGND, &TMainWindow::OnEraseBackground}});
  return table;
}

WindowClass TMainWindow::GetWindowClass() const {
  WindowClass c;
  c.name = "DemoMainWindow";
  c.background = GetSysColor(COLOR_APPWORKSPACE);
  return c;
}

void TMainWindow::AttachInterpreter(core::Interp* L) {
  L_ = L;
  // Default preview and file chooser are made only where none is set yet, so ones plugged in
  // earlier stay. Without projectFileChooser_ CommandAvailable refuses the load and save commands.
  if (L_ != nullptr && !demoPreview_) demoPreview_ = ProjectPreviewReader(*L_);
  if (L_ != nullptr && !projectFileChooser_) projectFileChooser_ = ProjectFileDialog(*this, *L_);
}

void TMainWindow::SetupWindow() {
  PushCursor(QCursor(Qt::WaitCursor));
  // Tells the destructor that a cursor pushed here is still to be popped.
  setupCursor_ = true;
  SetMenu(mainMenu_.get());
  TOwnerWindow::SetupWindow();
  text_->BringToTop();
  if (raiseChooserPalette_) raiseChooserPalette_();
  if (parts_.placement) {
    Move(*parts_.placement);
    Show(ShowCommand::ShowNormal);
  } else {
    // With no placement given the window starts maximized, and RestoredRect is what it shrinks to
    // when the user restores it.
    WindowPlacement wp;
    wp.normal = RestoredRect();
    wp.minPosition = {-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    wp.show = ShowCommand::ShowMaximized;
    SetPlacement(wp);
  }
  // Done last, because the layouts measure the client area, which the placement above has just
  // settled.
  ApplyScreenLayout();
}

// ---- layouts ----

void TMainWindow::ApplyScreenLayout() {
  switch (layout_) {
    case ScreenLayout::Text: ShowTextScreen(); break;
    case ScreenLayout::Graphic: ShowGraphicScreen(); break;
    case ScreenLayout::Split: ShowSplitScreen(); break;
  }
}

void TMainWindow::ShowSplitScreen() {
  mainMenu_->Check(cmSplitScreen, true);
  mainMenu_->Check(cmGraphicScreen, false);
  mainMenu_->Check(cmTextScreen, false);
  layout_ = ScreenLayout::Split;
  // A height remembered while the text screen stretched the command window is used once and then
  // dropped. If the window was 150 high, went to the text screen and comes back, it gets 150
  // again; later split layouts read its actual height.
  const int height = splitTextHeight_.value_or(text_->WindowRect().Height());
  splitTextHeight_.reset();
  const Rect client = ClientRect();
  SplitPlacement p = SplitLayoutRects(client.Width(), client.Height(), ButtonBarHeight(), height,
                                      LayoutMetrics::FromSystem());
  text_->Move(p.text);
  text_->Show(ShowCommand::ShowNormal);
  graphics_->FitGraphWindow(p.graphicsWidth, p.graphicsHeight, centerGraphics, scrollGraphics, ButtonBarHeight());
  if (raiseChooserPalette_) raiseChooserPalette_();
}

void TMainWindow::ShowTextScreen() {
  mainMenu_->Check(cmSplitScreen, false);
  mainMenu_->Check(cmGraphicScreen, false);
  mainMenu_->Check(cmTextScreen, true);
  // Stored only if nothing is remembered yet. OnSize runs this method again while the window is
  // already stretched, and without the test that large height would replace the split one.
  if (!splitTextHeight_) splitTextHeight_ = text_->WindowRect().Height();
  // Set before the moves below, so that a resized hook firing during them finds RefitSplitGraphics
  // with nothing to do.
  layout_ = ScreenLayout::Text;
  const Rect client = ClientRect();
  text_->Show(ShowCommand::Hide);
  text_->Move(TextLayoutRect(client.Width(), client.Height(), LayoutMetrics::FromSystem()));
  text_->Show(ShowCommand::ShowNormal);
  text_->BringToTop();
  // The bar stays over the top of the command window.
  bar_->BringToTop();
  // Behind the command window; the next layout gives it its size again.
  graphics_->FitGraphWindow(client.Width(), 0, centerGraphics, scrollGraphics, ButtonBarHeight());
  if (raiseChooserPalette_) raiseChooserPalette_();
}

// Leaves splitTextHeight_ untouched, so going from text to graphic to split still restores the
// command window's former height.
void TMainWindow::ShowGraphicScreen() {
  mainMenu_->Check(cmSplitScreen, false);
  mainMenu_->Check(cmGraphicScreen, true);
  mainMenu_->Check(cmTextScreen, false);
  layout_ = ScreenLayout::Graphic;
  const Rect client = ClientRect();
  text_->Show(ShowCommand::Hide);
  // The height stops at zero: a client area 20 high under a bar of 30 would otherwise give -10.
  graphics_->FitGraphWindow(client.Width(), std::max(0, client.Height() - ButtonBarHeight()), centerGraphics,
                            scrollGraphics, ButtonBarHeight());
}

void TMainWindow::ShowButtonBar(bool show) {
  // The bar's own flag, which holds also while the main window is hidden.
  const bool shown = (bar_->Style() & WS_VISIBLE) != 0;
  // A command-line project has no bar, so a request to show it is treated there as one to hide it.
  if (parts_.commandLineProject || !show) {
    if (shown) {
      bar_->Show(ShowCommand::Hide);
      // The menu item names the next action, not the present state; it must change together with
      // the bar.
      mainMenu_->SetText(cmButtonBar, ResourceText(kTextShowButtonBar));
      buttonBarHeight_ = 0;
    }
  } else if (!shown) {
    bar_->Show(ShowCommand::ShowNormal);
    bar_->BringToTop();
    mainMenu_->SetText(cmButtonBar, ResourceText(kTextHideButtonBar));
    buttonBarHeight_ = kButtonBarHeight;
  }
  // The layout is applied even if the bar did not change.
  ApplyScreenLayout();
}

void TMainWindow::EnableBarButton(std::uint16_t command, bool enable) {
  // Checks only that the command has what it needs, not the run state that CommandActs also tests;
  // that part is left to the caller's [enable].
  bar_->EnableButton(command, enable && CommandAvailable(command));
}

void TMainWindow::EnsureTextVisible() {
  // Only the graphic layout hides the command window; the other two need no change.
  if (layout_ == ScreenLayout::Graphic) ShowSplitScreen();
}

void TMainWindow::SetTextWindowRows(int rows) {
  if (layout_ == ScreenLayout::Text) {
    // On the text screen the rows are just remembered for the next split. With a grid of 25 rows
    // the range is 2 to 24, so 30 becomes 24 and 0 becomes 2. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    rows = std::clamp(rows, 2, std::max(2, text_->Grid().Rows() - 1));
    splitTextHeight_ = text_->HeightForRows(rows);
    return;
  }
  text_->SetVisibleRows(rows);
  // The layout runs again so that the graphics window takes up the room the command window gave or
  // lost.
  if (layout_ == ScreenLayout::Split) ShowSplitScreen();
}

// Called when the command window was resized. It moves only the graphics window; ShowSplitScreen
// would also move the command window that is just being sized.
void TMainWindow::RefitSplitGraphics() {
  if (layout_ != ScreenLayout::Split) return;
  const Rect client = ClientRect();
  const int height = SplitGraphicsHeight(client.Height(), ButtonBarHeight(), text_->WindowRect().Height(),
                                         LayoutMetrics::FromSystem());
  graphics_->FitGraphWindow(client.Width(), height, centerGraphics, scrollGraphics, ButtonBarHeight());
}

LResult TMainWindow::OnSize(Message&) {
  // A hidden or minimized window has no useful client area to divide. SetupWindow applies the
  // first layout itself.
  if (IsVisible() && !IsIconic()) ApplyScreenLayout();
  return 0;
}

// The window may be dragged larger than the screen.
LResult TMainWindow::OnGetMinMaxInfo(Message& m) {
  reinterpret_cast<MinMaxInfo*>(m.lParam)->maxTrackSize = {kLargestTrackSize, kLargestTrackSize};
  return 0;
}

// ---- keyboard and focus: the input belongs to the command window ----

LResult TMainWindow::OnKey(Message& m) { return text_->Send(m.id, m.wParam, m.lParam); }

LResult TMainWindow::OnFocus(Message& m) { return text_->Send(m.id, m.wParam, m.lParam); }

LResult TMainWindow::OnTypeText(Message& m) { return text_->Send(m.id, m.wParam, m.lParam); }

LResult TMainWindow::OnNcActivate(Message& m) {
  if (m.wParam != 0) {
    // The accelerators are pointed at this window, with its current table, on activation only;
    // deactivating leaves the target as it is.
    if (TLogoApplication* app = Application()) app->SetAcceleratorTarget(this, currentTable_);
  }
  // The keys of an active main window go to the command window, so it has
  // the caret whenever the main window is active.
  text_->Send(m.wParam != 0 ? WM_SETFOCUS : WM_KILLFOCUS);
  // The base still gets the message, whose result decides the answer.
  return Inherited(TOwnerWindow::Table(), m);
}

LResult TMainWindow::OnMciNotify(Message& m) {
  if (mciNotify_) mciNotify_(static_cast<std::uint16_t>(m.wParam));
  return 0;
}

LResult TMainWindow::OnDestroy(Message&) {
  // Ends the application's message loop once the main window is gone.
  PostQuitMessage(0);
  return 0;
}

// ---- closing ----

bool TMainWindow::CanClose() {
  // The flag serves for one attempt. It is read and cleared before the tests below, so a close
  // that is refused uses it up too.
  bool skipQuestion = false;
  if (L_ != nullptr) {
    skipQuestion = L_->workspace.skipSaveQuestion;
    L_->workspace.skipSaveQuestion = false;
  }
  if (menuNotLoaded_) return false;
  if (notePlaying_ && notePlaying_()) return false;
  // A command-line project in the RunTime state closes without the base's query and without the
  // save question.
  const bool projectPending = parts_.commandLineProject && runState_ == core::RunState::RunTime;
  if (!projectPending) {
    // The base is asked first, so the user does not answer the save question for a close that is
    // refused anyway.
    if (!TOwnerWindow::CanClose()) return false;
    if (!AskSave(skipQuestion)) return false;
  }
  closing_ = true;
  return true;
}

// True means that closing may go on. The question appears only for a changed, non-empty workspace
// outside the demo path.
bool TMainWindow::AskSave(bool skipQuestion) {
  if (skipQuestion || L_ == nullptr) return true;
  if (ProjectInDemoPath() || !L_->workspace.environmentModified || core::WorkspaceIsEmpty(*L_)) return true;
  switch (AskYesNoCancel(this, ResourceText(kTextSaveQuestion), ResourceText(kTextSaveCaption))) {
    case IDYES:
      // The save's own result decides: when it reports false, the window stays open.
      return SaveProjectCommand(false);
    case IDNO:
      return true;
    default:
      return false;
  }
}

// ---- placement and caption ----

core::Host::WindowGeometry TMainWindow::MainWindowPlacement(std::uint8_t& showCommand) const {
  // The normal rectangle is the restored one, so a maximized window reports the size it would
  // return to; its present state goes out through [showCommand].
  WindowPlacement wp = Placement();
  core::Host::WindowGeometry g;
  g.x = static_cast<std::int16_t>(wp.normal.left);
  g.y = static_cast<std::int16_t>(wp.normal.top);
  g.width = static_cast<std::int16_t>(wp.normal.Width());
  g.height = static_cast<std::int16_t>(wp.normal.Height());
  g.caption = Text();
  g.captionGiven = true;
  showCommand = static_cast<std::uint8_t>(wp.show);
  return g;
}

void TMainWindow::SetMainWindowPlacement(const core::Host::WindowGeometry& g, std::uint8_t showCommand) {
  if (g.captionGiven) SetText(g.caption);
  WindowPlacement wp = Placement();
  // Codes 1, 3 and 4 take the geometry as the restored rectangle. Codes 2 and 7 use only x and y,
  // as the minimized position. Others keep both stored positions and change just the show state.
  switch (showCommand) {
    case 1: case 3: case 4:
      wp.normal = Rect::FromSize(g.x, g.y, g.width, g.height);
      break;
    case 2: case 7:
      wp.minPosition = {g.x, g.y};
      break;
    default:
      break;
  }
  wp.show = static_cast<ShowCommand>(showCommand);
  SetPlacement(wp);
}

void TMainWindow::MaximizeMainWindow() { Send(WM_SYSCOMMAND, SC_MAXIMIZE); }

void TMainWindow::UpdateMainCaption() {
  // A project's own title, else the program's with the file's name.
  if (L_ != nullptr && !L_->project.title.empty()) {
    SetText(L_->project.title);
    return;
  }
  std::string caption = ResourceText(kTextProgramTitle);
  std::string name;
  // The current project's name comes first, the last loaded one stands in when it is empty.
  // "/work/house.lgp" loses its directory, then its extension, gets a capital and ends as " -
  // House" after the program's title.
  if (L_ != nullptr) name = !L_->project.currentName.empty() ? L_->project.currentName : L_->workspace.lastLoadedName;
  if (std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  // The size test keeps the subtraction below from wrapping round on names shorter than the
  // extension.
  if (name.size() >= 4) {
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (ext == ".LGP") name.resize(name.size() - 4);
  }
  // Cut after the extension is removed, so the extension does not count: "constellation.lgp"
  // becomes "constellatio", 12 characters.
  name = name.substr(0, 12);
  if (!name.empty()) {
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
    caption += " - " + name;
  }
  SetText(caption);
}

// ---- the main window's own background (setbackground's third mode) ----

void TMainWindow::SetMainBackground(std::optional<raster::ColorRef> colour) {
  // With no colour before and none now, a repaint would change nothing.
  if (!colour && !backgroundBrush_) return;
  backgroundBrush_ = colour;
  Invalidate();
}

LResult TMainWindow::OnEraseBackground(Message& m) {
  // Without a colour of its own the window leaves erasing to the base; otherwise it fills the
  // rectangle passed in lParam and returns 1 to say that the background is done.
  if (!backgroundBrush_) return Inherited(TOwnerWindow::Table(), m);
  Backing().Fill(*reinterpret_cast<const Rect*>(m.lParam), *backgroundBrush_);
  return 1;
}

}  // namespace kestrawn::environment
