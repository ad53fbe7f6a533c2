// Task windows: making, painting and scrolling them, their cascade, and the
// service that finds and closes them by file name.
#include "environment/tasks/TaskWindow.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/files/FilePrimitives.h"
#include "core/text/StringUtil.h"
#include "environment/BackingBitmap.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/BaseDialog.h"
#include "environment/tasks/TaskListDialog.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/images/ShapeFiles.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/FontLibrary.h"
#include "platform/system/Accelerators.h"
#include "platform/window/LogoApplication.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Shows task files in scrolling windows owned by the main window. Requests come in through
// TaskWindows, which looks for an open window by file name or has TTaskWindow::Make read the
// header and work out size and place. The text itself is not kept: each Paint reads the file
// again, lays it out, sets the scroll range and draws the visible part. The scroll handlers
// therefore work with the row counts the last layout left behind. Windows without a place of their
// own take turns on a grid of cascade positions shared with the Cascade command.
constexpr std::uint16_t kTaskTitlePrefix = 3005;
constexpr std::uint16_t kCloseCommand = 24340;
constexpr std::uint16_t kErrNoTaskFiles = 39;
// A task file is read whole at each paint; a larger file is shown up to here.
constexpr std::size_t kTaskFileMost = 4u << 20;

// The file's bytes, at most [most]; nothing when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& fileName, std::size_t most) {
  std::FILE* f = std::fopen(core::OsFileName(fileName).c_str(), "rbe");
  if (f == nullptr) return std::nullopt;
  std::string bytes;
  char block[1001];
  // The last request is cut to what is left of the limit, so the result is never longer than most.
  // A read error ends the loop like the end of the file does, with the bytes read until then.
  while (bytes.size() < most) {
    const std::size_t n = std::fread(block, 1, std::min(sizeof block, most - bytes.size()), f);
    if (n == 0) break;
    bytes.append(block, n);
  }
  std::fclose(f);
  return bytes;
}

// Compares the names as text without regard to case; two different spellings of one path do not
// match.
bool SameFileName(std::string_view a, std::string_view b) { return core::UpCaseText(a) == core::UpCaseText(b); }

// What one paint loaded for the picture and shape lines, freed at its end.
class PaintPictures {
 public:
  // A null interpreter is allowed: Height then answers nothing, and the layout treats picture and
  // shape lines as text.
  PaintPictures(core::Interp* L, std::string taskFile) : L_(L), taskFile_(std::move(taskFile)) {}
  ~PaintPictures() {
    if (L_ == nullptr) return;
    // With an interpreter given, its graphics world is taken to exist; Paint passes null when
    // there is none.
    raster::GdiObjects& gdi = graphics::World(*L_).gdi;
    for (auto& [line, picture] : pictures_) {
      if (picture.bitmap) gdi.Delete(picture.bitmap);
      if (picture.mono) gdi.Delete(picture.mono);
    }
  }

  // The pixel height of a picture or shape line that can be shown.
  std::optional<int> Height(const std::string& line) {
    const Picture* p = Load(line);
    if (p == nullptr) return std::nullopt;
    return p->height;
  }

