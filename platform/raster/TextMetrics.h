// The measures of a created font, field for field the platform's TEXTMETRIC.
#pragma once

#include <cstdint>

namespace kestrawn::raster {

// Bits of TextMetrics::pitchAndFamily besides the family nibble. As on the
// platform, kTmpfFixedPitch set means the font is NOT fixed-pitch.
inline constexpr std::uint8_t kTmpfFixedPitch = 0x01;
inline constexpr std::uint8_t kTmpfVector = 0x02;
inline constexpr std::uint8_t kTmpfTrueType = 0x04;

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height less the character (em) height
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 0;
  int overhang = 0;
  int digitizedAspectX = 96;
  int digitizedAspectY = 96;
  std::uint8_t firstChar = 0x20;
  std::uint8_t lastChar = 0xFF;
  std::uint8_t defaultChar = 0x1F;
  std::uint8_t breakChar = 0x20;
  bool italic = false;
  bool underlined = false;
  bool struckOut = false;
  std::uint8_t pitchAndFamily = 0;
  std::uint8_t charSet = 0;

  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

}  // namespace kestrawn::raster
