// The turtle set: lookup, tell levels, the active list, and making and removing turtles.
#include "graphics/turtles/TurtleSet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/text/StringUtil.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/images/Pictures.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Keeps the turtles in one linked list whose order is also their stacking order, the last on top.
// Each tell level is one bit, and a turtle belongs to a level while that bit is set in its
// tellMask; ask and each open the next higher bit and close it again. The active list is a cache
// of the current level's members, valid while activeStamp equals tellLevel, so changes of
// membership or order must invalidate it. FindTurtleIndexed leaves a predecessor and a count
// behind, which the limit check, unlinking and insertion use afterwards.
int LevelIndex(std::uint32_t level) { return std::countr_zero(level) & (kTellLevelCount - 1); }

// Closing a level leaves its bit set in the members' masks, so the bit has to be cleared in every
// turtle before the level is filled again.
void ClearLevelBit(core::Interp& L, std::uint32_t bit) {
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) TurtleAt(L, n)->tellMask &= ~bit;
}

Node LastTurtle(core::Interp& L) {
  Node last = kNil;
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) last = n;
  return last;
}

Node PredecessorOf(core::Interp& L, Node turtle) {
  TurtleSetState& S = TurtleSetOf(L);
  // The predecessor of the last lookup saves the walk, but it counts only while it still links to
  // this turtle. The walk answers nil for the first turtle in the list.
  if (S.lookupPredecessor != kNil && TurtleAt(L, S.lookupPredecessor)->next == turtle) return S.lookupPredecessor;
  Node before = kNil;
  for (Node n = L.turtleList; n != kNil && n != turtle; n = TurtleAt(L, n)->next) before = n;
  return before;
}

void Unlink(core::Interp& L, Node turtle) {
  // The batch index depends on the list, so every relinking here drops it.
  World(L).batch.index.Invalidate();
  Node before = PredecessorOf(L, turtle);
  Node after = TurtleAt(L, turtle)->next;
  if (before == kNil) L.turtleList = after;
  else TurtleAt(L, before)->next = after;
  // With its link cut, a removed turtle can't pass for a predecessor in PredecessorOf. Callers
  // that need the old successor must read it before unlinking.
  TurtleAt(L, turtle)->next = kNil;
}

void Append(core::Interp& L, Node turtle) {
  World(L).batch.index.Invalidate();
  TurtleAt(L, turtle)->next = kNil;
  Node last = LastTurtle(L);
  if (last == kNil) L.turtleList = turtle;
  else TurtleAt(L, last)->next = turtle;
}

// Opens the level below the current one with [turtle] as its only member
// (each's walk).
void OpenEachLevel(core::Interp& L, Node turtle) {
  TurtleSetState& S = TurtleSetOf(L);
  // A free level must exist: EachBegin checks for one, and EachStep closes its level before it
  // opens this one again.
  S.tellLevel <<= 1;
  ClearLevelBit(L, S.tellLevel);
  TurtleRecord* t = TurtleAt(L, turtle);
  t->tellMask |= S.tellLevel;
  t->nextActive = kNil;
  S.activeList = turtle;
  // The single member is already the whole active list, so stamping it spares FirstActiveTurtle a
  // walk.
  S.activeStamp = S.tellLevel;
  const int i = LevelIndex(S.tellLevel);
  S.eachCurrent[i] = turtle;
  S.eachResume[i] = kNil;
  S.eachErased[i] = false;
}

void ForgetEachLevel(TurtleSetState& S, std::uint32_t level) {
  const int i = LevelIndex(level);
  S.eachCurrent[i] = kNil;
  S.eachResume[i] = kNil;
  S.eachErased[i] = false;
}

Node NextMemberFrom(core::Interp& L, Node start, std::uint32_t level) {
  // The start itself is tested too, so a caller going on from a turtle passes that turtle's
  // successor.
  for (Node n = start; n != kNil; n = TurtleAt(L, n)->next)
    if ((TurtleAt(L, n)->tellMask & level) != 0) return n;
  return kNil;
}