  // Draws the line's picture at (x, y).
  void Draw(raster::DeviceContext& dc, const std::string& line, int x, int y) {
    // The layout has already asked Height for this line, so this finds the loaded picture and
    // reads no file.
    const Picture* p = Load(line);
    if (p == nullptr || L_ == nullptr) return;
    raster::GdiObjects& gdi = graphics::World(*L_).gdi;
    if (p->bitmap || p->mono) {
      if (auto color = gdi.Get(p->bitmap)) {
        raster::DeviceContext source(color);
        dc.BitBlt(x, y, color->Width(), color->Height(), source, 0, 0, raster::kSrcCopy);
      } else if (auto mono = gdi.Get(p->mono)) {
        raster::DeviceContext source(mono);
        dc.BitBlt(x, y, mono->Width(), mono->Height(), source, 0, 0, raster::kSrcCopy);
      }
      return;
    }
    // A strip of phases: the mask AND-ed in, the image OR-ed over it.
    const raster::ColorRef text = dc.SetTextColor(raster::kBlack);
    // The mask must go in as plain black and white, not in the window's text colours. Both old
    // colours are put back after the strip because Paint goes on writing text with the same dc.
    const raster::ColorRef back = dc.SetBkColor(raster::kWhite);
    for (const graphics::PhaseEntry& e : p->phases->entries) {
      // A phase without a mask is copied as a solid rectangle; one with a mask leaves the
      // background showing around the figure.
      if (auto mask = gdi.Get(e.mask)) {
        raster::DeviceContext m(mask);
        dc.BitBlt(x, y, e.width, e.height, m, 0, 0, raster::kSrcAnd);
        if (auto image = gdi.Get(e.bitmap)) {
          raster::DeviceContext i(image);
          dc.BitBlt(x, y, e.width, e.height, i, 0, 0, raster::kSrcPaint);
        }
      } else if (auto image = gdi.Get(e.bitmap)) {
        raster::DeviceContext i(image);
        dc.BitBlt(x, y, e.width, e.height, i, 0, 0, raster::kSrcCopy);
      }
      // The next phase stands to the right: with widths of 32 and a gap of 4, the phases start at
      // x, x + 36 and x + 72.
      x += e.width + p->gap;
    }
    dc.SetTextColor(text);
    dc.SetBkColor(back);
  }

 private:
  // Holds either a bitmap in one of its two forms or a strip of phases. A negative height marks a
  // line that could not be loaded.
  struct Picture {
    raster::BitmapHandle bitmap;
    raster::MaskHandle mono;
    std::shared_ptr<graphics::PhaseArray> phases;
    int gap = 0;
    int height = 0;
  };

  // Keeps one picture for each distinct line text, so a line that occurs twice is loaded once.
  // Failures are kept too and not tried again during this paint. The returned pointer stays valid
  // while more pictures are added, as a std::map does not move its elements. The line must not be
  // empty, since its first character is read.
  const Picture* Load(const std::string& line) {
    if (L_ == nullptr) return nullptr;
    if (auto it = pictures_.find(line); it != pictures_.end()) return it->second.height >= 0 ? &it->second : nullptr;
    Picture p;
    // The loaders leave this value in place on each early return, and only a successful load
    // replaces it.
    p.height = -1;
    if (line[0] == '#') {
      LoadBitmap(line, p);
    } else {
      LoadShape(line, p);
    }
    auto [it, added] = pictures_.emplace(line, std::move(p));
    return it->second.height >= 0 ? &it->second : nullptr;
  }

  void LoadBitmap(const std::string& line, Picture& p) {
    const std::optional<TaskPictureLine> picture = ParsePictureLine(line);
    if (!picture) return;
    const std::optional<std::string> file = ResolveTaskFile(taskFile_, picture->name, ".bmp");
    if (!file) return;
    graphics::TurtleWorld& W = graphics::World(*L_);
    const graphics::BmpBitmap read =
        graphics::LoadBitmapFile(core::OsFileName(*file), W.guarded, W.palette, graphics::BmpOptionsOf(*L_));
    if (!read) return;
    p.bitmap = read.color;
    p.mono = read.mono;
    if (auto c = W.gdi.Get(p.bitmap)) p.height = c->Height();
    if (auto m = W.gdi.Get(p.mono)) p.height = m->Height();
  }

  void LoadShape(const std::string& line, Picture& p) {
    const std::optional<TaskShapeLine> shape = ParseShapeLine(line);
    if (!shape) return;
    const std::optional<std::string> file = ResolveTaskFile(taskFile_, shape->name, ".lgw");
    if (!file) return;
    graphics::TurtleWorld& W = graphics::World(*L_);
    auto phases = std::make_shared<graphics::PhaseArray>(W.gdi);
    if (!graphics::LoadShapeFileToPhases(*L_, *file, *phases, false)) return;
    // Only phases first .. first + count - 1 are shown.
    const int first = std::max(1, shape->first);
    auto& entries = phases->entries;
    // Turns the range counted from 1 into indexes held within the array: first 3 and count 2 of 6
    // phases give begin 2 and end 4, which keeps the third and fourth. A first beyond the last
    // phase gives an empty range.
    const auto begin = static_cast<std::size_t>(std::min<int>(first - 1, static_cast<int>(entries.size())));
    const auto end = static_cast<std::size_t>(
        std::min<long long>(static_cast<long long>(first - 1) + shape->count, static_cast<long long>(entries.size())));
    std::vector<graphics::PhaseEntry> kept(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                                           entries.begin() + static_cast<std::ptrdiff_t>(std::max(begin, end)));
    // The bitmaps of the phases left out are deleted here, because replacing the vector would lose
    // their handles. The entries in kept are copies with the same handles, so those must not be
    // deleted.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i >= begin && i < end) continue;
      if (entries[i].bitmap) W.gdi.Delete(entries[i].bitmap);
      if (entries[i].mask) W.gdi.Delete(entries[i].mask);
    }
    entries = std::move(kept);
    // From here on the line counts as loaded, even when no phase is left. It then takes up no
    // height and draws nothing, instead of appearing as text.
    p.height = 0;
    for (const graphics::PhaseEntry& e : entries) p.height = std::max(p.height, e.height);
    p.gap = shape->gap;
    p.phases = std::move(phases);
  }

  core::Interp* L_;
  std::string taskFile_;
  std::map<std::string, Picture> pictures_;
};

}  // namespace

