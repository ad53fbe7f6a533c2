// One chooser-palette button as a record: what a description sets, what the
// button-edit dialog edits, and the limits of its texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/heap/NodeLayout.h"

namespace kestrawn::choosers {

inline constexpr int kButtonCount = 30;
inline constexpr int kButtonsPerColumn = 15;
// A label holds at most 30 characters; an instruction at most 64 printed
// characters, followed by its closing CR.
inline constexpr std::size_t kLabelLimit = 30;
inline constexpr std::size_t kInstructionLimit = 64;
// X or Y of this value stands for the button's default place.
inline constexpr std::int16_t kDefaultPlace = -32768;

// The error words of the buttons: a description of the wrong shape (with
// the whole input as datum), a text over its limit (with the value), a
// picture without images, and a value that is no picture.
inline constexpr std::uint16_t kErrBadButtons = 0x0C02;
inline constexpr std::uint16_t kErrButtonTextTooLong = 0x1402;
inline constexpr std::uint16_t kErrEmptyPicture = 0x1802;
inline constexpr std::uint16_t kErrNotAPicture = 0x0702;

struct ButtonDef {
  std::string label;
  // Empty, or the printed instruction with a closing CR.
  std::string instruction;
  // A picture of one or two images (up, down), or nil. Whoever holds a
  // record across an allocation roots this field.
  core::Node pictures = core::kNil;
  // Without it the button keeps its place and size.
  bool geometryGiven = false;
  // W = H = 0 hides the button.
  std::int16_t x = kDefaultPlace;
  std::int16_t y = kDefaultPlace;
  std::int16_t w = 0;
  std::int16_t h = 0;
};

}  // namespace kestrawn::choosers
