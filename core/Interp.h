// The interpreter: one object that holds all of its state.
//
// Nothing of the interpreter is global: every routine of the core receives
// the Interp it works on, and the services outside the core come in through
// the Host. An Interp never moves (roots point into it).
#pragma once

#include <cstdint>
#include <memory>

#include "core/Host.h"
#include "core/dict/DictionaryState.h"
#include "core/errors/ErrorState.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilesState.h"
#include "core/heap/Heap.h"
#include "core/heap/Roots.h"
#include "core/heap/Stacks.h"
#include "core/io/IoState.h"
#include "core/io/OutputSink.h"
#include "core/library/LibraryState.h"
#include "core/project/ProjectState.h"
#include "core/sound/SoundState.h"
#include "core/values/ValueSettings.h"
#include "core/workspace/WorkspaceState.h"
#include "resources/MessageBlock.h"

namespace kestrawn::core {

struct ExtensionRegistry;

struct Interp {
  Interp(Host& host, const HeapConfig& config);
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Host& host;
  // Every visible text, by number; the program's own block unless a test
  // hands in another.
  const resources::MessageBlock* messages;
  Heap heap;
  RootRegistry roots;
  Stacks stacks;
  ErrorState errors;
  OutputSink out;
  ValueSettings values;
  EvaluatorState eval;
  DictionaryState dict{roots};
  IoState io{roots};
  FilesState files;
  LibraryState library;
  WorkspaceState workspace{roots};
  ProjectState project{roots};
  SoundState sound;

  // Nodes the collector knows apart from the registries: the turtle list is
  // walked turtle by turtle, the template's shape is kept alive.
  Node turtleList = kNil;
  Node turtleTemplate = kNil;

  // The shared empty list (a ListNode with nil fields) and empty word.
  Node emptyList = kNil;
  Node emptyWord = kNil;

  // The option "format": numbers written for reading back keep the
  // precision set by setformat.
  bool formatOption = false;

  // The Logo-source loader's state that the error reporter reads: a load is
  // open, and the report asks it to stop.
  bool loadOpen = false;
  bool loadAtEnd = false;

  // Number of armed catch frames; 0 before the top level arms its first.
  int catchDepth = 0;

  // The number of temporary roots when the top-level loop started.
  std::size_t savedRootCount = 0;

  // The loaded extension libraries (core/extensions); made on first use.
  std::unique_ptr<ExtensionRegistry> extensions;
};

// Node access through the interpreter's heap.
template <class T>
inline T* At(const Interp& L, Node n) {
  return L.heap.At<T>(n);
}
inline Tag TagOf(const Interp& L, Node n) { return L.heap.TagOf(n); }

template <class... Vars>
Rooted::Rooted(Interp& L, Vars&... vars) : roots_(L.roots.temp), saved_(L.roots.temp.size()) {
  (roots_.push_back(&vars), ...);
}
inline Rooted::~Rooted() { roots_.resize(saved_); }

// Resumes at the innermost armed catch frame with the error already set.
[[noreturn]] void ResumeAtCatchFrame(Interp& L);

// Arms a catch frame for its scope: the code inside may resume here by
// LogoResume. Whoever arms one restores what the jump skipped (the stacks it
// saved) in its handler; the temporary roots are put back by their guards.
class CatchFrameGuard {
 public:
  explicit CatchFrameGuard(Interp& L) : L_(L) { ++L_.catchDepth; }
  ~CatchFrameGuard() { --L_.catchDepth; }
  CatchFrameGuard(const CatchFrameGuard&) = delete;
  CatchFrameGuard& operator=(const CatchFrameGuard&) = delete;

 private:
  Interp& L_;
};

}  // namespace kestrawn::core
