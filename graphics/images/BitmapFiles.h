// Bitmap files and the graphics size: pictures into and out of the canvas, one bitmap as an image, an image as a bitmap file, and the canvas size with its two window options.
//
// Every reader here reads the whole file before anything on the screen
// changes: the canvas is replaced only by a bitmap that was read, so a
// missing or broken file leaves the drawing as it was.
//
// A picture's name ([osName] below) is the host's name of a bitmap file, a
// name beginning with "#" for a picture kept in a project file, or the
// clipboard word, which stands for the clipboard's bitmap. The clipboard
// word never comes out of a completion (which always gives the name an
// extension), so no file is taken for the clipboard or the clipboard for a
// file.
#pragma once

#include <cstdint>
#include <string>

#include "core/heap/NodeLayout.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/bmp/ByteStream.h"
#include "platform/raster/Color.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The largest canvas side, and so the largest picture a reader accepts;
// and the smallest side setgs accepts.
inline constexpr int kMaxGraphicsSide = 2048;
inline constexpr int kMinGraphicsSide = 8;

// The options for reading a picture: the program's, with the size bounded
// by what a canvas can be.
BmpOptions PictureOptions(const core::Interp& L);

struct GraphicsSize {
  int width = 0;
  int height = 0;
  bool centred = true;
  bool scrollBars = false;
  friend bool operator==(const GraphicsSize&, const GraphicsSize&) = default;
};

// The canvas size and the two options.
GraphicsSize GetGraphicsSize(core::Interp& L);
// The default canvas size, centred, without scroll bars; its height gives
// back the button bar's height while the bar is hidden.
GraphicsSize DefaultGraphicsSize(core::Interp& L);
// Stores the options at once, then resizes the canvas when the size
// differs and lets the window lay itself out again. Answers 0 when the
// canvas cannot be made (the options stay stored), 1 when it was resized,
// 2 when the size was the current one.
int SetGraphicsSize(core::Interp& L, const GraphicsSize& size);

// The picture name for [text], a name as the user wrote it: the clipboard
// word stays itself; any other is completed by [complete] and becomes the
// host's name of the file. False when the completion fails.
bool PictureName(const core::Interp& L, std::string& text, bool (*complete)(const core::Interp&, std::string&));
// The completion of loadbitmap's and savebitmap's names: the screen
// directory and ".bmp".
bool CompleteBitmapName(const core::Interp& L, std::string& name);

// The canvas rectangle (left, top)..(right, bottom), inclusive, written as
// a bitmap file to [osName]; false when nothing could be grabbed (error 9)
// or written.
bool SaveScreenRect(core::Interp& L, int left, int top, int right, int bottom, const std::string& osName);

// Writes [bitmap] as a bitmap file to [osName]; for a name beginning with
// "#", into the project file it names (its screen picture, or the n-th
// picture of "#n"); for the clipboard word, onto the emptied clipboard
// (with the program palette's colours on a palette display). False when
// nothing was written.
bool SavePictureFile(core::Interp& L, const std::string& osName, const raster::ColorBitmap& bitmap);

// The project reader's picture record: one bitmap file read from [in]
// becomes the canvas (after one collection and a second attempt when the
// first fails); false, with the canvas unchanged, when none could be read.
bool LoadCanvasFromBmp(core::Interp& L, ByteStream& in);

// A bitmap file [osName] onto the canvas; a name beginning with "#" reads
// the picture a project file keeps (a project without a screen picture
// gives its graphics size and background when the canvas is replaced). At a place: the part of the
// bitmap that fits [width] x [height] is drawn at (left, top) (a negative
// left or top cuts the bitmap's first columns or rows), a monochrome
// bitmap in [penColour]; true also when nothing of it was visible.
// Otherwise the bitmap replaces the canvas. False when the file cannot be
// read; the canvas is then unchanged.
bool LoadScreenFile(core::Interp& L, int left, int top, int width, int height, const std::string& osName,
                    raster::ColorRef penColour, bool atPlace);

// The bitmap file [osName] (or the clipboard's bitmap) as an image without
// a mask, its size cut to 255 x 255; nil when it cannot be read.
core::Node LoadBmpAsImage(core::Interp& L, const std::string& osName);

// Writes [image] as a bitmap file, its transparent pixels white and its
// inverted ones black, at the depth "maxbmpcolorbits" allows.
bool SaveImageAsBmp(core::Interp& L, const std::string& osName, core::Node image);

}  // namespace kestrawn::graphics
