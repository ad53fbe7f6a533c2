// The palette-select stack.
#include "platform/raster/DcPaletteStack.h"

#include <algorithm>

namespace kestrawn::raster {

bool DcPaletteStack::Push(DeviceContext* dc) {
  if (dc == nullptr || !palette_.PaletteInUse()) return true;
  // Tested before the palette is selected, so a refused push leaves the context as it was.
  if (entries_.size() >= kCapacity) return false;
  entries_.push_back({dc, palette_.SelectProgramPalette(*dc)});
  return true;
}

bool DcPaletteStack::Pop(DeviceContext* dc) {
  if (dc == nullptr || !palette_.PaletteInUse()) return true;
  auto it = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& e) { return e.dc == dc; });
  if (it == entries_.rend()) return false;
  palette_.RestorePalette(*dc, it->previous);
  // base() points one past the element a reverse iterator refers to, hence the next(). Erasing
  // comes last because `previous` lives in the entry.
  entries_.erase(std::next(it).base());
  return true;
}

}  // namespace kestrawn::raster
