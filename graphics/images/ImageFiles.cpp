// loadimage and saveimage: names, phase ranges and the shape-file readers and writer behind them.
#include "graphics/images/ImageFiles.h"

#include <cstdio>
#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/files/SafeWrite.h"
#include "core/heap/Roots.h"
#include "core/heap/Stacks.h"
#include "core/library/WordListPrimitives.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// SaveImageFile reports a bad name, a failed conversion, a refused clipboard and a failed write
// all with this one code.
constexpr std::uint16_t kFileErrorWrite = 256;

}  // namespace

// A word other than "*" comes back unchanged. For "*", a last file of "/pics/bird.lgw" gives
// "/pics/bird", while a ".TMP" name keeps its extension.
std::string NameOrLastFile(core::Interp& L, Node name) {
  std::string text = core::WordText(L, name);
  if (text != "*") return text;
  std::string last = World(L).images.shapeFile.currentFileName;
  if (core::HasExtension(last, ".TMP")) return last;
  const std::size_t slash = last.rfind('/');
  const std::size_t dot = last.rfind('.');
  // A dot counts only after the last slash, so "/set.1/bird" stays whole instead of being cut to
  // "/set".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) last.erase(dot);
  return last;
}

Node LoadImagePart(core::Interp& L, Node name, Node range) {
  if (core::CheckName(L, name) || core::CheckList(L, range)) return kNil;
  int first = 1;
  int count = kMaxPhases;
  if (range != kNil && !core::IsEmptyList(L, range)) {
    // Phases count from 1 in the range and from 0 in LoadShapeFile: [3 2] calls it with 2 and 2,
    // and [3] with 2 and kMaxPhases.
    first = core::IntegerInRange(L, core::ListFirst(L, range), 1, 32000);
    Node rest = core::ListRest(L, range);
    if (rest != kNil && !core::IsEmptyList(L, rest)) count = core::IntegerInRange(L, core::ListFirst(L, rest), 0, kMaxPhases);
    if (L.errors.code != 0) return kNil;
  }
  // LoadShapeFile receives no name, so the name must be in the shared state before the call. The
  // right side is worked out first, so "*" still sees the previous file.
  World(L).images.shapeFile.currentFileName = NameOrLastFile(L, name);
  return LoadShapeFile(L, first - 1, count);
}

Node LoadImageFiles(core::Interp& L, Node name, Node ranges) {
  core::Rooted roots(L, name, ranges);
  // The first element alone decides the form: [3 2] is one range, [[3 2] [7 1]] a list of ranges.
  // Nil, an empty list and a non-list also go to LoadImagePart, which checks them.
  if (!core::IsList(L, ranges) || ranges == kNil || core::IsEmptyList(L, ranges) ||
      !core::IsList(L, core::ListFirst(L, ranges)))
    return LoadImagePart(L, name, ranges);
  // The pictures are joined as they come, so that at most two wait on the
  // value stack; joining refuses more than 250 images.
  bool joined = false;
  Node r = ranges;
  roots.Add(r);
  for (; r != kNil && L.errors.code == 0; r = core::ListRest(L, r)) {
    Node part = LoadImagePart(L, name, core::ListFirst(L, r));
    // This breaks instead of returning because the pictures joined so far still lie on the value
    // stack; the PopValue after the loop takes them off.
    if (L.errors.code != 0) break;
    core::PushValue(L, part);
    if (joined) {
      Node both = core::ConcatWords(L, 2);
      if (L.errors.code != 0) return kNil;
      core::PushValue(L, both);
    }
    joined = true;
  }
  if (!joined) return L.errors.code != 0 ? kNil : World(L).turtles.emptyImage;
  Node result = core::PopValue(L);
  return L.errors.code != 0 ? kNil : result;
}

void SaveImageFile(core::Interp& L, Node name, Node picture) {
  if (core::CheckName(L, name) || core::CheckPicture(L, picture)) return;
  core::Rooted roots(L, name, picture);
  ShapeFileState& S = World(L).images.shapeFile;
  std::string text = core::WordText(L, name);
  // The name is recorded as given, and again once completed, so a name that cannot be completed is
  // already on record when the error is reported.
  S.currentFileName = text;
  // The clipboard word puts the shape file on the clipboard as "lgw" data,
  // where loadimage finds it.
  const bool clipboard = core::IsClipboardKeyword(L, text);
  if (!clipboard && !core::CompletePath(L, text, L.files.imagePath, ".lgw")) {
    ReportFileError(L, kFileErrorWrite);
    return;
  }
  S.currentFileName = text;
  // The shape is built in memory first, so the clipboard and the file get the same bytes and a
  // failed conversion touches neither.
  MemoryStream bytes;
  if (!WriteShapeFile(L, bytes, picture, L.workspace.options.maxImageColorBits)) {
    ReportFileError(L, kFileErrorWrite);
    return;
  }
  std::string_view data(reinterpret_cast<const char*>(bytes.Bytes().data()), bytes.Bytes().size());
  if (clipboard) {
    core::ClipboardService* board = L.host.Clipboard();
    if (!board || !board->SetClipboardData(kShapeClipboardFormat, data)) ReportFileError(L, kFileErrorWrite);
    return;
  }
  // The file is replaced only when all of it is written: a failure leaves
  // whatever was at the name as it was.
  if (!core::ReplaceFileContents(core::OsFileName(text), data)) ReportFileError(L, kFileErrorWrite);
}

void InstallShapeLoaders(core::Interp& L) {
  ShapeLoaders& loaders = World(L).turtles.shapes;
  loaders.loadShapeFile = [](core::Interp& L, std::string_view file) {
    ShapeFileState& S = World(L).images.shapeFile;
    // The loader works through the same current name as loadimage. Saving and restoring it keeps a
    // turtle's shape load from changing the file that "*" stands for.
    const std::string saved = S.currentFileName;
    S.currentFileName = std::string(file);
    Node shape = LoadShapeFile(L, 0, kMaxPhases);
    S.currentFileName = saved;
    return shape;
  };
  loaders.defaultShape = [](core::Interp& L) { return ReadDefaultShape(L); };
}

}  // namespace kestrawn::graphics
