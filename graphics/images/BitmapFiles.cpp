// Pictures between bitmap files and the canvas, bitmaps as images, and the graphics size.
#include "graphics/images/BitmapFiles.h"

#include <algorithm>
#include <cstdio>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/heap/Collector.h"
#include "core/project/Project.h"
#include "graphics/World.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"

namespace kestrawn::graphics {

namespace {

// Reads one bitmap from [in] at its position; after a failure one full
// collection runs and the same place is read again, so that memory held by
// garbage is given back first.
BmpBitmap ReadPicture(core::Interp& L, ByteStream& in) {
  TurtleWorld& W = World(L);
  const BmpOptions options = PictureOptions(L);
  const std::int64_t start = in.Tell();
  BmpBitmap read = ReadBmp(in, W.guarded, W.palette, options);
  if (!read && start >= 0 && in.Seek(start)) {
    core::BigClean(L);
    read = ReadBmp(in, W.guarded, W.palette, options);
  }
  return read;
}

// A name beginning with "#" names a picture kept in a project file.
bool IsProjectPicture(const std::string& name) { return !name.empty() && name.front() == '#'; }

// The clipboard's bitmap as a new bitmap; on a palette display the first
// colours of the clipboard's palette (as many as the device palette holds)
// join the program palette first. Nothing when the clipboard holds no
// bitmap, or one larger than a canvas can be.
BmpBitmap ReadClipboardPicture(core::Interp& L) {
  TurtleWorld& W = World(L);
  std::optional<ClipboardPicture> held;
  if (W.clipboardPicture) held = W.clipboardPicture(L);
  if (!held) return {};
  const BmpOptions options = PictureOptions(L);
  const int width = held->bitmap.Width(), height = held->bitmap.Height();
  if (width < 1 || height < 1 || width > options.maxWidth || height > options.maxHeight) return {};
  if (W.palette.PaletteDisplay()) {
    const std::size_t offered = std::min(held->palette.size(), std::size_t(std::max(0, W.palette.DevicePaletteSize())));
    for (std::size_t i = 0; i < offered; ++i) W.palette.ColorRefToPalette(held->palette[i]);
  }
  BmpBitmap made;
  made.color = W.guarded.GuardedCreateCompatibleBitmap(width, height);
  if (made.color) *W.gdi.Get(made.color) = std::move(held->bitmap);
  return made;
}

// A copy of [bitmap] onto the emptied clipboard, with the program palette's
// colours on a palette display.
bool WriteClipboardPicture(core::Interp& L, const raster::ColorBitmap& bitmap) {
  TurtleWorld& W = World(L);
  if (!W.putClipboardPicture) return false;
  ClipboardPicture picture{bitmap, {}};
  if (W.palette.PaletteDisplay()) {
    for (const raster::PaletteEntry& entry : W.palette.Table()) picture.palette.push_back(entry.Color());
  }
  return W.putClipboardPicture(L, picture);
}

// A bitmap file, or the clipboard for the clipboard word, written whole.
bool WriteBitmapFile(core::Interp& L, const std::string& osName, const raster::ColorBitmap& bitmap) {
  if (core::IsClipboardKeyword(L, osName)) return WriteClipboardPicture(L, bitmap);
  return SaveBitmapFile(osName, bitmap, L.workspace.options.maxBmpColorBits, World(L).palette, BmpOptionsOf(L)) != 0;
}

BmpBitmap ReadPictureFile(core::Interp& L, const std::string& osName) {
  if (core::IsClipboardKeyword(L, osName)) return ReadClipboardPicture(L);
  if (IsProjectPicture(osName)) {
    std::optional<core::ProjectPicture> stored = core::ReadProjectPicture(L, osName, false);
    if (!stored) return {};
    MemoryStream in(std::vector<std::uint8_t>(stored->bmp.begin(), stored->bmp.end()));
    return ReadPicture(L, in);
  }
  std::FILE* f = std::fopen(osName.c_str(), "rbe");
  if (!f) return {};
  FileStream in(f);
  BmpBitmap read = ReadPicture(L, in);
  std::fclose(f);
  return read;
}

// The bitmap read becomes the canvas; the canvas it replaces is deleted,
// and so is a bitmap that was put aside before.
// False when the canvas could not take it (a monochrome bitmap whose colour
// copy could not be made), which is then deleted.
bool ReplaceCanvas(TurtleWorld& W, BmpBitmap read) {
  const raster::BitmapHandle before = W.canvas.Bitmap();
  W.canvas.DropSavedBitmap();
  if (read.mono) W.canvas.PutCanvasBitmap(read.mono, true);
  else W.canvas.PutCanvasBitmap(read.color, true);
  if (W.canvas.Bitmap() == before) {
    if (read.mono) W.gdi.Delete(read.mono);
    return false;
  }
  W.canvas.DropSavedBitmap();
  return true;
}

}  // namespace

bool PictureName(const core::Interp& L, std::string& text, bool (*complete)(const core::Interp&, std::string&)) {
  if (core::IsClipboardKeyword(L, text)) return true;
  if (!complete(L, text)) return false;
  text = core::OsFileName(text);
  return true;
}

bool CompleteBitmapName(const core::Interp& L, std::string& name) {
  return core::CompletePath(L, name, L.files.screenPath, ".bmp");
}

BmpOptions PictureOptions(const core::Interp& L) {
  BmpOptions options = BmpOptionsOf(L);
  options.maxWidth = kMaxGraphicsSide;
  options.maxHeight = kMaxGraphicsSide;
  return options;
}

GraphicsSize GetGraphicsSize(core::Interp& L) {
  TurtleWorld& W = World(L);
  return {W.canvas.Width(), W.canvas.Height(), W.graphicsCentred, W.graphicsScrollBars};
}

GraphicsSize DefaultGraphicsSize(core::Interp& L) {
  TurtleWorld& W = World(L);
  const int bar = W.buttonBarHeight ? W.buttonBarHeight(L) : W.canvasButtonBarHeight;
  const int height = W.canvas.defaultHeight + W.canvasButtonBarHeight - bar;
  return {W.canvas.defaultWidth, height, true, false};
}

int SetGraphicsSize(core::Interp& L, const GraphicsSize& size) {
  TurtleWorld& W = World(L);
  const bool scrollChanged = W.graphicsScrollBars != size.scrollBars;
  W.graphicsCentred = size.centred;
  W.graphicsScrollBars = size.scrollBars;
  int result = 2;
  if (size.width != W.canvas.Width() || size.height != W.canvas.Height())
    result = ResizeGraphics(L, size.width, size.height) ? 1 : 0;
  // The window takes the options also when the canvas could not be made.
  if (W.graphicsSizeChanged) W.graphicsSizeChanged(L, scrollChanged);
  return result;
}

bool SaveScreenRect(core::Interp& L, int left, int top, int right, int bottom, const std::string& osName) {
  TurtleWorld& W = World(L);
  ImagePair grabbed = GrabBitmap(W.canvas, left, top, right, bottom, kGrabNoMask);
  if (!grabbed.bitmap) {
    core::SetError(L, core::kErrOutOfMemory);
    return false;
  }
  OwnedBitmaps owned(W.gdi, grabbed.bitmap, grabbed.mask);
  return SavePictureFile(L, osName, *W.gdi.Get(grabbed.bitmap));
}

bool SavePictureFile(core::Interp& L, const std::string& osName, const raster::ColorBitmap& bitmap) {
  TurtleWorld& W = World(L);
  if (!IsProjectPicture(osName)) return WriteBitmapFile(L, osName, bitmap);
  MemoryStream out;
  if (WriteBmp(out, bitmap, L.workspace.options.maxBmpColorBits, W.palette, BmpOptionsOf(L)) == 0) return false;
  const std::vector<std::uint8_t>& bytes = out.Bytes();
  return core::StoreProjectPicture(L, osName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool LoadCanvasFromBmp(core::Interp& L, ByteStream& in) {
  BmpBitmap read = ReadPicture(L, in);
  if (!read) return false;
  return ReplaceCanvas(World(L), read);
}

bool LoadScreenFile(core::Interp& L, int left, int top, int width, int height, const std::string& osName,
                    raster::ColorRef penColour, bool atPlace) {
  TurtleWorld& W = World(L);
  if (!atPlace && IsProjectPicture(osName)) {
    // A project without a screen picture gives its graphics size and
    // background instead.
    std::optional<core::ProjectPicture> stored = core::ReadProjectPicture(L, osName, true);
    if (!stored) return false;
    if (stored->settings) {
      const core::ProjectHooks& hooks = L.project.hooks;
      return !hooks.applyGraphicsSettings || hooks.applyGraphicsSettings(L, *stored->settings);
    }
  }
  BmpBitmap read = ReadPictureFile(L, osName);
  if (!read) return false;
  if (!atPlace) return ReplaceCanvas(W, read);
  OwnedBitmaps owned(W.gdi, read.color, read.mono);
  raster::Size size = read.mono ? W.gdi.Get(read.mono)->Dimensions() : W.gdi.Get(read.color)->Dimensions();
  int w = std::min(width, size.cx), h = std::min(height, size.cy);
  int sourceX = 0, sourceY = 0;
  if (left < 0) {
    sourceX = -left;
    w += left;
    left = 0;
  }
  if (top < 0) {
    sourceY = -top;
    h += top;
    top = 0;
  }
  if (w <= 0 || h <= 0) return true;
  if (read.mono) {
    W.canvas.DrawMonoBitmap(left, top, sourceX, sourceY, w, h, penColour, *W.gdi.Get(read.mono));
    return true;
  }
  // A colour bitmap is copied onto both surfaces.
  raster::DeviceContext source(W.gdi.Get(read.color));
  W.canvas.Dc().BitBlt(left, top, w, h, source, sourceX, sourceY, raster::kSrcCopy);
  W.canvas.PaintFromCanvas();
  return true;
}

core::Node LoadBmpAsImage(core::Interp& L, const std::string& osName) {
  TurtleWorld& W = World(L);
  BmpBitmap read = ReadPictureFile(L, osName);
  if (!read) return core::kNil;
  OwnedBitmaps owned(W.gdi);
  if (read.mono) {
    OwnedBitmaps mono(W.gdi, {}, read.mono);
    owned.bitmap = ColourOfMono(W.guarded, *W.gdi.Get(read.mono));
  } else {
    owned.bitmap = read.color;
  }
  if (!owned.bitmap) return core::kNil;
  auto pixels = W.gdi.Get(owned.bitmap);
  const int w = std::min(pixels->Width(), kMaxImageSide), h = std::min(pixels->Height(), kMaxImageSide);
  // A larger bitmap gives way to a copy of its top-left part, so that the
  // image holds no more than it shows and savebitmap writes what it shows.
  if ((w != pixels->Width() || h != pixels->Height()) && !CopyToCompatible(W.guarded, owned.bitmap, w, h))
    return core::kNil;
  return NewImageNode(L, owned, 0, 0, w, h);
}

bool SaveImageAsBmp(core::Interp& L, const std::string& osName, core::Node image) {
  TurtleWorld& W = World(L);
  const ImageView v = ReadImage(L, image);
  auto pixels = W.gdi.Get(v.bitmap);
  if (!pixels) return false;
  raster::ColorBitmap flat = *pixels;
  if (auto mask = W.gdi.Get(v.mask)) {
    // Transparent (black) pixels become white and inverted (white) ones
    // black; opaque pixels keep their colour.
    for (int y = 0; y < flat.Height(); ++y)
      for (int x = 0; x < flat.Width(); ++x)
        if (mask->Contains(x, y) && mask->Bit(x, y)) flat.SetPixel(x, y, flat.Pixel(x, y) ^ raster::kWhite);
  }
  return WriteBitmapFile(L, osName, flat);
}

}  // namespace kestrawn::graphics
