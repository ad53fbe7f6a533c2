// Message numbers, parameter packing and the key, mouse, show and system
// command codes that windows exchange.
//
// The numbers are the ones the rest of the program names in its message
// tables (WM_USER+101 and so on), so handlers can be bound by number. Both
// parameters are wide enough to carry a pointer.
#pragma once

#include <cstdint>

namespace kestrawn::platform {

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// The handle of a window or other message target: a number that stays unique
// for the life of the process, so a stale handle finds nothing.
using WindowId = std::uint32_t;

struct Message {
  MessageId id = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// Window messages.
inline constexpr MessageId WM_NULL = 0x0000;
inline constexpr MessageId WM_CREATE = 0x0001;
inline constexpr MessageId WM_DESTROY = 0x0002;
inline constexpr MessageId WM_MOVE = 0x0003;
inline constexpr MessageId WM_SIZE = 0x0005;
inline constexpr MessageId WM_ACTIVATE = 0x0006;
inline constexpr MessageId WM_SETFOCUS = 0x0007;
inline constexpr MessageId WM_KILLFOCUS = 0x0008;
inline constexpr MessageId WM_ENABLE = 0x000A;
inline constexpr MessageId WM_SETTEXT = 0x000C;
inline constexpr MessageId WM_PAINT = 0x000F;
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_QUIT = 0x0012;
inline constexpr MessageId WM_ERASEBKGND = 0x0014;
inline constexpr MessageId WM_SHOWWINDOW = 0x0018;
inline constexpr MessageId WM_WININICHANGE = 0x001A;
inline constexpr MessageId WM_SETCURSOR = 0x0020;
inline constexpr MessageId WM_MOUSEACTIVATE = 0x0021;
inline constexpr MessageId WM_GETMINMAXINFO = 0x0024;
inline constexpr MessageId WM_DRAWITEM = 0x002B;
inline constexpr MessageId WM_DELETEITEM = 0x002D;
inline constexpr MessageId WM_SETFONT = 0x0030;
inline constexpr MessageId WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr MessageId WM_NCHITTEST = 0x0084;
inline constexpr MessageId WM_NCPAINT = 0x0085;
inline constexpr MessageId WM_NCACTIVATE = 0x0086;
inline constexpr MessageId WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr MessageId WM_KEYDOWN = 0x0100;
inline constexpr MessageId WM_KEYUP = 0x0101;
inline constexpr MessageId WM_CHAR = 0x0102;
inline constexpr MessageId WM_SYSKEYDOWN = 0x0104;
inline constexpr MessageId WM_SYSKEYUP = 0x0105;
inline constexpr MessageId WM_SYSCHAR = 0x0106;
inline constexpr MessageId WM_INITDIALOG = 0x0110;
inline constexpr MessageId WM_COMMAND = 0x0111;
inline constexpr MessageId WM_SYSCOMMAND = 0x0112;
inline constexpr MessageId WM_TIMER = 0x0113;
inline constexpr MessageId WM_HSCROLL = 0x0114;
inline constexpr MessageId WM_VSCROLL = 0x0115;
inline constexpr MessageId WM_INITMENU = 0x0116;
inline constexpr MessageId WM_INITMENUPOPUP = 0x0117;
inline constexpr MessageId WM_MENUSELECT = 0x011F;
inline constexpr MessageId WM_CTLCOLOR = 0x0019;
inline constexpr MessageId WM_MOUSEMOVE = 0x0200;
inline constexpr MessageId WM_LBUTTONDOWN = 0x0201;
inline constexpr MessageId WM_LBUTTONUP = 0x0202;
inline constexpr MessageId WM_LBUTTONDBLCLK = 0x0203;
inline constexpr MessageId WM_RBUTTONDOWN = 0x0204;
inline constexpr MessageId WM_RBUTTONUP = 0x0205;
inline constexpr MessageId WM_RBUTTONDBLCLK = 0x0206;
inline constexpr MessageId WM_MBUTTONDOWN = 0x0207;
inline constexpr MessageId WM_MBUTTONUP = 0x0208;
inline constexpr MessageId WM_MBUTTONDBLCLK = 0x0209;
inline constexpr MessageId WM_QUERYNEWPALETTE = 0x030F;
inline constexpr MessageId WM_PALETTECHANGED = 0x0311;
// A media device's notification: the first parameter holds its status, the
// second the device's id.
inline constexpr MessageId MM_MCINOTIFY = 0x03B9;
inline constexpr MessageId WM_USER = 0x0400;

// WM_USER+101: the second parameter points at a zero-terminated
// Windows-1252 text to be typed into the window.
inline constexpr MessageId WM_TYPETEXT = WM_USER + 101;
// WM_USER+102: the disabling request. First parameter: the id of the window
// that asks (it is never disabled); second: a WindowCollection* that collects
// the ids of the windows disabled.
inline constexpr MessageId WM_DISABLEOWNED = WM_USER + 102;

// WM_COMMAND: the first parameter holds the command number in its low 16
// bits and the notification in its high 16 bits (0 from a menu, 1 from an
// accelerator, a control's own code otherwise); the second is the id of the
// control window that sent it (0 for menus and accelerators).
inline constexpr std::uint16_t kNotifyMenu = 0;
inline constexpr std::uint16_t kNotifyAccelerator = 1;
inline constexpr std::uint16_t BN_CLICKED = 0;

// Standard dialog results and button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// WM_SIZE kinds (first parameter).
inline constexpr WParam SIZE_RESTORED = 0;
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
inline constexpr WParam WA_INACTIVE = 0;
inline constexpr WParam WA_ACTIVE = 1;
inline constexpr WParam WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE answers.
inline constexpr LResult MA_ACTIVATE = 1;
inline constexpr LResult MA_ACTIVATEANDEAT = 2;
inline constexpr LResult MA_NOACTIVATE = 3;
inline constexpr LResult MA_NOACTIVATEANDEAT = 4;

// WM_NCHITTEST answers used here.
inline constexpr LResult HTNOWHERE = 0;
inline constexpr LResult HTCLIENT = 1;

// Mouse key state (first parameter of the mouse messages).
inline constexpr WParam MK_LBUTTON = 0x0001;
inline constexpr WParam MK_RBUTTON = 0x0002;
inline constexpr WParam MK_SHIFT = 0x0004;
inline constexpr WParam MK_CONTROL = 0x0008;
inline constexpr WParam MK_MBUTTON = 0x0010;

// System commands (WM_SYSCOMMAND first parameter, and system-menu items).
inline constexpr std::uint16_t SC_SIZE = 0xF000;
inline constexpr std::uint16_t SC_MOVE = 0xF010;
inline constexpr std::uint16_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint16_t SC_MAXIMIZE = 0xF030;
inline constexpr std::uint16_t SC_CLOSE = 0xF060;
inline constexpr std::uint16_t SC_KEYMENU = 0xF100;
inline constexpr std::uint16_t SC_RESTORE = 0xF120;
inline constexpr std::uint16_t SC_TASKLIST = 0xF130;

// Show commands.
enum class ShowCommand : int {
  Hide = 0,
  ShowNormal = 1,
  ShowMinimized = 2,
  ShowMaximized = 3,
  ShowNoActivate = 4,
  Show = 5,
  Minimize = 6,
  ShowMinNoActive = 7,
  ShowNA = 8,
  Restore = 9,
};

// Virtual-key codes.
namespace vk {
inline constexpr std::uint16_t Cancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t Back = 0x08;
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Shift = 0x10;
inline constexpr std::uint16_t Control = 0x11;
inline constexpr std::uint16_t Menu = 0x12;  // Alt
inline constexpr std::uint16_t Pause = 0x13;
inline constexpr std::uint16_t Capital = 0x14;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t Prior = 0x21;  // Page Up
inline constexpr std::uint16_t Next = 0x22;   // Page Down
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Snapshot = 0x2C;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr std::uint16_t Numpad0 = 0x60;  // ..0x69 for 9
inline constexpr std::uint16_t Multiply = 0x6A;
inline constexpr std::uint16_t Add = 0x6B;  // the numeric keypad's +
inline constexpr std::uint16_t Subtract = 0x6D;  // the numeric keypad's -
inline constexpr std::uint16_t Decimal = 0x6E;
inline constexpr std::uint16_t Divide = 0x6F;
inline constexpr std::uint16_t F1 = 0x70;  // ..F24 = 0x87
inline constexpr std::uint16_t NumLock = 0x90;
inline constexpr std::uint16_t ScrollLock = 0x91;
inline constexpr std::uint16_t Oem1 = 0xBA;  // ; :
inline constexpr std::uint16_t OemPlus = 0xBB;  // = + on the main keyboard
inline constexpr std::uint16_t OemComma = 0xBC;
inline constexpr std::uint16_t OemMinus = 0xBD;  // - _ on the main keyboard
inline constexpr std::uint16_t OemPeriod = 0xBE;
inline constexpr std::uint16_t Oem2 = 0xBF;  // / ?
inline constexpr std::uint16_t Oem3 = 0xC0;  // ` ~
inline constexpr std::uint16_t Oem4 = 0xDB;  // [ {
inline constexpr std::uint16_t Oem5 = 0xDC;  // \ |
inline constexpr std::uint16_t Oem6 = 0xDD;  // ] }
inline constexpr std::uint16_t Oem7 = 0xDE;  // ' "
}  // namespace vk

// Parameter packing. Coordinates travel as signed 16-bit halves, as mouse
// positions may lie left of or above a window that captured the mouse.
constexpr std::uint16_t LowWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t HighWord(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
constexpr LParam MakeLParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<LParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
constexpr LParam PointLParam(int x, int y) {
  return MakeLParam(static_cast<std::uint16_t>(static_cast<std::int16_t>(x)),
                    static_cast<std::uint16_t>(static_cast<std::int16_t>(y)));
}
constexpr int PointX(LParam l) { return static_cast<std::int16_t>(LowWord(static_cast<std::uintptr_t>(l))); }
constexpr int PointY(LParam l) { return static_cast<std::int16_t>(HighWord(static_cast<std::uintptr_t>(l))); }

constexpr WParam CommandWParam(std::uint16_t command, std::uint16_t notify) {
  return static_cast<WParam>(command) | (static_cast<WParam>(notify) << 16);
}
constexpr std::uint16_t CommandId(const Message& m) { return LowWord(m.wParam); }
constexpr std::uint16_t CommandNotify(const Message& m) { return HighWord(m.wParam); }

// Key messages: the second parameter holds the repeat count in its low 16
// bits, bit 29 set while Alt is held, bit 30 set when the key was already
// down (an auto-repeat), bit 31 set for a release.
constexpr int RepeatCount(const Message& m) { return LowWord(static_cast<std::uintptr_t>(m.lParam)); }
inline constexpr LParam kKeyAltDown = LParam{1} << 29;
// Beyond the system's own bits: Shift (bit 25) and Ctrl (bit 26) as they
// were when the key was pressed, for the accelerators.
inline constexpr LParam kKeyShiftDown = LParam{1} << 25;
inline constexpr LParam kKeyCtrlDown = LParam{1} << 26;
inline constexpr LParam kKeyWasDown = LParam{1} << 30;
inline constexpr LParam kKeyReleased = LParam{1} << 31;

}  // namespace kestrawn::platform
