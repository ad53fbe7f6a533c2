// Shape files: the checked record reader, the readers of pictures, phase arrays and previews, and the writer.
#include "graphics/images/ShapeFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/heap/Roots.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/dict/Dictionary.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"
#include "platform/raster/StandardColors.h"
#include "resources/TurtleShape.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Header bytes of a record, counted in its length: the length itself, the
// hot spot, the size and the image length.
constexpr std::int64_t kShortHeader = 8;
constexpr std::int64_t kLongHeader = 14;

bool ReadU16(ByteStream& in, std::uint32_t& v) {
  std::uint8_t b[2];
  if (!in.Read(b, 2)) return false;
  v = std::uint32_t(b[0] | (b[1] << 8));
  return true;
}
bool ReadU32(ByteStream& in, std::uint32_t& v) {
  std::uint8_t b[4];
  if (!in.Read(b, 4)) return false;
  v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
  return true;
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The reading of one file: where lengths stand and how long the file is.
struct RecordReader {
  ByteStream& in;
  std::int64_t length;
  bool longLengths = false;

  // Reads a record's length at the current position; a 16-bit 0 switches
  // the rest of the file to 32-bit lengths. [switched] tells whether this
  // record did.
  bool ReadLength(std::uint32_t& L, bool& switched) {
    switched = false;
    if (!longLengths) {
      if (!ReadU16(in, L)) return false;
      if (L != 0) return true;
      longLengths = true;
      switched = true;
    }
    return ReadU32(in, L);
  }
};

// One phase decoded from its record, bitmaps still unowned by any node.
struct DecodedPhase {
  raster::BitmapHandle bitmap;
  raster::MaskHandle mask;
  int hotX = 0, hotY = 0, width = 0, height = 0;
};


// Reads the record at the current position. [recordLength] receives the
// bytes it took (its length, plus 2 when it switched the lengths). False
// for any fault of the record; nothing is left made then.
bool ReadRecord(core::Interp& L, RecordReader& r, DecodedPhase& out, std::int64_t& recordLength) {
  TurtleWorld& W = World(L);
  const std::int64_t start = r.in.Tell();
  bool switched = false;
  std::uint32_t length = 0;
  if (start < 0 || !r.ReadLength(length, switched)) return false;
  const std::int64_t header = r.longLengths ? kLongHeader : kShortHeader;
  std::uint8_t h[10];
  std::uint32_t imageLength = 0;
  if (r.longLengths) {
    if (!r.in.Read(h, 6) || !ReadU32(r.in, imageLength)) return false;
    out.hotX = std::int16_t(h[0] | (h[1] << 8));
    out.hotY = std::int16_t(h[2] | (h[3] << 8));
    out.width = h[4];
    out.height = h[5];
  } else {
    if (!r.in.Read(h, 4) || !ReadU16(r.in, imageLength)) return false;
    out.hotX = std::int8_t(h[0]);
    out.hotY = std::int8_t(h[1]);
    out.width = h[2];
    out.height = h[3];
  }
  // The record must hold its header and its image, and the file must hold
  // the record.
  const std::int64_t recordStart = start + (switched ? 2 : 0);
  if (std::int64_t(length) < header || imageLength == 0 ||
      std::int64_t(imageLength) > std::int64_t(length) - header)
    return false;
  if (r.length >= 0 && recordStart + std::int64_t(length) > r.length) return false;
  const std::int64_t maskLength = std::int64_t(length) - header - imageLength;

  std::vector<std::uint8_t> image(imageLength);
  if (!r.in.Read(image.data(), image.size())) return false;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskLength));
  if (maskLength > 0 && !r.in.Read(mask.data(), mask.size())) return false;

  const BmpOptions options = ImageBmpOptions(L);
  OwnedBitmaps owned(W.gdi);
  MemoryStream imageStream(std::move(image));
  MemoryStream maskStream(std::move(mask));
  if (!ReadImageBitmaps(W.guarded, W.palette, imageStream, maskLength > 0 ? &maskStream : nullptr, options, owned))
    return false;
  // A mask of another size than its image would leave pixels that no mask
  // bit covers: such a record is refused above. A header that claims more
  // than the bitmap holds is cut to the bitmap.
  auto pixels = W.gdi.Get(owned.bitmap);
  out.width = std::min(out.width, pixels->Width());
  out.height = std::min(out.height, pixels->Height());
  out.bitmap = owned.bitmap;
  out.mask = owned.mask;
  owned.Release();
  recordLength = std::int64_t(length) + (switched ? 2 : 0);
  return true;
}

