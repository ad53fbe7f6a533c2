// Helpers of the raster tests: tiny bitmaps, pictures of their pixels, and a Qt application for text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "platform/raster/Raster.h"

namespace kestrawn::raster::testing {

inline std::shared_ptr<ColorBitmap> MakeColor(int w, int h, ColorRef fill = kWhite) {
  return std::make_shared<ColorBitmap>(*ColorBitmap::Create(w, h, fill));
}

inline std::shared_ptr<MonoBitmap> MakeMono(int w, int h, bool fill = false) {
  return std::make_shared<MonoBitmap>(*MonoBitmap::Create(w, h, fill));
}

// The bitmap as rows of characters: '.' for white, '#' for black, and the
// legend's character for other colours ('?' for a colour not in it).
inline std::vector<std::string> Picture(const ColorBitmap& b,
                                        const std::map<ColorRef, char>& legend = {}) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const ColorRef c = b.Pixel(x, y);
      auto it = legend.find(c);
      row += it != legend.end() ? it->second : c == kWhite ? '.' : c == kBlack ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// '.' for 0 and '#' for 1.
inline std::vector<std::string> Picture(const MonoBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) row += b.Bit(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

inline int CountPixels(const ColorBitmap& b, ColorRef c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

// The smallest rectangle holding every pixel that is not [background]; empty
// when there is none.
inline Rect InkBounds(const ColorBitmap& b, ColorRef background = kWhite) {
  Rect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != background) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r.IsEmpty() ? Rect{} : r;
}

// Text needs a QGuiApplication: the text tests make one on the offscreen
// platform, kept for the rest of the run and deleted when the run ends
// (GuiTestEnvironment.cpp), so that Qt's font database is torn down cleanly.
void EnsureGuiApplication();

}  // namespace kestrawn::raster::testing
