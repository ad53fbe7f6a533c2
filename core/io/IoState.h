// The state of the reader, the printer's streams and the text primitives,
// as one member of the interpreter (Interp::io).
#pragma once

#include "core/heap/Roots.h"
#include "core/io/TextIoState.h"
#include "core/reader/ReaderState.h"

namespace kestrawn::core {

struct IoState {
  // Registers readAhead as a collector root; the registry keeps its address,
  // so the state must not move.
  explicit IoState(RootRegistry& roots) { roots.temp.push_back(&reader.readAhead); }
  IoState(const IoState&) = delete;
  IoState& operator=(const IoState&) = delete;

  ReaderState reader;
  TextIoState text;
};

}  // namespace kestrawn::core
