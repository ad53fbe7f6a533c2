// The turtle set: the turtle list, lookup by name, the tell levels and the
// active list, and making, replacing and removing turtles.
//
// All turtles form one list (core::Interp::turtleList) whose order is the
// drawing order: a later turtle is drawn over an earlier one. Commands act on
// the active list, the members of the current tell level in list order:
// tell picks the members of the top level, and ask and each open a deeper
// level for the time of their instruction list. Level n is bit n-1 of a
// turtle's TellMask; TellLevel holds the bit of the current level.
//
// Invariants:
// - The active list is a cache. It is valid only while ActiveStamp equals
//   TellLevel; any change of TellLevel, of a TellMask, or of the list itself
//   invalidates it, and FirstActiveTurtle rebuilds it on demand.
// - Every level clears its own bit in all turtles before it marks members,
//   so bits that a closed level left behind never count.
// - A turtle is removed from the list only by EraseTurtle, which also clears
//   its links, drops its clip region and tells a running each where to go on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/heap/NodeLayout.h"
#include "core/heap/Roots.h"
#include "graphics/turtles/TurtleRecord.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

inline constexpr std::uint16_t kMaxTurtles = 4000;
inline constexpr int kTellLevelCount = 32;

// Error numbers of the turtle set.
inline constexpr std::uint16_t kErrTooManyTurtles = 30;
inline constexpr std::uint16_t kErrNoSuchTurtle = 31;
inline constexpr std::uint16_t kErrNoActiveTurtle = 32;
inline constexpr std::uint16_t kErrNoTellLevelLeft = 35;
inline constexpr std::uint16_t kErrInsideAskOrEach = 272;

// Where shapes come from; filled by the image unit. Unset members mean the
// program cannot read shapes yet: a shape file is then refused as not
// available, and turtles have no default shape.
struct ShapeLoaders {
  // A shape file read into a picture of at most 250 phases; errors through
  // the error state.
  std::function<core::Node(core::Interp& L, std::string_view file)> loadShapeFile;
  // The program's default turtle shape.
  std::function<core::Node(core::Interp& L)> defaultShape;
};

struct TurtleSetState {
  // Registers the node members below as collector roots and drops them again
  // when the state goes; the state must not move in between.
  explicit TurtleSetState(core::Interp& L);
  ~TurtleSetState();
  TurtleSetState(const TurtleSetState&) = delete;
  TurtleSetState& operator=(const TurtleSetState&) = delete;

  core::Node activeList = core::kNil;
  std::uint32_t tellLevel = 1;
  std::uint32_t activeStamp = 1;
  // Set by every lookup by name: the turtle before the one found (the last
  // turtle when none was found), and the 1-based place where the scan
  // stopped (the number of turtles plus 1 when none was found).
  core::Node lookupPredecessor = core::kNil;
  std::uint16_t lookupCount = 0;
  // The picture without images that emptyimage answers.
  core::Node emptyImage = core::kNil;
  // The walk of each, by level index: the turtle the level's last step
  // worked on. When the body erased that turtle, `eachErased` is set and
  // `eachResume` is the turtle that followed it, where the walk goes on.
  std::array<core::Node, kTellLevelCount> eachCurrent{};
  std::array<core::Node, kTellLevelCount> eachResume{};
  std::array<bool, kTellLevelCount> eachErased{};
  // Whether the last EachBegin or EachStep left a level open.
  bool eachLevelOpen = false;
  ShapeLoaders shapes;

 private:
  core::Interp& L_;
};

// The turtle set of the world installed in [L].
TurtleSetState& TurtleSetOf(core::Interp& L);

// ---- Lookup ----

// Names compare without regard to letter case, by their first 16
// characters.
bool TurtleNamesEqual(std::string_view a, std::string_view b);
// The first turtle named [name], or nil.
core::Node FindTurtle(core::Interp& L, std::string_view name);
// The same, keeping lookupPredecessor and lookupCount.
bool FindTurtleIndexed(core::Interp& L, std::string_view name, core::Node& found);
// The same for a Logo value, which must be a non-empty word that is not a
// picture (error 2 with its qualifier otherwise; lookupCount is then 0).
bool LookupTurtle(core::Interp& L, core::Node value, core::Node& found);
// The topmost visible turtle whose Bounds hold the canvas point; nil when
// none does.
core::Node TurtleAtPoint(core::Interp& L, int x, int y);

// ---- Tell levels and the active list ----

