// Boxes: box mode, setbox and getbox, rendering, refreshing and the print-to boxes.
#include "graphics/boxes/Boxes.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/boxes/BoxLayout.h"
#include "graphics/boxes/Sliders.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/images/Pictures.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;
using core::NumberRecord;

namespace {

// The box properties of setbox and getbox, with the numbers of their local
// names.
enum Property : int { kPp, kSize, kTitle, kFrame, kBg, kEdit, kOffset, kMargin, kFrom, kAsize, kMouse, kCount };
// The English name is accepted in any language setting; text is the number that FetchText turns
// into the local name.
struct PropertyName {
  const char* english;
  std::uint16_t text;
};
// Indexed by Property, so the rows must stand in the enum's order. A property added to the enum
// without a row here would leave a null English name, and PropertyOf would compare with it.
constexpr std::array<PropertyName, kCount> kProperties = {{{"pp", 258},
                                                           {"size", 250},
                                                           {"title", 252},
                                                           {"frame", 253},
                                                           {"bg", 255},
                                                           {"edit", 254},
                                                           {"offset", 256},
                                                           {"margin", 257},
                                                           {"from", 251},
                                                           {"asize", 259},
                                                           {"mouse", 260}}};
constexpr std::size_t kPropertyNameMax = 30;

// Cuts the name to its first kPropertyNameMax characters, then lowers it. Typed names and local
// names both pass through here, so the two sides of a comparison in PropertyOf are cut and lowered
// alike.
std::string Lowered(std::string_view s) {
  std::string out(s.substr(0, std::min(s.size(), kPropertyNameMax)));
  for (char& c : out) c = static_cast<char>(core::LowCaseChar(static_cast<std::uint8_t>(c)));
  return out;
}

// The property a lowered name stands for, or -1.
int PropertyOf(core::Interp& L, const std::string& name) {
  // For each property the English name is tried before the local one, so English names keep
  // working while the language is local.
  for (int i = 0; i < kCount; ++i) {
    if (name == kProperties[i].english) return i;
    if (L.dict.language == core::kLocal) {
      const std::string local = Lowered(core::FetchText(L, kProperties[i].text));
      // An empty local text is skipped; otherwise an empty name would match it.
      if (!local.empty() && name == local) return i;
    }
  }
  return -1;
}

// The name getbox answers for a property.
Node PropertyNameWord(core::Interp& L, int p) {
  if (L.dict.language == core::kLocal) {
    const std::string local = core::FetchText(L, kProperties[p].text);
    // The local name goes out in its own case. PropertyOf lowers both sides, so the word can still
    // be given back to setbox.
    if (!local.empty()) return core::MakeTextWord(L, local);
  }
  return core::MakeTextWord(L, kProperties[p].english);
}

// The byte holds the mode in its kBoxModeMask bits and the title, frame and edit switches in
// others. Code that rewrites the byte of a box must leave some bit set, or the box turns into a
// plain turtle.
bool IsBox(const TurtleRecord* t) { return t->boxByte != 0; }
int ModeOf(const TurtleRecord* t) { return t->boxByte & kBoxModeMask; }
// Equal limits mean that no range is set. Such a box does not count as a slider here, and
// BoxHitTest makes the same test before it looks for a thumb.
bool IsSlider(const TurtleRecord* t) { return ModeOf(t) == kBoxSlider && t->sliderMin != t->sliderMax; }

// The bit on the dictionary entry makes an assignment look for a box: BoxOfEntry gives up at once
// when it is clear.
void SetBoxBit(core::Interp& L, Node entry, bool on) {
  auto* r = core::At<core::WordRecord>(L, entry);
  if (on) r->flags |= core::kFlagBoxBound;
  else r->flags &= ~core::kFlagBoxBound;
}

// The error state put aside while a box reads its value, so that a pending
// error (a stop request) survives whatever the reading sets.
class SavedErrorState {
 public:
  // The old state is copied before code and datum are cleared. Members are initialised in the
  // order of their declaration, so root_, declared last, sees a filled datum_ and keeps that node
  // alive until the destructor hands it back.
  explicit SavedErrorState(core::Interp& L)
      : L_(L), code_(L.errors.code), datum_(L.errors.datum), primitive_(L.errors.primitive), name_(L.errors.name),
        root_(L, datum_) {
    L.errors.code = 0;
    L.errors.datum = kNil;
  }
  // Overwrites whatever error the reading left, also when the reading went well.
  ~SavedErrorState() {
    L_.errors.code = code_;
    L_.errors.datum = datum_;
    L_.errors.primitive = primitive_;
    L_.errors.name = name_;
  }
  SavedErrorState(const SavedErrorState&) = delete;
  SavedErrorState& operator=(const SavedErrorState&) = delete;

