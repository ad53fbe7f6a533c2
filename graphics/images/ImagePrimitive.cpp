// The image primitive's front end: reading the inputs onto the operand stack, matching operation words, and building the output.
#include "graphics/images/ImagePrimitive.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/library/WordListPrimitives.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/images/ImageEngine.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Error 36: a single input that is a text word.
constexpr std::uint16_t kErrWordForPicture = 0x0024;
// The first text of the local operation names; text 278 is DESTROY's.
constexpr std::uint16_t kLocalOperationTexts = 270;

using Operation = void (*)(Engine&);

// One row of the table: the capital letters a word is matched against and the function that runs
// on the operand stack.
struct Keyword {
  const char* name;
  Operation run;
};

// In the order in which words are matched; the index is the operation's.
constexpr std::array<Keyword, 30> kKeywords = {{
    {"LCO", OpSetLeftColour},   {"RCO", OpSetRightColour},  {"RAS", OpSetRaster},
    {"TPU", OpSetTransparentPut}, {"FON", OpSetFont},        {"WID", OpSetPenWidth},
    {"WBU", OpSetBevelWidth},   {"DFI", OpSetDiagonalFill}, {"DESTROY", OpDestroy},
    {"NEW", OpNew},             {"REP", OpReplace},         {"RED", OpReduce},
    {"HFL", OpHorizontalFlip},  {"VFL", OpVerticalFlip},    {"UBU", OpUpButton},
    {"DBU", OpDownButton},      {"CLE", OpClear},           {"TEX", OpText},
    {"PUT", OpPut},             {"UPU", OpUnionPut},        {"RES", OpResize},
    {"COP", OpCopy},            {"ROT", OpRotate},          {"TIL", OpTilt},
    {"HOT", OpHotSpot},         {"FIL", OpFill},            {"GET", OpGet},
    {"REC", OpRectangle},       {"ELL", OpEllipse},         {"LIN", OpLine},
}};
// DESTROY's index in kKeywords; it must follow the row if the table is reordered.
constexpr int kDestroy = 8;
// Index of PUT. The operations from here to the end of the table are refused unless two operands
// are waiting, so a new row's place decides whether that check applies to it.
constexpr int kFirstBinary = 18;

// The operation a word names, or -1. The whole word may be an operation's
// local name (when the local names are in use); otherwise its first three
// letters name it, except DESTROY, which must be written whole.
int MatchKeyword(const core::Interp& L, std::string word) {
  if (word.size() > 30) word.resize(30);
  for (char& c : word) c = static_cast<char>(core::UpCaseChar(static_cast<unsigned char>(c)));
  if (core::PrimitiveLanguage(L) == 1) {
    for (int i = 0; i < int(kKeywords.size()); ++i) {
      std::string local = core::FetchText(L, static_cast<std::uint16_t>(kLocalOperationTexts + i));
      for (char& c : local) c = static_cast<char>(core::UpCaseChar(static_cast<unsigned char>(c)));
      // A local name must match in full, and an empty text is skipped. The texts run parallel to
      // kKeywords, so the index found here also selects the operation.
      if (!local.empty() && local == word) return i;
    }
  }
  if (word.size() < 3) return -1;
  for (int i = 0; i < int(kKeywords.size()); ++i) {
    // "DES" or "DESTROYED" therefore matches nothing, where the other rows accept whatever follows
    // their three letters.
    if (i == kDestroy) {
      if (word == kKeywords[std::size_t(i)].name) return i;
    } else if (word.compare(0, 3, kKeywords[std::size_t(i)].name) == 0) {
      return i;
    }
  }
  return -1;
}

