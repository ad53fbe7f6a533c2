// The garbage collector: copying, one region at a time, generational by region.
//
// Collecting a region R copies the nodes of R that are still reachable into a
// target T (a fresh region in R's place, or R's older neighbour when both are
// small) and updates every reference to them; R is then released. The
// reachable nodes are found from the roots: the stack and frame chains, the
// turtles, the temporary roots, every word record (the permanent chain is
// scanned whole) and, when R merges into its neighbour, the regions newer
// than R. Older regions are never scanned: the heap's older-to-newer rule
// (core/heap/Heap.h) guarantees they hold no reference into R.
//
// A region counts the collections it survived (its generation) and is due
// again after an amount of allocation that grows with it: the schedule is a
// list of young regions in order of their deadlines. The head region is never
// scheduled; it is collected in place when it is full.
//
// Cost. A collection of the head walks the two stacks only above their marks
// (core/heap/Stacks.h), so it costs what changed since the last one. Any
// other collection walks the stacks whole and scans every newer region, so
// the allocator runs a dear one only when allocation has paid for it, and a
// full collection, linear in the live data, when the heap has doubled.
//
// An image node that does not survive has its bitmaps deleted: the collector
// owns the lifetime of image bitmaps.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

struct CollectResult {
  bool collected = false;  // false: no target region could be made
  bool merged = false;     // survivors were appended to the older neighbour
  bool removed = false;    // nothing survived and the region left the chain
};

// Collects the region held in `region` and stores the region that holds its
// survivors back into it (its newer neighbour when it was removed).
CollectResult CollectRegion(Interp& L, Node& region, bool mergeAllowed, std::uint16_t threshold);

void ScheduleRegion(Interp& L, Node region);
void UnscheduleRegion(Interp& L, Node region);

// Collects every young region, twice, and rebuilds the schedule.
void BigClean(Interp& L);

// Collects every young region at once, at a cost that grows with the live
// data and the roots: each region's survivors go to a region of its own in
// its place, so the order of the regions (and with it the rule on older and
// newer regions) holds, and a region with no survivor leaves the chain. The
// schedule is built again. False, with nothing done, when the memory for the
// copies is missing.
bool FullCollection(Interp& L);

}  // namespace kestrawn::core