 private:
  core::Interp& L_;
  std::uint16_t code_;
  Node datum_;
  std::uint16_t primitive_;
  std::string name_;
  core::Rooted root_;
};

}  // namespace

// Answers a reference into the world, so the grab point and the pressed part that BoxHitTest
// stores are still there when BoxThumbDrag or BoxArrowClick runs.
BoxState& BoxesOf(core::Interp& L) { return World(L).boxes; }

bool BoxIntegerValue(core::Interp& L, Node value, std::int32_t& out) {
  // Stands before the parse and the conversion, since either may set an error that must not
  // outlive this call.
  SavedErrorState saved(L);
  NumberRecord r;
  // On false, out is not written; the slider operations then put in a value of their own.
  if (value == kNil || !core::IsWord(L, value) || core::IsPicture(L, value) || !core::ParseNumber(L, value, r))
    return false;
  // A real beyond the integers saturates: it still lies beyond the range.
  out = r.IsInteger() ? r.IntegerValue() : core::NumberToLongint(L, r);
  return true;
}

// ---- box mode ----

void SetBoxMode(core::Interp& L, Node turtle, bool on, int mode, bool ownBatch) {
  if (turtle == kNil) return;
  core::Rooted root(L, turtle);
  // SetBoxModePrimitive passes false because it has already opened one batch around all its
  // turtles; MakeTextBox passes true.
  if (ownBatch) BeginTurtleBatch(L);
  TurtleRecord* t = TurtleAt(L, turtle);
  // A change between turtle and box goes through a full rebuild. A box that stays a box can at
  // most get another mode, in the branch further down, and a turtle told to be a turtle is left
  // alone.
  if (IsBox(t) != on) {
    // The old image is erased while the record still describes it. The record is then looked up
    // again, as it is after later calls that may work on the heap; do not carry the pointer across
    // them.
    EraseTurtleImage(L, turtle);
    t = TurtleAt(L, turtle);
    t->boxByte = on ? 1 : 0;
    // The empty image stands in until a picture or a turtle shape is ready. Size, background,
    // offset, range and margin start from zero in both directions, so nothing of an earlier box
    // comes back when a turtle is made a box again.
    t->shape = TurtleSetOf(L).emptyImage;
    t->boxCols = t->boxRows = t->boxBackground = 0;
    t->boxOffset = t->sliderMin = t->sliderMax = 0;
    t->boxMargin = 0;
    t->boxActualCols = t->boxActualRows = 0;
    // A copy of the name, used for the dictionary lookups after the record pointer has been given
    // up.
    const std::string name(TurtleName(t));
    if (on) {
      Node entry = core::InternWord(L, name);
      core::Rooted entryRoot(L, entry);
      t = TurtleAt(L, turtle);
      if (entry != kNil) {
        SetBoxBit(L, entry, true);
        // With mode 0 the byte stays 1 as set above. Otherwise the whole byte is the mode, so
        // title, frame and editing start switched on; the two output modes also start with offset
        // -1 instead of 0.
        if (mode != 0) {
          t->boxByte = static_cast<std::uint8_t>(mode);
          if (mode == kBoxOutput || mode == kBoxOutputColour) t->boxOffset = -1;
        }
        // Rendered in full, not as a refresh, because the box has no picture of its own yet that a
        // slider could keep.
        Node shape = RenderBox(L, turtle, false, entry);
        TurtleAt(L, turtle)->shape = shape;
      } else {
        // Without a dictionary entry there is no variable to show, so the turtle stays a turtle
        // and gets its shape back below.
        t->boxByte = 0;
      }
    } else if (Node entry = core::FindWordByName(L, name); entry != kNil) {
      // The word is looked up and not interned here: switching a box off needs no new word.
      SetBoxBit(L, entry, false);
    }
    t = TurtleAt(L, turtle);
    // Reached after switching off and also after a failed switching on. The shape comes from the
    // template turtle; if that has none, the empty image stays.
    if (!IsBox(t)) {
      if (Node shape = TurtleAt(L, L.turtleTemplate)->shape; shape != kNil) t->shape = shape;
      RebuildColouredShape(L, turtle);
    }
    DrawTurtleImage(L, turtle);
  } else if (on && mode != 0 && ModeOf(t) != mode && !(ModeOf(t) == kBoxOutputColour && mode == kBoxOutput)) {
    // An existing box gets another mode and keeps its switches. The condition spares a
    // kBoxOutputColour box that is asked for kBoxOutput, as MakeTextBox does, so printing to it
    // does not take its mode away.
    EraseTurtleImage(L, turtle);
    t = TurtleAt(L, turtle);
    t->boxByte = static_cast<std::uint8_t>((t->boxByte & ~kBoxModeMask) | mode);
    // An offset that is not 0 was chosen earlier and is kept.
    if (t->boxOffset == 0) t->boxOffset = -1;
    DrawTurtleImage(L, turtle);
  }
  if (ownBatch) FlushTurtleBatch(L);
}

