// Bitmap files: the checked reader, the strict RLE decoder and the writer.
#include "graphics/bmp/Bmp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/Interp.h"
#include "core/files/FileNames.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/MonoBitmap.h"
#include "platform/raster/Palette.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using raster::DibInfo;
using raster::DibRowBytes;
using raster::RgbQuad;

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 32767;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2;

// Puts the little-endian bytes together one by one, so neither host byte order nor alignment
// matters: 36 04 (hex) gives 0x0436, which is 1078.
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more never shifts into the
  // sign bit of an int.
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Stores one pixel in a row of 4 or 8 bits. At 4 bits the even pixel takes the high half of the
// byte and the neighbour's half is kept: x = 5 writes the low half of row[2]. Other depths write
// nothing.
void PutIndex(std::uint8_t* row, int x, int bits, int index) {
  switch (bits) {
    case 8: row[x] = std::uint8_t(index); break;
    case 4: {
      std::uint8_t& b = row[x / 2];
      b = (x & 1) ? std::uint8_t((b & 0xF0) | (index & 15)) : std::uint8_t((b & 0x0F) | (index << 4));
      break;
    }
    default: break;
  }
}

// RLE8 and RLE4 as the bitmap format defines them, with every run, literal
// and delta checked against the bitmap: data that would write outside it,
// that ends before its end-of-bitmap mark, or that moves past the last row
// is refused, so a hostile file costs no more than its own length.
std::optional<std::vector<std::uint8_t>> DecodeRleStrict(std::span<const std::uint8_t> data,
                                                         int width, int height, int bits) {
  const std::size_t rowBytes = std::size_t(DibRowBytes(width, bits));
  // Starts at zero, so pixels passed over by a delta, a short line or an early end of the bitmap
  // have index 0.
  std::vector<std::uint8_t> rows(rowBytes * std::size_t(height), 0);
  std::size_t pos = 0;
  long x = 0, y = 0;
  // The subtraction cannot wrap: pos only advances over bytes that a call of have has already
  // confirmed.
  auto have = [&](std::size_t n) { return data.size() - pos >= n; };
  for (;;) {
    if (!have(2)) return std::nullopt;
    const int count = data[pos];
    const int value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      // x may reach width, but no pixel is written there. After the last row's end-of-line mark y
      // equals height, and from then on only the end-of-bitmap mark is accepted.
      if (y >= height || x + count > width) return std::nullopt;
      std::uint8_t* row = rows.data() + rowBytes * std::size_t(y);
      // An RLE4 run alternates the two halves of value, high half first: count 5 with value 0x3A
      // gives 3, A, 3, A, 3. The half follows i and not x, so a run starting at an odd column
      // still begins with the high one.
      for (int i = 0; i < count; ++i, ++x)
        PutIndex(row, int(x), bits, bits == 8 ? value : ((i & 1) ? value & 15 : value >> 4));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      if (++y > height) return std::nullopt;
    } else if (value == 1) {  // end of bitmap
      return rows;
    } else if (value == 2) {  // delta: right and up
      if (!have(2)) return std::nullopt;
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
      if (x > width || y >= height) return std::nullopt;
    } else {  // a literal run of [value] pixels, padded to 16 bits
      // Values 0 to 2 were taken as marks above, so a literal has at least 3 pixels. At 4 bits, 5
      // pixels take 3 bytes, padded to 4; at 8 bits, 3 pixels take 3 bytes, also padded to 4.
      const std::size_t bytes = bits == 8 ? std::size_t(value) : std::size_t(value + 1) / 2;
      const std::size_t padded = bytes + (bytes & 1);
      // The padding byte must be present too, or advancing pos by padded would pass the end of
      // data.
      if (y >= height || x + value > width || !have(padded)) return std::nullopt;
      std::uint8_t* row = rows.data() + rowBytes * std::size_t(y);
      for (int i = 0; i < value; ++i, ++x) {
        const int b = data[pos + std::size_t(bits == 8 ? i : i / 2)];
        PutIndex(row, int(x), bits, bits == 8 ? b : ((i & 1) ? b & 15 : b >> 4));
      }
      pos += padded;
    }
  }
}

bool TableAllBlack(const std::vector<RgbQuad>& table) {
  return std::all_of(table.begin(), table.end(), [](const RgbQuad& q) {
    return q.red == 0 && q.green == 0 && q.blue == 0;
  });
}

int StandardIndexOf(raster::ColorRef rgb) {
  for (int i = 0; i < 16; ++i) {
    if (raster::kStandardColors[std::size_t(i)] == rgb) return i;
  }
  return -1;
}

}  // namespace

