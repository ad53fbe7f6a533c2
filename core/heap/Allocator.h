// Allocation of nodes, and the constructors of every node kind.
//
// All node memory comes from CleanIfNeeded. Any allocation may run a
// collection and move any young node: a caller keeps its nodes across a
// constructor only in Rooted variables. Constructors root their own node
// arguments, so the values they store are the arguments as the collection
// left them.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;
class Heap;

// Makes the regions of a fresh heap and the turtle template; false when the
// memory for them is missing.
bool InitHeap(Interp& L);

// `size` uninitialised bytes in the chain whose head variable is `chain`
// (L.heap.young or L.heap.permanent). Out of memory is error 9 at the armed
// catch frame, or internal error 1024 before one is armed.
Node CleanIfNeeded(Interp& L, std::uint32_t size, Node& chain);

Node Cons(Interp& L, Node first, Node rest, std::uint8_t layout = 0);
// A word with room for max(length, 4) data bytes; the data is not set.
Node NewWord(Interp& L, std::uint8_t subtype, std::uint16_t length);
Node NewPrefixedWord(Interp& L, std::uint8_t prefix, std::uint16_t writtenLength, Node ref);
Node NewWordRecord(Interp& L);
Node NewSavedBinding(Interp& L, std::uint8_t savedFlags, Node record, Node savedValue, Node next);
// A turtle copied byte for byte from the template.
Node NewTurtle(Interp& L);
// An image node holding two platform bitmap handles, linked into the image
// chain of the head region.
Node NewImage(Interp& L, std::uint16_t bitmap, std::uint16_t mask);

// Gives one image node's bitmap and mask back and forgets them.
void DeleteImageBitmaps(Heap& h, Node image);
// Deletes the bitmaps of every image still in the heap (at shut-down).
void DeleteAllImageBitmaps(Interp& L);
// Deletes the bitmaps of every image of a picture and empties it.
void DeletePictureBitmaps(Interp& L, Node picture);

// The heap statistics, written to the interpreter's output.
void MemoryDump(Interp& L);

}  // namespace kestrawn::core
