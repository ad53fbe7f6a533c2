// The byte layout of every kind of heap node.
//
// Project files and extensions read nodes through these offsets, so each
// struct is packed and its size and field offsets are checked below. All
// multi-byte fields are little-endian and unaligned; a reference to another
// node is a 32-bit `Node`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrawn::core {

// A reference into the heap's arena; 0 (kNil) is the empty list.
using Node = std::uint32_t;
inline constexpr Node kNil = 0;

enum class Tag : std::uint8_t {
  List = 0,
  Word = 1,
  Prefixed = 2,
  Forward = 3,
  Record = 4,
  Cell = 5,
  Frame = 6,
  Binding = 7,
  Turtle = 8,
  Image = 9,
};

// Subtypes of a WordNode. A picture of n images has subtype kPicture + n.
enum WordSubtype : std::uint8_t {
  kTextWord = 0,
  kLongWord = 1,
  kRealWord = 2,
  kPicture = 5,
};

#pragma pack(push, 1)

struct ListNode {
  Tag tag;
  std::uint8_t layout;  // line break and indentation remembered from the source
  Node first;
  Node rest;
};

// Followed by `capacity` data bytes: characters, a 4-byte integer, a 10-byte
// real, or the image references of a picture.
struct WordNode {
  Tag tag;
  std::uint8_t subtype;
  std::uint16_t capacity;
  std::uint16_t length;

  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this) + sizeof(WordNode); }
  const std::uint8_t* Data() const {
    return reinterpret_cast<const std::uint8_t*>(this) + sizeof(WordNode);
  }
};

// A word written with a leading quote or colon; `ref` is the text word, or the
// dictionary entry once the evaluator has resolved it.
struct PrefixedWord {
  Tag tag;
  std::uint8_t prefix;          // 0, '"' or ':'
  std::uint16_t writtenLength;  // length as written, prefix included
  Node ref;
};

// Left in place of a node that the collector copied; lives only during a
// collection.
struct ForwardNode {
  Tag tag;
  std::uint8_t unused;
  std::uint16_t size;
  Node to;
};

// A dictionary entry; allocated zero-filled in the permanent chain.
struct WordRecord {
  Tag tag;
  std::uint8_t balance;  // 0 even, 1 right higher, 2 left higher
  std::uint16_t code;    // primitive code, 0 for none
  std::uint8_t inputs;   // default input count; 254 = variable
  std::uint8_t flags;
  Node left;
  Node right;
  Node name;
  Node value;
  Node definition;
  Node plist;
  std::uint16_t change;
  // Bytes 32..43 are reserved: zero when made, kept zero by the interpreter,
  // and neither saved nor read by any file format.
  std::uint8_t reserved[12];
};

struct StackCell {
  Tag tag;
  std::uint8_t unused;
  Node value;
  Node next;
};

struct OperatorFrame {
  Tag tag;
  std::uint16_t code;
  std::uint8_t kind;
  std::uint8_t inputs;
  std::uint8_t maxInputs;
  std::uint8_t given;
  std::uint8_t givenAfter;
  std::int32_t counter1;
  std::int32_t counter2;
  std::uint8_t savedPrevClass;
  std::uint8_t savedClass;
  std::uint16_t savedCode;
  std::uint8_t savedInputs;
  Node next;
  Node operand;
  Node savedLines;
  Node state;
  Node savedValues;
};

struct SavedBinding {
  Tag tag;
  std::uint8_t pending;
  std::uint8_t savedFlags;
  Node record;
  Node savedValue;
  Node next;
};

// A turtle. The pointer fields lead the record; everything from offset 17 on
// is plain data whose meaning belongs to the turtle world.
struct TurtleNode {
  Tag tag;
  Node next;
  Node shape;
  Node colouredShape;
  Node nextActive;
  std::uint8_t data[175 - 17];
};

struct ImageNode {
  Tag tag;
  std::uint16_t bitmap;
  std::uint16_t mask;
  std::uint16_t fields[4];  // hot spot and size, filled by the image code
  Node next;                // next image in its region's image chain
};

