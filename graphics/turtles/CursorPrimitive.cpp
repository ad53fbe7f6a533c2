// setmousecursor: cursor kinds, shape files and pictures made into the graphics window's cursors.
#include "graphics/turtles/CursorPrimitive.h"

#include <optional>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// The cursor of one image with its hot spot; nothing for an image without
// a bitmap (the window's default is used then).
std::optional<raster::CursorImage> CursorOfImage(TurtleWorld& W, core::Interp& L, Node image) {
  const ImageView v = ReadImage(L, image);
  if (!v.bitmap) return std::nullopt;
  const raster::CursorHandle h = ImageToCursor(W.guarded, v.hotX, v.hotY, v.bitmap, v.mask);
  if (!h) return std::nullopt;
  std::optional<raster::CursorImage> cursor;
  if (auto c = W.gdi.Get(h)) cursor = *c;
  W.gdi.Delete(h);
  return cursor;
}

}  // namespace

void SetMouseCursor(core::Interp& L, Node cursor) {
  TurtleWorld& W = World(L);
  core::Rooted root(L, cursor);
  auto kind = [&](int k) {
    if (W.setGraphCursor) W.setGraphCursor(L, k);
  };
  if (core::IsList(L, cursor)) {
    if (!core::IsEmptyList(L, cursor)) {
      core::SetError(L, core::kErrNotAWord, cursor);
      return;
    }
    kind(0);
    return;
  }
  if (core::IsPicture(L, cursor) && PictureLength(L, cursor) == 0) {
    kind(11);
    return;
  }
  if (!core::IsPicture(L, cursor)) {
    core::NumberRecord r;
    if (core::ParseNumber(L, cursor, r)) {
      const std::int32_t k = core::IntegerInRange(L, cursor, 0, kCursorKinds - 1);
      if (L.errors.code == 0) kind(k);
      return;
    }
    // A shape file: its first two phases are the cursors.
    ShapeFileState& S = W.images.shapeFile;
    const std::string saved = S.currentFileName;
    S.currentFileName = core::WordText(L, cursor);
    cursor = LoadShapeFile(L, 0, 2);
    S.currentFileName = saved;
    if (L.errors.code != 0 || cursor == kNil) return;
    if (PictureLength(L, cursor) == 0) {
      kind(11);
      return;
    }
  }
  std::optional<raster::CursorImage> up = CursorOfImage(W, L, PictureImage(L, cursor, 0));
  std::optional<raster::CursorImage> down =
      PictureLength(L, cursor) >= 2 ? CursorOfImage(W, L, PictureImage(L, cursor, 1)) : up;
  if (W.setImageCursor) W.setImageCursor(L, up, down);
}

}  // namespace kestrawn::graphics
