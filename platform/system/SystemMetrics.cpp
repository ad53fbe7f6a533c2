// The fixed metrics and colours.
#include "platform/system/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace kestrawn::platform {

namespace {

// A fixed size applies only when both values are positive, so setting either to 0 returns to the
// real screen.
int fixedWidth = 0;
int fixedHeight = 0;

// The sources are tried in order: the fixed size, the primary screen, then 1024 by 768. Nothing is
// cached, so a change of any of them shows at the next query.
void ScreenSize(int& w, int& h) {
  if (fixedWidth > 0 && fixedHeight > 0) {
    w = fixedWidth;
    h = fixedHeight;
    return;
  }
  // Screens exist only under a QGuiApplication. The cast gives null both when there is no
  // application object yet and when it is a plain QCoreApplication, and the default below then
  // applies.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      w = screen->geometry().width();
      h = screen->geometry().height();
      return;
    }
  }
  w = 1024;
  h = 768;
}

}  // namespace

void SetScreenSize(int width, int height) {
  fixedWidth = width;
  fixedHeight = height;
}

int GetSystemMetrics(int index) {
  int w = 0, h = 0;
  switch (index) {
    case SM_CXSCREEN: ScreenSize(w, h); return w;
    case SM_CYSCREEN: ScreenSize(w, h); return h;
    case SM_CXFULLSCREEN: ScreenSize(w, h); return w;
    // The 20 taken off is the caption height answered for SM_CYCAPTION, so the two must change
    // together. A 768 high screen gives 748.
    case SM_CYFULLSCREEN: ScreenSize(w, h); return h - 20;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: case SM_CXMINTRACK: return 100;
    case SM_CYMIN: case SM_CYMINTRACK: return 28;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    // An unknown index answers 0, which callers cannot tell from a real 0 such as that of
    // SM_SWAPBUTTON.
    default: return 0;
  }
}

// The colours are fixed and do not follow the desktop's theme. Several work as pairs, such as
// white text on the dark blue highlight, or the light button face with its white and dark edges,
// so changing one can make its partner unreadable.
ColorRef GetSysColor(int index) {
  constexpr ColorRef white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
  constexpr ColorRef light = Rgb(192, 192, 192), dark = Rgb(128, 128, 128);
  switch (index) {
    case COLOR_SCROLLBAR: return light;
    case COLOR_BACKGROUND: return Rgb(0, 128, 128);
    case COLOR_ACTIVECAPTION: return Rgb(0, 0, 128);
    case COLOR_INACTIVECAPTION: return white;
    case COLOR_MENU: return light;
    case COLOR_WINDOW: return white;
    case COLOR_WINDOWFRAME: return black;
    case COLOR_MENUTEXT: return black;
    case COLOR_WINDOWTEXT: return black;
    case COLOR_CAPTIONTEXT: return white;
    case COLOR_ACTIVEBORDER: return light;
    case COLOR_INACTIVEBORDER: return light;
    case COLOR_APPWORKSPACE: return white;
    case COLOR_HIGHLIGHT: return Rgb(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return white;
    case COLOR_BTNFACE: return light;
    case COLOR_BTNSHADOW: return dark;
    case COLOR_GRAYTEXT: return dark;
    case COLOR_BTNTEXT: return black;
    case COLOR_INACTIVECAPTIONTEXT: return black;
    case COLOR_BTNHIGHLIGHT: return white;
    // An unknown index gives 0, which PixelOf turns into opaque black.
    default: return 0;
  }
}

}  // namespace kestrawn::platform
