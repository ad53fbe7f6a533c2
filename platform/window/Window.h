// The library window: a message target with a Qt widget, a backing image,
// a place among its parent, owner and children, and the default handling of
// the messages that every window gets.
//
// Qt events become numbered messages on the thread's queue (MessageQueue);
// the pump dispatches them. Painting runs from the pump too: Invalidate asks
// for WM_PAINT, the window's Paint draws into the backing image, and the
// widget only shows that image. Drawing outside Paint goes into the same
// image (Backing, then Present), so tests can read every pixel headless.
//
// Geometry follows the program's own metrics (SystemMetrics.h): a window's
// rectangle includes its frame, caption and menu bar as those metrics size
// them, whatever the desktop draws around a top-level window.
#pragma once

#include <QCursor>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/Cursor.h"
#include "platform/system/Geometry.h"
#include "platform/system/Menu.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/MessageTarget.h"
#include "platform/system/Surface.h"
#include "platform/system/SystemMetrics.h"

class QWidget;

namespace kestrawn::platform {

class WindowWidget;
class MenuView;
class ScrollBars;

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;  // border and dialog frame
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Scroll-bar messages: the first parameter holds the code in its low 16
// bits and, for the thumb codes, the position in its high 16 bits.
inline constexpr std::uint16_t SB_LINEUP = 0;
inline constexpr std::uint16_t SB_LINEDOWN = 1;
inline constexpr std::uint16_t SB_PAGEUP = 2;
inline constexpr std::uint16_t SB_PAGEDOWN = 3;
inline constexpr std::uint16_t SB_THUMBPOSITION = 4;
inline constexpr std::uint16_t SB_THUMBTRACK = 5;
inline constexpr std::uint16_t SB_TOP = 6;
inline constexpr std::uint16_t SB_BOTTOM = 7;
inline constexpr std::uint16_t SB_ENDSCROLL = 8;
enum class ScrollBar { Horizontal, Vertical };

// The position a scroll-bar message asks for, [w] being its first
// parameter and [pos] the bar's position now: a line is 1, a page [page],
// the top 0 and the bottom [bottom]; the thumb position is the message's.
// A window that follows the thumb while it is dragged ([followThumb])
// takes thumb tracking as a position too. Nothing for the codes that move
// nothing (end scroll, and thumb tracking otherwise). The caller limits
// the answer to its range.
std::optional<int> ScrollTarget(WParam w, int pos, int page, int bottom, bool followThumb = false);

// What a window type declares about itself (the window class).
struct WindowClass {
  std::string name = "Window";
  std::optional<ColorRef> background = GetSysColor(COLOR_WINDOW);  // nullopt: no erasing
  bool doubleClicks = false;  // WM_xBUTTONDBLCLK instead of a second press
  Qt::CursorShape cursor = Qt::ArrowCursor;
};

struct WindowPlacement {
  ShowCommand show = ShowCommand::ShowNormal;
  Point minPosition;
  Rect normal;  // the restored rectangle
};

// The paint state that Paint receives: the part to draw (client
// coordinates) and the image to draw into.
struct PaintContext {
  Surface& surface;
  Rect rect;
  bool erase = false;
};

// WM_WINDOWPOSCHANGING's second parameter points at this: the rectangle
// the window is about to get and what does not change.
struct WindowPos {
  Rect rect;
  bool noMove = false;
  bool noSize = false;
};

// WM_GETMINMAXINFO's second parameter points at this: the smallest and the
// largest size (the whole window rectangle's) that the user can drag a
// top-level window to. It comes filled with the defaults: SM_CXMINTRACK x
// SM_CYMINTRACK at the least and no limit of the program's at the most (the
// desktop keeps windows to its screen itself); a handler changes what it
// wants. The limits bind the user only: a window the program moves or
// sizes outside them takes the rectangle it was given.
inline constexpr int kNoTrackLimit = 16777215;  // the largest size a desktop window can take
struct MinMaxInfo {
  Point minTrackSize;
  Point maxTrackSize{kNoTrackLimit, kNoTrackLimit};
};

// Ids of windows collected by the disabling request (WM_USER+102) and the
// like; windows gone by the time the ids are used are skipped.
using WindowCollection = std::vector<WindowId>;

class Window : public MessageTarget {
 public:
  // `parent` is the parent of a child window (WS_CHILD) or the owner of a
  // pop-up; the parent keeps the object and deletes it with itself. The
  // rectangle is in the parent's client coordinates for a child, in screen
  // coordinates otherwise.
  Window(Window* parent, std::string title, std::uint32_t style, Rect rect);
  ~Window() override;