// Skips one record by its length; false when the length cannot be read or
// points past the file's end.
bool SkipRecord(RecordReader& r) {
  const std::int64_t start = r.in.Tell();
  bool switched = false;
  std::uint32_t length = 0;
  if (start < 0 || !r.ReadLength(length, switched)) return false;
  const std::int64_t recordStart = start + (switched ? 2 : 0);
  const std::int64_t header = r.longLengths ? kLongHeader : kShortHeader;
  if (std::int64_t(length) < header) return false;
  if (r.length >= 0 && recordStart + std::int64_t(length) > r.length) return false;
  return r.in.Seek(recordStart + std::int64_t(length));
}

// The file named by the shape-file state, opened for reading: a disk file,
// or the clipboard's "lgw" data through a temporary file held in [temp]. A
// failure sets the error (the file error, or that of the name's resolution).
struct OpenedShapeFile {
  core::TempFile temp;
  std::FILE* file = nullptr;
  std::unique_ptr<MemoryStream> memory;
  std::unique_ptr<FileStream> disk;
  ~OpenedShapeFile() {
    if (file) std::fclose(file);
  }
  ByteStream* Stream() { return memory ? static_cast<ByteStream*>(memory.get()) : disk.get(); }
};

bool OpenShapeFile(core::Interp& L, OpenedShapeFile& opened) {
  ShapeFileState& S = World(L).images.shapeFile;
  std::string name = S.currentFileName;
  const bool clipboard =
      core::ResolveLoadFileName(L, name, L.files.imagePath, ".lgw", "LGW", kShapeClipboardFormat, opened.temp);
  if (L.errors.code != 0) return false;
  if (clipboard) {
    // The copy is read at once and removed with [opened]; the state keeps
    // the clipboard word.
    std::string bytes;
    if (!opened.temp.ReadAll(bytes)) {
      ReportFileError(L, kFileErrorRead);
      return false;
    }
    opened.memory = std::make_unique<MemoryStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    opened.temp.Remove();
    return true;
  }
  S.currentFileName = name;
  opened.file = std::fopen(core::OsFileName(name).c_str(), "rbe");
  if (!opened.file) {
    ReportFileError(L, kFileErrorRead);
    return false;
  }
  opened.disk = std::make_unique<FileStream>(opened.file);
  return true;
}

// Completes a dialog's name as the readers do (no clipboard) and opens it.
std::FILE* OpenNamedShapeFile(core::Interp& L, std::string_view given) {
  std::string name(given);
  if (!core::CompletePath(L, name, L.files.imagePath, ".lgw")) return nullptr;
  return std::fopen(core::OsFileName(name).c_str(), "rbe");
}

void DeleteEntry(raster::GdiObjects& gdi, const PhaseEntry& e) {
  if (e.bitmap) gdi.Delete(e.bitmap);
  if (e.mask) gdi.Delete(e.mask);
  if (e.cursorXor) gdi.Delete(e.cursorXor);
}

// Turns every entry into cursor planes; the bitmaps the entries held are
// deleted when the array owned them.
void MakeCursorMasks(core::Interp& L, PhaseArray& phases) {
  TurtleWorld& W = World(L);
  for (PhaseEntry& e : phases.entries) {
    CursorPlanes planes = CursorMasksFromImage(W.guarded, e.mask, e.bitmap, kCursorSide, kCursorSide);
    if (phases.owns) DeleteEntry(W.gdi, e);
    e.bitmap = {};
    e.cursorXor = planes.xorPlane;
    e.mask = planes.andPlane;
    e.width = kCursorSide;
    e.height = kCursorSide;
  }
  phases.owns = true;
}

// The variable [name]'s value when it is a picture.
Node PictureOfVariable(core::Interp& L, std::string_view name) {
  Node record = core::FindWordByName(L, name);
  if (record == kNil) return kNil;
  Node value = core::At<core::WordRecord>(L, record)->value;
  return core::IsPicture(L, value) ? value : kNil;
}

}  // namespace

void ReportFileError(core::Interp& L, std::uint16_t base) {
  std::string name = World(L).images.shapeFile.currentFileName;
  const std::string& dir = L.files.imagePath;
  if (!dir.empty() && name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0)
    name.erase(0, dir.size() + 1);
  core::SetError(L, static_cast<std::uint16_t>(base + 26), core::MakeTextWord(L, name));
}

