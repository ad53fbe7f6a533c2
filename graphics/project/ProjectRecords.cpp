// The turtle world's records of a project file: the graphics settings, the
// screen picture, the shared pictures and the turtles with their objects.
#include "graphics/project/ProjectRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "core/heap/Roots.h"
#include "core/project/Project.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/bmp/ByteStream.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::Node;
using core::kNil;

namespace {

// Moves the turtle world between its live state and the byte forms a project file stores.
// InstallProjectRecords puts the functions here into the project hooks, and the project code
// reaches them through those. Bitmaps pass through memory streams in both directions. Turtle and
// object blocks read from a file are first brought into range, and only then installed and drawn.
// Once the turtles are loaded, the active list is invalidated and all turtles are redrawn.
constexpr std::uint32_t kPaletteIndexFlag = 0x01000000;
// A hot spot that does not fit a signed byte is written as this x, followed
// by both coordinates in 16 bits.
constexpr std::int8_t kExtendedHotSpot = -128;

// The bytes are copied, so the stream does not depend on the view's storage staying alive.
MemoryStream StreamOf(std::string_view bytes) {
  return MemoryStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void Append(std::string& out, const MemoryStream& s) {
  out.append(reinterpret_cast<const char*>(s.Bytes().data()), s.Bytes().size());
}

void FillSettings(core::Interp& L, core::ProjectSettings& s) {
  const GraphicsSize size = GetGraphicsSize(L);
  s.graphicsWidth = static_cast<std::uint16_t>(size.width);
  s.graphicsHeight = static_cast<std::uint16_t>(size.height);
  s.centreGraphics = size.centred ? 1 : 0;
  s.scrollGraphics = size.scrollBars ? 1 : 0;
  const std::uint32_t background = World(L).canvas.GetBackground();
  // A palette background is stored as its low four bits with value 0, and value 0 is what tells
  // ApplySettings to use the index. For example, 0x01000004 is stored as index 4, value 0, and
  // comes back as 0x01000004. A plain 0 would look the same as "no value", so it goes out as index
  // 0 and comes back as 0x01000000.
  if ((background & kPaletteIndexFlag) != 0 || background == 0) {
    s.backgroundIndex = static_cast<std::uint8_t>(background & 0x0F);
    s.backgroundValue = 0;
  } else {
    s.backgroundValue = background;
  }
}

bool ApplySettings(core::Interp& L, const core::ProjectSettings& s) {
  GraphicsSize size = GetGraphicsSize(L);
  // A file's size is clamped to what a canvas can be, as setgs clamps.
  if (s.graphicsWidth != 0 && s.graphicsHeight != 0) {
    size.width = std::clamp<int>(s.graphicsWidth, kMinGraphicsSide, kMaxGraphicsSide);
    size.height = std::clamp<int>(s.graphicsHeight, kMinGraphicsSide, kMaxGraphicsSide);
  }
  size.centred = s.centreGraphics != 0;
  size.scrollBars = s.scrollGraphics != 0;
  // A refused size ends the work here, with the background still unchanged.
  if (SetGraphicsSize(L, size) == 0) return false;
  const std::uint32_t background =
      s.backgroundValue != 0 ? (s.backgroundValue & 0x0FFFFFFF) : (kPaletteIndexFlag | s.backgroundIndex);
  World(L).canvas.SetBackground(background);
  return true;
}

bool ReadScreenPicture(core::Interp& L, std::string_view bmp) {
  MemoryStream in = StreamOf(bmp);
  return LoadCanvasFromBmp(L, in);
}

bool WriteScreenPicture(core::Interp& L, std::string& out) {
  TurtleWorld& W = World(L);
  auto pixels = W.gdi.Get(W.canvas.Bitmap());
  if (!pixels) return false;
  MemoryStream bmp;
  if (WriteBmp(bmp, *pixels, L.workspace.options.maxBmpColorBits, W.palette, BmpOptionsOf(L)) == 0) return false;
  // The picture is built in its own stream and appended only when complete, so a failure leaves
  // out untouched.
  Append(out, bmp);
  return true;
}

// A turtle's state block as a file gave it: every field is brought into
// the range the primitives keep, so that no later step meets a state that
// no primitive could make.
void SanitiseTurtleState(core::Interp& L, TurtleRecord* t) {
  if (t->penState > kPenErase) t->penState = kPenDown;
  if (t->penColorIndex > 15 && t->penColorIndex != kRgbColorIndex) t->penColorIndex = 0;
  if (t->fillColorIndex > 15 && t->fillColorIndex != kRgbColorIndex) t->fillColorIndex = 0;
  if (t->penWidth == 0) t->penWidth = 1;
  if (t->fontNameLength > kFontNameMax) t->fontNameLength = kFontNameMax;
  if (t->visible > 1) t->visible = 1;
  // The phase limit comes from the turtle's shape, so the shape must already be in the record.
  // Phase 9 on a shape of 4 phases becomes 4, and on a shape without phases it becomes 0.
  const int phases = PhaseCount(L, t->shape);
  if (t->phase > phases) t->phase = static_cast<std::uint8_t>(std::min(phases, 255));
}

// The object fields likewise: a window needs its corners in order, and a
// box a mode and sizes the box primitives accept.
void SanitiseObject(TurtleRecord* t) {
  // y1 is the upper edge, so a valid window has x1 <= x2 and y2 <= y1. Any other order drops the
  // window instead of swapping its corners.
  if (t->windowKind > kWindowRegion || t->windowRect.x1 > t->windowRect.x2 || t->windowRect.y2 > t->windowRect.y1)
    t->windowKind = kNoWindow;
  // The mode is the low four bits and must be 1 to 6, while a byte of 0 means no box at all. So
  // 0x13 is kept whole, and 0x17 (mode 7) clears the byte.
  const int mode = t->boxByte & 0x0F;
  if (t->boxByte != 0 && (mode < 1 || mode > 6)) t->boxByte = 0;
  t->boxCols = std::min<std::uint8_t>(t->boxCols, 99);
  t->boxRows = std::min<std::uint8_t>(t->boxRows, 99);
  if (t->boxBackground > 16 && t->boxBackground != 255) t->boxBackground = 0;
  const int offset = t->boxOffset;  // packed: read by value
  t->boxOffset = static_cast<std::int16_t>(std::clamp(offset, -1000, 1000));
  t->boxMargin = std::clamp<std::int8_t>(t->boxMargin, -99, 99);
  std::int16_t low = t->sliderMin, high = t->sliderMax;
  // A usable slider range has low < high with neither end at -32768. Anything else, such as 5 and
  // 5, becomes 0 and 0.
  if (low < -32767 || high < -32767 || low >= high) low = high = 0;
  t->sliderMin = low;
  t->sliderMax = high;
}

}  // namespace

Node ReadSharedPicture(core::Interp& L, std::string_view data) {
  TurtleWorld& W = World(L);
  MemoryStream in = StreamOf(data);
  std::uint8_t count = 0;
  if (!in.Read(&count, 1)) return kNil;
  // The vector gets its full size before its slots are rooted and is not resized afterwards,
  // because that would move the slots. Images already made stay protected while later ones are
  // read.
  std::vector<Node> images(count, kNil);
  core::Rooted roots(L);
  for (Node& image : images) roots.Add(image);
  const BmpOptions options = ImageBmpOptions(L);
  for (Node& image : images) {
    std::uint8_t head[5];
    if (!in.Read(head, sizeof head)) return kNil;
    int hotX = static_cast<std::int8_t>(head[0]);
    int hotY = static_cast<std::int8_t>(head[1]);
    // The wide coordinates follow the whole five-byte head, low byte first. An x byte of 0x80
    // followed after the head by 2C 01 F6 FF gives the hot spot 300, -10; the y byte of the head
    // is then ignored.
    if (hotX == kExtendedHotSpot) {
      std::uint8_t wide[4];
      if (!in.Read(wide, sizeof wide)) return kNil;
      hotX = static_cast<std::int16_t>(wide[0] | wide[1] << 8);
      hotY = static_cast<std::int16_t>(wide[2] | wide[3] << 8);
    }
    OwnedBitmaps owned(W.gdi);
    // The mask is read from the same stream, directly after the image. A null mask stream means
    // the image has none.
    if (!ReadImageBitmaps(W.guarded, W.palette, in, head[4] != 0 ? &in : nullptr, options, owned)) return kNil;
    auto pixels = W.gdi.Get(owned.bitmap);
    // A size larger than the bitmap is cut to it, as in shape files.
    const int width = std::min<int>(head[2], pixels->Width());
    const int height = std::min<int>(head[3], pixels->Height());
    image = NewImageNode(L, owned, hotX, hotY, width, height);
  }
  return NewPictureOf(L, images);
}

bool WriteSharedPicture(core::Interp& L, Node picture, std::string& out) {
  const int n = PictureLength(L, picture);
  // The count is one byte, so a longer picture is refused before anything is written. A failure
  // later on leaves the count and the earlier images in out, so the caller must discard it.
  if (n > 255) return false;
  const BmpOptions options = ShapeWriteOptions(L);
  out.push_back(static_cast<char>(n));
  for (int i = 0; i < n; ++i) {
    const ImageView v = ReadImage(L, PictureImage(L, picture, i));
    MemoryStream image, mask;
    if (!WriteImageBitmaps(L, v, L.workspace.options.maxBmpColorBits, options, image, mask)) return false;
    // x = -128 is the marker for the wide form, so a real x of -128 has to be written wide too. y
    // has no such marker, so -128 still fits the short form there.
    const bool wide = v.hotX < -127 || v.hotX > 127 || v.hotY < -128 || v.hotY > 127;
    out.push_back(static_cast<char>(wide ? kExtendedHotSpot : static_cast<std::int8_t>(v.hotX)));
    out.push_back(static_cast<char>(wide ? 0 : static_cast<std::int8_t>(v.hotY)));
    out.push_back(static_cast<char>(v.width));
    out.push_back(static_cast<char>(v.height));
    out.push_back(mask.Bytes().empty() ? 0 : 1);
    if (wide) {
      for (int value : {v.hotX, v.hotY}) {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>((value >> 8) & 0xFF));
      }
    }
    Append(out, image);
    Append(out, mask);
  }
  return true;
}

