// The image tests' fixtures: a turtle session that counts drawing objects, and a test-side writer of bitmap and shape files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/heap/Collector.h"
#include "core/heap/NodeLayout.h"
#include "core/values/Words.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Pictures.h"
#include "tests/graphics/turtles/TurtleSession.h"
#include "tests/support/BmpBytes.h"

namespace kestrawn::graphics::testing {

using test::Bmp1;
using test::Bmp24;
using test::Le16;
using test::Le32;

// One phase record as a shape file holds it.
struct Record {
  int hotX = 0, hotY = 0, width = 0, height = 0;
  std::vector<std::uint8_t> image;
  std::vector<std::uint8_t> mask;  // empty: no mask
  bool switchToLong = false;       // begins with the 16-bit 0
  // Added to the length written (to break it on purpose), and the image
  // length written in place of the true one when not negative.
  long lengthDelta = 0;
  long imageLength = -1;
};

// A shape file of [records] and an optional trailer, written as the format
// says; once a record switched, the later ones use 32-bit lengths too.
inline std::vector<std::uint8_t> ShapeFileBytes(const std::vector<Record>& records,
                                                const std::vector<std::uint8_t>& trailer = {},
                                                long count = -1) {
  std::vector<std::uint8_t> out;
  Le16(out, std::uint32_t(count < 0 ? long(records.size()) : count));
  bool longLengths = false;
  for (const Record& r : records) {
    if (r.switchToLong) {
      Le16(out, 0);
      longLengths = true;
    }
    const long body = long(r.image.size() + r.mask.size());
    const std::uint32_t m = std::uint32_t(r.imageLength >= 0 ? r.imageLength : long(r.image.size()));
    if (longLengths) {
      Le32(out, std::uint32_t(body + 14 + r.lengthDelta));
      Le16(out, std::uint16_t(r.hotX));
      Le16(out, std::uint16_t(r.hotY));
      out.push_back(std::uint8_t(r.width));
      out.push_back(std::uint8_t(r.height));
      Le32(out, m);
    } else {
      Le16(out, std::uint32_t(body + 8 + r.lengthDelta));
      out.push_back(std::uint8_t(std::int8_t(r.hotX)));
      out.push_back(std::uint8_t(std::int8_t(r.hotY)));
      out.push_back(std::uint8_t(r.width));
      out.push_back(std::uint8_t(r.height));
      Le16(out, m);
    }
    out.insert(out.end(), r.image.begin(), r.image.end());
    out.insert(out.end(), r.mask.begin(), r.mask.end());
  }
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}

// A plain phase: a w x h image of one colour, with a mask whose left
// column is transparent when [masked].
inline Record Phase(int w, int h, std::uint32_t colour, bool masked, int hotX = 0, int hotY = 0) {
  Record r;
  r.hotX = hotX;
  r.hotY = hotY;
  r.width = w;
  r.height = h;
  r.image = Bmp24(w, h, [&](int x, int) { return masked && x == 0 ? 0u : colour; });
  if (masked) r.mask = Bmp1(w, h, [](int x, int) { return x == 0; });
  return r;
}

// A turtle session in a fresh directory that is the image directory, with
// the count of drawing objects that no image node holds.
class ImageSession : public TurtleSession {
 public:
  ImageSession() {
    char pattern[] = "/tmp/kestrawn-images-XXXXXX";
    dir = mkdtemp(pattern);
    L.files.imagePath = dir.string();
  }
  ~ImageSession() { std::filesystem::remove_all(dir); }

  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // After a full collection: the drawing objects that no live image node
  // holds. Every handle a node holds must name a live object.
  long Unheld() {
    core::BigClean(L);
    long held = 0;
    core::Heap& h = L.heap;
    for (core::Node r = h.young; r != core::kNil; r = h.Region(r)->next) {
      for (core::Node img = h.Region(r)->imageChain; img != core::kNil; img = h.At<core::ImageNode>(img)->next) {
        const auto* node = h.At<core::ImageNode>(img);
        if (node->bitmap) {
          EXPECT_TRUE(gdi.Get(raster::BitmapHandle{node->bitmap})) << "stale bitmap " << node->bitmap;
          ++held;
        }
        if (node->mask) {
          EXPECT_TRUE(gdi.Get(raster::MaskHandle{node->mask})) << "stale mask " << node->mask;
          ++held;
        }
      }
    }
    return long(gdi.ObjectCount()) - held;
  }

  // The value of the variable [name].
  core::Node Value(std::string_view name) {
    core::Node record = core::FindWordByName(L, name);
    if (record == core::kNil) return core::kNil;
    const core::Node value = core::At<core::WordRecord>(L, record)->value;
    return value;
  }

  // Image n (0-based) of the picture in variable [name].
  ImageView ImageOf(std::string_view name, int n) {
    core::Node p = Value(name);
    EXPECT_GT(PictureLength(L, p), n) << name;
    return ReadImage(L, PictureImage(L, p, n));
  }

  std::uint32_t PixelOf(const ImageView& v, int x, int y) {
    auto b = gdi.Get(v.bitmap);
    return b ? b->Pixel(x, y) : 0xFFFFFFFFu;
  }
  int MaskBit(const ImageView& v, int x, int y) {
    auto m = gdi.Get(v.mask);
    return m ? m->Bit(x, y) : -1;
  }

  std::filesystem::path dir;
};

}  // namespace kestrawn::graphics::testing