Node ReadShapeFile(core::Interp& L, ByteStream& in, int skip, int count) {
  TurtleWorld& W = World(L);
  if (count <= 0) return W.turtles.emptyImage;
  RecordReader r{in, in.Length()};
  std::uint32_t n = 0;
  if (!ReadU16(in, n)) {
    ReportFileError(L, kFileErrorRead);
    return kNil;
  }
  W.images.shapeFile.count = static_cast<std::uint16_t>(n);
  if (skip >= int(n)) {
    ReportFileError(L, kFileErrorBeyondFile);
    return kNil;
  }
  count = std::min({count, int(n) - skip, kMaxPhases});
  for (int i = 0; i < skip; ++i) {
    if (!SkipRecord(r)) {
      ReportFileError(L, kFileErrorRead);
      return kNil;
    }
  }
  std::vector<Node> images(std::size_t(count), kNil);
  core::Rooted roots(L);
  for (Node& image : images) roots.Add(image);
  for (int i = 0; i < count; ++i) {
    DecodedPhase phase;
    std::int64_t taken = 0;
    const std::int64_t start = in.Tell();
    if (!ReadRecord(L, r, phase, taken)) {
      // The images made so far are nodes: the collector gives their bitmaps
      // back.
      ReportFileError(L, kFileErrorRead);
      return kNil;
    }
    OwnedBitmaps owned(W.gdi, phase.bitmap, phase.mask);
    images[std::size_t(i)] = NewImageNode(L, owned, phase.hotX, phase.hotY, phase.width, phase.height);
    if (!in.Seek(start + taken)) {
      ReportFileError(L, kFileErrorRead);
      return kNil;
    }
  }
  return NewPictureOf(L, images);
}

Node LoadShapeFile(core::Interp& L, int skip, int count) {
  if (count <= 0) return World(L).turtles.emptyImage;
  OpenedShapeFile opened;
  if (!OpenShapeFile(L, opened)) return kNil;
  return ReadShapeFile(L, *opened.Stream(), skip, count);
}

void PhaseArray::Clear() {
  if (owns) {
    for (const PhaseEntry& e : entries) DeleteEntry(gdi_, e);
  }
  entries.clear();
  owns = true;
}

bool LoadShapeFileToPhases(core::Interp& L, std::string_view name, PhaseArray& phases, bool cursorMasks) {
  phases.Clear();
  std::FILE* f = OpenNamedShapeFile(L, name);
  if (!f) return false;
  FileStream in(f);
  RecordReader r{in, in.Length()};
  std::uint32_t n = 0;
  bool ok = ReadU16(in, n) && n != 0;
  n = std::min<std::uint32_t>(n, kMaxPhases);
  for (std::uint32_t i = 0; ok && i < n; ++i) {
    DecodedPhase phase;
    std::int64_t taken = 0;
    const std::int64_t start = in.Tell();
    ok = ReadRecord(L, r, phase, taken);
    if (ok) {
      phases.entries.push_back({phase.bitmap, phase.mask, phase.width, phase.height, phase.hotX, phase.hotY, {}});
      ok = in.Seek(start + taken);
    }
  }
  std::fclose(f);
  if (ok && cursorMasks) MakeCursorMasks(L, phases);
  return ok;
}

bool PhasesFromVariable(core::Interp& L, std::string_view name, PhaseArray& phases, bool cursorMasks) {
  phases.Clear();
  Node picture = PictureOfVariable(L, name);
  if (picture == kNil) return false;
  phases.owns = false;
  const int n = std::min(PictureLength(L, picture), kMaxPhases);
  for (int i = 0; i < n; ++i) {
    ImageView v = ReadImage(L, PictureImage(L, picture, i));
    phases.entries.push_back({v.bitmap, v.mask, v.width, v.height, v.hotX, v.hotY, {}});
  }
  if (cursorMasks) MakeCursorMasks(L, phases);
  return true;
}

bool PeekShapeFile(core::Interp& L, std::string_view name, ShapePreview& out, bool withImage) {
  ShapeFileState& S = World(L).images.shapeFile;
  S.title.fill(0);
  out = ShapePreview{};
  std::FILE* f = OpenNamedShapeFile(L, name);
  if (!f) return false;
  FileStream in(f);
  RecordReader r{in, in.Length()};
  std::uint32_t n = 0;
  bool ok = ReadU16(in, n) && n != 0;
  std::uint32_t walked = 0;
  if (ok && withImage) {
    DecodedPhase phase;
    std::int64_t taken = 0;
    const std::int64_t start = in.Tell();
    ok = ReadRecord(L, r, phase, taken) && in.Seek(start + taken);
    if (ok) out.first = {phase.bitmap, phase.mask, phase.width, phase.height, phase.hotX, phase.hotY, {}};
    walked = 1;
  }
  for (; ok && walked < n; ++walked) ok = SkipRecord(r);
  if (ok) {
    const std::int64_t here = in.Tell();
    const std::int64_t remaining = r.length - here;
    if (remaining > 0) {
      std::uint8_t bytes[8] = {};
      const auto got = static_cast<std::size_t>(std::min<std::int64_t>(remaining, 8));
      if (in.Read(bytes, got)) {
        // The length byte may claim more than the file holds or the title
        // has room for.
        const std::size_t length = std::min<std::size_t>({bytes[0], got - 1, 7});
        S.title[0] = std::uint8_t(length);
        std::copy(bytes + 1, bytes + 1 + length, S.title.begin() + 1);
      }
    }
    out.count = int(n);
  }
  std::fclose(f);
  if (!ok) {
    DeleteEntry(World(L).gdi, out.first);
    out = ShapePreview{};
  }
  return ok;
}

