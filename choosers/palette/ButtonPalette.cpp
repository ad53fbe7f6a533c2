// The chooser palette's buttons: descriptions read into records, records
// applied to buttons, and buttons given back as their list form.
//
// Every Node below may move at a collection, so each one that waits across
// an allocation is rooted; pointers into nodes are taken only after the
// last allocation of a step.
#include "choosers/palette/ButtonPalette.h"

#include <algorithm>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "core/heap/Roots.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/reader/Reader.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/ImageEngine.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"

namespace kestrawn::choosers {

using core::kNil;
using core::Node;

namespace {

constexpr std::uint16_t kErrNoValue = 3;
constexpr raster::ColorRef kLightGrey = 0xC0C0C0;

// The elements of a list, nil and the empty list giving none.
std::vector<Node> Elements(const core::Interp& L, Node list) {
  std::vector<Node> out;
  if (core::IsEmptyList(L, list)) return out;
  for (Node n = list; n != kNil; n = core::At<core::ListNode>(L, n)->rest) {
    // The node's fields are packed: copied out, never bound by reference.
    const Node element = core::At<core::ListNode>(L, n)->first;
    out.push_back(element);
  }
  return out;
}

// The size of an image's colour bitmap, or of its fields when it has none.
void ImageBitmapSize(core::Interp& L, Node image, int& width, int& height) {
  graphics::ImageView view = graphics::ReadImage(L, image);
  width = view.width;
  height = view.height;
  if (auto bitmap = graphics::World(L).gdi.Get(view.bitmap)) {
    width = bitmap->Width();
    height = bitmap->Height();
  }
}

// A picture named by a description's first word: "name reads the first two
// phases of that shape file, :name takes the picture of that variable.
Node PictureOfSpec(core::Interp& L, Node word) {
  core::Rooted roots(L, word);
  std::string text = core::WordText(L, word);
  std::string name = text.substr(1);
  Node picture = kNil;
  if (text[0] == '"') {
    graphics::ShapeFileState& S = graphics::World(L).images.shapeFile;
    // LoadShapeFile takes its file name from the shared shape-file state, so the name is swapped
    // in for the call. It is put back before the error test, so a failed load leaves the current
    // file name as it was too.
    const std::string saved = S.currentFileName;
    S.currentFileName = name;
    picture = graphics::LoadShapeFile(L, 0, 2);
    S.currentFileName = saved;
    if (L.errors.code != 0) return kNil;
    // A file that holds no phase gives an empty picture, which no button can
    // show.
    if (graphics::PictureLength(L, picture) == 0) {
      core::SetError(L, kErrEmptyPicture, word);
      return kNil;
    }
    return picture;
  }
  return VariablePicture(L, name);
}

// An image without mask holding a copy of [face].
Node OpaqueImageOf(core::Interp& L, const raster::ColorBitmap& face) {
  graphics::TurtleWorld& W = graphics::World(L);
  graphics::OwnedBitmaps owned(W.gdi);
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(face.Width(), face.Height());
  if (!owned.bitmap) {
    core::SetError(L, graphics::kErrNoResources);
    return kNil;
  }
  *W.gdi.Get(owned.bitmap) = face;
  return graphics::NewImageNode(L, owned, 0, 0, face.Width(), face.Height());
}

// A face of the button: a copy of the image's colour bitmap.
std::shared_ptr<const raster::ColorBitmap> FaceOf(core::Interp& L, Node image) {
  auto pixels = graphics::World(L).gdi.Get(graphics::ReadImage(L, image).bitmap);
  if (!pixels) return nullptr;
  return std::make_shared<const raster::ColorBitmap>(*pixels);
}

// [image] itself when it has no mask, else a new opaque image whose
// transparent part is light grey.
Node FlattenedImage(core::Interp& L, Node image) {
  graphics::TurtleWorld& W = graphics::World(L);
  graphics::ImageView view = graphics::ReadImage(L, image);
  auto mask = W.gdi.Get(view.mask);
  if (!mask) return image;
  auto colour = W.gdi.Get(view.bitmap);
  graphics::OwnedBitmaps owned(W.gdi);
  // The new image takes the mask's size, not the colour bitmap's. Pixels the colour bitmap does
  // not reach stay grey or black, as the mask says.
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(mask->Width(), mask->Height());
  if (!owned.bitmap) {
    core::SetError(L, graphics::kErrNoResources);
    return kNil;
  }
  auto face = W.gdi.Get(owned.bitmap);
  for (int y = 0; y < face->Height(); ++y)
    for (int x = 0; x < face->Width(); ++x) {
      // A set mask bit means transparent. The colour is then combined by OR: over a set bit a
      // black pixel gives 0xC0C0C0, while over a clear bit 0x0000FF stays 0x0000FF. A transparent
      // pixel comes out plain grey only if the colour bitmap is black there.
      raster::ColorRef c = mask->Bit(x, y) ? kLightGrey : raster::kBlack;
      if (colour && x < colour->Width() && y < colour->Height()) c |= colour->Pixel(x, y);
      face->SetPixel(x, y, c);
    }
  return graphics::NewImageNode(L, owned, view.hotX, view.hotY, view.width, view.height);
}

// A list of numbers.
Node NumberList(core::Interp& L, std::initializer_list<std::int32_t> numbers) {
  core::ListBuilder list(L);
  for (std::int32_t n : numbers) list.Add(core::LongintWord(L, n));
  return list.FinishOrEmpty();
}

}  // namespace

Node VariablePicture(core::Interp& L, std::string_view name) {
  Node record = core::FindWordByName(L, name);
  Node value = kNil;
  if (record != kNil) value = core::At<core::WordRecord>(L, record)->value;
  // An unknown name and a known word without a value both arrive here with nil and give the same
  // error.
  if (value == kNil) {
    Node datum = core::MakeTextWord(L, name);
    core::SetError(L, kErrNoValue, datum);
    return kNil;
  }
  if (!core::IsPicture(L, value)) {
    core::SetError(L, kErrNotAPicture, value);
    return kNil;
  }
  if (core::IsEmptyPicture(L, value)) {
    core::SetError(L, kErrEmptyPicture, value);
    return kNil;
  }
  return value;
}

bool PrintWithin(core::Interp& L, Node value, std::size_t limit, std::string& out) {
  core::OutputSink& o = L.out;
  // The whole sink is saved and put back, so text it was already gathering and its mode and widths
  // survive this detour. The restore comes before the length test so that an error is raised with
  // the normal sink in place. A text of exactly limit characters passes, and out is untouched on
  // failure.
  const core::OutputSink saved = o;
  o.mode = core::kSinkMemory;
  o.memory.clear();
  o.limit = 0;
  o.foldWidth = static_cast<std::uint16_t>(limit + 2);
  core::PrintTop(L, value, false);
  std::string text = std::move(o.memory);
  o = saved;
  if (text.size() > limit) {
    core::SetError(L, kErrButtonTextTooLong, value);
    return false;
  }
  out = std::move(text);
  return true;
}

Node LoadButtonPicture(core::Interp& L, Node picture) {
  core::Rooted roots(L, picture);
  const int n = graphics::PictureLength(L, picture);
  if (n == 0) {
    core::SetError(L, kErrEmptyPicture, picture);
    return kNil;
  }
  Node faces[2] = {graphics::PictureImage(L, picture, 0), graphics::PictureImage(L, picture, n > 1 ? 1 : 0)};
  // Both images are rooted before the loop, since flattening the first one may allocate and move
  // the second.
  roots.Add(faces[0]);
  roots.Add(faces[1]);
  const bool same = n == 1;
  for (int i = 0; i < 2; ++i) {
    // With one image the second entry reuses the flattened first one, so the mask is not worked
    // through twice and both entries name the same image.
    if (i == 1 && same) {
      faces[1] = faces[0];
      break;
    }
    faces[i] = FlattenedImage(L, faces[i]);
    if (faces[i] == kNil) return kNil;
  }
  return graphics::NewPictureOf(L, faces);
}

// Buttons run down the first column and then down the second, each step leaving a gap of 2 after
// the button's size. With a width of 60, the top button of the second column gets x = -1 + 1 * 62
// = 61 and y = -1. The defaults must be set before Clear, which copies them into the current
// places.
ButtonPalette::ButtonPalette(ButtonSize size) : size_(size) {
  for (int k = 1; k <= kButtonCount; ++k) {
    PaletteButton& b = buttons_[k - 1];
    const int column = (k - 1) / kButtonsPerColumn, row = (k - 1) % kButtonsPerColumn;
    b.defaultX = static_cast<std::int16_t>(-1 + column * (size.width + 2));
    b.defaultY = static_cast<std::int16_t>(-1 + row * (size.height + 2));
  }
  Clear();
}

// The default places stay, since they depend on the size alone. A watching view hears of each
// button first and refits its width once at the end.
void ButtonPalette::Clear() {
  for (PaletteButton& b : buttons_) {
    b.up = nullptr;
    b.down = nullptr;
    b.hidden = false;
    b.label.clear();
    b.instruction.clear();
    b.x = b.defaultX;
    b.y = b.defaultY;
    b.w = static_cast<std::int16_t>(size_.width);
    b.h = static_cast<std::int16_t>(size_.height);
  }
  if (view_) {
    for (int k = 1; k <= kButtonCount; ++k) view_->ButtonChanged(k);
    view_->ButtonsChanged();
  }
}

// Testing up alone is enough for the faces, because Apply and Clear set up and down together. A
// button whose given geometry equals the defaults counts as default too.
bool ButtonPalette::IsDefault(int index) const {
  const PaletteButton& b = Button(index);
  return b.label.empty() && b.instruction.empty() && !b.up && !b.hidden && b.x == b.defaultX &&
         b.y == b.defaultY && b.w == size_.width && b.h == size_.height;
}

int ButtonPalette::ColumnsNeeded() const {
  for (int k = kButtonCount; k > kButtonsPerColumn; --k)
    if (!IsDefault(k)) return 2;
  return 1;
}

// The faces are made before the button is touched, so a failure leaves its old state whole. The
// heap picture is needed only during the call, as the button keeps its own pixel copies.
bool ButtonPalette::Apply(core::Interp& L, int index, const ButtonDef& def) {
  PaletteButton& b = buttons_[index - 1];
  std::shared_ptr<const raster::ColorBitmap> up, down;
  if (def.pictures != kNil) {
    // A picture without images would leave the button without a face.
    const int n = graphics::PictureLength(L, def.pictures);
    if (n > 0) up = FaceOf(L, graphics::PictureImage(L, def.pictures, 0));
    if (!up) {
      core::SetError(L, kErrEmptyPicture, def.pictures);
      return false;
    }
    // A single image makes down the same pointer as up. DefOf and ListForm compare these pointers
    // to decide whether to give back one image or two.
    down = n > 1 ? FaceOf(L, graphics::PictureImage(L, def.pictures, 1)) : up;
    if (!down) down = up;
  }
  b.hidden = false;
  b.up = up;
  b.down = down;
  b.label = def.pictures != kNil ? std::string() : def.label;
  b.instruction = def.instruction;
  // Without a given geometry the button keeps its present place and size. A width and height that
  // are both 0 hide it and leave the stored place and size alone; 10 10 0 20 does not hide it,
  // since only the width is 0. Each coordinate can ask for its default separately.
  if (def.geometryGiven) {
    if (def.w != 0 || def.h != 0) {
      b.x = def.x == kDefaultPlace ? b.defaultX : def.x;
      b.y = def.y == kDefaultPlace ? b.defaultY : def.y;
      b.w = def.w;
      b.h = def.h;
    } else {
      b.hidden = true;
    }
  }
  if (view_) view_->ButtonChanged(index);
  L.workspace.environmentModified = true;
  return true;
}

// Only the view is told; unlike Apply, this does not mark the environment modified. The
// coordinates are narrowed to 16 bits.
void ButtonPalette::MoveButton(int index, int x, int y) {
  PaletteButton& b = buttons_[index - 1];
  b.x = static_cast<std::int16_t>(x);
  b.y = static_cast<std::int16_t>(y);
  if (view_) view_->ButtonChanged(index);
}

ButtonDef ButtonPalette::DefOf(core::Interp& L, int index) const {
  const PaletteButton& b = Button(index);
  ButtonDef def;
  if (b.up) {
    Node images[2] = {kNil, kNil};
    // The first image waits here while the second is allocated, so both slots are rooted before
    // either is filled.
    core::Rooted roots(L, images[0], images[1]);
    images[0] = OpaqueImageOf(L, *b.up);
    if (images[0] != kNil && b.down != b.up) images[1] = OpaqueImageOf(L, *b.down);
    if (images[0] != kNil && (b.down == b.up || images[1] != kNil))
      def.pictures = graphics::NewPictureOf(L, std::span<const Node>(images, b.down == b.up ? 1 : 2));
  } else {
    def.label = b.label;
  }
  // The closing CR is dropped for editing, so "Go" and a CR gives "Go". Apply stores the
  // instruction as it comes and adds no CR itself.
  if (!b.instruction.empty()) def.instruction = b.instruction.substr(0, b.instruction.size() - 1);
  // Four zeros are the form that Apply reads back as hidden.
  if (b.hidden) {
    def.geometryGiven = true;
    def.x = def.y = def.w = def.h = 0;
  } else {
    def.geometryGiven =
        b.x != b.defaultX || b.y != b.defaultY || b.w != size_.width || b.h != size_.height;
    def.x = b.x;
    def.y = b.y;
    def.w = b.w;
    def.h = b.h;
  }
  return def;
}

ButtonDef ButtonPalette::EmptyDef() const {
  ButtonDef def;
  // The geometry counts as given so that Apply moves and resizes a changed button back instead of
  // leaving it where it was.
  def.geometryGiven = true;
  def.w = static_cast<std::int16_t>(size_.width);
  def.h = static_cast<std::int16_t>(size_.height);
  return def;
}

// Two shapes are read. In [Go home] the whole list is the label; in [[Go home] [Walks back] [5 7]]
// the elements are face, instruction and geometry. The button changes only in the final Apply, so
// a fault found earlier leaves it as it was.
bool ButtonPalette::ReadDescription(core::Interp& L, int index, Node description, Node whole) {
  ButtonDef def = EmptyDef();
  Node first = core::IsEmptyList(L, description) ? kNil : core::ListFirst(L, description);
  // Rooting def.pictures itself lets the field follow the picture through later allocations,
  // including the one it is assigned from.
  core::Rooted roots(L, description, whole, first, def.pictures);
  const bool wordsOnly = core::IsListOfWords(L, description);
  // This test comes before the one for plain words, since [:pic] is also a list of words and would
  // otherwise become the label ":pic".
  if (first != kNil && core::IsNonEmptyWord(L, first) && !core::IsPicture(L, first) &&
      (core::FirstChar(L, first) == '"' || core::FirstChar(L, first) == ':')) {
    def.pictures = PictureOfSpec(L, first);
    if (def.pictures == kNil) return false;
  } else if (wordsOnly) {
    if (!PrintWithin(L, description, kLabelLimit, def.label)) return false;
    return Apply(L, index, def);
  } else if (core::IsPicture(L, first)) {
    if (core::IsEmptyPicture(L, first)) {
      core::SetError(L, kErrEmptyPicture, first);
      return false;
    }
    def.pictures = first;
  } else if (!PrintWithin(L, first, kLabelLimit, def.label)) {
    return false;
  }
  if (def.pictures != kNil) {
    int width = 0, height = 0;
    // The size is taken from the first image before flattening, because a flattened image has its
    // mask's size. It replaces the default button size, and a geometry list read below may still
    // override it.
    ImageBitmapSize(L, graphics::PictureImage(L, def.pictures, 0), width, height);
    def.w = static_cast<std::int16_t>(width);
    def.h = static_cast<std::int16_t>(height);
    def.label.clear();
    def.pictures = LoadButtonPicture(L, def.pictures);
    if (def.pictures == kNil) return false;
  }
  // The instruction and the geometry, read from the rooted description
  // since the picture load may have moved its nodes.
  std::vector<Node> rest = Elements(L, description);
  if (rest.size() > 3) {
    core::SetError(L, kErrBadButtons, whole);
    return false;
  }
  Node instruction = rest.size() >= 2 ? rest[1] : kNil;
  Node geometry = rest.size() == 3 ? rest[2] : kNil;
  roots.Add(instruction);
  roots.Add(geometry);
  if (instruction != kNil) {
    if (!core::IsList(L, instruction)) {
      core::SetError(L, kErrBadButtons, whole);
      return false;
    }
    if (!core::IsEmptyList(L, instruction)) {
      if (!PrintWithin(L, instruction, kInstructionLimit, def.instruction)) return false;
      // The CR is added after the length check, so the stored instruction may be one character
      // longer than the limit.
      def.instruction += '\r';
    }
  }
  if (geometry != kNil) {
    if (!core::IsList(L, geometry) || Elements(L, geometry).size() > 4) {
      core::SetError(L, kErrBadButtons, whole);
      return false;
    }
    std::int16_t* fields[4] = {&def.x, &def.y, &def.w, &def.h};
    // The list is read again for each number because converting one may allocate and move the
    // nodes. Missing numbers leave their fields alone: [5 7] sets only the place and keeps the
    // default or picture size. The range fits the 16-bit fields.
    for (std::size_t i = 0; i < 4 && L.errors.code == 0; ++i) {
      std::vector<Node> numbers = Elements(L, geometry);
      if (i >= numbers.size()) break;
      std::int32_t n = core::IntegerInRange(L, numbers[i], -32767, 32767);
      if (L.errors.code != 0) return false;
      *fields[i] = static_cast<std::int16_t>(n);
    }
  }
  return Apply(L, index, def);
}

void ButtonPalette::SetButtons(core::Interp& L, int index, Node descriptions) {
  core::Rooted roots(L, descriptions);
  if (index != 0) {
    if (!core::IsList(L, descriptions)) core::SetError(L, kErrBadButtons, descriptions);
    else ReadDescription(L, index, descriptions, descriptions);
  } else {
    int i = 0;
    // The cursor is rooted as well as the list, since reading a description allocates. An empty
    // list skips the loop with i at 0, so every button is emptied below.
    Node rest = core::IsEmptyList(L, descriptions) ? kNil : descriptions;
    roots.Add(rest);
    for (; rest != kNil; rest = core::ListRest(L, rest)) {
      ++i;
      Node description = core::ListFirst(L, rest);
      if (i > kButtonCount || !core::IsList(L, description)) {
        core::SetError(L, kErrBadButtons, descriptions);
        break;
      }
      if (!ReadDescription(L, i, description, descriptions)) break;
    }
    // After three good descriptions i is 3, and buttons 4 onwards are emptied. After an error the
    // remaining buttons keep their state.
    if (L.errors.code == 0)
      for (int k = i + 1; k <= kButtonCount; ++k) Apply(L, k, EmptyDef());
  }
  // The view is told even after an error, as buttons before the faulty description may already
  // have changed.
  if (view_) view_->ButtonsChanged();
  L.workspace.environmentModified = true;
}

// Nil means either a default button or an error, so the caller must look at the error code to tell
// them apart.
Node ButtonPalette::ListForm(core::Interp& L, int index) {
  if (IsDefault(index)) return kNil;
  const PaletteButton& b = Button(index);
  Node face = kNil, instruction = kNil, geometry = kNil;
  core::Rooted roots(L, face, instruction, geometry);
  const bool picture = static_cast<bool>(b.up);
  if (picture) {
    Node images[2] = {kNil, kNil};
    core::Rooted imageRoots(L, images[0], images[1]);
    const bool two = b.down != b.up;
    images[0] = OpaqueImageOf(L, *b.up);
    if (images[0] == kNil) return kNil;
    if (two) {
      images[1] = OpaqueImageOf(L, *b.down);
      if (images[1] == kNil) return kNil;
    }
    face = graphics::NewPictureOf(L, std::span<const Node>(images, two ? 2 : 1));
  } else {
    face = core::ParseStringToList(L, b.label);
    if (L.errors.code != 0) return kNil;
  }
  if (!b.instruction.empty()) {
    instruction = core::ParseTextToList(L, b.instruction);
    if (L.errors.code != 0) return kNil;
  }
  if (b.hidden) geometry = NumberList(L, {0, 0, 0, 0});
  else if (b.x != b.defaultX || b.y != b.defaultY || b.w != size_.width || b.h != size_.height)
    geometry = NumberList(L, {b.x, b.y, b.w, b.h});
  // A plain label goes out in the short form, such as [Go home], which ReadDescription takes as a
  // label. Any instruction, geometry or picture needs the long form with the face as its first
  // element.
  if (instruction == kNil && geometry == kNil && !picture && core::IsListOfWords(L, face)) return face;
  core::ListBuilder list(L);
  list.Add(face);
  // The geometry must be the third element, so an empty list stands in for a missing instruction.
  if (instruction != kNil || geometry != kNil) list.Add(instruction != kNil ? instruction : L.emptyList);
  if (geometry != kNil) list.Add(geometry);
  return list.FinishOrEmpty();
}

Node ButtonPalette::Buttons(core::Interp& L, int index) {
  if (index != 0) return ListForm(L, index);
  int last = 0;
  // Default buttons after the last changed one are left out, and those before it become empty
  // lists to keep the positions. If only buttons 1 and 4 are changed, the answer has four
  // elements, the second and third empty.
  for (int k = kButtonCount; k >= 1 && last == 0; --k)
    if (!IsDefault(k)) last = k;
  if (last == 0) return kNil;
  core::ListBuilder list(L);
  for (int k = 1; k <= last; ++k) {
    Node form = ListForm(L, k);
    if (L.errors.code != 0) return kNil;
    list.Add(form == kNil ? L.emptyList : form);
  }
  return list.FinishOrEmpty();
}

}  // namespace kestrawn::choosers