// The turtles that a tell or eraseturtle input names: a word names one, a
// list one per element (empty lists among them are skipped). [action] gets
// each turtle found; an unknown name is error 31.
template <class F>
void ForEachNamedTurtle(core::Interp& L, Node value, F&& action) {
  auto one = [&](Node name) {
    Node found = kNil;
    // A failed lookup without an error means a well-formed but unknown name; an error from the
    // name check is kept as it is.
    if (LookupTurtle(L, name, found)) {
      action(found);
    } else if (L.errors.code == 0) {
      core::SetError(L, kErrNoSuchTurtle, name);
    }
  };
  if (core::IsList(L, value)) {
    core::Rooted roots(L, value);
    // The first error ends the walk, but turtles named before it have already been acted on.
    for (Node rest = value; rest != kNil && L.errors.code == 0; rest = core::ListRest(L, rest)) {
      Node element = core::ListFirst(L, rest);
      if (core::IsEmptyList(L, element)) continue;
      one(element);
    }
    return;
  }
  one(value);
}

// The picture a make-turtle shape source names; [replace] tells whether the
// shape changes at all. False with the error set when it cannot be had.
bool ResolveShapeSource(core::Interp& L, std::string_view source, Node& shape, bool& replace) {
  replace = false;
  shape = kNil;
  // No source is a success without a change, so a redefined turtle keeps the shape it has.
  if (source.empty()) return true;
  // This test comes before the file loader, so the name in any letter case means the empty image
  // and not a file.
  if (core::UpCaseText(source) == "EMPTYIMAGE") {
    shape = TurtleSetOf(L).emptyImage;
    replace = true;
    return true;
  }
  if (source.front() == ':') {
    std::string_view name = source.substr(1);
    Node record = core::FindWordByName(L, name);
    // A source of ":ship" takes the value of the word ship; an unknown word and a word without a
    // value give the same error.
    Node value = kNil;
    if (record != kNil) value = core::At<core::WordRecord>(L, record)->value;
    if (value == kNil) {
      core::SetError(L, 3, core::MakeTextWord(L, name));
      return false;
    }
    if (core::CheckPicture(L, value)) return false;
    shape = value;
    replace = true;
    return true;
  }
  const ShapeLoaders& loaders = TurtleSetOf(L).shapes;
  if (!loaders.loadShapeFile) {
    core::SetError(L, core::kErrNotAvailable, core::MakeTextWord(L, source));
    return false;
  }
  shape = loaders.loadShapeFile(L, source);
  // The loader reports failure through the error state, so that is tested and not the node it
  // returned.
  if (L.errors.code != 0) return false;
  replace = true;
  return true;
}

}  // namespace

// Registers the addresses of this object's node fields as heap roots, so the object must stay
// where it is until its destructor has run.
TurtleSetState::TurtleSetState(core::Interp& L) : L_(L) {
  auto& temp = L.roots.temp;
  temp.push_back(&activeList);
  temp.push_back(&lookupPredecessor);
  temp.push_back(&emptyImage);
  for (Node& n : eachCurrent) temp.push_back(&n);
  for (Node& n : eachResume) temp.push_back(&n);
}

TurtleSetState::~TurtleSetState() {
  auto& temp = L_.roots.temp;
  auto mine = [this](Node* p) {
    auto inside = [p](const auto& a) { return p >= a.data() && p < a.data() + a.size(); };
    return p == &activeList || p == &lookupPredecessor || p == &emptyImage || inside(eachCurrent) ||
           inside(eachResume);
  };
  // The entries are found by address and not popped from the end, because other roots may have
  // been added since.
  temp.erase(std::remove_if(temp.begin(), temp.end(), mine), temp.end());
}

// ---- Lookup ----