  // --- life cycle ---
  // Makes the widget and sends WM_CREATE (whose default runs SetupWindow);
  // false when WM_CREATE answers -1, and then nothing stays created.
  bool Create();
  bool IsCreated() const { return widget_ != nullptr; }
  // What runs once the widget exists: the default creates the child
  // windows constructed so far that are not created yet.
  virtual void SetupWindow();
  // The close query: the default asks every child window.
  virtual bool CanClose();
  // WM_CLOSE's default: destroys the window when CanClose agrees.
  void CloseWindow();
  // Destroys the widget, after the owned and child windows: WM_DESTROY is
  // sent while the widget still exists. The object stays, unless it is
  // marked to go with its window (DeleteOnDestroy), in which case it is
  // deleted at the next pump at which none of its handlers runs.
  void Destroy();
  void DeleteOnDestroy() { deleteOnDestroy_ = true; }

  virtual WindowClass GetWindowClass() const { return {}; }
  virtual void Paint(PaintContext& pc);

  // --- relations ---
  Window* Parent() const { return parent_; }
  bool IsChild() const { return style_ & WS_CHILD; }
  // The windows whose parent or owner this is, in the order of their
  // construction.
  const std::vector<Window*>& Children() const { return children_; }
  Window* TopLevel();
  static Window* FromWidget(const QWidget* widget);
  static Window* FromId(WindowId id);

  // --- state ---
  std::uint32_t Style() const { return style_; }
  const std::string& Text() const { return title_; }  // Windows-1252
  void SetText(std::string title);
  // The window's icon; none gives back the program's default.
  void SetIcon(std::optional<raster::IconImage> icon);
  const std::optional<raster::IconImage>& Icon() const { return icon_; }
  void Show(ShowCommand command);
  bool IsVisible() const;
  bool IsIconic() const { return minimized_; }
  bool IsZoomed() const { return maximized_; }
  void Enable(bool enable);
  bool IsEnabled() const { return enabled_; }
  void BringToTop();
  // Above the windows beside it, leaving the active window as it is.
  void Raise();
  void SetFocus();
  void Activate();
  void SetCapture();
  static void ReleaseCapture();
  static Window* Focus();
  static Window* Active();
  static Window* Capture();

  // --- geometry ---
  Rect WindowRect() const { return rect_; }
  // The window rectangle whose client area is [client] for a top-level
  // window of [style] (with a menu bar when [menu]): the frame and caption
  // as the program's metrics size them.
  static Rect AdjustWindowRect(const Rect& client, std::uint32_t style, bool menu);
  // (0, 0, width, height) of the client area.
  Rect ClientRect() const;
  void Move(const Rect& rect, bool repaint = true);
  Point ClientToScreen(Point p) const;
  // Where the client area's origin lies in the widget (the menu bar and a
  // child's frame come before it).
  Point ClientOriginInWidget() const;
  Point ScreenToClient(Point p) const;
  WindowPlacement Placement() const;
  void SetPlacement(const WindowPlacement& placement);

  // --- drawing ---
  Surface& Backing() { return backing_; }
  // Shows the pixels of `rect` (client coordinates) drawn into Backing.
  void Present(const Rect& rect);
  void PresentAll() { Present(ClientRect()); }
  // Adds the rectangle (the whole client area without one) to the part to
  // repaint; the pump paints it when nothing else is queued.
  void Invalidate(std::optional<Rect> rect = std::nullopt, bool erase = true);
  void Validate();
  // Paints the invalid part now, by sending WM_PAINT (UpdateWindow).
  void Update();
  Rect InvalidRect() const { return invalid_; }
  // ScrollWindow: moves the pixels of the client area (or of `area`) and
  // invalidates what they uncover.
  void Scroll(int dx, int dy, std::optional<Rect> area = std::nullopt);

  // --- scroll bars (windows made with WS_HSCROLL or WS_VSCROLL) ---
  // A range of min == max hides the bar, as the program expects.
  void SetScrollRange(ScrollBar bar, int min, int max);
  void SetScrollPos(ScrollBar bar, int pos);
  int GetScrollPos(ScrollBar bar) const;
  std::pair<int, int> GetScrollRange(ScrollBar bar) const;

  // --- menus ---
  // Puts a menu bar on a top-level window (nullptr removes it). The caller
  // keeps the menu and must keep it alive while it is shown.
  void SetMenu(Menu* menu);
  Menu* GetMenu() const { return menu_; }
  // The system menu as a model: its Minimize, Maximize, Size and Close items
  // decide the window's buttons and whether it can be resized. Changes
  // apply at once.
  Menu& SystemMenu();

