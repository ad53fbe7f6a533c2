// Making an interpreter: the heap, the shared constants and the error state.
#include "core/Interp.h"

#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/extensions/Registry.h"

namespace kestrawn::core {

// Brings the heap up before anything allocates, then builds the shared empty values and the error
// state.
Interp::Interp(Host& h, const HeapConfig& config)
    : host(h), messages(&resources::MessageBlock::Program()), heap(config) {
  if (!InitHeap(*this)) OutOfMemory(*this);
  // Registered before the first Cons, so a collection during either allocation sees these fields;
  // nil entries are already there from the member initializers.
  roots.temp.push_back(&turtleList);
  roots.temp.push_back(&turtleTemplate);
  roots.temp.push_back(&emptyList);
  roots.temp.push_back(&emptyWord);
  emptyList = Cons(*this, kNil, kNil);
  emptyWord = NewWord(*this, kTextWord, 0);
  InitErrorState(*this);
}

Interp::~Interp() {
  FlushOutput(*this);
  extensions.reset();
  DeleteAllImageBitmaps(*this);
}

}  // namespace kestrawn::core
