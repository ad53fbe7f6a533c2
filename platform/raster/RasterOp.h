// Raster operations: the 16 binary mixes of pens and brushes and the ternary blit codes.
#pragma once

#include <cstdint>

namespace kestrawn::raster {

// The binary raster operation (mix mode) of a device context, by the
// platform's numbers: how the pen or brush value P combines with the
// destination D. Lines, outlines and fills use it; text and blits do not.
enum class Rop2 : int {
  Black = 1,        // 0
  NotMergePen = 2,  // ~(P | D)
  MaskNotPen = 3,   // ~P & D
  NotCopyPen = 4,   // ~P
  MaskPenNot = 5,   // P & ~D
  Not = 6,          // ~D
  XorPen = 7,       // P ^ D
  NotMaskPen = 8,   // ~(P & D)
  MaskPen = 9,      // P & D
  NotXorPen = 10,   // ~(P ^ D)
  Nop = 11,         // D
  MergeNotPen = 12, // ~P | D
  CopyPen = 13,     // P
  MergePenNot = 14, // P | ~D
  MergePen = 15,    // P | D
  White = 16,       // 1
};

// The mix applied to every bit of [pen] and [dst]; [mask] keeps the bits the
// surface has (0xFFFFFF for colour, 1 for monochrome). Code c = rop - 1 is a
// truth table: bit (P << 1 | D) of c is the result for those input bits.
constexpr std::uint32_t ApplyRop2(Rop2 rop, std::uint32_t pen, std::uint32_t dst,
                                  std::uint32_t mask) {
  const unsigned c = static_cast<unsigned>(static_cast<int>(rop) - 1) & 15;
  std::uint32_t r = 0;
  if (c & 1) r |= ~pen & ~dst;
  if (c & 2) r |= ~pen & dst;
  if (c & 4) r |= pen & ~dst;
  if (c & 8) r |= pen & dst;
  return r & mask;
}

// Ternary raster operations of the blits, as the platform writes them: the
// code byte in bits 16..23 is the truth table over pattern P, source S and
// destination D (bit P << 2 | S << 1 | D); the low word is ignored.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;     // S
inline constexpr std::uint32_t kSrcPaint = 0x00EE0086;    // S | D
inline constexpr std::uint32_t kSrcAnd = 0x008800C6;      // S & D
inline constexpr std::uint32_t kSrcInvert = 0x00660046;   // S ^ D
inline constexpr std::uint32_t kSrcErase = 0x00440328;    // S & ~D
inline constexpr std::uint32_t kNotSrcCopy = 0x00330008;  // ~S
inline constexpr std::uint32_t kNotSrcErase = 0x001100A6; // ~(S | D)
inline constexpr std::uint32_t kDSna = 0x00220326;        // D & ~S
inline constexpr std::uint32_t kMergeCopy = 0x00C000CA;   // P & S
inline constexpr std::uint32_t kMergePaint = 0x00BB0226;  // ~S | D
inline constexpr std::uint32_t kPatCopy = 0x00F00021;     // P
inline constexpr std::uint32_t kPatPaint = 0x00FB0A09;    // P | ~S | D
inline constexpr std::uint32_t kPatInvert = 0x005A0049;   // P ^ D
inline constexpr std::uint32_t kDstInvert = 0x00550009;   // ~D
inline constexpr std::uint32_t kBlackness = 0x00000042;   // 0
inline constexpr std::uint32_t kWhiteness = 0x00FF0062;   // 1

constexpr std::uint8_t Rop3Code(std::uint32_t rop) { return (rop >> 16) & 0xFF; }
// Whether the operation reads the source or the pattern at all.
constexpr bool Rop3UsesSource(std::uint32_t rop) {
  const std::uint8_t c = Rop3Code(rop);
  return ((c >> 2) & 0x33) != (c & 0x33);
}
constexpr bool Rop3UsesPattern(std::uint32_t rop) {
  const std::uint8_t c = Rop3Code(rop);
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}
constexpr bool Rop3UsesDestination(std::uint32_t rop) {
  const std::uint8_t c = Rop3Code(rop);
  return ((c >> 1) & 0x55) != (c & 0x55);
}

// The ternary operation applied to every bit of the three inputs. The
// operations the program draws with most are answered directly; the loop
// over the truth table gives the same for them and serves all the others.
constexpr std::uint32_t ApplyRop3Table(std::uint8_t code, std::uint32_t pat, std::uint32_t src,
                                       std::uint32_t dst, std::uint32_t mask) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dst : ~dst);
  }
  return r & mask;
}

constexpr std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t pat, std::uint32_t src,
                                  std::uint32_t dst, std::uint32_t mask) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return mask;
    case 0xF0: return pat & mask;
    case 0xCC: return src & mask;
    case 0x88: return src & dst & mask;
    case 0xEE: return (src | dst) & mask;
    case 0x66: return (src ^ dst) & mask;
    case 0x55: return ~dst & mask;
    case 0x5A: return (pat ^ dst) & mask;
    case 0x22: return ~src & dst & mask;
    case 0xBB: return (~src | dst) & mask;
    default: return ApplyRop3Table(code, pat, src, dst, mask);
  }
}

}  // namespace kestrawn::raster
