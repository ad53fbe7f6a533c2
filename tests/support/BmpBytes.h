// Bitmap files written byte by byte for the tests that read them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrawn::test {

// Little-endian bytes.
inline void Le16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
inline void Le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

// The file and information headers of a bitmap of [w] x [h] at [bits] a
// pixel, [row] bytes a row, with [colours] table entries to follow.
inline std::vector<std::uint8_t> BmpHeaders(int w, int h, int bits, int row, int colours) {
  const std::uint32_t offset = 54 + 4 * colours;
  std::vector<std::uint8_t> out = {'B', 'M'};
  Le32(out, std::uint32_t(offset + row * h));
  Le32(out, 0);
  Le32(out, offset);
  for (std::uint32_t v : {40u, std::uint32_t(w), std::uint32_t(h)}) Le32(out, v);
  Le16(out, 1);
  Le16(out, std::uint16_t(bits));
  for (int i = 0; i < 6; ++i) Le32(out, 0);
  return out;
}

// A 24-bit bitmap file of [w] x [h] whose pixel (x, y) is colour(x, y), a
// colour reference (red in the low byte).
inline std::vector<std::uint8_t> Bmp24(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> out = BmpHeaders(w, h, 24, row, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = colour(x, y);
      out.push_back(std::uint8_t(c >> 16));
      out.push_back(std::uint8_t(c >> 8));
      out.push_back(std::uint8_t(c));
    }
    for (int p = w * 3; p < row; ++p) out.push_back(0);
  }
  return out;
}

// A 1-bit bitmap file, pixel (x, y) set when bit(x, y).
inline std::vector<std::uint8_t> Bmp1(int w, int h, const std::function<bool(int, int)>& bit) {
  const int row = (w + 31) / 32 * 4;
  std::vector<std::uint8_t> out = BmpHeaders(w, h, 1, row, 2);
  Le32(out, 0);
  Le32(out, 0xFFFFFF);
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> r(std::size_t(row), 0);
    for (int x = 0; x < w; ++x)
      if (bit(x, y)) r[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace kestrawn::test