// ---- the window ----

std::unique_ptr<TTaskWindow> TTaskWindow::Make(TMainWindow& main, TaskWindows& tasks, std::string fileName,
                                               const std::optional<TaskPlacement>& placement) {
  const std::optional<std::string> bytes = ReadFileBytes(fileName, kTaskTitleLineMost + 2);
  if (!bytes) return nullptr;
  TaskHeader header = ParseTaskTitleLine(TaskTitleLine(*bytes));
  // A placement replaces the numbers and flags of the header as a whole, but the title still comes
  // from the file. Bit 0 of the flags fixes the place and bit 1 asks for the thin border, so 3
  // means both.
  if (placement) {
    header.width = placement->width;
    header.height = placement->height;
    header.x = placement->x;
    header.y = placement->y;
    header.fixedPlace = placement->flags & 1;
    header.thinBorder = placement->flags & 2;
  }
  const int cellWidth = std::max(1, main.TextWindow().CharWidth());
  const int cellHeight = std::max(1, main.TextWindow().LineHeight());
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int frameX = 2 * GetSystemMetrics(header.thinBorder ? SM_CXBORDER : SM_CXFRAME);
  const int frameY = 2 * GetSystemMetrics(header.thinBorder ? SM_CYBORDER : SM_CYFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // The largest size is what fits on the screen inside frame and caption: 640 pixels less a frame
  // of 8, with cells of 8, leaves 79 columns. This also fills in missing sizes, so width and
  // height can be read below without a test.
  LimitTaskHeader(header, TaskLimits{(screenWidth - frameX) / cellWidth, (screenHeight - frameY - caption) / cellHeight,
                                     screenWidth, screenHeight});
  // The cascade is asked only when a coordinate is missing, because each call uses up a position.
  // A header that gives just x takes only y from it.
  if (!header.x || !header.y) {
    const Point p = tasks.NextCascadePosition();
    if (!header.x) header.x = p.x;
    if (!header.y) header.y = p.y;
  }
  // The text part is one pixel short of whole cells; TaskWrapWidth adds that pixel back when it
  // counts the columns.
  const int width = 2 * GetSystemMetrics(SM_CXFRAME) + *header.width * cellWidth - 1;
  const int height = 2 * GetSystemMetrics(SM_CYFRAME) + *header.height * cellHeight + caption - 1;
  // A window that would pass the screen's right or bottom edge moves back.
  const int x = std::max(0, std::min(*header.x, screenWidth - width));
  // Zero is applied last, so a window larger than the screen starts at the edge and not at a
  // negative position.
  const int y = std::max(0, std::min(*header.y, screenHeight - height));
  std::uint32_t style = WS_OVERLAPPED | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VSCROLL;
  if (!header.thinBorder) style |= WS_THICKFRAME;
  // Must come before the constructor call, which moves fileName away.
  std::string title = TaskWindowTitle(header, fileName, DialogText(kTaskTitlePrefix));
  auto w = std::unique_ptr<TTaskWindow>(new TTaskWindow(main, std::move(fileName), std::move(title), style,
                                                        Rect::FromSize(x, y, width, height), header.thinBorder,
                                                        header.fixedPlace, cellWidth, cellHeight));
  w->pixelWidth_ = width;
  w->pixelHeight_ = height;
  return w;
}

TTaskWindow::TTaskWindow(TMainWindow& main, std::string fileName, std::string title, std::uint32_t style, Rect rect,
                         bool thinBorder, bool fixedPlace, int cellWidth, int cellHeight)
    : TOwnerWindow(&main, std::move(title), style, rect),
      main_(main),
      fileName_(std::move(fileName)),
      thinBorder_(thinBorder),
      fixedPlace_(fixedPlace),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight) {}

