// The collector's root registries and the guard that registers a variable.
//
// The collector moves nodes, so every C++ variable that holds a Node across a
// call that may allocate must be registered: the collector then updates the
// variable in place. A `Rooted` guard registers variables for its scope and
// drops them when the scope ends, by return or by a non-local resume.
#pragma once

#include <cstdint>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// TempRoots: addresses of Node variables. TempSt: addresses of variables that
// head chains of stack cells; TempOp: the same for chains of frames. Slot 0 of
// TempSt is the value stack and slot 0 of TempOp the frame stack.
struct RootRegistry {
  std::vector<Node*> temp;
  std::vector<Node*> stacks;
  std::vector<Node*> frames;

  std::size_t Count() const { return temp.size(); }
};

class Rooted {
 public:
  template <class... Vars>
  explicit Rooted(Interp& L, Vars&... vars);
  ~Rooted();
  Rooted(const Rooted&) = delete;
  Rooted& operator=(const Rooted&) = delete;

  // Registers one more variable for the rest of the guard's scope.
  void Add(Node& var) { roots_.push_back(&var); }

 private:
  std::vector<Node*>& roots_;
  std::size_t saved_;
};

// Pushes a further chain of stack cells or frames; internal errors 4 (more
// than 16 chains) and 123 (a variable inside the heap) as the registries
// demand.
void PushTempSt(Interp& L, Node& chain);
void PopTempSt(Interp& L, std::size_t n);
void PushTempOp(Interp& L, Node& chain);
void PopTempOp(Interp& L, std::size_t n);

}  // namespace kestrawn::core
