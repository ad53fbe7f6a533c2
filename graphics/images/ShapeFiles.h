// Shape files (".lgw"): reading pictures and phase arrays from them, peeking at them for previews, and writing them.
//
// A shape file is a 16-bit count N, N phase records and an optional title
// (a length byte and up to 7 characters). A record holds its length L
// (counted from its own first byte to the end of the mask), the hot spot,
// the size, the length M of the image, then two complete bitmap files: the
// image and, in the L - header - M bytes left, the mask (none when that is
// 0). Lengths are 16-bit until a record begins with a 16-bit 0; from that
// record to the end of the file they are 32-bit and the hot spot is 16-bit
// too. Every length is checked against the header, the image length and the
// bytes the file holds, so a broken file is refused with the file error,
// never read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/bmp/ByteStream.h"
#include "graphics/canvas/Stamp.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/Handle.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// File errors: the base plus 26, the datum the current file name.
inline constexpr std::uint16_t kFileErrorLoadScreen = 512;
inline constexpr std::uint16_t kFileErrorSaveScreen = 768;
inline constexpr std::uint16_t kFileErrorRead = 1024;
inline constexpr std::uint16_t kFileErrorBeyondFile = 1280;

// The registered clipboard format that carries a shape file.
inline constexpr std::string_view kShapeClipboardFormat = "lgw";

// Sets error [base] + 26 with the current file name as datum, the image
// directory and its separator left out of it.
void ReportFileError(core::Interp& L, std::uint16_t base);

// Reads the shape file in [in] (from its start): skips [skip] phases and
// reads at most [count] more into a picture. count 0 answers the empty
// image without reading. Errors (0x041A for a broken file, 0x051A when skip
// reaches past the phases) answer nil, every bitmap read given back.
core::Node ReadShapeFile(core::Interp& L, ByteStream& in, int skip, int count);

// ReadShapeFile on the file named by the current file name, which is
// completed with the image directory and ".lgw" (or is the clipboard word,
// whose "lgw" data are read through a temporary file that is removed on
// every way out).
core::Node LoadShapeFile(core::Interp& L, int skip, int count);

// One entry of a phase array: a phase's bitmaps and geometry, held by the
// array, not by a node.
struct PhaseEntry {
  raster::BitmapHandle bitmap;
  raster::MaskHandle mask;
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  // After the conversion to cursor planes: the XOR plane (the bitmap is then
  // 0 and the mask is the AND plane).
  raster::MaskHandle cursorXor;
};

// Phases for the dialogs, without heap values. An array that [owns] its
// bitmaps (read from a file) deletes them when it goes; one filled from a
// variable's picture shares the picture's bitmaps and deletes nothing.
class PhaseArray {
 public:
  explicit PhaseArray(raster::GdiObjects& gdi) : gdi_(gdi) {}
  ~PhaseArray() { Clear(); }
  PhaseArray(const PhaseArray&) = delete;
  PhaseArray& operator=(const PhaseArray&) = delete;

  void Clear();
  int Count() const { return int(entries.size()); }

  std::vector<PhaseEntry> entries;
  bool owns = true;

 private:
  raster::GdiObjects& gdi_;
};

// Fills [phases] from the shape file [name] (completed with the image
// directory and ".lgw"; no clipboard), at most 250 entries; with
// [cursorMasks] each entry becomes the cursor planes of its phase. False on
// any failure, without an error code: the array then holds the entries read
// before the failure (its count says how many), which it frees itself.
bool LoadShapeFileToPhases(core::Interp& L, std::string_view name, PhaseArray& phases,
                           bool cursorMasks);
// The picture of the variable [name] as phases that share its bitmaps;
// false when the name has no value or the value is not a picture.
bool PhasesFromVariable(core::Interp& L, std::string_view name, PhaseArray& phases,
                        bool cursorMasks);

// What a preview shows of a shape file or a picture variable: the phase
// count and the first phase (bitmaps owned by the preview when read from a
// file).
struct ShapePreview {
  int count = 0;
  PhaseEntry first;
};
// Peeks at the shape file [name]: the count (a file of no phases fails),
// with [withImage] the first phase's bitmaps, and the title after the last
// record into the shape-file state's title. The caller deletes the bitmaps.
bool PeekShapeFile(core::Interp& L, std::string_view name, ShapePreview& out, bool withImage);
bool PeekShapeVariable(core::Interp& L, std::string_view name, ShapePreview& out);

// Writes [picture] as a shape file: one record per image in phase order,
// the image at [imageBits] (1, 4, 8 or 24) and its mask at 1 bit. Lengths
// switch to 32 bits, once and for the rest of the file, at the first record
// whose hot spot does not fit a signed byte or whose length passes 65535.
// An image without a bitmap is written as a 1 x 1 black bitmap with its own
// size (0 x 0), so that it reads back as a phase of that size. False when a
// write fails.
bool WriteShapeFile(core::Interp& L, ByteStream& out, core::Node picture, int imageBits);

// The options an image's bitmaps are read with: the program's, with the
// size bounded by the largest image side.
BmpOptions ImageBmpOptions(core::Interp& L);

// An image's bitmaps as bitmap files: the image at [imageBits] into
// [image] (a 1 x 1 black bitmap when it has none) and its mask at 1 bit
// into [mask] (nothing when it has none). False when a write fails.
bool WriteImageBitmaps(core::Interp& L, const ImageView& v, int imageBits, const BmpOptions& options,
                       ByteStream& image, ByteStream& mask);
// The options shape files are written with: uncompressed, the standard
// colours keeping their exact values in 4-bit files.
BmpOptions ShapeWriteOptions(core::Interp& L);

// The default turtle shape, read from the program's own shape file in
// memory; nil (with the error cleared) when it cannot be read.
core::Node ReadDefaultShape(core::Interp& L);

}  // namespace kestrawn::graphics