const MessageTable& TTaskWindow::Table() {
  // Messages that are not listed here go on to the table of TOwnerWindow.
  static const MessageTable table = MessageTable::Of<TTaskWindow>(
      &TOwnerWindow::Table(), {{WM_VSCROLL, &TTaskWindow::OnVScroll},
                               {WM_SIZE, &TTaskWindow::OnSize},
                               {WM_KEYDOWN, &TTaskWindow::OnKeyDown},
                               {WM_SYSCOMMAND, &TTaskWindow::OnSysCommand},
                               {WM_ACTIVATE, &TTaskWindow::OnActivate},
                               {WM_COMMAND, &TTaskWindow::OnCommand},
                               {WM_DESTROY, &TTaskWindow::OnDestroy}});
  return table;
}

WindowClass TTaskWindow::GetWindowClass() const {
  WindowClass c;
  c.name = kTaskWindowClass;
  return c;
}

void TTaskWindow::SetupWindow() {
  TOwnerWindow::SetupWindow();
  LocalizeSystemMenu(*this);
  // A fixed place is kept by taking the Move command out of the system menu.
  if (fixedPlace_) SystemMenu().Remove(SC_MOVE);
  visibleRows_ = ClientRect().Height() / cellHeight_;
}

// Works in a fixed order: read, wrap, lay out, set the scroll bar, draw. Because the file is read
// each time, a change to it shows at the next paint. If it can no longer be opened, the window
// stays blank and the scroll state is left alone.
void TTaskWindow::Paint(PaintContext& pc) {
  Surface& s = pc.surface;
  s.Fill(s.Bounds(), GetSysColor(COLOR_WINDOW));
  const std::optional<std::string> bytes = ReadFileBytes(fileName_, kTaskFileMost);
  if (!bytes) return;
  const Rect client = ClientRect();
  const std::vector<std::string> lines = WrapTaskBody(TaskBody(*bytes), TaskWrapWidth(client.Width(), cellWidth_));
  core::Interp* L = main_.Interpreter();
  // Pictures need the graphics world. Without one their lines are painted as plain text.
  if (L != nullptr && graphics::FindWorld(*L) == nullptr) L = nullptr;
  // Must live until the drawing is done: the layout loads the pictures through it, Draw uses them,
  // and its destructor deletes the bitmaps.
  PaintPictures pictures(L, fileName_);
  const std::vector<TaskLayoutLine> layout =
      LayOutTaskLines(lines, cellHeight_, [&](const std::string& line) { return pictures.Height(line); });
  totalLines_ = TaskTotalLines(layout, cellHeight_);
  visibleRows_ = client.Height() / cellHeight_;
  // A file that became shorter or a window that grew can leave topLine_ too far down. With 40
  // lines and 15 visible rows the limit is 25, so an old value of 30 moves back to 25.
  maxTopLine_ = std::max(0, totalLines_ - visibleRows_);
  topLine_ = std::min(topLine_, maxTopLine_);
  // Has to be read before SetScrollRange below replaces the old range.
  const bool hadBar = GetScrollRange(ScrollBar::Vertical).second > GetScrollRange(ScrollBar::Vertical).first;
  SetScrollRange(ScrollBar::Vertical, 0, maxTopLine_);
  SetScrollPos(ScrollBar::Vertical, topLine_);
  // A bar that came or went changed the client width: the text is laid
  // out again for the new width at the next paint.
  if (hadBar != (maxTopLine_ > 0) && ClientRect().Width() != client.Width()) {
    Invalidate();
    return;
  }

  // The text is drawn into a bitmap of its own and copied to the surface in one step at the end.
  // If the bitmap cannot be made, only the filled background appears.
  std::optional<raster::ColorBitmap> made = raster::ColorBitmap::Create(client.Width(), client.Height(), GetSysColor(COLOR_WINDOW));
  if (!made) return;
  auto bitmap = std::make_shared<raster::ColorBitmap>(std::move(*made));
  raster::DeviceContext dc(bitmap);
  if (const raster::FontLibrary* fonts = main_.Fonts()) dc.SelectFont(fonts->Stock(raster::StockFont::SystemFixed));
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  // Half a cell is left free as a margin at the left.
  const int x = cellWidth_ / 2;
  const int top = topLine_ * cellHeight_;
  for (const TaskLayoutLine& line : layout) {
    const int y = line.y - top;
    // A line that is partly above the top is still drawn. With the top at 48, a picture at y 32
    // with height 48 starts at -16 and shows its lower 32 pixels. The layout runs downwards, so
    // the loop can stop at the first line below the client area.
    if (y + line.height <= 0) continue;
    if (y >= client.Height()) break;
    if (line.picture) {
      pictures.Draw(dc, line.text, x, y);
    } else {
      dc.TextOut(x, y, line.text);
    }
  }
  CopyBitmapToSurface(*bitmap, client, s);
}