void SetBoxModePrimitive(core::Interp& L, Node truth) {
  // The input is tested before the batch opens, so a wrong one changes no turtle and leaves no
  // batch open.
  const bool on = core::TestTruth(L, truth);
  if (L.errors.code != 0) return;
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& t) { SetBoxMode(L, t, on, 0, false); });
  FlushTurtleBatch(L);
}

bool IsTextBox(core::Interp& L, std::string_view name) {
  Node t = FindTurtle(L, name);
  return t != kNil && IsBox(TurtleAt(L, t));
}

bool MakeTextBox(core::Interp& L, std::string_view name) {
  Node t = FindTurtle(L, name);
  // False means that no turtle has this name. A plain turtle found by name is turned into an
  // output box.
  if (t == kNil) return false;
  SetBoxMode(L, t, true, kBoxOutput, true);
  return true;
}

// ---- setbox ----

namespace {

// The given flags are needed because 0 is a legal value for many of these fields; a field counts
// only when its flag is set. If a property comes twice in the list, the later value wins.
struct BoxSettings {
  bool given[kCount] = {};
  int mode = 0, cols = 0, rows = 0, min = 0, max = 0, title = 0, frame = 0, edit = 0, bg = 0, offset = 0,
      margin = 0;
};

// Reads one property's value into [s]; false with the error set.
bool ReadProperty(core::Interp& L, int p, Node value, BoxSettings& s) {
  // Reads two numbers, with the empty list standing for 0 and 0. Values outside the limits are
  // clamped and not refused: size [120 5] becomes 99 and 5. GetNumberPair answers true on failure,
  // hence the early false.
  auto pair = [&](int& a, int& b, int low, int high) {
    if (core::IsEmptyList(L, value)) {
      a = b = 0;
      return true;
    }
    NumberRecord x, y;
    if (core::GetNumberPair(L, value, x, y)) return false;
    a = std::clamp(core::NumberToLongint(L, x, value), low, high);
    b = std::clamp(core::NumberToLongint(L, y, value), low, high);
    return L.errors.code == 0;
  };
  auto integer = [&](int& out, int low, int high) {
    out = core::IntegerInRange(L, value, low, high);
    return L.errors.code == 0;
  };
  switch (p) {
    case kSize: return pair(s.cols, s.rows, 0, 99);
    case kFrom:
      if (!pair(s.min, s.max, -32767, 32767)) return false;
      // A range that is empty or reversed is stored as 0 and 0, the mark for no range. So from [10
      // 3] gives 0 and 0, and SetBoxProperties turns that into 1 to 10 for a slider.
      if (s.min >= s.max) s.min = s.max = 0;
      return true;
    case kTitle: return integer(s.title, 0, 1);
    case kFrame: return integer(s.frame, 0, 1);
    case kEdit: return integer(s.edit, 0, 1);
    case kBg: {
      int bg = 0;
      if (!integer(bg, -1, 15)) return false;
      // Stored shifted by one so that a zeroed record means colour 15: 15 is stored as 0, -1 as
      // 255, 0 as 1 and 7 as 8. PropertyValue undoes this, and the two must change together.
      s.bg = bg == 15 ? 0 : bg == -1 ? 255 : bg + 1;
      return true;
    }
    case kOffset: return integer(s.offset, -1000, 1000);
    case kMargin: return integer(s.margin, -99, 99);
    // The mode cannot be 0 here, so setting it cannot turn a box into a plain turtle.
    case kPp: return integer(s.mode, 1, 6);
    default: return false;
  }
}

}  // namespace