bool TurtleNamesEqual(std::string_view a, std::string_view b) {
  // Both names are cut to the 16 characters a record can hold, so "abcdefghijklmnopqr" equals a
  // turtle stored as "ABCDEFGHIJKLMNOP".
  a = a.substr(0, std::min(a.size(), kTurtleNameMax));
  b = b.substr(0, std::min(b.size(), kTurtleNameMax));
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (core::UpCaseChar(static_cast<std::uint8_t>(a[i])) != core::UpCaseChar(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

// Unlike FindTurtleIndexed, this leaves the lookup predecessor and count untouched.
Node FindTurtle(core::Interp& L, std::string_view name) {
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next)
    if (TurtleNamesEqual(TurtleName(TurtleAt(L, n)), name)) return n;
  return kNil;
}

// Leaves the place of the lookup behind. With three turtles, a match on the third gives count 3
// and the second as predecessor; no match gives count 4, the place a new turtle would take, and
// the third as predecessor. An empty list gives count 0 and no predecessor.
bool FindTurtleIndexed(core::Interp& L, std::string_view name, Node& found) {
  TurtleSetState& S = TurtleSetOf(L);
  S.lookupPredecessor = kNil;
  S.lookupCount = 0;
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
    ++S.lookupCount;
    if (TurtleNamesEqual(TurtleName(TurtleAt(L, n)), name)) {
      found = n;
      return true;
    }
    S.lookupPredecessor = n;
  }
  if (S.lookupCount != 0) ++S.lookupCount;
  found = kNil;
  return false;
}

bool LookupTurtle(core::Interp& L, Node value, Node& found) {
  found = kNil;
  if (core::CheckName(L, value)) {
    // Clears the count of an earlier lookup, which CheckTurtleLimit would otherwise judge.
    TurtleSetOf(L).lookupCount = 0;
    return false;
  }
  char name[kTurtleNameMax];
  const std::uint32_t n = core::CopyWordChars(L, value, 0, name, kTurtleNameMax);
  return FindTurtleIndexed(L, std::string_view(name, std::min<std::size_t>(n, kTurtleNameMax)), found);
}

Node TurtleAtPoint(core::Interp& L, int x, int y) {
  Node top = kNil;
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
    const TurtleRecord* t = TurtleAt(L, n);
    // The walk goes on after a hit, because a later turtle lies above an earlier one and must win.
    // The bounds are inclusive on all four sides.
    if (t->visible != 0 && x >= t->bounds.left && x <= t->bounds.right && y >= t->bounds.top &&
        y <= t->bounds.bottom)
      top = n;
  }
  return top;
}

// ---- Tell levels and the active list ----

Node FirstActiveTurtle(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  // An empty level is cached as well: a matching stamp with a nil list means no active turtle.
  if (S.activeStamp == S.tellLevel) return S.activeList;
  S.activeStamp = S.tellLevel;
  S.activeList = kNil;
  Node last = kNil;
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
    TurtleRecord* t = TurtleAt(L, n);
    if ((t->tellMask & S.tellLevel) == 0) continue;
    // Members are chained in list order, and clearing the link first makes the latest one the end
    // of the chain.
    t->nextActive = kNil;
    if (last == kNil) S.activeList = n;
    else TurtleAt(L, last)->nextActive = n;
    last = n;
  }
  return S.activeList;
}

bool CurrentTurtle(core::Interp& L, Node& turtle) {
  turtle = FirstActiveTurtle(L);
  if (turtle != kNil) return true;
  core::SetError(L, kErrNoActiveTurtle);
  return false;
}

void InvalidateActiveList(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  // A level is at least 1, so a stamp of 0 forces a rebuild at the next request.
  S.activeStamp = 0;
  S.activeList = kNil;
}

bool IsMemberOfCurrentLevel(core::Interp& L, Node turtle) {
  return (TurtleAt(L, turtle)->tellMask & TurtleSetOf(L).tellLevel) != 0;
}

void Tell(core::Interp& L, std::uint8_t count, bool ask) {
  TurtleSetState& S = TurtleSetOf(L);
  // A plain tell works on the first level alone; ask passes true because OpenAskLevel has already
  // moved to its own level.
  if (!ask && S.tellLevel != 1) {
    core::SetError(L, kErrInsideAskOrEach);
    core::DropValues(L, count);
    return;
  }
  InvalidateActiveList(L);
  const std::uint32_t bit = S.tellLevel;
  // The old members go before the names are looked up. After an unknown name, the level therefore
  // holds just the turtles named before it.
  ClearLevelBit(L, bit);
  // The inputs are taken in the order they were written; they stay on the
  // value stack, which keeps them, until all are dropped.
  for (int depth = count - 1; depth >= 0 && L.errors.code == 0; --depth)
    ForEachNamedTurtle(L, core::PeekValue(L, static_cast<std::uint32_t>(depth)),
                       [&](Node t) { TurtleAt(L, t)->tellMask |= bit; });
  core::DropValues(L, count);
  if (ask) FirstActiveTurtle(L);
}