// The output: the images as one picture (copies of what came from an
// input), or a single colour.
Node BuildOutput(Engine& E) {
  core::Interp& L = E.L;
  OperandStack& stack = E.stack;
  const int n = stack.Size();
  bool allImages = true;
  bool anyBitmap = false;
  for (int i = 0; i < n; ++i) {
    if (stack.At(i).kind != OperandKind::Image) allImages = false;
    else if (!stack.At(i).image.Empty()) anyBitmap = true;
  }
  if (allImages) {
    // Empty images alone give the shared empty image; beside an image with a bitmap they are left
    // out of the picture.
    if (!anyBitmap) return E.W.turtles.emptyImage;
    std::vector<Node> images;
    // The roots refer to the vector's elements in place, so it must not reallocate while they are
    // registered; n is the most it can hold.
    images.reserve(std::size_t(n));
    core::Rooted roots(L);
    for (int i = 0; i < n; ++i) {
      EngineImage& operand = stack.At(i).image;
      if (operand.Empty()) continue;
      const EngineImage image = operand;
      OwnedBitmaps owned(E.W.gdi);
      if (image.created) {
        // The bitmaps move into the node.
        owned.bitmap = image.bitmap;
        owned.mask = image.mask;
        // Emptying the operand hands ownership over: otherwise the stack's destructor would delete
        // bitmaps that now belong to the node.
        operand = EngineImage{};
      } else {
        // The input picture keeps its own bitmaps, so the new node needs copies. A mask that
        // cannot be copied fails the whole output instead of yielding an opaque image.
        owned.bitmap = CopyBitmap(E.W.guarded, image.bitmap);
        if (owned.bitmap && image.mask) owned.mask = CopyMask(E.W.guarded, image.mask);
        if (!owned.bitmap || (image.mask && !owned.mask)) {
          core::SetError(L, kErrNoResources);
          return kNil;
        }
      }
      // A mask without a transparent pixel is dropped.
      if (auto mask = E.W.gdi.Get(owned.mask); mask && mask->AllZero()) {
        E.W.gdi.Delete(owned.mask);
        owned.mask = {};
      }
      images.push_back(kNil);
      images.back() = NewImageNode(L, owned, image.hotX, image.hotY, image.width, image.height);
      roots.Add(images.back());
    }
    return NewPictureOf(L, images);
  }
  if (n == 1 && stack.At(0).kind == OperandKind::Number) {
    const std::int32_t c = core::NumberToLongint(L, stack.At(0).number);
    if (L.errors.code != 0) return kNil;
    // Clipped as in PopColour: -5 becomes -1, 40 becomes 15, and -2 stays.
    return core::LongintWord(L, c < -2 ? -1 : std::min(c, 15));
  }
  if (n == 1 && stack.At(0).kind == OperandKind::Value) {
    ImageColour colour;
    // The list is read only to check it; the list itself is the output, so elements after the
    // third survive.
    if (!ReadColourList(L, stack.At(0).value, colour)) return kNil;
    return stack.At(0).value;
  }
  // What remains is an error: images mixed with other operands, or more than one number or list.
  core::SetError(L, kErrImageOrder);
  return kNil;
}

}  // namespace

// Stops after three elements, so [255 128 0 9] reads as 255 128 0. A list that ends sooner is an
// error naming the whole list, and [out] is set only on success.
bool ReadColourList(core::Interp& L, Node list, ImageColour& out) {
  std::int32_t rgb[3] = {0, 0, 0};
  Node e = list;
  core::Rooted roots(L, list, e);
  int i = 0;
  for (; i < 3 && e != kNil && !core::IsEmptyList(L, e); ++i, e = core::ListRest(L, e)) {
    Node element = core::ListFirst(L, e);
    core::NumberRecord r;
    // Parsed first so that a word that is no number gets its own error, apart from a number
    // outside 0..255.
    if (!core::ParseNumber(L, element, r)) {
      core::SetError(L, core::kErrNotANumber, element);
      return false;
    }
    rgb[i] = core::IntegerInRange(L, element, 0, 255);
    if (L.errors.code != 0) return false;
  }
  if (i < 3) {
    core::SetError(L, kErrNotAColour, list);
    return false;
  }
  out = {raster::Rgb(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2])), false};
  return true;
}

// The engine works on these settings by reference, so they outlast a call of image; this puts them
// back to their starting values.
void ResetImageEngine(core::Interp& L) {
  TurtleWorld& W = World(L);
  W.images.engine = ImageEngineSettings{};
  W.images.engine.raster = true;
}

