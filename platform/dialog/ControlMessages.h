// What controls tell their dialog and what the dialog answers: the
// notification codes of WM_COMMAND, the colour request, and the records of
// owner drawing.
//
// Notifications are sent, not queued: a program that sets an edit's text
// runs the dialog's EN_CHANGE handling before the call returns, and a click
// on a list item runs LBN_SELCHANGE before the LBN_DBLCLK of the same
// double click. WM_COMMAND carries the control's id and the code in its
// first parameter and the control's window id in its second.
#pragma once

#include <cstdint>

#include "platform/raster/Rect.h"
#include "platform/system/Messages.h"

namespace kestrawn::raster {
class DeviceContext;
struct Brush;
}  // namespace kestrawn::raster

namespace kestrawn::platform {

// Edit notifications.
inline constexpr std::uint16_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint16_t EN_CHANGE = 0x0300;
inline constexpr std::uint16_t EN_MAXTEXT = 0x0501;

// Button notifications (BN_CLICKED is in Messages.h).
inline constexpr std::uint16_t BN_DOUBLECLICKED = 5;

// List-box notifications.
inline constexpr std::uint16_t LBN_SELCHANGE = 1;
inline constexpr std::uint16_t LBN_DBLCLK = 2;
inline constexpr std::uint16_t LBN_SETFOCUS = 4;
inline constexpr std::uint16_t LBN_KILLFOCUS = 5;

// Combo-box notifications.
inline constexpr std::uint16_t CBN_SELCHANGE = 1;
inline constexpr std::uint16_t CBN_DBLCLK = 2;
inline constexpr std::uint16_t CBN_EDITCHANGE = 5;
inline constexpr std::uint16_t CBN_DROPDOWN = 7;
inline constexpr std::uint16_t CBN_CLOSEUP = 8;

// Dialog messages: the default push button (first parameter: its id) and
// its query (the answer holds DC_HASDEFID in the high word and the id in the
// low word).
inline constexpr MessageId DM_GETDEFID = WM_USER + 0;
inline constexpr MessageId DM_SETDEFID = WM_USER + 1;
inline constexpr std::uint16_t DC_HASDEFID = 0x534B;

inline constexpr MessageId WM_MEASUREITEM = 0x002C;
inline constexpr MessageId WM_COMPAREITEM = 0x0039;

// WM_CTLCOLOR: the first parameter is the raster::DeviceContext* the
// control is about to draw with; the second holds the control's id in its
// low word and the kind below in its high word. The handler may set the
// context's text and background colours and answers a const raster::Brush*
// that fills the control's background, or 0 for the default colours.
inline constexpr std::uint16_t CTLCOLOR_MSGBOX = 0;
inline constexpr std::uint16_t CTLCOLOR_EDIT = 1;
inline constexpr std::uint16_t CTLCOLOR_LISTBOX = 2;
inline constexpr std::uint16_t CTLCOLOR_BTN = 3;
inline constexpr std::uint16_t CTLCOLOR_DLG = 4;
inline constexpr std::uint16_t CTLCOLOR_SCROLLBAR = 5;
inline constexpr std::uint16_t CTLCOLOR_STATIC = 6;

// Owner drawing.
inline constexpr std::uint16_t ODT_LISTBOX = 2;
inline constexpr std::uint16_t ODT_COMBOBOX = 3;
inline constexpr std::uint16_t ODT_BUTTON = 4;
inline constexpr std::uint16_t ODA_DRAWENTIRE = 1;
inline constexpr std::uint16_t ODA_SELECT = 2;
inline constexpr std::uint16_t ODA_FOCUS = 4;
inline constexpr std::uint16_t ODS_SELECTED = 0x0001;
inline constexpr std::uint16_t ODS_GRAYED = 0x0002;
inline constexpr std::uint16_t ODS_DISABLED = 0x0004;
inline constexpr std::uint16_t ODS_CHECKED = 0x0008;
inline constexpr std::uint16_t ODS_FOCUS = 0x0010;

// WM_DRAWITEM's second parameter points at this; the first is the
// control's id. The owner draws the item into [dc] inside [item], in the
// control's client coordinates.
struct DrawItem {
  std::uint16_t controlType = 0;
  int controlId = 0;
  int itemId = -1;
  std::uint16_t itemAction = ODA_DRAWENTIRE;
  std::uint16_t itemState = 0;
  WindowId control = 0;
  raster::DeviceContext* dc = nullptr;
  raster::Rect item;
  std::uintptr_t itemData = 0;
};

// WM_MEASUREITEM (sent once when an owner-drawn list is created): the owner
// may change the height.
struct MeasureItem {
  std::uint16_t controlType = 0;
  int controlId = 0;
  int itemId = 0;
  int itemWidth = 0;
  int itemHeight = 0;
  std::uintptr_t itemData = 0;
};

// WM_DELETEITEM: an item leaves an owner-drawn list (deleted, or the list
// emptied or destroyed), so the owner can free what its data holds.
struct DeleteItem {
  std::uint16_t controlType = 0;
  int controlId = 0;
  int itemId = 0;
  WindowId control = 0;
  std::uintptr_t itemData = 0;
};

// WM_COMPAREITEM (a sorted owner-drawn list without strings): the answer is
// -1, 0 or 1 as item 1 sorts before, with or after item 2.
struct CompareItem {
  std::uint16_t controlType = 0;
  int controlId = 0;
  std::uintptr_t itemData1 = 0;
  std::uintptr_t itemData2 = 0;
};

// Scroll-bar controls send WM_HSCROLL or WM_VSCROLL to their dialog with
// the code and position packed as a window's own bars do, and their window
// id as the second parameter (0 for a window's own bars).

}  // namespace kestrawn::platform