// The highest level bit shifts out: 0x80000000 becomes 0, while any lower level leaves a bit set.
bool AllTellLevelsUsed(core::Interp& L) { return (TurtleSetOf(L).tellLevel << 1) == 0; }

bool InsideAskOrEach(core::Interp& L) { return TurtleSetOf(L).tellLevel != 1; }

void OpenAskLevel(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  if (AllTellLevelsUsed(L)) {
    core::SetError(L, kErrNoTellLevelLeft);
    core::DropValues(L, 1);
    return;
  }
  // The level must move before Tell, which marks the turtles with the current level's bit. If a
  // name is then unknown, the level stays open until PopTellLevel closes it.
  S.tellLevel <<= 1;
  ForgetEachLevel(S, S.tellLevel);
  Tell(L, 1, true);
}

void PopTellLevel(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  InvalidateActiveList(L);
  // The first level is the base and is not closed; here just the active list is dropped.
  if (S.tellLevel <= 1) return;
  ForgetEachLevel(S, S.tellLevel);
  S.tellLevel >>= 1;
}

void ResetTellLevel(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  S.tellLevel = 1;
  InvalidateActiveList(L);
  // Walk state is cleared for all levels, since the jump back to level 1 passes over any that were
  // open.
  for (int i = 0; i < kTellLevelCount; ++i) ForgetEachLevel(S, 1u << i);
}

void EachBegin(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  InvalidateActiveList(L);
  S.eachLevelOpen = false;
  if (AllTellLevelsUsed(L)) {
    core::SetError(L, kErrNoTellLevelLeft);
    return;
  }
  // The members come from the level in force before each opens its own. Without one, no level is
  // opened and eachLevelOpen stays false, so there is no turn to run.
  Node first = NextMemberFrom(L, L.turtleList, S.tellLevel);
  S.eachLevelOpen = first != kNil;
  if (first != kNil) OpenEachLevel(L, first);
}

// Ends one turn of each and starts the next by closing the level and opening it again for the next
// member of the level above. In a list A, B, C with A and C as members, the step after A starts at
// B, passes over it and opens the level for C.
void EachStep(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  S.eachLevelOpen = false;
  if (S.tellLevel <= 1) {
    InvalidateActiveList(L);
    return;
  }
  const int i = LevelIndex(S.tellLevel);
  // The walk goes on after the turtle the last step worked on; when the body
  // erased that turtle, after the place where it stood.
  Node start;
  // The starting place must be read before ForgetEachLevel wipes the walk's state below.
  if (S.eachErased[i]) {
    start = S.eachResume[i];
  } else {
    Node current = S.eachCurrent[i];
    start = L.turtleList;
    if (current != kNil) start = TurtleAt(L, current)->next;
  }
  InvalidateActiveList(L);
  ForgetEachLevel(S, S.tellLevel);
  S.tellLevel >>= 1;
  Node next = NextMemberFrom(L, start, S.tellLevel);
  S.eachLevelOpen = next != kNil;
  if (next != kNil) OpenEachLevel(L, next);
}

// ---- Making, replacing and removing turtles ----

bool CheckTurtleLimit(core::Interp& L) {
  // Relies on a lookup that has just missed: the count is then the number of turtles plus one, the
  // size the set would grow to.
  if (TurtleSetOf(L).lookupCount <= kMaxTurtles) return false;
  core::SetError(L, kErrTooManyTurtles);
  return true;
}

int PhaseCount(const core::Interp& L, Node picture) {
  if (picture == kNil || core::TagOf(L, picture) != core::Tag::Word) return 0;
  const int subtype = core::At<core::WordNode>(L, picture)->subtype;
  // A picture's subtype carries its number of phases on top of kPicture, so kPicture + 3 means
  // three; other words and nil give 0.
  return subtype > core::kPicture ? subtype - core::kPicture : 0;
}