// Runs the inputs in postfix order: pictures, lists and numbers are pushed, and a word runs its
// operation on the operands before it. What is left on the stack becomes the output.
Node ImagePrimitive(core::Interp& L, std::uint8_t given) {
  // Pictures only, or fewer than two inputs: word on pictures.
  bool allPictures = true;
  // Without inputs this stays true, and the call goes to ConcatWords with a count of 0.
  for (std::uint8_t i = 0; i < given; ++i) allPictures = allPictures && core::IsPicture(L, core::PeekValue(L, i));
  if (allPictures || given < 2) {
    if (given == 1 && !allPictures) {
      Node v = core::PopValue(L);
      core::SetError(L, core::IsList(L, v) ? core::kErrNotAWord : kErrWordForPicture, v);
      return kNil;
    }
    return core::ConcatWords(L, given);
  }

  TurtleWorld& W = World(L);
  OperandStack stack(L);
  Engine E{L, W, stack, W.images.engine, std::nullopt};
  Node result = kNil;
  // Peek index 0 is the last input, so counting down from given - 1 takes them in the order
  // written.
  for (int i = given - 1; i >= 0 && L.errors.code == 0; --i) {
    // The inputs are peeked, not popped: they stay on the value stack until the end, because
    // operands use their pictures' bitmaps without copying them.
    Node input = core::PeekValue(L, std::uint32_t(i));
    Operand operand;
    if (core::IsPicture(L, input)) {
      operand.kind = OperandKind::Image;
      operand.image.picture = input;
      // Only the first image of a picture is used. An empty picture still becomes an image
      // operand, one without a bitmap.
      if (PictureLength(L, input) > 0) {
        const ImageView v = ReadImage(L, PictureImage(L, input, 0));
        operand.image.bitmap = v.bitmap;
        operand.image.mask = v.mask;
        operand.image.hotX = v.hotX;
        operand.image.hotY = v.hotY;
        operand.image.width = v.width;
        operand.image.height = v.height;
      }
      stack.Push(operand);
      continue;
    }
    if (core::IsList(L, input)) {
      operand.kind = OperandKind::Value;
      operand.value = input;
      stack.Push(operand);
      continue;
    }
    // Numbers are tried before operation names, so a word that reads as a number is always an
    // operand.
    if (core::ParseNumber(L, input, operand.number)) {
      operand.kind = OperandKind::Number;
      stack.Push(operand);
      continue;
    }
    // This comes before matching, so a first input that is an unknown word gives the order error,
    // not the one for a bad input.
    if (stack.Size() == 0) {
      core::SetError(L, kErrImageOrder);
      break;
    }
    const int index = MatchKeyword(L, core::WordText(L, input));
    if (index < 0) {
      core::SetError(L, 0x0002, input);
      break;
    }
    if (index >= kFirstBinary && stack.Size() < 2) {
      core::SetError(L, kErrImageOrder);
      break;
    }
    // A result left from the previous operation would make Settle spare bitmaps that are no longer
    // held.
    E.result.reset();
    kKeywords[std::size_t(index)].run(E);
    stack.Settle(E.result ? &*E.result : nullptr);
  }
  if (L.errors.code == 0 && stack.Size() > 0) result = BuildOutput(E);
  // The result may be one of the inputs, such as a colour list, so it is rooted before they are
  // dropped.
  core::Rooted roots(L, result);
  core::DropValues(L, given);
  return L.errors.code == 0 ? result : kNil;
}

// ---- the operand stack ----

OperandStack::OperandStack(core::Interp& L) : L_(L), roots_(L) {
  for (Operand& o : slots_) {
    roots_.Add(o.value);
    roots_.Add(o.image.picture);
  }
}

OperandStack::~OperandStack() {
  // Covers an operation that was left before its own Settle; the operands still on the stack
  // follow.
  Settle(nullptr);
  for (int i = 0; i < size_; ++i)
    if (slots_[std::size_t(i)].kind == OperandKind::Image) Release(slots_[std::size_t(i)].image);
}

void OperandStack::Release(EngineImage& image) {
  if (!image.created) return;
  raster::GdiObjects& gdi = World(L_).gdi;
  if (image.bitmap) gdi.Delete(image.bitmap);
  if (image.mask) gdi.Delete(image.mask);
  // Clearing also resets [created], so a second Release of the same operand does nothing.
  image = EngineImage{};
}

bool OperandStack::Push(const Operand& operand) {
  if (size_ >= kCapacity) {
    core::SetError(L_, kErrImageOrder);
    return false;
  }
  slots_[std::size_t(size_++)] = operand;
  return true;
}

bool OperandStack::PushImage(const EngineImage& image) {
  Operand o;
  o.kind = OperandKind::Image;
  o.image = image;
  return Push(o);
}

bool OperandStack::PushNumber(const core::NumberRecord& number) {
  Operand o;
  o.kind = OperandKind::Number;
  o.number = number;
  return Push(o);
}

// Images from input pictures are not listed, which keeps Settle away from their bitmaps. The list
// has four places and no check, so an operation may pop at most four created images before Settle.
void OperandStack::Consume(const EngineImage& image) {
  if (image.created) consumed_[std::size_t(consumedCount_++)] = image;
}

bool OperandStack::PopImage(EngineImage& out) {
  if (size_ == 0 || slots_[std::size_t(size_ - 1)].kind != OperandKind::Image) {
    core::SetError(L_, kErrImageOrder);
    return false;
  }
  Operand& top = slots_[std::size_t(--size_)];
  out = top.image;
  Consume(out);
  // Popped slots remain registered as roots, so clearing them lets go of the picture node.
  top = Operand{};
  return true;
}

bool OperandStack::PopValue(Node& out) {
  if (size_ == 0 || slots_[std::size_t(size_ - 1)].kind != OperandKind::Value) {
    core::SetError(L_, kErrImageOrder);
    return false;
  }
  Operand& top = slots_[std::size_t(--size_)];
  // The slot stops rooting the list here; callers root their own variable before reading it, as
  // PopColour and PopIntegerList do.
  out = top.value;
  top = Operand{};
  return true;
}

