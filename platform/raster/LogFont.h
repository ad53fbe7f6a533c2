// The description of a font to create, field for field the platform's LOGFONT.
#pragma once

#include <cstdint>
#include <string>

namespace kestrawn::raster {

// Pitch (low two bits) and family (high nibble) of pitchAndFamily.
inline constexpr std::uint8_t kDefaultPitch = 0;
inline constexpr std::uint8_t kFixedPitch = 1;
inline constexpr std::uint8_t kVariablePitch = 2;
inline constexpr std::uint8_t kFamilyDontCare = 0x00;
inline constexpr std::uint8_t kFamilyRoman = 0x10;
inline constexpr std::uint8_t kFamilySwiss = 0x20;
inline constexpr std::uint8_t kFamilyModern = 0x30;
inline constexpr std::uint8_t kFamilyScript = 0x40;
inline constexpr std::uint8_t kFamilyDecorative = 0x50;

inline constexpr int kWeightNormal = 400;
inline constexpr int kWeightSemiBold = 600;
inline constexpr int kWeightBold = 700;

struct LogFont {
  // Negative: the character (em) height in pixels; positive: the cell height
  // (ascent plus descent); 0: the default of 16 pixels of character height.
  int height = 0;
  // Accepted and kept, but characters always have their natural width.
  int width = 0;
  // Tenths of a degree counter-clockwise from the x axis. The text line and
  // every character turn by the escapement; the orientation is kept as given
  // but does not turn characters on its own.
  int escapement = 0;
  int orientation = 0;
  // 0 counts as normal; from 600 on the bold face is used.
  int weight = 0;
  bool italic = false;
  // Kept as given; text is drawn without underline or strike-out lines.
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  // Windows-1252, at most 31 characters are looked at.
  std::string faceName;

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace kestrawn::raster