Node PhaseImage(const core::Interp& L, Node picture, int n) {
  Node image = kNil;
  // Phases count from 1, so phase 3 is read after two node references. Nothing checks n here:
  // callers keep it within 1 to PhaseCount.
  std::memcpy(&image, core::At<core::WordNode>(L, picture)->Data() + sizeof(Node) * (n - 1), sizeof(Node));
  return image;
}

// Keeps colouredShape in step with the shape and its flag. The cached bitmaps are always released
// first, then the cache is dropped, reused or replaced, so calling this also discards outdated
// colours.
void RebuildColouredShape(core::Interp& L, Node turtle) {
  TurtleWorld& W = World(L);
  TurtleRecord* t = TurtleAt(L, turtle);
  const bool applies = (t->turtleFlags & kFlagShapeColouring) != 0 && t->boxByte == 0;
  const Node cache = t->colouredShape;
  const int cached = PhaseCount(L, cache);
  for (int i = 1; i <= cached; ++i) {
    auto* image = core::At<core::ImageNode>(L, PhaseImage(L, cache, i));
    if (image->bitmap != 0) W.gdi.Delete(raster::BitmapHandle{image->bitmap});
    // The image node may be kept for reuse, so its handle is zeroed to prevent a second delete.
    image->bitmap = 0;
  }
  const int n = PhaseCount(L, t->shape);
  if (!applies || n == 0) {
    t->colouredShape = kNil;
    return;
  }
  // With an equal number of phases, the image nodes emptied above serve again and nothing is
  // allocated.
  if (cache != kNil && cached == n) return;
  // The images come before the picture that holds them: an older node
  // never refers to a newer one, and the allocations between may open a
  // new region.
  core::Rooted roots(L, turtle);
  std::vector<Node> images(static_cast<std::size_t>(n), kNil);
  // The roots refer to the vector's elements, so the vector must not grow from here on.
  for (Node& image : images) roots.Add(image);
  for (Node& image : images) image = core::NewImage(L, 0, 0);
  // The right side is evaluated first, so the record is looked up after the allocation and not
  // through the outdated t.
  TurtleAt(L, turtle)->colouredShape = NewPictureOf(L, images);
}

void EraseTurtle(core::Interp& L, Node turtle) {
  TurtleWorld& W = World(L);
  TurtleSetState& S = TurtleSetOf(L);
  // Marks the bounds dirty while the record is still whole, before its shape and links are
  // cleared.
  EraseTurtleImage(L, turtle);
  TurtleRecord* t = TurtleAt(L, turtle);
  if (t->boxByte != 0) {
    // A box is bound to the word of the same name, so the word's flag is cleared together with the
    // box byte.
    Node record = core::FindWordByName(L, TurtleName(t));
    if (record != kNil) core::At<core::WordRecord>(L, record)->flags &= ~core::kFlagBoxBound;
    t->boxByte = 0;
  }
  const Node after = t->next;
  for (int i = 0; i < kTellLevelCount; ++i) {
    // Walks of each on any level must outlive the turtle. If the body erases B in A, B, C, the
    // walk resumes at C; if it then erases C too, the second branch moves the resume point past C.
    if (S.eachCurrent[i] == turtle) {
      S.eachCurrent[i] = kNil;
      S.eachErased[i] = true;
      S.eachResume[i] = after;
    } else if (S.eachErased[i] && S.eachResume[i] == turtle) {
      S.eachResume[i] = after;
    }
  }
  Unlink(L, turtle);
  t = TurtleAt(L, turtle);
  t->shape = kNil;
  t->nextActive = kNil;
  // The record owns a region handle just while windowKind says one is built; kind and handle are
  // reset together so it can't be deleted twice.
  if (t->windowKind == kWindowRegion) W.gdi.Delete(raster::RegionHandle{t->windowRegion});
  t->windowRegion = 0;
  t->windowKind = kNoWindow;
  // The shape is nil by now, so this releases the coloured bitmaps and drops the cache without
  // building a new one.
  RebuildColouredShape(L, turtle);
  InvalidateActiveList(L);
}