void SetBoxProperties(core::Interp& L, Node list) {
  if (core::CheckList(L, list) || core::IsEmptyList(L, list)) return;
  BoxSettings s;
  // The whole list is read into s before a turtle is touched, so an error in the third pair leaves
  // the first two without effect. Each round takes a name and a value.
  for (Node n = list; n != kNil;) {
    Node name = core::ListFirst(L, n);
    if (core::CheckName(L, name)) return;
    Node rest = core::ListRest(L, n);
    if (rest == kNil) {
      core::SetError(L, core::kErrBadForOrLet, n);
      return;
    }
    const int p = PropertyOf(L, Lowered(core::WordText(L, name)));
    // These two report the drawn box and can be read with getbox but not set.
    if (p < 0 || p == kAsize || p == kMouse) {
      core::SetError(L, kErrNotAnOption, name);
      return;
    }
    if (!ReadProperty(L, p, core::ListFirst(L, rest), s)) return;
    s.given[p] = true;
    n = core::ListRest(L, rest);
  }

  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& turtle) {
    TurtleRecord* t = TurtleAt(L, turtle);
    // Leaves this turtle and goes on to the next active one.
    if (!IsBox(t)) return;
    // Changes are gathered in copies first, so that they can be compared with the record before
    // anything is erased.
    std::uint8_t byte = t->boxByte;
    // The bits say that a part is missing: frame 0 sets kBoxNoFrame and frame 1 clears it.
    auto setBit = [&](std::uint8_t bit, int shown) { byte = shown ? byte & ~bit : byte | bit; };
    if (s.given[kPp]) byte = static_cast<std::uint8_t>((byte & ~kBoxModeMask) | s.mode);
    if (s.given[kFrame]) setBit(kBoxNoFrame, s.frame);
    if (s.given[kTitle]) setBit(kBoxNoTitle, s.title);
    if (s.given[kEdit]) setBit(kBoxNotEditable, s.edit);
    std::uint8_t bg = s.given[kBg] ? static_cast<std::uint8_t>(s.bg) : t->boxBackground;
    // A box that becomes a slider gets defaults for what the list left out: background 8, which
    // getbox reports as 7, if none was set, and no editing. A box that is already a slider keeps
    // its settings.
    if (s.given[kPp] && s.mode == kBoxSlider && ModeOf(t) != kBoxSlider) {
      if (!s.given[kBg] && t->boxBackground == 0) bg = 8;
      if (!s.given[kEdit]) byte |= kBoxNotEditable;
    }
    const int cols = s.given[kSize] ? s.cols : t->boxCols, rows = s.given[kSize] ? s.rows : t->boxRows;
    int min = s.given[kFrom] ? s.min : t->sliderMin, max = s.given[kFrom] ? s.max : t->sliderMax;
    const int offset = s.given[kOffset] ? s.offset : t->boxOffset;
    const int margin = s.given[kMargin] ? s.margin : t->boxMargin;
    // A setbox that repeats the present settings ends here without erasing or rendering.
    const bool changes = byte != t->boxByte || bg != t->boxBackground || cols != t->boxCols ||
                         rows != t->boxRows || min != t->sliderMin || max != t->sliderMax ||
                         offset != t->boxOffset || margin != t->boxMargin;
    if (!changes) return;
    EraseTurtleImage(L, turtle);
    t = TurtleAt(L, turtle);
    // A slider needs two different limits, since its geometry divides by their distance.
    if ((byte & kBoxModeMask) == kBoxSlider && min == max) {
      min = 1;
      max = 10;
    }
    t->boxByte = byte;
    t->boxBackground = bg;
    // The limits in ReadProperty make these narrowing casts lossless: sizes reach 99, range ends
    // 32767 either way, offsets 1000 and margins 99.
    t->boxCols = static_cast<std::uint8_t>(cols);
    t->boxRows = static_cast<std::uint8_t>(rows);
    t->sliderMin = static_cast<std::int16_t>(min);
    t->sliderMax = static_cast<std::int16_t>(max);
    t->boxOffset = static_cast<std::int16_t>(offset);
    t->boxMargin = static_cast<std::int8_t>(margin);
    Node entry = core::InternWord(L, std::string(TurtleName(t)));
    if (entry != kNil) {
      core::Rooted entryRoot(L, entry);
      // Set again on each change, because BoxOfEntry may have cleared it.
      SetBoxBit(L, entry, true);
      // Rendered in full, since size, range or colours of a slider may have changed as well.
      Node shape = RenderBox(L, turtle, false, entry);
      TurtleAt(L, turtle)->shape = shape;
    }
    DrawTurtleImage(L, turtle);
  });
  FlushTurtleBatch(L);
}

