// Image masks, cursors, icons and strips: grabbing the canvas as an image, making masks from a background or a white mask image, cursor planes, phase strips, button faces and composed images.
//
// An image is a colour bitmap and a monochrome mask in which 1 marks a
// transparent pixel; the image is black wherever its mask is 1, so that it
// is drawn by AND-ing the mask and then OR-ing (or XOR-ing) the image.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/bmp/ByteStream.h"
#include "graphics/images/Pictures.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/Handle.h"
#include "platform/raster/ProgramPalette.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

class Canvas;

// The side of the system's cursors.
inline constexpr int kCursorSide = 32;

// A colour bitmap and its mask (0 for an opaque image).
struct ImagePair {
  raster::BitmapHandle bitmap;
  raster::MaskHandle mask;
};

// Grab mask modes: every background pixel transparent; no mask; only the
// background pixels outside the first and last other pixel of each row.
inline constexpr int kGrabMaskBackground = 0;
inline constexpr int kGrabNoMask = 1;
inline constexpr int kGrabMaskOutside = 2;

// The canvas rectangle (x1, y1)..(x2, y2), all inclusive, as an image: a
// bitmap of the rectangle's size into which the part on the canvas is
// copied (the rest stays black), with a mask by [maskMode] made from the
// canvas background. Nothing when (x1, y1) lies beyond the canvas, the
// rectangle is empty, or a bitmap cannot be made.
ImagePair GrabBitmap(Canvas& canvas, int x1, int y1, int x2, int y2, int maskMode);

// A mask of [image]'s size in which every pixel of [background] is 1; with
// [maskMode] kGrabMaskOutside each row's interior is then made opaque.
// Unless [keepPixels], the image's transparent pixels are set to black.
// 0 when the mask cannot be made.
raster::MaskHandle MakeMaskFromBackground(raster::GuardedGdi& gdi, raster::ColorBitmap& image,
                                          raster::ColorRef background, int maskMode,
                                          bool keepPixels = false);
// For every row: the pixels between its first and its last opaque (0)
// pixel become opaque.
void FillMaskInterior(raster::MonoBitmap& mask);

// The mask of a bitmap read from a file, which is consumed: a monochrome
// bitmap is the mask itself; a colour one gives a new mask in which white
// pixels are 1 and all others 0. 0 when [read] is empty or the mask cannot
// be made.
raster::MaskHandle MakeMonochromeMask(raster::GuardedGdi& gdi, BmpBitmap read);

// The two planes of a cursor of [width] x [height] made from an image:
// white pixels show white, black ones black, light grey ones invert the
// screen, and other colours and masked pixels are transparent. An image
// larger than the cursor is stretched down to it.
struct CursorPlanes {
  raster::MaskHandle andPlane;
  raster::MaskHandle xorPlane;
};
CursorPlanes CursorMasksFromImage(raster::GuardedGdi& gdi, raster::MaskHandle mask,
                                  raster::BitmapHandle image, int width, int height);
// A cursor of the system size from an image; the hot spot is scaled with
// the image when it is stretched. 0 when the image has no bitmap or the
// cursor cannot be made.
raster::CursorHandle ImageToCursor(raster::GuardedGdi& gdi, int hotX, int hotY,
                                   raster::BitmapHandle image, raster::MaskHandle mask,
                                   int cursorWidth = kCursorSide, int cursorHeight = kCursorSide);

// An image's bitmaps: the colour bitmap read from [image] (a monochrome
// file made colour, 0 bits black and 1 bits white) and, when [mask] is
// given, the mask read from it (it may be the same stream, the mask's file
// following the image's). False, with what was made left in [owned] to be
// deleted, unless both were read and have one size.
bool ReadImageBitmaps(raster::GuardedGdi& gdi, raster::ProgramPalette& palette, ByteStream& image, ByteStream* mask,
                      const BmpOptions& options, OwnedBitmaps& owned);

// Icons and composed images from two bitmap files read one after the
// other from [in]: the image and its mask.
raster::IconHandle BmpToIcon(raster::GuardedGdi& gdi, raster::ProgramPalette& palette,
                             ByteStream& in, const BmpOptions& options);
// The image over a background of [colour]: the mask drawn in [colour] for
// 1 and black for 0, OR-ed with the image.
raster::BitmapHandle BmpOverColour(raster::GuardedGdi& gdi, raster::ProgramPalette& palette,
                                   ByteStream& in, raster::ColorRef colour,
                                   const BmpOptions& options);

// The size of a picture's phases side by side with [gap] pixels between
// neighbours: the sum of the widths and the largest height.
struct StripExtent {
  int width = 0;
  int height = 0;
};
StripExtent PhaseStripExtent(const core::Interp& L, core::Node picture, int gap);
// Draws phases [first]..min([last], count) (1-based) from left to right
// from (x, y); a phase with a mask is AND-ed in by it and OR-ed, one
// without is copied.
void DrawPhaseStrip(core::Interp& L, raster::DeviceContext& dc, int x, int y, int gap,
                    core::Node picture, int first, int last);

// The raised face (0) and, with [both], the pressed face (1) of a button
// showing [faces[i]], which is replaced by the face's bitmap. A width or
// height of 0 becomes the image's plus 9, at most 255.
bool MakeButtonFaces(raster::GuardedGdi& gdi, int& width, int& height,
                     raster::BitmapHandle faces[2], int imageWidth, int imageHeight, bool both);

}  // namespace kestrawn::graphics
