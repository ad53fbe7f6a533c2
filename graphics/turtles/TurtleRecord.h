// The byte layout of a turtle record and typed access to its fields.
//
// The record is a heap node of 175 bytes. Its layout is a file format:
// project files store the bytes from the name to the fill mode and from the
// text flags to the end exactly as they lie here, so every field keeps its
// offset and width (checked below). Reals are six-byte reals
// (TurtleReal.h); 16-bit fields are little-endian and unaligned.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/heap/NodeLayout.h"
#include "graphics/turtles/TurtleReal.h"

namespace kestrawn::graphics {

// Pen states.
enum PenState : std::uint8_t { kPenUp = 0, kPenDown = 1, kPenReverse = 2, kPenErase = 3 };

// Bits of TurtleFlags.
inline constexpr std::uint8_t kFlagWrap = 0x01;
inline constexpr std::uint8_t kFlagShapeColouring = 0x02;
// Bits 2..5: the standard colour of the shape painted in the pen colour.
inline constexpr int kShapeColorShift = 2;

// WindowKind: no window (the whole canvas); a window rectangle whose clip
// region is not built yet; a window rectangle with its region built.
enum WindowKind : std::uint8_t { kNoWindow = 0, kWindowRect = 1, kWindowRegion = 2 };

// PenColorIndex and FillColorIndex of 255: the colour is the stored RGB.
inline constexpr std::uint8_t kRgbColorIndex = 255;

inline constexpr std::size_t kTurtleNameMax = 16;
inline constexpr std::size_t kFontNameMax = 32;

#pragma pack(push, 1)

struct TurtleBounds {
  std::int16_t left, top, right, bottom;  // canvas pixels, all inclusive
};

// Turtle coordinates of a window: x1 (left), y1 (top), x2 (right), y2
// (bottom), with x1 <= x2 and y2 <= y1.
struct TurtleWindowRect {
  std::int16_t x1, y1, x2, y2;
};

struct TurtleRecord {
  core::Tag tag;
  core::Node next;           // the next turtle of the turtle list
  core::Node shape;          // the turtle's picture, or nil
  core::Node colouredShape;  // the shape recoloured with the pen colour, or nil
  core::Node nextActive;     // the next turtle of the active list
  TurtleBounds bounds;
  std::uint8_t nameLength;
  char name[kTurtleNameMax];
  Real6 homeX;
  Real6 homeY;
  Real6 homeHeading;
  Real6 x;
  Real6 y;
  Real6 heading;  // degrees, 0 up, growing clockwise; stored without reduction
  std::uint8_t phase;       // 1..n; 0 nothing shown
  std::uint8_t penState;    // PenState
  std::uint8_t penColorIndex;
  std::uint8_t turtleFlags;
  std::uint8_t patterns;    // low nibble pen pattern, high nibble fill pattern
  std::uint32_t tellMask;   // one bit per tell level
  std::uint8_t visible;
  std::uint8_t phaseMode;   // 0 the phase follows the heading
  std::uint8_t fontNameLength;
  char fontName[kFontNameMax];
  std::int16_t fontSize;
  std::int16_t fontWeight;
  std::int16_t fontItalic;
  std::uint16_t penWidth;
  std::uint8_t penRgb[3];
  std::uint8_t fillColorIndex;
  std::uint8_t fillRgb[3];
  std::uint8_t fillMode;
  std::uint8_t textFlags;
  std::uint8_t windowKind;  // WindowKind
  TurtleWindowRect windowRect;
  std::uint8_t reserved[8];
  std::uint8_t boxByte;  // 0 for a turtle; a box's mode and flags
  std::uint8_t boxCols;
  std::uint8_t boxRows;
  std::uint8_t boxBackground;
  std::int16_t boxOffset;
  std::int8_t boxMargin;
  std::int16_t sliderMin;
  std::int16_t sliderMax;
  std::uint16_t windowRegion;  // region handle while windowKind is kWindowRegion
  std::uint8_t boxActualCols;
  std::uint8_t boxActualRows;
  std::int16_t sliderThumb[2];
};

#pragma pack(pop)

static_assert(sizeof(TurtleRecord) == sizeof(core::TurtleNode) && sizeof(TurtleRecord) == 175);
static_assert(offsetof(TurtleRecord, next) == offsetof(core::TurtleNode, next) &&
              offsetof(TurtleRecord, shape) == offsetof(core::TurtleNode, shape) &&
              offsetof(TurtleRecord, colouredShape) == offsetof(core::TurtleNode, colouredShape) &&
              offsetof(TurtleRecord, nextActive) == offsetof(core::TurtleNode, nextActive));
static_assert(offsetof(TurtleRecord, bounds) == 17 && offsetof(TurtleRecord, nameLength) == 25 &&
              offsetof(TurtleRecord, homeX) == 42 && offsetof(TurtleRecord, homeY) == 48 &&
              offsetof(TurtleRecord, homeHeading) == 54 && offsetof(TurtleRecord, x) == 60 &&
              offsetof(TurtleRecord, y) == 66 && offsetof(TurtleRecord, heading) == 72 &&
              offsetof(TurtleRecord, phase) == 78 && offsetof(TurtleRecord, penState) == 79 &&
              offsetof(TurtleRecord, penColorIndex) == 80 && offsetof(TurtleRecord, turtleFlags) == 81 &&
              offsetof(TurtleRecord, patterns) == 82 && offsetof(TurtleRecord, tellMask) == 83 &&
              offsetof(TurtleRecord, visible) == 87 && offsetof(TurtleRecord, phaseMode) == 88 &&
              offsetof(TurtleRecord, fontNameLength) == 89 && offsetof(TurtleRecord, fontSize) == 122 &&
              offsetof(TurtleRecord, fontWeight) == 124 && offsetof(TurtleRecord, fontItalic) == 126 &&
              offsetof(TurtleRecord, penWidth) == 128 && offsetof(TurtleRecord, penRgb) == 130 &&
              offsetof(TurtleRecord, fillColorIndex) == 133 && offsetof(TurtleRecord, fillRgb) == 134 &&
              offsetof(TurtleRecord, fillMode) == 137 && offsetof(TurtleRecord, textFlags) == 138 &&
              offsetof(TurtleRecord, windowKind) == 139 && offsetof(TurtleRecord, windowRect) == 140 &&
              offsetof(TurtleRecord, reserved) == 148 && offsetof(TurtleRecord, boxByte) == 156 &&
              offsetof(TurtleRecord, boxCols) == 157 && offsetof(TurtleRecord, boxRows) == 158 &&
              offsetof(TurtleRecord, boxBackground) == 159 && offsetof(TurtleRecord, boxOffset) == 160 &&
              offsetof(TurtleRecord, boxMargin) == 162 && offsetof(TurtleRecord, sliderMin) == 163 &&
              offsetof(TurtleRecord, sliderMax) == 165 && offsetof(TurtleRecord, windowRegion) == 167 &&
              offsetof(TurtleRecord, boxActualCols) == 169 && offsetof(TurtleRecord, boxActualRows) == 170 &&
              offsetof(TurtleRecord, sliderThumb) == 171);
// The two blocks a project file stores: the name to the fill mode, and the
// text flags to the slider maximum (the region handle and what follows are
// not stored).
inline constexpr std::size_t kProjectBlock1Offset = 25, kProjectBlock1Size = 113;
inline constexpr std::size_t kProjectBlock2Offset = 138, kProjectBlock2Size = 29;
static_assert(offsetof(TurtleRecord, fillMode) + 1 == kProjectBlock1Offset + kProjectBlock1Size);
static_assert(offsetof(TurtleRecord, textFlags) == kProjectBlock2Offset &&
              kProjectBlock2Offset + kProjectBlock2Size == offsetof(TurtleRecord, windowRegion));

// The record of turtle [t]. Like every node pointer, valid only until the
// next allocation.
inline TurtleRecord* TurtleAt(const core::Interp& L, core::Node t) {
  return reinterpret_cast<TurtleRecord*>(core::At<core::TurtleNode>(L, t));
}

inline long double Get(const Real6& r) { return Real6Value(r); }

// The turtle's name as stored (at most 16 characters).
inline std::string_view TurtleName(const TurtleRecord* t) { return {t->name, t->nameLength}; }
// Stores [name] cut to 16 characters.
inline void SetTurtleName(TurtleRecord* t, std::string_view name) {
  const std::size_t n = std::min(name.size(), kTurtleNameMax);
  std::memset(t->name, 0, sizeof t->name);
  std::memcpy(t->name, name.data(), n);
  t->nameLength = static_cast<std::uint8_t>(n);
}

// The standard colour index of the shape colouring.
inline int ShapeColorIndex(const TurtleRecord* t) { return (t->turtleFlags >> kShapeColorShift) & 0x0F; }

}  // namespace kestrawn::graphics
