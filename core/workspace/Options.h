// The options: setlogo sets them from key/value pairs and logo answers one.
//
// Each key exists in English and as a local text of the message block; a key
// is matched with both without regard to case. The options whose effect lies
// above the core are stored in LogoOptions (core/workspace/WorkspaceState.h)
// and read there by the subsystem they serve.
#pragma once

#include <cstdint>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// setlogo: [pairs] is a list [key value key value ...]; each pair is applied
// at once, so the pairs before a failing one stay applied.
void SetLogoOptions(Interp& L, Node pairs);

// logo: the value of one key as a word (a list for "picker"), or kNil with
// the error set.
Node GetLogoOption(Interp& L, Node key);

// Takes the decimal separator from the locale (the profile key sDecimal of
// section intl), "." when it is missing or a character that means something
// in Logo; clears the mark that the user chose it.
void ReadDecimalSeparator(Interp& L);

// The primitive codes of the command chooser (the option "picker"), in the
// order set; the default list while the option is not set.
std::vector<std::uint16_t> PickerCodes(const Interp& L);

}  // namespace kestrawn::core