// Callers may pass any line number, as it is held to the range of the last paint. When the
// position does not change nothing is repainted, which saves reading the file again.
void TTaskWindow::ScrollTo(int line) {
  const int to = std::clamp(line, 0, maxTopLine_);
  if (to == topLine_) return;
  topLine_ = to;
  SetScrollPos(ScrollBar::Vertical, topLine_);
  Invalidate();
  Update();
}

LResult TTaskWindow::OnVScroll(Message& m) {
  switch (LowWord(m.wParam)) {
    case SB_LINEUP: ScrollTo(topLine_ - 1); break;
    case SB_LINEDOWN: ScrollTo(topLine_ + 1); break;
    case SB_PAGEUP: ScrollTo(topLine_ - visibleRows_); break;
    case SB_PAGEDOWN: ScrollTo(topLine_ + visibleRows_); break;
    // The thumb's position comes in the high word of wParam and is taken as a signed 16-bit
    // number; ScrollTo brings a negative one to 0.
    case SB_THUMBPOSITION: ScrollTo(static_cast<std::int16_t>(HighWord(m.wParam))); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(maxTopLine_); break;
    default: break;
  }
  return 0;
}

LResult TTaskWindow::OnSize(Message& m) {
  // Page scrolling needs the new row count at once, while the wrapping and the scroll range wait
  // for the paint that Invalidate asks for.
  visibleRows_ = ClientRect().Height() / cellHeight_;
  Invalidate();
  return DefaultHandler(m);
}

LResult TTaskWindow::OnKeyDown(Message& m) {
  // With Ctrl held down these keys do not scroll and go to the default handling.
  if (!IsKeyDown(vk::Control)) {
    std::optional<std::uint16_t> code;
    switch (m.wParam) {
      case vk::Prior: code = SB_PAGEUP; break;
      case vk::Next: code = SB_PAGEDOWN; break;
      case vk::End: code = SB_BOTTOM; break;
      case vk::Home: code = SB_TOP; break;
      case vk::Up: code = SB_LINEUP; break;
      case vk::Down: code = SB_LINEDOWN; break;
      default: break;
    }
    if (code) {
      // Goes through the scroll bar's own message, so keys and mouse share the same steps and
      // limits.
      Send(WM_VSCROLL, *code, 0);
      return 0;
    }
  }
  return DefaultHandler(m);
}

