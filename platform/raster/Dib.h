// Device-independent bitmap rows: reading and writing bitmaps at 1, 4, 8 and 24 bits, and RLE.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/raster/ColorBitmap.h"
#include "platform/raster/MonoBitmap.h"
#include "platform/raster/Palette.h"

namespace kestrawn::raster {

// A colour-table entry as the file formats store it: blue, green, red, 0.
struct RgbQuad {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;

  ColorRef Color() const { return Rgb(red, green, blue); }
  static RgbQuad Of(ColorRef c) { return {BlueOf(c), GreenOf(c), RedOf(c), 0}; }
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The header of device-independent rows: width, height (positive: rows run
// from the bottom up, as in bitmap files; negative: from the top down), bits
// a pixel (1, 4, 8 or 24) and, below 24 bits, the colour table.
struct DibInfo {
  int width = 0;
  int height = 0;
  int bitCount = 24;
  std::vector<RgbQuad> colors;
};

// Bytes one row takes: rows are padded to a multiple of 4 bytes.
constexpr int DibRowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// Reads [scanCount] rows from [startScan] (counted from the bottom row for a
// positive height, from the top for a negative one) into [bits], which holds
// DibRowBytes(width, bitCount) bytes a row; padding bytes are 0. [info]'s
// bit count and the sign of its height are the request; the call sets its
// width and height from the bitmap and, below 24 bits, fills the colour
// table: 2 entries black and white at 1 bit; at 4 and 8 bits the entries of
// [palette] when one is given (as with a palette selected in the device
// context), otherwise the 16 VGA colours at 4 bits and the fixed table
// DefaultDibTable8() at 8 bits. Each pixel is written as the index of the
// nearest entry. With [bits] null only [info] is filled. Answers the number
// of rows read, 0 on failure (a bit count other than 1, 4, 8 or 24).
int GetDIBits(const ColorBitmap& bitmap, const Palette* palette, int startScan, int scanCount,
              std::uint8_t* bits, DibInfo& info);
int GetDIBits(const MonoBitmap& bitmap, int startScan, int scanCount, std::uint8_t* bits,
              DibInfo& info);

// Writes rows into the bitmap, the reverse of GetDIBits: indexed pixels take
// the colour of their table entry (an index beyond the table gives black);
// on a monochrome bitmap each colour becomes black or white by MonoValueOf.
// [info]'s width must be the bitmap's; [bits] must hold [scanCount] padded
// rows. Answers the number of rows written, 0 on failure.
int SetDIBits(ColorBitmap& bitmap, int startScan, int scanCount, const std::uint8_t* bits,
              const DibInfo& info);
int SetDIBits(MonoBitmap& bitmap, int startScan, int scanCount, const std::uint8_t* bits,
              const DibInfo& info);

// The 8-bit colour table used when no palette is given: the 16 VGA colours,
// the 216 colours of a 6 x 6 x 6 cube (levels 0, 51, 102, 153, 204, 255, red
// slowest) and 24 greys from 8 to 238 in steps of 10.
const std::vector<RgbQuad>& DefaultDibTable8();

// Run-length encoded rows of the bitmap file format (RLE8 for 8 bits, RLE4
// for 4 bits). DecodeRle answers the uncompressed bottom-up rows, padded as
// DibRowBytes says, with pixels the data never reaches left at index 0; it
// fails on data that ends before its end-of-bitmap mark or on another bit
// count. EncodeRle packs uncompressed bottom-up rows: runs of equal pixels,
// literal runs of 3 or more unequal ones, an end-of-line mark after every
// row and the end-of-bitmap mark.
std::optional<std::vector<std::uint8_t>> DecodeRle(std::span<const std::uint8_t> data, int width,
                                                   int height, int bitCount);
std::vector<std::uint8_t> EncodeRle(std::span<const std::uint8_t> rows, int width, int height,
                                    int bitCount);

}  // namespace kestrawn::raster
