// Device-independent rows: colour tables, packing of pixels, and the RLE codecs.
#include "platform/raster/Dib.h"

#include <algorithm>

namespace kestrawn::raster {

namespace {

// Converts between bitmaps and packed rows of 1, 4, 8 or 24 bits per pixel, and packs 4- and 8-bit
// rows as run-length data. The GetDIBits and SetDIBits overloads hand GetRows and SetRows a small
// function that reads or stores one pixel, so both bitmap kinds share the same loops. Reading at
// up to 8 bits builds a colour table and maps a pixel to its nearest entry; writing looks indexes
// up in the table supplied. DecodeRle and EncodeRle handle rows in buffer order and share the bit
// layout of PutIndex and GetIndex.
bool SupportedBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// The colour table of GetDIBits and how many of its entries a pixel may map to.
std::vector<RgbQuad> TableFor(int bitCount, const Palette* palette, int& searchable) {
  std::vector<RgbQuad> table;
  if (bitCount == 1) {
    table = {RgbQuad::Of(kBlack), RgbQuad::Of(kWhite)};
  } else if (bitCount == 4 || bitCount == 8) {
    const int size = 1 << bitCount;
    if (palette != nullptr && palette->Size() > 0) {
      for (int i = 0; i < std::min(size, palette->Size()); ++i)
        table.push_back(RgbQuad::Of(palette->Entry(i).Color()));
    } else if (bitCount == 4) {
      for (ColorRef c : kVgaColors) table.push_back(RgbQuad::Of(c));
    } else {
      table = DefaultDibTable8();
    }
    // Counted before the padding: a palette of 10 entries at 4 bits gives a table of 16 of which
    // 10 are searchable, so no pixel is mapped to a filler entry.
    searchable = static_cast<int>(table.size());
    table.resize(size);
    return table;
  }
  searchable = static_cast<int>(table.size());
  return table;
}

// The entries a pixel may be mapped to, as a palette for the nearest-colour search.
Palette SearchPalette(const std::vector<RgbQuad>& table, int searchable) {
  std::vector<PaletteEntry> entries;
  for (int i = 0; i < searchable; ++i) entries.push_back(PaletteEntry::Of(table[i].Color()));
  return Palette(std::move(entries));
}

// The leftmost pixel sits in the high bits: at 1 bit, x = 10 is mask 0x20 of byte 1. Indexes of 1
// and 4 bits are or-ed in, so the row must be zero beforehand and a pixel written once.
void PutIndex(std::uint8_t* row, int x, int bits, int index) {
  switch (bits) {
    case 1:
      if (index) row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
      break;
    case 4: row[x >> 1] |= std::uint8_t((index & 15) << ((x & 1) ? 0 : 4)); break;
    case 8: row[x] = std::uint8_t(index); break;
  }
}

int GetIndex(const std::uint8_t* row, int x, int bits) {
  switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8: return row[x];
  }
  return 0;
}

// The bitmap row of DIB scan [scan] for a DIB of that height.
int RowOfScan(int scan, int height, int dibHeight) {
  // With a height of 10, scan 0 is row 9, or row 0 when the DIB height is negative.
  return dibHeight < 0 ? scan : height - 1 - scan;
}

// Rows [startScan, startScan + scanCount) cut to the bitmap.
int ScanCount(int startScan, int scanCount, int height) {
  if (startScan < 0 || scanCount <= 0 || startScan >= height) return 0;
  // Height 10, start 8 and count 5 give 2; subtracting avoids the overflow that startScan +
  // scanCount could hit.
  return std::min(scanCount, height - startScan);
}

template <class PixelFn>
int GetRows(int width, int height, const Palette* palette, int startScan, int scanCount,
            std::uint8_t* bits, DibInfo& info, PixelFn pixel) {
  if (!SupportedBits(info.bitCount)) return 0;
  int searchable = 0;
  info.colors = TableFor(info.bitCount, palette, searchable);
  info.width = width;
  // The caller's sign picks top-down or bottom-up order and survives; the size comes from the
  // bitmap.
  info.height = info.height < 0 ? -height : height;
  const int count = ScanCount(startScan, scanCount, height);
  // Without a buffer the call still fills in info and its colours, and answers how many rows it
  // would write.
  if (bits == nullptr) return count;
  const int rowBytes = DibRowBytes(width, info.bitCount);
  const Palette search = SearchPalette(info.colors, searchable);
  for (int k = 0; k < count; ++k) {
    std::uint8_t* row = bits + std::size_t(rowBytes) * k;
    // Clears the padding bytes too, and gives PutIndex the zeroes it needs.
    std::fill(row, row + rowBytes, 0);
    const int y = RowOfScan(startScan + k, height, info.height);
    for (int x = 0; x < width; ++x) {
      const ColorRef rgb = pixel(x, y);
      if (info.bitCount == 24) {
        row[3 * x] = BlueOf(rgb);
        row[3 * x + 1] = GreenOf(rgb);
        row[3 * x + 2] = RedOf(rgb);
      } else {
        PutIndex(row, x, info.bitCount, std::max(0, search.NearestIndex(rgb)));
      }
    }
  }
  return count;
}

template <class StoreFn>
int SetRows(int width, int height, int startScan, int scanCount, const std::uint8_t* bits,
            const DibInfo& info, StoreFn store) {
  // A differing width is refused, since the loop steps through the buffer by the bitmap's own row
  // length.
  if (!SupportedBits(info.bitCount) || bits == nullptr || info.width != width) return 0;
  const int count = ScanCount(startScan, scanCount, height);
  const int rowBytes = DibRowBytes(width, info.bitCount);
  for (int k = 0; k < count; ++k) {
    const std::uint8_t* row = bits + std::size_t(rowBytes) * k;
    const int y = RowOfScan(startScan + k, height, info.height);
    for (int x = 0; x < width; ++x) {
      ColorRef rgb;
      if (info.bitCount == 24) {
        rgb = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      } else {
        const int index = GetIndex(row, x, info.bitCount);
        // A table may be shorter than the depth allows; an index past its end becomes black.
        rgb = index < static_cast<int>(info.colors.size()) ? info.colors[index].Color() : kBlack;
      }
      store(x, y, rgb);
    }
  }
  return count;
}

}  // namespace