// The first member of the current level, rebuilding the active list when it
// is stale; nil for an empty level.
core::Node FirstActiveTurtle(core::Interp& L);
// Calls visit(turtle) for every active turtle in order. [turtle] is the
// root itself, taken as a core::Node& that [visit] leaves as it is: a
// collection while [visit] runs may move the turtle and update the root,
// which a copy would miss. The successor is read after [visit] returns, so
// [visit] may allocate and may change the record.
template <class Visit>
void ForEachActiveTurtle(core::Interp& L, Visit&& visit) {
  static_assert(!std::is_invocable_v<Visit, core::Node&&>, "visit takes the turtle as core::Node&");
  core::Node p = FirstActiveTurtle(L);
  core::Rooted roots(L, p);
  for (; p != core::kNil; p = TurtleAt(L, p)->nextActive) visit(p);
}
// The first active turtle; false with error 32 when there is none.
bool CurrentTurtle(core::Interp& L, core::Node& turtle);
void InvalidateActiveList(core::Interp& L);
bool IsMemberOfCurrentLevel(core::Interp& L, core::Node turtle);
// tell (ask = false) with [count] inputs on the value stack, and the
// member-setting step of ask (ask = true, after the level was opened). Tell
// inside ask or each is error 272 with nothing changed; an unknown name is
// error 31 and leaves the members named before it (the inputs are read in
// the order written). Every input is taken off the value stack.
void Tell(core::Interp& L, std::uint8_t count, bool ask);
// Whether another level would be one too many (error 35 for the evaluator).
bool AllTellLevelsUsed(core::Interp& L);
// ask: opens a level and makes the turtles named by the value on top of the
// value stack (popped) its members.
void OpenAskLevel(core::Interp& L);
// Closes the innermost level.
void PopTellLevel(core::Interp& L);
// After an error: back to the top level.
void ResetTellLevel(core::Interp& L);
bool InsideAskOrEach(core::Interp& L);
// each: opens a level holding the first turtle of the current level (no
// level when there is none), and moves it on to the next turtle of the outer
// level (closing it after the last).
void EachBegin(core::Interp& L);
void EachStep(core::Interp& L);

// ---- Making, replacing and removing turtles ----

// Error 30 when the turtle about to be appended after a failed lookup would
// be the 4001st.
bool CheckTurtleLimit(core::Interp& L);

// What the make-turtle dialog asks for.
struct TurtleDefinition {
  std::string name;
  long double homeX = 0;
  long double homeY = 0;
  long double homeHeading = 0;
  bool penDown = true;
  bool visible = true;
  bool phaseMode = false;
  // Join the current level (refused inside ask or each).
  bool join = false;
  // Empty: keep the shape; "emptyimage"; ":name" a variable holding a
  // picture; anything else a shape file name.
  std::string shapeSource;
};
// Creates the turtle, or redefines the one of that name (which moves to the
// end of the list so that it is drawn on top). Every check runs before
// anything changes: error 272 (join inside ask or each), 30 (the limit), 3
// (a shape variable without a value), 0x0702 (not a picture) or the shape
// file's error leave every turtle as it was. Answers the turtle, nil on
// failure.
core::Node DefineTurtle(core::Interp& L, const TurtleDefinition& definition);
// A new turtle from the template, named [name] (cut to 16 characters),
// appended after lookupPredecessor: the lookup that failed to find the name
// and CheckTurtleLimit come first. Answers the turtle.
core::Node AppendNewTurtle(core::Interp& L, std::string_view name);
// Moves [turtle] to the end of the list, where it is drawn on top of the
// others; nothing when it is the last already.
void MoveTurtleToTop(core::Interp& L, core::Node turtle);
// Moves [turtle] to the 1-based [place] of the list (the bottom of the
// drawing order is place 1).
void MoveTurtleToPlace(core::Interp& L, core::Node turtle, std::uint32_t place);
// The 1-based place of [turtle] in the list, and whether it is the last.
std::uint32_t PlaceOfTurtle(core::Interp& L, core::Node turtle, bool& last);
// Puts a turtle made by the project reader into the set, replacing a turtle
// of the same name (removed as EraseTurtle removes); error 30, with nothing
// changed, when a new name would be the 4001st turtle.
void InstallTurtle(core::Interp& L, core::Node turtle);
// Removes [turtle], which the lookup that found it left lookupPredecessor
// before: marks its image dirty, unlinks it, clears its links and its window
// region, and invalidates the active list. The caller holds a batch open.
void EraseTurtle(core::Interp& L, core::Node turtle);
// eraseturtle with [count] inputs: erases the turtles named, as tell takes
// names (error 31 for an unknown one); every input is taken off the stack.
void EraseTurtles(core::Interp& L, std::uint8_t count);
// Removes every turtle, closing its batch without recomposing.
void ClearAllTurtles(core::Interp& L);
// Turtle "0", the only turtle, alone at tell level 1.
void MakeDefaultTurtle(core::Interp& L);
// Drops the bitmaps of the turtle's recoloured-shape cache and makes the
// cache fit its shape again (nil when colouring does not apply).
void RebuildColouredShape(core::Interp& L, core::Node turtle);
// The template's shape from the program's default shape resource; nothing
// while the program carries none (turtles then draw without a shape).
void LoadDefaultShape(core::Interp& L);

// The number of images of a picture (0 for nil and anything else).
int PhaseCount(const core::Interp& L, core::Node picture);
// Image n (1-based) of a picture.
core::Node PhaseImage(const core::Interp& L, core::Node picture, int n);

}  // namespace kestrawn::graphics