LResult TTaskWindow::OnSysCommand(Message& m) {
  // Windows uses the low four bits of a system command itself, so they are masked off before the
  // comparison.
  switch (m.wParam & 0xFFF0) {
    case SC_MINIMIZE:
      // A task window is closed, not minimised.
      Send(WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case SC_CLOSE:
      // The main window is activated before the default handling closes this one.
      main_.Activate();
      return DefaultHandler(m);
    default:
      return DefaultHandler(m);
  }
}

LResult TTaskWindow::OnActivate(Message& m) {
  if (LowWord(m.wParam) != WA_INACTIVE) {
    // While a task window is active the accelerator keys are aimed at it, and their commands
    // arrive in OnCommand.
    if (TLogoApplication* app = Application()) app->SetAcceleratorTarget(this, LoadAccelerators("ULOHACOMMANDS"));
  }
  return DefaultHandler(m);
}

LResult TTaskWindow::OnCommand(Message& m) {
  switch (CommandId(m)) {
    case cmNextWindow:
      NextWindow();
      return 0;
    case kCloseCommand:
      CloseWindow();
      return 0;
    default:
      return DefaultHandler(m);
  }
}

// Goes on from this window's place in the main window's list and does not wrap round: after the
// last candidate the main window gets its turn. This window must be in that list, as the loop
// steps past the found element without testing it.
void TTaskWindow::NextWindow() {
  if (IsIconic()) Show(ShowCommand::Restore);
  const std::vector<Window*>& windows = main_.Children();
  auto it = std::find(windows.begin(), windows.end(), this);
  for (++it; it != windows.end(); ++it) {
    Window* w = *it;
    if (w->IsChild() || !w->IsVisible()) continue;
    // The second test lets task windows with a thin border take part, which have no WS_THICKFRAME.
    if ((w->Style() & WS_THICKFRAME) != 0 || dynamic_cast<TTaskWindow*>(w) != nullptr) {
      w->Activate();
      return;
    }
  }
  main_.Activate();
}

LResult TTaskWindow::OnDestroy(Message& m) {
  main_.Activate();
  return DefaultHandler(m);
}

// ---- the cascade ----

std::vector<Point> CascadeGrid(const CascadeMetrics& m) {
  // The grid is reckoned for a window of the default size, 50 columns by 15 rows, whatever size
  // the windows placed on it have.
  const int width = 2 * m.frameWidth + 50 * m.cellWidth + m.scrollBarWidth;
  const int height = 2 * m.frameHeight + 15 * m.cellHeight + m.captionHeight;
  const int dx = m.frameWidth + m.captionButtonWidth;
  const int dy = m.frameHeight + m.captionButtonHeight;
  const int maxX = m.screenWidth - width - dx;
  const int maxY = m.screenHeight - height - dy;
  // Ten steps should end at maxX, but the start may not lie left of the minimum. With dx 24, maxX
  // 300 gives a start of 300 - 216 = 84 and a last position of 300. With maxX 200 and a minimum of
  // 20 the start is 20, and at most eight positions fit, the last at 188.
  const int x0 = std::max(m.captionButtonWidth, maxX - 9 * dx);
  const int y0 = std::max(m.frameHeight + m.menuHeight + m.captionHeight + m.buttonBarHeight + dy, maxY - 9 * dy);
  std::vector<Point> grid;
  for (int i = 0; i < 10; ++i) {
    const Point p{x0 + i * dx, y0 + i * dy};
    if (p.x > maxX || p.y > maxY) break;
    grid.push_back(p);
  }
  return grid;
}

// ---- the service ----

TaskWindows::TaskWindows(TMainWindow& main) : main_(main) {}

const std::vector<Point>& TaskWindows::Grid() {
  // Measured once, at the first need, and then kept; later changes to the screen, the font or the
  // button bar do not alter the grid.
  if (!gridMade_) {
    CascadeMetrics m;
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m.frameWidth = GetSystemMetrics(SM_CXFRAME);
    m.frameHeight = GetSystemMetrics(SM_CYFRAME);
    m.captionButtonWidth = GetSystemMetrics(SM_CXSIZE);
    m.captionButtonHeight = GetSystemMetrics(SM_CYSIZE);
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.menuHeight = GetSystemMetrics(SM_CYMENU);
    m.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.buttonBarHeight = main_.ButtonBarHeight();
    m.cellWidth = std::max(1, main_.TextWindow().CharWidth());
    m.cellHeight = std::max(1, main_.TextWindow().LineHeight());
    grid_ = CascadeGrid(m);
    gridMade_ = true;
  }
  return grid_;
}

Point TaskWindows::NextCascadePosition() {
  const std::vector<Point>& grid = Grid();
  // On a screen too small for the grid, each window goes to the corner. The test also keeps the
  // remainder below from dividing by zero.
  if (grid.empty()) return {0, 0};
  const Point p = grid[next_ % grid.size()];
  next_ = (next_ + 1) % grid.size();
  return p;
}

// Returns a list of its own, so callers can close windows or change their order while they go
// through it. Windows that are not created are left out.
std::vector<TTaskWindow*> TaskWindows::All() const {
  std::vector<TTaskWindow*> all;
  for (Window* w : main_.Children()) {
    if (auto* t = dynamic_cast<TTaskWindow*>(w); t != nullptr && t->IsCreated()) all.push_back(t);
  }
  return all;
}

TTaskWindow* TaskWindows::Find(std::string_view fileName) const {
  for (TTaskWindow* t : All()) {
    if (SameFileName(t->FileName(), fileName)) return t;
  }
  return nullptr;
}

void TaskWindows::CloseAll() {
  for (TTaskWindow* t : All()) t->CloseWindow();
}

TTaskWindow* TaskWindows::Create(const std::string& fileName, const std::optional<TaskPlacement>& placement) {
  std::unique_ptr<TTaskWindow> w = TTaskWindow::Make(main_, *this, fileName, placement);
  if (!w) return nullptr;
  TTaskWindow* window = w.get();
  // Until this succeeds w owns the window, and a failure frees it on return. DeleteOnDestroy has
  // to be set before w lets go, so that the window is freed when it is destroyed.
  if (!window->Create()) return nullptr;
  window->DeleteOnDestroy();
  w.release();  // the main window's list of its windows keeps it now
  return window;
}

void TaskWindows::OpenTaskWindow(const core::TaskWindowRequest& request) {
  std::optional<TaskPlacement> placement;
  if (request.placed) {
    placement = TaskPlacement{request.geometry.width, request.geometry.height, request.geometry.x, request.geometry.y,
                              request.kind};
  }
  TTaskWindow* open = Find(request.name);
  // An open window is not moved to a requested place but closed and made anew. The pointer is
  // cleared because the closed window may already be deleted.
  if (open != nullptr && placement) {
    open->CloseWindow();
    open = nullptr;
  }
  if (open != nullptr) {
    if (open->IsIconic()) open->Show(ShowCommand::Restore);
    open->BringToTop();
  } else {
    Create(request.name, placement);
  }
  // The main window becomes active again even after a new task window was made, unlike in
  // ShowTask, which activates the task window.
  main_.Activate();
}

void TaskWindows::CloseTaskWindow(std::string_view name) {
  // An empty name stands for all task windows; a name that matches none does nothing.
  if (name.empty()) {
    CloseAll();
  } else if (TTaskWindow* t = Find(name)) {
    t->CloseWindow();
  }
}

// An open window is reused, so a file picked twice does not get a second one. False means that no
// window could be made, for instance because the file cannot be opened.
bool TaskWindows::ShowTask(const std::string& fileName) {
  if (TTaskWindow* open = Find(fileName)) {
    if (open->IsIconic()) open->Show(ShowCommand::Restore);
    open->Activate();
    return true;
  }
  TTaskWindow* w = Create(fileName, std::nullopt);
  if (w != nullptr) w->Activate();
  return w != nullptr;
}

void TaskWindows::Cascade() {
  for (TTaskWindow* t : All()) {
    // Minimised windows are passed over before a position is taken, so they leave no gap in the
    // cascade.
    if (t->IsIconic()) continue;
    const Point p = NextCascadePosition();
    t->Move(Rect::FromSize(p.x, p.y, t->PixelWidth(), t->PixelHeight()));
    t->BringToTop();
  }
}

void TaskWindows::TaskListCommand() {
  core::Interp* L = main_.Interpreter();
  if (L == nullptr) return;
  // The task directory as the names of task files are completed with it.
  std::string probe = "x.txt";
  if (!core::CompletePath(*L, probe, core::GetProblemOrDemoPath(*L, true), ".txt")) return;
  std::vector<TaskListEntry> entries = TaskFilesIn(probe.substr(0, probe.find_last_of('/')));
  if (entries.empty()) {
    core::ReportErrorInBox(*L, kErrNoTaskFiles, core::TitleKind::Command);
    return;
  }
  // The dialog writes to this string through a reference, so it is declared outside the call. It
  // is used only after IDOK, when CanClose has filled it in.
  std::string chosen;
  if (ExecDialog(std::make_unique<TTaskListDialog>(&main_, std::move(entries), chosen)) == IDOK) ShowTask(chosen);
}

}  // namespace kestrawn::environment