BmpOptions BmpOptionsOf(const core::Interp& L) {
  // Only three options come from the workspace; the size limits and fourBitTable keep their
  // defaults until the caller sets them.
  const auto& o = L.workspace.options;
  return BmpOptions{o.correctBmp, o.compressBmp, o.colorBitsSigns != 0};
}

// ---- reading ----

std::optional<DecodedBmp> DecodeBmp(ByteStream& in, const BmpOptions& options) {
  // Offsets in the file count from its "BM" mark, so they are added to start; a bitmap may thus
  // lie in the middle of a stream.
  const std::int64_t start = in.Tell();
  if (start < 0) return std::nullopt;
  // A negative length means the size is unknown, and the check against the end of the stream is
  // then left out.
  const std::int64_t length = in.Length();

  std::uint8_t file[kFileHeaderSize];
  std::uint8_t info[kInfoHeaderSize];
  if (!in.Read(file, sizeof file) || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  if (!in.Read(info, sizeof info) || U32(info) != kInfoHeaderSize) return std::nullopt;

  const std::uint32_t offBits = U32(file + 10);
  const auto width = static_cast<std::int32_t>(U32(info + 4));
  const auto height = static_cast<std::int32_t>(U32(info + 8));
  const std::uint16_t planes = U16(info + 12);
  const std::uint16_t bits = U16(info + 14);
  const std::uint32_t compression = U32(info + 16);
  const std::uint32_t sizeImage = U32(info + 20);
  const std::uint32_t colorsUsed = U32(info + 32);

  // A top-down bitmap (negative height) is refused like a size of 0.
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return std::nullopt;
  // The side limit alone would still let through 32767 by 32767 pixels, so the product is bounded
  // as well, in 64 bits to keep it from overflowing.
  if (std::int64_t(width) * height > raster::ColorBitmap::kMaxPixels) return std::nullopt;
  if (width > options.maxWidth || height > options.maxHeight) return std::nullopt;
  if (planes != 1) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
  if (compression != kRgb && !(compression == kRle8 && bits == 8) &&
      !(compression == kRle4 && bits == 4)) {
    return std::nullopt;
  }

  const std::uint32_t room = bits == 24 ? 0 : (1u << bits);
  // A 24-bit file may carry a table of colours for palette displays; it is
  // not needed for the pixels, which are their own colours.
  const std::uint32_t entries = bits == 24 ? 0 : (colorsUsed == 0 ? room : colorsUsed);
  // Keeps the table loop inside colors, which gets room entries, and keeps 4 * entries from
  // overflowing in the next check.
  if (entries > room) return std::nullopt;
  // The pixels may not start inside the headers or the table: a full 8-bit table needs an offset
  // of at least 14 + 40 + 4 * 256 = 1078.
  if (offBits < kFileHeaderSize + kInfoHeaderSize + 4 * entries) return std::nullopt;

  const std::int64_t rowBytes = DibRowBytes(width, bits);
  const std::int64_t rawSize = rowBytes * height;
  const bool compressed = compression != kRgb;
  // No encoding of the pixels needs more than four bytes a pixel plus an
  // end-of-line mark a row; a larger size field is a broken file.
  if (compressed && (sizeImage < 2 || std::int64_t(sizeImage) >
                                          4 * std::int64_t(width) * height + 2 * std::int64_t(height) + 2)) {
    return std::nullopt;
  }
  // Raw pixel data has its size computed from the header, and its size field is ignored; only RLE
  // data depends on that field.
  const std::int64_t dataSize = compressed ? std::int64_t(sizeImage) : rawSize;
  if (length >= 0 && start + std::int64_t(offBits) + dataSize > length) return std::nullopt;

  DecodedBmp out;
  out.monochrome = planes * bits == 1;
  out.info.width = width;
  out.info.height = height;
  out.info.bitCount = bits;
  // The table has 2^bits entries even when the file lists fewer, the rest black, so every pixel
  // value has a colour. For 24 bits it stays empty, which ReadBmp tests.
  out.info.colors.assign(room, RgbQuad{});
  for (std::uint32_t i = 0; i < entries; ++i) {
    std::uint8_t q[4];
    if (!in.Read(q, 4)) return std::nullopt;
    out.info.colors[i] = RgbQuad{q[0], q[1], q[2], 0};
  }
  // Looks at the filled-up table, so a short list of black entries counts as all black too. Tables
  // of 8-bit files are left as they are.
  if (options.correctBmp && (bits == 1 || bits == 4) && TableAllBlack(out.info.colors)) {
    if (bits == 4) {
      for (std::size_t i = 0; i < 16; ++i) out.info.colors[i] = RgbQuad::Of(raster::kStandardColors[i]);
    } else {
      out.info.colors[1] = RgbQuad::Of(raster::kWhite);
    }
  }

  // Skips whatever lies between the table and the pixels, including the optional table of a 24-bit
  // file.
  if (!in.Seek(start + std::int64_t(offBits))) return std::nullopt;
  if (compressed) {
    std::vector<std::uint8_t> data(sizeImage);
    if (!in.Read(data.data(), data.size())) return std::nullopt;
    auto rows = DecodeRleStrict(data, width, height, bits);
    if (!rows) return std::nullopt;
    out.rows = std::move(*rows);
  } else {
    out.rows.resize(std::size_t(rawSize));
    if (!in.Read(out.rows.data(), out.rows.size())) return std::nullopt;
  }
  return out;
}

BmpBitmap ReadBmp(ByteStream& in, raster::GuardedGdi& gdi, raster::ProgramPalette& palette,
                  const BmpOptions& options) {
  // Checked before the stream is touched, so a refusal leaves its position unchanged.
  if (gdi.ResourcesLow()) return {};
  std::optional<DecodedBmp> decoded = DecodeBmp(in, options);
  if (!decoded) return {};
  DibInfo& info = decoded->info;
  if (palette.PaletteDisplay() && !info.colors.empty()) {
    // Every table colour is offered to the program palette, and the pixels
    // take the colour the palette gives them back.
    palette.SetMapHalfTones(info.bitCount == 4);
    // The rows keep their indices; only the table's colours change. An answer that is no palette
    // index, or one beyond the table, leaves the file's colour in place.
    for (RgbQuad& q : info.colors) {
      const raster::ColorRef ref = palette.ColorToPalette(q.red, q.green, q.blue);
      if (raster::IsPaletteIndex(ref)) {
        const auto& table = palette.Table();
        const std::size_t i = raster::PaletteIndexOf(ref);
        if (i < table.size()) q = RgbQuad::Of(table[i].Color());
      }
    }
    // The setting lives in the shared program palette, so it is turned off again for whoever
    // offers colours next.
    palette.SetMapHalfTones(false);
  }
  BmpBitmap made;
  if (decoded->monochrome) {
    made.mono = gdi.GuardedCreateBitmap(info.width, info.height);
    if (!made.mono) return {};
    // Fewer rows set than the height counts as failure, and the new bitmap is deleted here because
    // no one else holds its handle.
    if (gdi.GuardedSetDIBits(made.mono, 0, info.height, decoded->rows.data(), info) != info.height) {
      gdi.Objects().Delete(made.mono);
      return {};
    }
  } else {
    made.color = gdi.GuardedCreateDIBitmap(info, decoded->rows.data());
    if (!made.color) return {};
  }
  return made;
}

// ---- writing ----

namespace {

// The 8-bit table a true-colour bitmap is reduced to: the 16 standard
// colours, then every new colour in the order met, while there is room, and
// the nearest colour of the table once it is full.
class ColorReduction {
 public:
  ColorReduction() {
    // Puts the standard colours at indices 0 to 15 in array order, which lets IndexOf use the
    // answer of StandardIndexOf directly as a table index.
    for (raster::ColorRef c : raster::kStandardColors) Append(c);
  }
  int IndexOf(raster::ColorRef rgb) {
    const int standard = StandardIndexOf(rgb);
    if (standard >= 0) return standard;
    auto it = index_.find(rgb);
    if (it != index_.end()) return it->second;
    if (table_.size() < 256) {
      Append(rgb);
      return int(table_.size()) - 1;
    }
    // Built once, when the first new colour meets a full table. The table no longer grows from
    // then on, so the search copy stays in step with it.
    if (!search_) {
      std::vector<raster::PaletteEntry> e;
      for (const RgbQuad& q : table_) e.push_back(raster::PaletteEntry::Of(q.Color()));
      search_ = raster::Palette(std::move(e));
    }
    // A negative answer becomes index 0. The result is remembered in index_, so each further pixel
    // of this colour skips the search.
    const int nearest = std::max(0, search_->NearestIndex(rgb));
    index_.emplace(rgb, nearest);
    return nearest;
  }
  std::vector<RgbQuad> Table() const {
    std::vector<RgbQuad> t = table_;
    // Padded to 256 entries whatever the number in use, so headers written before and after the
    // reduction have the same length.
    t.resize(256);
    return t;
  }

 private:
  void Append(raster::ColorRef rgb) {
    index_.emplace(rgb, int(table_.size()));
    table_.push_back(RgbQuad::Of(rgb));
  }
  std::vector<RgbQuad> table_;
  std::unordered_map<raster::ColorRef, int> index_;
  std::optional<raster::Palette> search_;
};

struct Header {
  int width = 0;
  int height = 0;
  int bits = 24;
  std::uint32_t compression = kRgb;
  std::uint32_t sizeImage = 0;
  std::vector<RgbQuad> table;
};

// Writes both headers and the table in one piece. The bytes start at zero, so fields not set here
// stay 0, among them the colour count, which DecodeBmp reads as a full table.
bool WriteHeaders(ByteStream& out, const Header& h, std::uint32_t bitsSize) {
  const std::uint32_t offBits = std::uint32_t(kFileHeaderSize + kInfoHeaderSize + 4 * h.table.size());
  std::vector<std::uint8_t> bytes(offBits, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(&bytes[2], offBits + bitsSize);
  Put32(&bytes[10], offBits);
  std::uint8_t* info = &bytes[kFileHeaderSize];
  Put32(info, kInfoHeaderSize);
  Put32(info + 4, std::uint32_t(h.width));
  Put32(info + 8, std::uint32_t(h.height));
  Put16(info + 12, 1);
  Put16(info + 14, std::uint32_t(h.bits));
  Put32(info + 16, h.compression);
  Put32(info + 20, h.sizeImage);
  std::uint8_t* q = info + kInfoHeaderSize;
  for (const RgbQuad& c : h.table) {
    q[0] = c.blue;
    q[1] = c.green;
    q[2] = c.red;
    q[3] = 0;
    q += 4;
  }
  return out.Write(bytes.data(), bytes.size());
}

// The depth written for a bitmap of [bitmapBits] under [limit].
int FileBits(int bitmapBits, int limit, const raster::ProgramPalette& palette,
             const BmpOptions& options) {
  int bits = std::min(bitmapBits, limit);
  // With colorBitsSigns off, a program palette of exactly 16 entries brings 8 or 24 bits down to
  // 4, as 16 colours need no more.
  if (!options.colorBitsSigns && bits >= 4 && palette.PaletteDisplay() && palette.EntryCount() == 16)
    bits = 4;
  // Depths the writer lacks go up to 24, not down: a limit of 16 gives 24 bits.
  if (bits != 1 && bits != 4 && bits != 8) bits = 24;
  return bits;
}

// Writes a bitmap whose rows [fetch] delivers in the file's format (or as
// 24-bit rows to be reduced when [reduce] is set).
template <class Fetch>
std::int64_t WriteRows(ByteStream& out, int width, int height, int bits, bool reduce,
                       const BmpOptions& options, Fetch&& fetch) {
  // Every failure answers 0, and success answers the distance from this position, so a bitmap can
  // be written after other data.
  const std::int64_t start = out.Tell();
  if (start < 0 || width < 1 || height < 1) return 0;
  Header h;
  h.width = width;
  h.height = height;
  h.bits = bits;
  const std::size_t rowBytes = std::size_t(DibRowBytes(width, bits));
  const std::uint32_t rawSize = std::uint32_t(rowBytes * std::size_t(height));

  if (!reduce) {
    std::vector<std::uint8_t> rows(rawSize);
    DibInfo info;
    info.bitCount = bits;
    // All rows are fetched before the first write, so a failed fetch leaves the stream untouched.
    // fetch also fills the colour table in info, which goes into the headers.
    if (fetch(rows.data(), info) != height) return 0;
    h.table = info.colors;
    // Small bitmaps stay raw: 40 by 25 is exactly 1000 pixels and is not encoded.
    if (options.compressBmp && std::int64_t(width) * height > 1000 && (bits == 4 || bits == 8)) {
      std::vector<std::uint8_t> rle = raster::EncodeRle(rows, width, height, bits);
      // An empty answer, or one no shorter than the raw rows, falls through to the uncompressed
      // form below.
      if (!rle.empty() && rle.size() < rawSize) {
        h.compression = bits == 4 ? kRle4 : kRle8;
        h.sizeImage = std::uint32_t(rle.size());
        if (!WriteHeaders(out, h, h.sizeImage) || !out.Write(rle.data(), rle.size())) return 0;
        return out.Tell() - start;
      }
    }
    if (!WriteHeaders(out, h, rawSize) || !out.Write(rows.data(), rows.size())) return 0;
    return out.Tell() - start;
  }

  // Reduction of true colour to 8 bits: the table is known only after every
  // row, so the headers are written again at the end.
  std::vector<std::uint8_t> wide(std::size_t(DibRowBytes(width, 24)) * std::size_t(height));
  DibInfo info;
  info.bitCount = 24;
  if (fetch(wide.data(), info) != height) return 0;
  ColorReduction reduction;
  // This first table holds only the standard colours and blanks; it is written to reserve the
  // space that the final one will fill.
  h.table = reduction.Table();
  if (!WriteHeaders(out, h, rawSize)) return 0;
  std::vector<std::uint8_t> row(rowBytes);
  const std::size_t wideBytes = std::size_t(DibRowBytes(width, 24));
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    // 24-bit rows store blue, green, red, so p[2] is the red part. The row's padding bytes stay
    // zero.
    const std::uint8_t* p = wide.data() + wideBytes * std::size_t(y);
    for (int x = 0; x < width; ++x, p += 3)
      row[std::size_t(x)] = std::uint8_t(reduction.IndexOf(raster::Rgb(p[2], p[1], p[0])));
    if (!out.Write(row.data(), row.size())) return 0;
  }
  const std::int64_t end = out.Tell();
  h.table = reduction.Table();
  // The second set of headers exactly covers the first, since both tables have 256 entries.
  // Seeking back to end leaves the stream after the pixels, where the caller may go on writing.
  if (!out.Seek(start) || !WriteHeaders(out, h, rawSize) || !out.Seek(end)) return 0;
  return end - start;
}

}  // namespace

std::int64_t WriteBmp(ByteStream& out, const raster::ColorBitmap& bitmap, int bitLimit,
                      raster::ProgramPalette& palette, const BmpOptions& options) {
  const int bits = FileBits(24, bitLimit, palette, options);
  // Colours are reduced only on displays without a palette; with one, the program palette serves
  // as the table for 8 bits.
  const bool reduce = !palette.PaletteDisplay() && bits == 8;
  // table stays in scope until WriteRows has returned, because entries may point to what it holds.
  auto table = (bits == 4 || bits == 8) && palette.PaletteDisplay() ? palette.Object() : nullptr;
  const raster::Palette* entries = table ? table.get() : (bits == 4 ? options.fourBitTable : nullptr);
  return WriteRows(out, bitmap.Width(), bitmap.Height(), bits, reduce, options,
                   [&](std::uint8_t* rows, DibInfo& info) {
                     return raster::GetDIBits(bitmap, entries, 0, bitmap.Height(), rows, info);
                   });
}

std::int64_t WriteBmp(ByteStream& out, const raster::MonoBitmap& bitmap, int bitLimit,
                      raster::ProgramPalette& palette, const BmpOptions& options) {
  // A monochrome bitmap is 1 bit deep whatever bitLimit says, and so is never reduced or
  // run-length encoded.
  return WriteRows(out, bitmap.Width(), bitmap.Height(), 1, false, options,
                   [&](std::uint8_t* rows, DibInfo& info) {
                     return raster::GetDIBits(bitmap, 0, bitmap.Height(), rows, info);
                   });
}

BmpBitmap LoadBitmapFile(const std::string& osName, raster::GuardedGdi& gdi,
                         raster::ProgramPalette& palette, const BmpOptions& options) {
  std::FILE* f = std::fopen(osName.c_str(), "rb");
  if (!f) return {};
  FileStream in(f);
  BmpBitmap made = ReadBmp(in, gdi, palette, options);
  // Closed on success and failure alike, which is why the result is held in made first.
  std::fclose(f);
  return made;
}

std::int64_t SaveBitmapFile(const std::string& osName, const raster::ColorBitmap& bitmap,
                            int bitLimit, raster::ProgramPalette& palette,
                            const BmpOptions& options) {
  std::FILE* f = std::fopen(osName.c_str(), "wb");
  if (!f) return 0;
  FileStream out(f);
  std::int64_t written = WriteBmp(out, bitmap, bitLimit, palette, options);
  // Closing flushes the buffered bytes, so a full disk may show only here; the file then counts as
  // not written.
  if (std::fclose(f) != 0) written = 0;
  // Done after the close, since some systems refuse to remove an open file.
  if (written == 0) std::remove(osName.c_str());
  return written;
}

}  // namespace kestrawn::graphics