  // --- timers ---
  bool SetTimer(std::uint32_t timerId, int milliseconds);
  void KillTimer(std::uint32_t timerId);

  // --- messages ---
  LResult DefaultHandler(Message& m) override;
  bool AcceptQueued(Message& m) override;
  LResult Send(MessageId id, WParam w = 0, LParam l = 0) { return SendMessage(Id(), id, w, l); }
  bool Post(MessageId id, WParam w = 0, LParam l = 0) { return PostMessage(Id(), id, w, l); }

  QWidget* Widget() const;

 protected:
  void SetStyle(std::uint32_t style) { style_ = style; }
  // After SetStyle changed the frame bits (caption, border, sizing frame):
  // the desktop's frame follows, and the client area takes the size the new
  // frame leaves inside the window's rectangle.
  void FrameChanged();
  // The kind of Qt window a top-level window is: Qt::Window, Qt::Dialog or
  // Qt::Tool; Qt::Dialog for an owned window unless it says otherwise.
  virtual Qt::WindowType TopLevelKind() const;
  // A dialog's caption bar sits in the thick dialog frame; any other
  // window's caption bar has a thin border.
  virtual bool HasModalFrame() const { return false; }
  // The default erasing: fills the rectangle with the class background.
  void EraseBackground(const Rect& rect);

 private:
  friend class WindowWidget;
  friend class ScrollBars;
  struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  Insets NonClient() const;  // everything between the rectangle and the client area
  Insets WidgetInsets() const;  // the part of it that the widget holds
  Rect WidgetGeometry() const;
  void ApplyGeometry();
  // Asks the window for its tracking limits (WM_GETMINMAXINFO) and gives
  // them to the desktop, widened to take in [widget] (the size it gets).
  void ApplyTrackingLimits(const Rect& widget);
  void ResizeBacking();
  // The desktop's frame as the style and the system menu ask: a caption
  // with the system menu's buttons, or no frame of the desktop's at all.
  void ApplyFrameFlags();
  // The client area took a new size: the widget, the image and WM_SIZE.
  void ClientAreaChanged();
  void RunPaint();
  void UserMovedOrResized(const Rect& widgetGeometry);
  LResult DefaultSysCommand(std::uint16_t command);

  Window* parent_;
  std::vector<Window*> children_;
  std::string title_;
  std::optional<raster::IconImage> icon_;
  std::uint32_t style_;
  Rect rect_;
  Rect normalRect_;
  Point minPosition_;
  bool enabled_;
  bool minimized_ = false;
  bool maximized_ = false;
  bool deleteOnDestroy_ = false;
  bool destroying_ = false;
  bool altArmed_ = false;  // Alt went down alone; its release opens the menu bar
  Surface backing_;
  Rect invalid_;
  bool eraseOnPaint_ = false;
  Menu* menu_ = nullptr;
  std::unique_ptr<Menu> systemMenu_;
  std::unique_ptr<MenuView> menuView_;
  std::unique_ptr<ScrollBars> scrollBars_;
  WindowWidget* widget_ = nullptr;
};

// --- cursors ---
// The busy cursor and the like: a stack of cursors over every window.
void PushCursor(const QCursor& cursor);
void PopCursor();
int CursorStackDepth();
// The cursor of the window under the mouse (WM_SETCURSOR's handlers call
// it); the window's class cursor comes back at its next WM_SETCURSOR.
void SetCursor(const QCursor& cursor);

// --- keyboard and pointer state ---
// Whether Shift, Ctrl or Alt (vk::Shift, vk::Control, vk::Menu) or a mouse
// button (1 left, 2 right, 4 middle) is down now; for any other key, whether
// the key-state table holds it down: the table notes every key's press and
// release as the window system reports them to the program's windows.
bool IsKeyDown(std::uint16_t virtualKey);
// Lets the window system report its pending input (into the queue and the
// key-state table, dispatching none of it), so that a long operation that
// does not pump can still see a key held down.
void RefreshKeyState();
// Sets a key's entry in the key-state table, as a report of the window
// system would, and reads an entry (Shift, Ctrl and Alt included).
void NoteKeyState(std::uint16_t virtualKey, bool down);
bool KeyNotedDown(std::uint16_t virtualKey);
// The pointer in screen coordinates. Where the display cannot move the real
// pointer (the offscreen platform), SetCursorPos moves a virtual one that
// GetCursorPos answers until the next real mouse event.
Point GetCursorPos();
void SetCursorPos(Point screen);

// The desktop's beep becomes MessageBeep's sink.
void InstallDesktopBeep();

}  // namespace kestrawn::platform
