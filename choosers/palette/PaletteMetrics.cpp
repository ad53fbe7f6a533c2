// The size of a chooser-palette button.
#include "choosers/palette/PaletteMetrics.h"

#include <algorithm>

#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

ButtonSize ChooserButtonMetrics(const raster::Font& systemFont, std::string_view title) {
  const raster::TextMetrics& m = systemFont.Metrics();
  const int border = platform::GetSystemMetrics(platform::SM_CXBORDER);
  const int captionButton = platform::GetSystemMetrics(platform::SM_CXSIZE);
  const int widest = m.maxCharWidth;
  const int titleWidth = systemFont.TextExtent(title).cx;
  ButtonSize size;
  // With a border of 1, a widest character of 16, a title 60 wide and a caption button of 18, the
  // terms are 2 + 80 = 82 and 60 + 32 + 18 + 4 = 114, so the title decides.
  size.width = std::max(2 * border + 5 * widest, titleWidth + 2 * widest + captionButton + 4 * border);
  size.height = m.height + m.externalLeading + 4;
  return size;
}

}  // namespace kestrawn::choosers