// ---- getbox ----

namespace {

Node Pair(core::Interp& L, int a, int b) {
  return core::MakeNumberPair(L, NumberRecord::Integer(a), NumberRecord::Integer(b));
}

// Works out the character cell under the last mouse position, counted from 1 and starting 2 pixels
// inside the bounds. With characters 8 pixels wide, dx 17 gives 17 / 8 + 1, column 3.
Node MouseCell(core::Interp& L, const TurtleRecord* t) {
  const BoxMetrics& m = BoxesOf(L).metrics;
  const int dx = L.io.text.lastMouseX - (t->bounds.left + 2);
  int dy = L.io.text.lastMouseY - (t->bounds.top + 2);
  const bool shown = t->visible && t->phase != 0 && t->shape != TurtleSetOf(L).emptyImage;
  if (!shown || dx < 0 || dy < 0) return core::EmptyListNode(L);
  const int column = dx / m.charWidth + 1;
  // The title bar is taken off the height unless the title is switched off or the box is a
  // vertical slider, which has none. A point on the bar then has a negative dy and is reported as
  // row 0.
  if ((t->boxByte & kBoxNoTitle) == 0 && !(IsSlider(t) && IsVerticalSlider(*t))) dy -= m.titleHeight;
  const int row = dy < 0 ? 0 : dy / m.charHeight + 1;
  // Row 0 passes on purpose of the title; the column must lie within the drawn columns there too.
  if (column < 1 || column > t->boxActualCols || row > t->boxActualRows) return core::EmptyListNode(L);
  return Pair(L, column, row);
}

Node PropertyValue(core::Interp& L, Node turtle, int p) {
  const TurtleRecord* t = TurtleAt(L, turtle);
  switch (p) {
    case kPp: return core::LongintWord(L, ModeOf(t));
    case kSize: return Pair(L, t->boxCols, t->boxRows);
    case kAsize: return Pair(L, t->boxActualCols, t->boxActualRows);
    case kMouse: return MouseCell(L, t);
    case kTitle: return core::LongintWord(L, (t->boxByte & kBoxNoTitle) ? 0 : 1);
    case kFrame: return core::LongintWord(L, (t->boxByte & kBoxNoFrame) ? 0 : 1);
    case kEdit: return core::LongintWord(L, (t->boxByte & kBoxNotEditable) ? 0 : 1);
    case kBg:
      // The reverse of the storing in ReadProperty: 0 gives 15, 255 gives -1 and 8 gives 7.
      return core::LongintWord(L, t->boxBackground == 0 ? 15 : t->boxBackground == 255 ? -1 : t->boxBackground - 1);
    case kOffset: return core::LongintWord(L, t->boxOffset);
    case kMargin: return core::LongintWord(L, t->boxMargin);
    case kFrom: return Pair(L, t->sliderMin, t->sliderMax);
    default: return kNil;
  }
}

}  // namespace

