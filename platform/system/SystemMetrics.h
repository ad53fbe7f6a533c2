// System metrics and system colours, with fixed values.
//
// The program lays its windows out with these numbers, and every window of
// this platform layer draws its frames with them, so the layouts come out
// the same on every desktop. The values (pixels):
//   border 1 x 1, sizing frame 4 x 4, dialog frame 4 x 4, caption 20,
//   menu bar 20, vertical scroll bar 16 wide, horizontal scroll bar 16 high,
//   scroll thumbs 16, icons 32 x 32, cursors 32 x 32, caption buttons
//   18 x 18, minimum window 100 x 28, double-click area 4 x 4, 3 mouse
//   buttons, mouse present.
// The screen is the primary screen's size when a GUI application object
// exists, else 1024 x 768 (SetScreenSize overrides both). The full-screen
// client size is the screen less the caption.
#pragma once

#include <cstdint>

namespace kestrawn::platform {

// Metric indexes, as systemmetrics takes them.
enum SystemMetric : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CYVTHUMB = 9,
  SM_CXHTHUMB = 10,
  SM_CXICON = 11,
  SM_CYICON = 12,
  SM_CXCURSOR = 13,
  SM_CYCURSOR = 14,
  SM_CYMENU = 15,
  SM_CXFULLSCREEN = 16,
  SM_CYFULLSCREEN = 17,
  SM_MOUSEPRESENT = 19,
  SM_CYVSCROLL = 20,
  SM_CXHSCROLL = 21,
  SM_SWAPBUTTON = 23,
  SM_CXMIN = 28,
  SM_CYMIN = 29,
  SM_CXSIZE = 30,
  SM_CYSIZE = 31,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXMINTRACK = 34,
  SM_CYMINTRACK = 35,
  SM_CXDOUBLECLK = 36,
  SM_CYDOUBLECLK = 37,
  SM_CMOUSEBUTTONS = 43,
};

// The metric of that index; 0 for an index that has none.
int GetSystemMetrics(int index);
// Fixes the screen size (tests; 0 x 0 goes back to the real screen).
void SetScreenSize(int width, int height);

// System colour indexes.
enum SystemColor : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
};

// A colour as 0x00BBGGRR, the form the program's colour values take.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}

// The colour of that index in the classic light-grey scheme: window white,
// window text black, highlight navy (0,0,128) with white text, button face
// and menu light grey (192,192,192), button shadow and grey text (128,128,128),
// application workspace white, desktop teal (0,128,128); 0 for unknown.
ColorRef GetSysColor(int index);

}  // namespace kestrawn::platform
