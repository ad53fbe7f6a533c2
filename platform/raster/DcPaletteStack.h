// The palette-select stack: windows other than the graphics window put the
// program palette into their device contexts and take it out again in
// nested order.
//
// Our display is true colour, so selecting and realising change no pixel; the
// stack keeps the bookkeeping, so that a pop without its push, or more than
// 100 nested pushes, is found as the internal fault it is.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/ProgramPalette.h"

namespace kestrawn::raster {

class DcPaletteStack {
 public:
  static constexpr std::size_t kCapacity = 100;

  explicit DcPaletteStack(ProgramPalette& palette) : palette_(palette) {}

  // Selects the program palette into `dc`, remembering the palette it
  // replaced. Answers false (internal error 527) when the stack is full.
  // Nothing happens for a null context or while the palette is not in use.
  bool Push(DeviceContext* dc);
  // Puts back the palette of the topmost entry for `dc` and removes that
  // entry. Answers false (internal error 528) when `dc` has no entry.
  bool Pop(DeviceContext* dc);

  std::size_t Depth() const { return entries_.size(); }

 private:
  struct Entry {
    DeviceContext* dc;
    std::shared_ptr<const Palette> previous;
  };
  ProgramPalette& palette_;
  std::vector<Entry> entries_;
};

}  // namespace kestrawn::raster
