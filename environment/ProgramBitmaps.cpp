// The program's pictures, drawn here instead of read from files. A bar
// button's is a raised face with a small drawing and the button's caption;
// pressed, the face is sunken and its contents move one pixel down and
// right; disabled, the drawing and the caption are etched in grey.
#include "environment/ProgramBitmaps.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/DialogFont.h"
#include "platform/raster/DeviceContext.h"

namespace kestrawn::environment {

namespace {

using raster::ColorRef;
using raster::DeviceContext;
using raster::Point;
using raster::Rgb;

// The same grey fills new button bitmaps and serves as the paper colour of a disabled drawing, so
// parts that are white in the normal picture blend into the face.
constexpr ColorRef kFace = Rgb(192, 192, 192);
constexpr ColorRef kShadow = Rgb(128, 128, 128);
constexpr ColorRef kLight = Rgb(255, 255, 255);

enum class Look { Normal, Pressed, Disabled };

// The colours a drawing uses: its lines and text, and its own colour. A
// disabled button draws everything in two greys.
struct Ink {
  ColorRef line;
  ColorRef paper;   // what is white in the normal picture
  ColorRef accent;
};

using Drawing = void (*)(DeviceContext&, int x, int y, const Ink&);

// The right and bottom values lie one past the last pixel, as the logo's frame of 0, 0, 32, 32 on
// a 32-pixel bitmap shows. The pen and brush stay selected afterwards, so a drawing that needs
// others must select them itself.
void Box(DeviceContext& dc, int l, int t, int r, int b, ColorRef line, ColorRef fill) {
  dc.SelectPen(raster::Pen::Solid(line));
  dc.SelectBrush(raster::Brush::Solid(fill));
  dc.Rectangle(l, t, r, b);
}

void Line(DeviceContext& dc, int x1, int y1, int x2, int y2, ColorRef colour) {
  dc.SelectPen(raster::Pen::Solid(colour));
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

// The points are relative to the drawing's corner and are moved by (x, y) before they reach the
// context. The last point need not repeat the first, because a polygon closes itself.
void Shape(DeviceContext& dc, std::initializer_list<Point> points, int x, int y, ColorRef line, ColorRef fill) {
  std::vector<Point> moved;
  for (Point p : points) moved.push_back({p.x + x, p.y + y});
  dc.SelectPen(raster::Pen::Solid(line));
  dc.SelectBrush(raster::Brush::Solid(fill));
  dc.Polygon(moved);
}

// Rows are 14 pixels long and [gap] pixels apart, starting at [y]: a count of 3 and a gap of 3
// from y + 8 give rows at y + 8, y + 11 and y + 14.
void TextLines(DeviceContext& dc, int x, int y, int count, int gap, const Ink& ink) {
  for (int i = 0; i < count; ++i) Line(dc, x, y + i * gap, x + 14, y + i * gap, ink.line);
}

// The drawings, each in a 20-pixel-high band whose left edge is at [x].
void DrawHelp(DeviceContext& dc, int x, int y, const Ink& ink) {
  dc.SelectPen(raster::Pen::Solid(ink.line));
  dc.SelectBrush(raster::Brush::Solid(ink.accent));
  dc.Ellipse(x + 10, y, x + 28, y + 18);
  dc.SetTextColor(ink.paper);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaCenter | raster::kTaTop);
  // With centred alignment x + 19 is the middle of the text, and also the middle of the disc,
  // which runs from x + 10 to x + 28.
  dc.TextOut(x + 19, y + 3, "?");
}

void DrawSave(DeviceContext& dc, int x, int y, const Ink& ink) {
  // The order of the boxes matters: the body comes first, and the two smaller boxes are painted
  // over it.
  Box(dc, x + 11, y, x + 27, y + 17, ink.line, ink.accent);
  Box(dc, x + 14, y + 1, x + 24, y + 7, ink.line, ink.paper);
  Box(dc, x + 15, y + 10, x + 23, y + 17, ink.line, ink.line);
}

void DrawLoad(DeviceContext& dc, int x, int y, const Ink& ink) {
  // The back outline goes first so that the slanted front, which shares its lower edge at y + 17,
  // covers most of it.
  Shape(dc, {{9, 3}, {15, 3}, {17, 5}, {29, 5}, {29, 17}, {9, 17}}, x, y, ink.line, ink.accent);
  Shape(dc, {{12, 8}, {32, 8}, {29, 17}, {9, 17}}, x, y, ink.line, ink.paper);
}

void DrawProc(DeviceContext& dc, int x, int y, const Ink& ink) {
  Box(dc, x + 11, y, x + 27, y + 18, ink.line, ink.paper);
  Line(dc, x + 13, y + 4, x + 18, y + 4, ink.accent);
  TextLines(dc, x + 15, y + 8, 3, 3, {ink.line, ink.paper, ink.accent});
}

void Turtle(DeviceContext& dc, int x, int y, const Ink& ink) {
  Shape(dc, {{0, 8}, {4, 0}, {8, 8}}, x, y, ink.line, ink.accent);
}

void DrawGraphicLayout(DeviceContext& dc, int x, int y, const Ink& ink) {
  Box(dc, x + 6, y, x + 32, y + 18, ink.line, ink.paper);
  // The triangle is 8 pixels wide, so starting at x + 15 centres it on x + 19, the middle of the
  // box from x + 6 to x + 32.
  Turtle(dc, x + 15, y + 5, ink);
}

void DrawSplitLayout(DeviceContext& dc, int x, int y, const Ink& ink) {
  Box(dc, x + 6, y, x + 32, y + 18, ink.line, ink.paper);
  // The triangle's base lies 8 pixels below its top, at y + 9, which keeps it clear of the
  // dividing line at y + 11.
  Turtle(dc, x + 15, y + 1, ink);
  Line(dc, x + 6, y + 11, x + 32, y + 11, ink.line);
  Line(dc, x + 9, y + 14, x + 25, y + 14, ink.line);
}

void DrawTextLayout(DeviceContext& dc, int x, int y, const Ink& ink) {
  Box(dc, x + 6, y, x + 32, y + 18, ink.line, ink.paper);
  // Odd rows end 6 pixels further right, so the four lines at y + 3, 7, 11 and 15 alternate
  // between ending at x + 22 and x + 28.
  for (int i = 0; i < 4; ++i) Line(dc, x + 9, y + 3 + 4 * i, x + 22 + (i % 2) * 6, y + 3 + 4 * i, ink.line);
}

void DrawTasks(DeviceContext& dc, int x, int y, const Ink& ink) {
  Box(dc, x + 11, y, x + 27, y + 18, ink.line, ink.paper);
  TextLines(dc, x + 13, y + 4, 2, 3, {ink.line, ink.paper, ink.accent});
  // The tick needs a pen two pixels wide and so bypasses Line, which would select a solid pen of
  // the default width.
  dc.SelectPen(raster::Pen::Solid(ink.accent, 2));
  dc.MoveTo(x + 14, y + 12);
  dc.LineTo(x + 17, y + 15);
  dc.LineTo(x + 24, y + 8);
}

void DrawChooser(DeviceContext& dc, int x, int y, const Ink& ink) {
  Box(dc, x + 7, y + 1, x + 31, y + 17, ink.line, ink.paper);
  // The bar must come before the rows, since the middle row at y + 9 runs across it. In a disabled
  // button line and accent are the same grey, and that row merges with the bar.
  Box(dc, x + 8, y + 6, x + 30, y + 11, ink.accent, ink.accent);
  for (int row : {3, 8, 13}) Line(dc, x + 10, y + row + 1, x + 24, y + row + 1, ink.line);
}

void DrawPalette(DeviceContext& dc, int x, int y, const Ink& ink) {
  for (int i = 0; i < 6; ++i) {
    // Cells are 7 pixels wide at a pitch of 8, in two rows of three. For i = 4 the cell starts at
    // x + 16, y + 10. With an odd number of columns, the parity of i alone gives a chequered
    // pattern.
    const int l = x + 8 + (i % 3) * 8, t = y + 2 + (i / 3) * 8;
    Box(dc, l, t, l + 7, t + 7, ink.line, i % 2 == 0 ? ink.accent : ink.paper);
  }
}

void DrawDemos(DeviceContext& dc, int x, int y, const Ink& ink) {
  Shape(dc, {{19, 0}, {22, 6}, {29, 7}, {24, 11}, {25, 18}, {19, 14}, {13, 18}, {14, 11}, {9, 7}, {16, 6}}, x, y,
        ink.line, ink.accent);
}

void DrawStop(DeviceContext& dc, int x, int y, const Ink& ink) {
  Shape(dc, {{15, 0}, {23, 0}, {28, 5}, {28, 13}, {23, 18}, {15, 18}, {10, 13}, {10, 5}}, x, y, ink.line,
        ink.accent);
  // The bar takes the paper colour, so it is white on the normal accent and turns to the face grey
  // when the button is disabled.
  Line(dc, x + 14, y + 9, x + 25, y + 9, ink.paper);
}

// The name is the resource name without its state suffix, and one entry serves all three looks.
// The accent applies to the normal and pressed pictures; the disabled one replaces it with grey.
struct Picture {
  std::string_view name;
  std::string_view caption;
  Drawing draw;
  ColorRef accent;
};

// The names must stay distinct, because the lookup stops at the first match, and none may end in
// "_S" or "_D", which would be cut off before the comparison.
constexpr std::array<Picture, 12> kPictures{{
    {"HELP_ICON", "help", DrawHelp, Rgb(0, 0, 160)},
    {"SAVE_ICON", "Save", DrawSave, Rgb(0, 0, 160)},
    {"LOAD_ICON", "Load", DrawLoad, Rgb(224, 192, 0)},
    {"PROC_ICON", "Proc", DrawProc, Rgb(160, 0, 0)},
    {"GS_ICON", "gs", DrawGraphicLayout, Rgb(0, 128, 0)},
    {"SS_ICON", "ss", DrawSplitLayout, Rgb(0, 128, 0)},
    {"TS_ICON", "ts", DrawTextLayout, Rgb(0, 128, 0)},
    {"PROBL_ICON", "f8", DrawTasks, Rgb(0, 128, 0)},
    {"LCHOOSER_ICON", "f9", DrawChooser, Rgb(0, 0, 160)},
    {"CHOOSER_ICON", "f10", DrawPalette, Rgb(200, 0, 0)},
    {"F11_ICON", "f11", DrawDemos, Rgb(224, 192, 0)},
    {"STOP_ICON", "Stop", DrawStop, Rgb(200, 0, 0)},
}};

// Paints one layer of the button, moved by (dx, dy). The drawing's 20-pixel band takes rows 4 to
// 23, the caption starts at row 24, and 26 is half the button's width of 52.
void Contents(DeviceContext& dc, const Picture& p, int dx, int dy, const Ink& ink) {
  p.draw(dc, 7 + dx, 4 + dy, ink);
  dc.SelectFont(platform::DialogFont(8));
  // The text settings are made after the drawing has run, since DrawHelp leaves its own text
  // colour behind.
  dc.SetTextColor(ink.line);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaCenter | raster::kTaTop);
  dc.TextOut(26 + dx, 24 + dy, p.caption);
}

raster::ColorBitmap Draw(const Picture& p, Look look) {
  // The context draws into a shared bitmap. The inner block ends the context's life before the
  // finished pixels are copied out as the result.
  auto bitmap = std::make_shared<raster::ColorBitmap>(
      *raster::ColorBitmap::Create(kButtonBitmapWidth, kButtonBitmapHeight, kFace));
  {
    DeviceContext dc(bitmap);
    const int r = kButtonBitmapWidth - 1, b = kButtonBitmapHeight - 1;
    // The outer ring is not shown; the black edge is the button's border.
    Box(dc, 1, 1, r, b, raster::kBlack, kFace);
    const bool down = look == Look::Pressed;
    // Left and top edges are light on a raised face and dark on a sunken one. The dark right and
    // bottom edges belong to the raised face alone.
    Line(dc, 2, b - 2, 2, 2, down ? kShadow : kLight);
    Line(dc, 2, 2, r - 2, 2, down ? kShadow : kLight);
    if (!down) {
      Line(dc, r - 2, 2, r - 2, b - 2, kShadow);
      Line(dc, r - 2, b - 2, 1, b - 2, kShadow);
    }
    const int shift = down ? 1 : 0;
    if (look == Look::Disabled) {
      // The etched look takes two layers: an all-white copy one pixel down and right, then the
      // grey one on top. Swapping them would let the white cover the grey lines.
      Contents(dc, p, 1, 1, {kLight, kLight, kLight});
      Contents(dc, p, 0, 0, {kShadow, kFace, kShadow});
    } else {
      Contents(dc, p, shift, shift, {raster::kBlack, kLight, p.accent});
    }
  }
  return *bitmap;
}

}  // namespace