void EraseTurtles(core::Interp& L, std::uint8_t count) {
  BeginTurtleBatch(L);
  InvalidateActiveList(L);
  // An error stops the erasing, but the batch is still flushed and all inputs are dropped below.
  for (int depth = count - 1; depth >= 0 && L.errors.code == 0; --depth)
    ForEachNamedTurtle(L, core::PeekValue(L, static_cast<std::uint32_t>(depth)), [&](Node t) { EraseTurtle(L, t); });
  FlushTurtleBatch(L);
  core::DropValues(L, count);
}

void ClearAllTurtles(core::Interp& L) {
  BeginTurtleBatch(L);
  TurtleSetOf(L).lookupPredecessor = kNil;
  while (L.turtleList != kNil) EraseTurtle(L, L.turtleList);
  AbandonTurtleBatch(L);
}

void MakeDefaultTurtle(core::Interp& L) {
  Node t = core::NewTurtle(L);
  TurtleRecord* r = TurtleAt(L, t);
  r->next = kNil;
  r->nextActive = kNil;
  SetTurtleName(r, "0");
  r->tellMask = 1;
  // The list is replaced and not extended, so this is meant for an empty set.
  L.turtleList = t;
  World(L).batch.index.Invalidate();
  TurtleSetState& S = TurtleSetOf(L);
  S.tellLevel = 1;
  S.activeStamp = 1;
  S.activeList = t;
}

Node DefineTurtle(core::Interp& L, const TurtleDefinition& d) {
  TurtleSetState& S = TurtleSetOf(L);
  // Every check comes before the first change, so a refused definition
  // leaves the screen and the set as they were.
  if (d.join && S.tellLevel != 1) {
    core::SetError(L, kErrInsideAskOrEach);
    return kNil;
  }
  Real6 home[3];
  if (!ToReal6(d.homeX, home[0]) || !ToReal6(d.homeY, home[1]) || !ToReal6(d.homeHeading, home[2])) {
    core::SetError(L, core::kErrFloatingPoint);
    return kNil;
  }
  Node turtle = kNil;
  Node shape = kNil;
  core::Rooted roots(L, turtle, shape);
  // A redefined turtle skips the limit check, because the set doesn't grow.
  const bool found = FindTurtleIndexed(L, d.name, turtle);
  if (!found && CheckTurtleLimit(L)) return kNil;
  bool replaceShape = false;
  // Loading a shape can fail, so it comes before the batch begins; turtle and shape are rooted
  // across it.
  if (!ResolveShapeSource(L, d.shapeSource, shape, replaceShape)) return kNil;

  BeginTurtleBatch(L);
  if (found) {
    EraseTurtleImage(L, turtle);
    // A redefined turtle moves to the top like a new one, unless it is last already.
    if (TurtleAt(L, turtle)->next != kNil) {
      Unlink(L, turtle);
      Append(L, turtle);
      InvalidateActiveList(L);
    }
  } else {
    turtle = core::NewTurtle(L);
    TurtleRecord* t = TurtleAt(L, turtle);
    t->nextActive = kNil;
    SetTurtleName(t, d.name);
    Append(L, turtle);
  }
  TurtleRecord* t = TurtleAt(L, turtle);
  // The turtle starts at its home, and position and heading must be stored before RefitTurtle
  // brings them into the wrap area.
  t->homeX = t->x = home[0];
  t->homeY = t->y = home[1];
  t->homeHeading = t->heading = home[2];
  RefitTurtle(L, turtle);
  t->penState = d.penDown ? kPenDown : kPenUp;
  t->visible = d.visible ? 1 : 0;
  t->phaseMode = d.phaseMode ? 1 : 0;
  if (d.join) {
    t->tellMask |= S.tellLevel;
    InvalidateActiveList(L);
  }
  // A box keeps its own picture, so a shape source has no effect on it.
  if (replaceShape && t->boxByte == 0) {
    t->shape = shape;
    if ((t->turtleFlags & kFlagShapeColouring) != 0) RebuildColouredShape(L, turtle);
  }
  DrawTurtleImage(L, turtle);
  FlushTurtleBatch(L);
  return turtle;
}

