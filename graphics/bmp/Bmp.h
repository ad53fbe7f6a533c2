// Bitmap files: reading and writing BMPs at 1, 4, 8 and 24 bits, with and without run-length encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/bmp/ByteStream.h"
#include "platform/raster/Dib.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/Handle.h"
#include "platform/raster/ProgramPalette.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The options that steer reading and writing (set by setlogo).
struct BmpOptions {
  // Give all-black colour tables of 1- and 4-bit files the standard colours.
  bool correctBmp = false;
  // Write RLE when the file becomes smaller by it.
  bool compressBmp = false;
  // Neither colour-depth limit was given as a negative number.
  bool colorBitsSigns = false;
  // The largest bitmap a reader accepts, checked on the header before any
  // pixel is decoded: a few bytes of RLE must not become a huge bitmap that
  // the caller can never use.
  int maxWidth = 32767;
  int maxHeight = 32767;
  // The colour table of 4-bit files written on a display without a palette;
  // null gives the 16 VGA colours.
  const raster::Palette* fourBitTable = nullptr;
};
BmpOptions BmpOptionsOf(const core::Interp& L);

// One bitmap read from a file, before it becomes a drawing object: the
// header and the uncompressed bottom-up rows (DibRowBytes each).
struct DecodedBmp {
  raster::DibInfo info;  // width, positive height, bits, colour table of 2^bits
  std::vector<std::uint8_t> rows;
  // The file marks a 1-bit bitmap of one plane: it becomes a monochrome one.
  bool monochrome = false;
};

// Reads one BMP from the stream's position. Every header field is checked
// (the "BM" mark, the 40-byte information header, a width and height of 1
// to 32767, one plane, 1, 4, 8 or 24 bits, no compression or RLE of the
// matching depth, a colour count of at most 2^bits, a bits offset inside
// the file and pixel data that the file holds) and RLE is decoded with
// every run and delta checked against the bitmap; anything else answers
// nothing. On success the stream stands after the pixel data.
std::optional<DecodedBmp> DecodeBmp(ByteStream& in, const BmpOptions& options);

// What ReadBmp makes: a colour bitmap, or a monochrome one for 1-bit files
// of one plane.
struct BmpBitmap {
  raster::BitmapHandle color;
  raster::MaskHandle mono;
  explicit operator bool() const { return color || mono; }
};

// Reads one BMP and makes its bitmap (offering the colour table to the
// program palette on palette displays); nothing made on failure.
BmpBitmap ReadBmp(ByteStream& in, raster::GuardedGdi& gdi, raster::ProgramPalette& palette,
                  const BmpOptions& options);

// Writes [bitmap] as a complete BMP at the stream's position, its depth
// lowered to [bitLimit]; a depth other than 1, 4 or 8 is written as 24 bits.
// Answers the bytes written, 0 on failure. The file-size field is the true
// size of what was written.
std::int64_t WriteBmp(ByteStream& out, const raster::ColorBitmap& bitmap, int bitLimit,
                      raster::ProgramPalette& palette, const BmpOptions& options);
std::int64_t WriteBmp(ByteStream& out, const raster::MonoBitmap& bitmap, int bitLimit,
                      raster::ProgramPalette& palette, const BmpOptions& options);

// A whole ".bmp" file by its host name (already completed). The clipboard
// word is the caller's concern.
BmpBitmap LoadBitmapFile(const std::string& osName, raster::GuardedGdi& gdi,
                         raster::ProgramPalette& palette, const BmpOptions& options);
// Creates the file anew and writes the bitmap; answers the bytes written,
// 0 on failure (a half-written file is removed).
std::int64_t SaveBitmapFile(const std::string& osName, const raster::ColorBitmap& bitmap,
                            int bitLimit, raster::ProgramPalette& palette,
                            const BmpOptions& options);

}  // namespace kestrawn::graphics