// Built on first use and shared afterwards. Counted from the end of the VGA colours, a cube entry
// lies at 36 * r + 6 * g + b.
const std::vector<RgbQuad>& DefaultDibTable8() {
  static const std::vector<RgbQuad> table = [] {
    std::vector<RgbQuad> t;
    for (ColorRef c : kVgaColors) t.push_back(RgbQuad::Of(c));
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          t.push_back(RgbQuad::Of(Rgb(std::uint8_t(51 * r), std::uint8_t(51 * g),
                                      std::uint8_t(51 * b))));
    for (int i = 0; i < 24; ++i) {
      // Greys run from 8 to 238 in steps of 10; the cube already has black and white.
      const auto v = std::uint8_t(8 + 10 * i);
      t.push_back(RgbQuad::Of(Rgb(v, v, v)));
    }
    return t;
  }();
  return table;
}

int GetDIBits(const ColorBitmap& bitmap, const Palette* palette, int startScan, int scanCount,
              std::uint8_t* bits, DibInfo& info) {
  return GetRows(bitmap.Width(), bitmap.Height(), palette, startScan, scanCount, bits, info,
                 [&](int x, int y) { return bitmap.Pixel(x, y); });
}

int GetDIBits(const MonoBitmap& bitmap, int startScan, int scanCount, std::uint8_t* bits,
              DibInfo& info) {
  return GetRows(bitmap.Width(), bitmap.Height(), nullptr, startScan, scanCount, bits, info,
                 [&](int x, int y) { return bitmap.Bit(x, y) ? kWhite : kBlack; });
}

int SetDIBits(ColorBitmap& bitmap, int startScan, int scanCount, const std::uint8_t* bits,
              const DibInfo& info) {
  return SetRows(bitmap.Width(), bitmap.Height(), startScan, scanCount, bits, info,
                 [&](int x, int y, ColorRef rgb) { bitmap.SetPixel(x, y, rgb); });
}

int SetDIBits(MonoBitmap& bitmap, int startScan, int scanCount, const std::uint8_t* bits,
              const DibInfo& info) {
  return SetRows(bitmap.Width(), bitmap.Height(), startScan, scanCount, bits, info,
                 [&](int x, int y, ColorRef rgb) { bitmap.SetBit(x, y, MonoValueOf(rgb)); });
}