bool OperandStack::PopNumberOperand(core::NumberRecord& out) {
  if (size_ == 0 || slots_[std::size_t(size_ - 1)].kind != OperandKind::Number) {
    core::SetError(L_, kErrImageOrder);
    return false;
  }
  Operand& top = slots_[std::size_t(--size_)];
  out = top.number;
  top = Operand{};
  return true;
}

bool OperandStack::PopInteger(int low, int high, int& out) {
  core::NumberRecord r;
  if (!PopNumberOperand(r)) return false;
  const std::int32_t n = core::NumberToLongint(L_, r);
  if (L_.errors.code != 0) return false;
  // With 0..255, 300 becomes 255 and -4 becomes 0. A number that fails to convert is an error and
  // is not clipped.
  out = std::clamp<std::int32_t>(n, low, high);
  return true;
}

bool OperandStack::PopReal(long double& out) {
  core::NumberRecord r;
  if (!PopNumberOperand(r)) return false;
  out = r.AsReal();
  return true;
}

bool OperandStack::PopColour(ImageColour& out) {
  if (size_ > 0 && slots_[std::size_t(size_ - 1)].kind == OperandKind::Number) {
    int n = 0;
    core::NumberRecord r;
    PopNumberOperand(r);
    const std::int32_t v = core::NumberToLongint(L_, r);
    if (L_.errors.code != 0) return false;
    n = v < -2 ? -1 : std::min<std::int32_t>(v, 15);
    // Both special colours set the flag; the colour beside it tells them apart, black for
    // transparent and white for inverted.
    if (n == -1) out = {raster::kBlack, true};
    else if (n == -2) out = {raster::kWhite, true};
    else out = {raster::StandardColor(n), false};
    return true;
  }
  Node list = kNil;
  if (!PopValue(list)) return false;
  core::Rooted roots(L_, list);
  return ReadColourList(L_, list, out);
}

bool OperandStack::PopIntegerList(std::vector<int>& out, int exact) {
  Node list = kNil;
  if (!PopValue(list)) return false;
  core::Rooted roots(L_, list);
  out.clear();
  const std::uint32_t n = core::ListLength(L_, list);
  // The length is judged before [exact]: with 4 asked for, a list of three gives 0x0002 and a list
  // of two gives 0x0805.
  if (n != 0 && n != 2 && n != 4) {
    core::SetError(L_, 0x0002, list);
    return false;
  }
  Node e = list;
  roots.Add(e);
  for (; e != kNil && !core::IsEmptyList(L_, e); e = core::ListRest(L_, e)) {
    out.push_back(core::IntegerInRange(L_, core::ListFirst(L_, e), -32767, 32767));
    if (L_.errors.code != 0) return false;
  }
  if (exact >= 0 && int(out.size()) != exact) {
    core::SetError(L_, kErrImageOrder);
    return false;
  }
  return true;
}

void OperandStack::Settle(const EngineImage* result) {
  raster::GdiObjects& gdi = World(L_).gdi;
  for (int i = 0; i < consumedCount_; ++i) {
    EngineImage& c = consumed_[std::size_t(i)];
    // Bitmap and mask are compared separately, so an operation that replaced just the mask keeps
    // its bitmap while the old mask is deleted.
    const bool bitmapKept = result && result->bitmap == c.bitmap;
    const bool maskKept = result && result->mask == c.mask;
    if (c.bitmap && !bitmapKept) gdi.Delete(c.bitmap);
    if (c.mask && !maskKept) gdi.Delete(c.mask);
    c = EngineImage{};
  }
  consumedCount_ = 0;
}

void OperandStack::ForgetBitmaps(const std::vector<std::uint16_t>& bitmaps, const std::vector<std::uint16_t>& masks) {
  auto holds = [](const std::vector<std::uint16_t>& v, std::uint16_t id) {
    return id != 0 && std::find(v.begin(), v.end(), id) != v.end();
  };
  for (int i = 0; i < size_; ++i) {
    Operand& o = slots_[std::size_t(i)];
    // Created images are passed over because their bitmaps belong to the stack, not to a picture.
    if (o.kind == OperandKind::Image && !o.image.created &&
        (holds(bitmaps, o.image.bitmap.id) || holds(masks, o.image.mask.id))) {
      // The operand keeps its place and its picture node but loses both handles, even if only one
      // was listed; later steps see an empty image.
      const Node picture = o.image.picture;
      o.image = EngineImage{};
      o.image.picture = picture;
    }
  }
}

}  // namespace kestrawn::graphics