#pragma pack(pop)

static_assert(sizeof(ListNode) == 10 && offsetof(ListNode, first) == 2 && offsetof(ListNode, rest) == 6);
static_assert(sizeof(WordNode) == 6 && offsetof(WordNode, capacity) == 2 && offsetof(WordNode, length) == 4);
static_assert(sizeof(PrefixedWord) == 8 && offsetof(PrefixedWord, writtenLength) == 2 &&
              offsetof(PrefixedWord, ref) == 4);
static_assert(sizeof(ForwardNode) == 8 && offsetof(ForwardNode, size) == 2 && offsetof(ForwardNode, to) == 4);
static_assert(sizeof(WordRecord) == 44 && offsetof(WordRecord, code) == 2 && offsetof(WordRecord, inputs) == 4 &&
              offsetof(WordRecord, flags) == 5 && offsetof(WordRecord, left) == 6 &&
              offsetof(WordRecord, right) == 10 && offsetof(WordRecord, name) == 14 &&
              offsetof(WordRecord, value) == 18 && offsetof(WordRecord, definition) == 22 &&
              offsetof(WordRecord, plist) == 26 && offsetof(WordRecord, change) == 30);
static_assert(sizeof(StackCell) == 10 && offsetof(StackCell, value) == 2 && offsetof(StackCell, next) == 6);
static_assert(sizeof(OperatorFrame) == 41 && offsetof(OperatorFrame, code) == 1 &&
              offsetof(OperatorFrame, kind) == 3 && offsetof(OperatorFrame, inputs) == 4 &&
              offsetof(OperatorFrame, maxInputs) == 5 && offsetof(OperatorFrame, given) == 6 &&
              offsetof(OperatorFrame, givenAfter) == 7 && offsetof(OperatorFrame, counter1) == 8 &&
              offsetof(OperatorFrame, counter2) == 12 && offsetof(OperatorFrame, savedPrevClass) == 16 &&
              offsetof(OperatorFrame, savedClass) == 17 && offsetof(OperatorFrame, savedCode) == 18 &&
              offsetof(OperatorFrame, savedInputs) == 20 && offsetof(OperatorFrame, next) == 21 &&
              offsetof(OperatorFrame, operand) == 25 && offsetof(OperatorFrame, savedLines) == 29 &&
              offsetof(OperatorFrame, state) == 33 && offsetof(OperatorFrame, savedValues) == 37);
static_assert(sizeof(SavedBinding) == 15 && offsetof(SavedBinding, savedFlags) == 2 &&
              offsetof(SavedBinding, record) == 3 && offsetof(SavedBinding, savedValue) == 7 &&
              offsetof(SavedBinding, next) == 11);
static_assert(sizeof(TurtleNode) == 175 && offsetof(TurtleNode, next) == 1 && offsetof(TurtleNode, shape) == 5 &&
              offsetof(TurtleNode, colouredShape) == 9 && offsetof(TurtleNode, nextActive) == 13);
static_assert(sizeof(ImageNode) == 17 && offsetof(ImageNode, bitmap) == 1 && offsetof(ImageNode, mask) == 3 &&
              offsetof(ImageNode, fields) == 5 && offsetof(ImageNode, next) == 13);

// Bytes of a node by tag; a WordNode adds its capacity, a ForwardNode carries
// its own size.
inline constexpr std::uint16_t kNodeSize[10] = {10, 6, 8, 8, 44, 10, 41, 15, 175, 17};

// Every node is at least this long, so a ForwardNode fits in any node's place.
inline constexpr std::uint16_t kMinNodeSize = 8;

// Reals of the NumberRecord form: x87 extended precision in 10 bytes.
inline long double LoadReal(const std::uint8_t* p) {
  long double v = 0;
  std::memcpy(&v, p, 10);
  return v;
}
inline void StoreReal(std::uint8_t* p, long double v) { std::memcpy(p, &v, 10); }

}  // namespace kestrawn::core