// Answers nothing for a bad depth or size, or when the data ends before the end-of-bitmap mark.
// Skipped pixels keep index 0. Neither y nor x within a row moves back, so no pixel is packed
// twice, as PutIndex requires.
std::optional<std::vector<std::uint8_t>> DecodeRle(std::span<const std::uint8_t> data, int width,
                                                   int height, int bitCount) {
  if ((bitCount != 4 && bitCount != 8) || width < 0 || height < 0) return std::nullopt;
  const int rowBytes = DibRowBytes(width, bitCount);
  std::vector<std::uint8_t> rows(std::size_t(rowBytes) * height, 0);
  auto put = [&](int x, int y, int index) {
    // Pixels outside are dropped while the position still advances, so an overlong run does not
    // disturb the rows that follow.
    if (x >= 0 && x < width && y >= 0 && y < height)
      PutIndex(rows.data() + std::size_t(rowBytes) * y, x, bitCount, index);
  };
  std::size_t pos = 0;
  auto next = [&](int& out) {
    if (pos >= data.size()) return false;
    out = data[pos++];
    return true;
  };
  int x = 0, y = 0;
  for (;;) {
    int count, value;
    if (!next(count) || !next(value)) return std::nullopt;
    if (count > 0) {
      // At 4 bits the two halves of the byte alternate: count 3 and value 0x5A give 5, 10, 5.
      for (int i = 0; i < count; ++i, ++x)
        put(x, y, bitCount == 8 ? value : ((i & 1) ? value & 15 : value >> 4));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return rows;
    } else if (value == 2) {  // delta
      int dx, dy;
      if (!next(dx) || !next(dy)) return std::nullopt;
      x += dx;
      y += dy;
    } else {  // a literal run of [value] pixels, padded to 16 bits
      const int bytes = bitCount == 8 ? value : (value + 1) / 2;
      if (pos + bytes > data.size()) return std::nullopt;
      for (int i = 0; i < value; ++i, ++x) {
        const int b = data[pos + (bitCount == 8 ? i : i / 2)];
        put(x, y, bitCount == 8 ? b : ((i & 1) ? b & 15 : b >> 4));
      }
      // Five pixels at 4 bits take 3 bytes and one of padding. If the padding is absent, pos
      // passes the end and the next read fails.
      pos += bytes + (bytes & 1);
    }
  }
}

// An empty result means the input was refused; accepted input yields at least the end-of-bitmap
// mark.
std::vector<std::uint8_t> EncodeRle(std::span<const std::uint8_t> rows, int width, int height,
                                    int bitCount) {
  std::vector<std::uint8_t> out;
  if ((bitCount != 4 && bitCount != 8) || width < 0 || height < 0) return out;
  const int rowBytes = DibRowBytes(width, bitCount);
  if (rows.size() < std::size_t(rowBytes) * height) return out;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.data() + std::size_t(rowBytes) * y;
    auto at = [&](int x) { return GetIndex(row, x, bitCount); };
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 255 && at(x + run) == at(x)) ++run;
      if (run >= 2) {
        out.push_back(std::uint8_t(run));
        out.push_back(std::uint8_t(bitCount == 8 ? at(x) : (at(x) << 4) | at(x)));
        x += run;
        continue;
      }
      // Gather unequal pixels up to the next pair of equal ones.
      int literal = 1;
      // For pixels 1 2 3 3 this stops at literal 2, leaving the pair to the next run.
      while (x + literal < width && literal < 255 &&
             !(x + literal + 1 < width && at(x + literal) == at(x + literal + 1)))
        ++literal;
      // Lengths 0, 1 and 2 after a zero byte are the escapes for end of line, end of bitmap and
      // delta, so one or two pixels are written as runs of 1.
      if (literal < 3) {
        for (int i = 0; i < literal; ++i) {
          out.push_back(1);
          out.push_back(std::uint8_t(bitCount == 8 ? at(x + i) : at(x + i) << 4));
        }
      } else {
        out.push_back(0);
        out.push_back(std::uint8_t(literal));
        std::size_t bytes = 0;
        if (bitCount == 8) {
          for (int i = 0; i < literal; ++i) out.push_back(std::uint8_t(at(x + i)));
          bytes = literal;
        } else {
          for (int i = 0; i < literal; i += 2) {
            const int hi = at(x + i), lo = i + 1 < literal ? at(x + i + 1) : 0;
            out.push_back(std::uint8_t((hi << 4) | lo));
          }
          bytes = (literal + 1) / 2;
        }
        if (bytes & 1) out.push_back(0);
      }
      x += literal;
    }
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

}  // namespace kestrawn::raster
