// Pictures for the chooser tests: phases of one colour each, as a picture
// value and as a shape file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/heap/Roots.h"
#include "graphics/World.h"
#include "graphics/bmp/ByteStream.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"
#include "platform/raster/ColorBitmap.h"
#include "tests/choosers/files/ChooserFixtures.h"

namespace kestrawn::choosers::testing {

// A picture of one opaque phase per colour, each [width] x [height].
inline core::Node PictureOf(core::Interp& L, const std::vector<raster::ColorRef>& colours, int width = 20,
                            int height = 10) {
  graphics::TurtleWorld& W = graphics::World(L);
  std::vector<core::Node> images(colours.size(), core::kNil);
  core::Rooted roots(L);
  for (core::Node& n : images) roots.Add(n);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    auto bitmap = raster::ColorBitmap::Create(width, height, colours[i]);
    if (!bitmap) throw std::runtime_error("no bitmap");
    graphics::OwnedBitmaps owned(W.gdi, W.gdi.Adopt(std::move(*bitmap)), {});
    images[i] = graphics::NewImageNode(L, owned, 0, 0, width, height);
  }
  return graphics::NewPictureOf(L, images);
}

// The shape file of such a picture, with an optional title.
inline void ShapeFile(core::Interp& L, const FixtureDirectory& dir, const std::string& name,
                      const std::vector<raster::ColorRef>& colours, const std::string& title = "") {
  core::Node picture = PictureOf(L, colours);
  core::Rooted root(L, picture);
  graphics::MemoryStream out;
  if (!graphics::WriteShapeFile(L, out, picture, 24)) throw std::runtime_error("cannot write " + name);
  std::vector<std::uint8_t> bytes = out.Bytes();
  if (!title.empty()) {
    bytes.push_back(static_cast<std::uint8_t>(title.size()));
    bytes.insert(bytes.end(), title.begin(), title.end());
  }
  dir.File(name, bytes);
}

}  // namespace kestrawn::choosers::testing