// Splits the state from the name and looks up the rest: "STOP_ICON_S" becomes Pressed and
// "STOP_ICON". One suffix at most is removed, so "STOP_ICON_S_D" looks for "STOP_ICON_S" and finds
// nothing. Case counts.
std::optional<raster::ColorBitmap> LoadButtonBitmap(std::string_view name) {
  Look look = Look::Normal;
  auto ends = [&](std::string_view suffix) {
    // The strict comparison refuses a name that is nothing but the suffix, and the size test also
    // keeps the subtraction from wrapping round for shorter names.
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  if (ends("_S")) {
    look = Look::Pressed;
    name.remove_suffix(2);
  } else if (ends("_D")) {
    look = Look::Disabled;
    name.remove_suffix(2);
  }
  for (const Picture& p : kPictures) {
    if (p.name == name) return Draw(p, look);
  }
  return std::nullopt;
}

raster::ColorBitmap LogoBitmap() {
  auto bitmap = std::make_shared<raster::ColorBitmap>(
      *raster::ColorBitmap::Create(kLogoBitmapSide, kLogoBitmapSide, kLight));
  {
    DeviceContext dc(bitmap);
    Box(dc, 0, 0, kLogoBitmapSide, kLogoBitmapSide, raster::kBlack, kLight);
    // A turtle with its trail.
    Line(dc, 4, 27, 15, 16, Rgb(0, 0, 160));
    // The triangle is drawn after the trail and covers its upper end at (15, 16). Its own tip lies
    // at (19, 4) and its base at y = 18.
    Shape(dc, {{0, 14}, {8, 0}, {16, 14}}, 11, 4, raster::kBlack, Rgb(0, 128, 0));
  }
  return *bitmap;
}

}  // namespace kestrawn::environment