Node GetBoxProperties(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 0, 1)) {
    // The inputs are still on the value stack when their number is wrong, so they are removed
    // before leaving.
    core::DropValues(L, given);
    return kNil;
  }
  Node input = given == 1 ? core::PopValue(L) : kNil;
  core::Rooted inputRoot(L, input);
  // kCount is no property and stands for all of them; no input and an empty list both leave it so.
  int p = kCount;  // all
  if (given == 1 && !core::IsEmptyList(L, input)) {
    if (core::CheckName(L, input)) return kNil;
    p = PropertyOf(L, Lowered(core::WordText(L, input)));
    if (p < 0) {
      core::SetError(L, kErrNotAnOption, input);
      return kNil;
    }
  }
  Node turtle = kNil;
  if (!CurrentTurtle(L, turtle)) return kNil;
  core::Rooted root(L, turtle);
  // A plain turtle is no error and answers the empty list.
  if (!IsBox(TurtleAt(L, turtle))) return core::EmptyListNode(L);
  if (p != kCount) return PropertyValue(L, turtle, p);
  // The two properties that setbox refuses are left out, so the names in this list are ones it
  // accepts.
  constexpr int kAll[] = {kPp, kSize, kTitle, kFrame, kBg, kEdit, kOffset, kMargin, kFrom};
  std::uint32_t n = 0;
  for (int q : kAll) {
    // Names and values wait on the value stack while later ones are made; n counts both, 18 for
    // the nine properties.
    core::PushValue(L, PropertyNameWord(L, q));
    core::PushValue(L, PropertyValue(L, turtle, q));
    n += 2;
  }
  return core::MakeListFromStack(L, n);
}

// ---- refreshing ----

namespace {

// Renders the box [turtle] again from [entry] and draws it; the caller has
// checked that no batch is open.
void RedrawBox(core::Interp& L, Node turtle, Node entry, bool render, bool show) {
  core::Rooted root(L, turtle, entry);
  BeginTurtleBatch(L);
  EraseTurtleImage(L, turtle);
  // Set between erasing and drawing, so a hidden box appears with the draw below.
  if (show) TurtleAt(L, turtle)->visible = 1;
  if (render) {
    Node shape = RenderBox(L, turtle, true, entry);
    TurtleAt(L, turtle)->shape = shape;
  }
  DrawTurtleImage(L, turtle);
  FlushTurtleBatch(L);
}

// The box of [entry]'s name, or nil; a name whose box has gone loses its
// box bit.
Node BoxOfEntry(core::Interp& L, Node entry) {
  // The bit is tested before the search by name, so assigning to a word without a box costs no
  // search.
  if ((core::At<core::WordRecord>(L, entry)->flags & core::kFlagBoxBound) == 0) return kNil;
  Node t = FindTurtle(L, core::RecordName(L, entry));
  if (t == kNil || !IsBox(TurtleAt(L, t))) {
    // The bit may outlast its box, for instance when the turtle is gone; it is cleared here at the
    // next assignment.
    SetBoxBit(L, entry, false);
    return kNil;
  }
  return t;
}

}  // namespace

void RefreshBoxesOf(core::Interp& L, Node entry) {
  Node t = BoxOfEntry(L, entry);
  if (t == kNil) return;
  // While a batch is open the box is only requested by name, and no second batch is started inside
  // the first.
  if (BatchOpen(L)) {
    RequestBoxRender(L, std::string(TurtleName(TurtleAt(L, t))));
    return;
  }
  RedrawBox(L, t, entry, true, false);
}

void SetBoxVariable(core::Interp& L, std::string_view name, Node value) {
  core::Rooted root(L, value);
  Node entry = core::FindWordByName(L, name);
  if (entry != kNil) {
    // Must be read before the value is written, since it decides whether the word is reported as
    // changed or as new.
    const bool had = core::At<core::WordRecord>(L, entry)->value != kNil;
    core::At<core::WordRecord>(L, entry)->value = value;
    if (had) core::NoteChanged(L, entry, core::Thing::Value);
    else core::NoteAppeared(L, entry, core::Thing::Value);
  }
  Node t = FindTurtle(L, name);
  if (t == kNil || !IsBox(TurtleAt(L, t))) return;
  // The request is made even if no dictionary word was found above.
  RequestBoxRender(L, std::string(TurtleName(TurtleAt(L, t))));
}

Node BoxEditRequest(core::Interp& L, Node box) {
  if (box == kNil || BatchOpen(L)) return kNil;
  const TurtleRecord* t = TurtleAt(L, box);
  if (!IsBox(t) || (t->boxByte & kBoxNotEditable) != 0) return kNil;
  Node entry = core::FindWordByName(L, TurtleName(t));
  // The entry must still carry the box bit; a word that merely shares the name is not enough.
  if (entry == kNil || (core::At<core::WordRecord>(L, entry)->flags & core::kFlagBoxBound) == 0) return kNil;
  // A box that shows a picture is not opened in the editor.
  if (core::IsPicture(L, core::At<core::WordRecord>(L, entry)->value)) return kNil;
  return entry;
}

}  // namespace kestrawn::graphics