void InstallProjectObject(core::Interp& L, std::string_view name, std::string_view object) {
  Node turtle = FindTurtle(L, name);
  if (turtle == kNil) return;
  core::Rooted roots(L, turtle);
  BeginTurtleBatch(L);
  // The old image is erased while the record still describes it, before the block overwrites those
  // fields.
  EraseTurtleImage(L, turtle);
  TurtleRecord* t = TurtleAt(L, turtle);
  // At most one block is copied; a shorter one leaves the remaining fields as they were.
  std::memcpy(reinterpret_cast<std::uint8_t*>(t) + kProjectBlock2Offset, object.data(),
              std::min(object.size(), kProjectBlock2Size));
  SanitiseObject(t);
  // The clip region itself is not stored: it is built again when needed.
  if (t->windowKind == kWindowRegion) t->windowKind = kWindowRect;
  // A region handle in the file's bytes has no meaning in this run.
  t->windowRegion = 0;
  if (t->boxByte != 0) {
    Node record = core::InternWord(L, name);
    // The record pointer is fetched again after InternWord, which may add to the heap.
    t = TurtleAt(L, turtle);
    if (record != kNil) {
      core::At<core::WordRecord>(L, record)->flags |= core::kFlagBoxBound;
      t->shape = TurtleSetOf(L).emptyImage;
      if (World(L).boxHooks.showBox) World(L).boxHooks.showBox(L, std::string(name), true);
    } else {
      // Without a variable to show, the box is an ordinary turtle again.
      t->boxByte = 0;
      t->boxCols = t->boxRows = t->boxBackground = 0;
      t->boxOffset = 0;
      t->boxMargin = 0;
      t->sliderMin = t->sliderMax = 0;
      t->shape = core::At<core::TurtleNode>(L, L.turtleTemplate)->shape;
    }
    // Both branches above replaced the shape, so a coloured copy has to be made again.
    RebuildColouredShape(L, turtle);
  }
  DrawTurtleImage(L, turtle);
  FlushTurtleBatch(L);
}

void InstallProjectRecords(core::Interp& L) {
  core::ProjectHooks& h = L.project.hooks;
  h.fillGraphicsSettings = FillSettings;
  h.applyGraphicsSettings = ApplySettings;
  h.readScreenPicture = ReadScreenPicture;
  h.writeScreenPicture = WriteScreenPicture;
  h.readSharedPicture = ReadSharedPicture;
  h.writeSharedPicture = WriteSharedPicture;
  // The state is brought into range before InstallTurtle works with it. Success is judged by the
  // error code alone.
  h.installTurtle = [](core::Interp& L, Node turtle) {
    SanitiseTurtleState(L, TurtleAt(L, turtle));
    InstallTurtle(L, turtle);
    return L.errors.code == 0;
  };
  h.installObject = InstallProjectObject;
  h.turtlesLoaded = [](core::Interp& L) {
    InvalidateActiveList(L);
    RedrawAllTurtles(L);
  };
  h.forEachTurtle = [](core::Interp& L, const std::function<void(Node)>& visit) {
    // The next link is read after the visit, so visit must not unlink or delete the turtle it is
    // given.
    for (Node t = L.turtleList; t != kNil; t = TurtleAt(L, t)->next) visit(t);
  };
}

}  // namespace kestrawn::graphics