Node AppendNewTurtle(core::Interp& L, std::string_view name) {
  TurtleSetState& S = TurtleSetOf(L);
  // lookupPredecessor is a root of the set: it survives the allocation.
  Node turtle = core::NewTurtle(L);
  TurtleRecord* t = TurtleAt(L, turtle);
  t->next = kNil;
  t->nextActive = kNil;
  SetTurtleName(t, name);
  World(L).batch.index.Invalidate();
  // Inserts where the last lookup ended: after a miss that is the end of the list, after a hit
  // just before the turtle found. The predecessor must still be in the list.
  if (S.lookupPredecessor == kNil || L.turtleList == kNil) {
    Append(L, turtle);
  } else {
    Node before = S.lookupPredecessor;
    TurtleAt(L, turtle)->next = TurtleAt(L, before)->next;
    TurtleAt(L, before)->next = turtle;
  }
  return turtle;
}

void MoveTurtleToTop(core::Interp& L, Node turtle) {
  if (TurtleAt(L, turtle)->next == kNil) return;
  Unlink(L, turtle);
  Append(L, turtle);
  InvalidateActiveList(L);
}

std::uint32_t PlaceOfTurtle(core::Interp& L, Node turtle, bool& last) {
  std::uint32_t place = 1;
  for (Node n = L.turtleList; n != kNil && n != turtle; n = TurtleAt(L, n)->next) ++place;
  // Places count from 1, the numbering that MoveTurtleToPlace takes.
  last = TurtleAt(L, turtle)->next == kNil;
  return place;
}

void MoveTurtleToPlace(core::Interp& L, Node turtle, std::uint32_t place) {
  TurtleSetOf(L).lookupPredecessor = kNil;
  Unlink(L, turtle);
  if (place <= 1 || L.turtleList == kNil) {
    TurtleAt(L, turtle)->next = L.turtleList;
    L.turtleList = turtle;
  } else {
    Node before = L.turtleList;
    // Places are counted with the turtle already taken out. Moving A to place 3 in A, B, C, D
    // walks B, C, D as far as C and gives B, C, A, D; a place past the end puts the turtle last.
    for (std::uint32_t i = 2; i < place && TurtleAt(L, before)->next != kNil; ++i) before = TurtleAt(L, before)->next;
    TurtleAt(L, turtle)->next = TurtleAt(L, before)->next;
    TurtleAt(L, before)->next = turtle;
  }
  InvalidateActiveList(L);
}

void InstallTurtle(core::Interp& L, Node turtle) {
  core::Rooted roots(L, turtle);
  TurtleRecord* t = TurtleAt(L, turtle);
  // Links the node brought along mean nothing in this list and are cleared before the lookup.
  t->next = kNil;
  t->nextActive = kNil;
  Node old = kNil;
  roots.Add(old);
  const bool found = FindTurtleIndexed(L, TurtleName(t), old);
  // A refused turtle is left unlinked with the error set, and no existing turtle has been touched
  // yet.
  if (!found && L.turtleList != kNil && CheckTurtleLimit(L)) return;
  BeginTurtleBatch(L);
  // The old namesake is erased in full, and the new turtle goes on top and not into the old one's
  // place.
  if (found) EraseTurtle(L, old);
  Append(L, turtle);
  InvalidateActiveList(L);
  RebuildColouredShape(L, turtle);
  DrawTurtleImage(L, turtle);
  FlushTurtleBatch(L);
}

void LoadDefaultShape(core::Interp& L) {
  const ShapeLoaders& loaders = TurtleSetOf(L).shapes;
  if (!loaders.defaultShape) return;
  Node shape = loaders.defaultShape(L);
  // The shape goes into the template node and not into any turtle in the list.
  if (L.errors.code == 0 && shape != kNil) core::At<core::TurtleNode>(L, L.turtleTemplate)->shape = shape;
  // A failed load leaves the template as it was, and its error is cleared so that it doesn't reach
  // the caller.
  core::ClearErrorState(L);
}

}  // namespace kestrawn::graphics