bool PeekShapeVariable(core::Interp& L, std::string_view name, ShapePreview& out) {
  out = ShapePreview{};
  Node picture = PictureOfVariable(L, name);
  if (picture == kNil) return false;
  out.count = PictureLength(L, picture);
  if (out.count > 0) {
    ImageView v = ReadImage(L, PictureImage(L, picture, 0));
    out.first = {v.bitmap, v.mask, v.width, v.height, v.hotX, v.hotY, {}};
  }
  return true;
}

BmpOptions ImageBmpOptions(core::Interp& L) {
  BmpOptions options = BmpOptionsOf(L);
  options.maxWidth = kMaxImageSide;
  options.maxHeight = kMaxImageSide;
  return options;
}

bool WriteImageBitmaps(core::Interp& L, const ImageView& v, int imageBits, const BmpOptions& options,
                       ByteStream& image, ByteStream& mask) {
  TurtleWorld& W = World(L);
  if (auto pixels = W.gdi.Get(v.bitmap)) {
    if (WriteBmp(image, *pixels, imageBits, W.palette, options) == 0) return false;
  } else {
    auto blank = raster::ColorBitmap::Create(1, 1);
    if (WriteBmp(image, *blank, imageBits, W.palette, options) == 0) return false;
  }
  if (auto bits = W.gdi.Get(v.mask); bits && W.gdi.Get(v.bitmap)) {
    if (WriteBmp(mask, *bits, 1, W.palette, options) == 0) return false;
  }
  return true;
}

BmpOptions ShapeWriteOptions(core::Interp& L) {
  static const raster::Palette standardTable = [] {
    std::vector<raster::PaletteEntry> standard;
    for (raster::ColorRef c : raster::kStandardColors) standard.push_back(raster::PaletteEntry::Of(c));
    return raster::Palette(std::move(standard));
  }();
  BmpOptions options = BmpOptionsOf(L);
  options.fourBitTable = &standardTable;
  options.compressBmp = false;
  return options;
}

bool WriteShapeFile(core::Interp& L, ByteStream& out, Node picture, int imageBits) {
  const int n = PictureLength(L, picture);
  std::vector<std::uint8_t> head;
  Put16(head, std::uint32_t(n));
  if (!out.Write(head.data(), head.size())) return false;
  // Standard colours keep their exact values in 4-bit files.
  const BmpOptions options = ShapeWriteOptions(L);
  bool longLengths = false;
  for (int i = 0; i < n; ++i) {
    const ImageView v = ReadImage(L, PictureImage(L, picture, i));
    MemoryStream image, mask;
    if (!WriteImageBitmaps(L, v, imageBits, options, image, mask)) return false;
    const std::int64_t body = std::int64_t(image.Bytes().size() + mask.Bytes().size());
    if (!longLengths && (v.hotX < -128 || v.hotX > 127 || v.hotY < -128 || v.hotY > 127 ||
                         body + kShortHeader > 65535)) {
      longLengths = true;
      head.clear();
      Put16(head, 0);
    } else {
      head.clear();
    }
    if (longLengths) {
      Put32(head, std::uint32_t(body + kLongHeader));
      Put16(head, std::uint16_t(v.hotX));
      Put16(head, std::uint16_t(v.hotY));
      head.push_back(std::uint8_t(v.width));
      head.push_back(std::uint8_t(v.height));
      Put32(head, std::uint32_t(image.Bytes().size()));
    } else {
      Put16(head, std::uint32_t(body + kShortHeader));
      head.push_back(std::uint8_t(std::int8_t(v.hotX)));
      head.push_back(std::uint8_t(std::int8_t(v.hotY)));
      head.push_back(std::uint8_t(v.width));
      head.push_back(std::uint8_t(v.height));
      Put16(head, std::uint32_t(image.Bytes().size()));
    }
    if (!out.Write(head.data(), head.size()) || !out.Write(image.Bytes().data(), image.Bytes().size()) ||
        !out.Write(mask.Bytes().data(), mask.Bytes().size()))
      return false;
  }
  return true;
}

Node ReadDefaultShape(core::Interp& L) {
  std::span<const std::uint8_t> bytes = resources::TurtleShapeFile();
  MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ShapeFileState& S = World(L).images.shapeFile;
  const std::string saved = S.currentFileName;
  S.currentFileName = "TURTLE";
  Node shape = ReadShapeFile(L, in, 0, kMaxPhases);
  S.currentFileName = saved;
  core::ClearErrorState(L);
  return shape;
}

}  // namespace kestrawn::graphics
