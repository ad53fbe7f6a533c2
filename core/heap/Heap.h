// The node heap: an arena of regions that hold every Logo value.
//
// Storage. The heap reserves one arena of address space and cuts it into
// 64 KiB slots. A region is one slot: a 40-byte RegionHeader, then the node
// area. A region can grow in place up to the slot's end, so a region never
// moves and a Node (an offset into the arena) stays valid until the collector
// copies the node out of its region.
//
// Chains. Regions form two doubly linked chains, each named by its head, the
// newest region: the young chain holds every node except word records and is
// collected region by region; the permanent chain holds word records only and
// is never collected, so word records keep their address for life.
//
// Invariant (what lets the collector skip older regions): a node of the young
// chain may point freely into older young regions; a pointer from an older
// young region into a newer one is made only through a word record, a root,
// a stack cell, a frame or a turtle, all of which the collector visits.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

#pragma pack(push, 1)
struct RegionHeader {
  std::uint16_t flags;  // bit 0: permanent
  std::uint16_t capacity;
  std::uint16_t number;
  std::uint16_t generation;
  std::int64_t deadline;
  Node prev;  // newer neighbour; nil for the head
  Node next;  // older neighbour; nil for the oldest
  Node schedNext;
  Node schedPrev;
  std::uint16_t used;
  Node imageChain;
  std::uint16_t handle;  // the region's slot number
};
#pragma pack(pop)
static_assert(sizeof(RegionHeader) == 40);

inline constexpr std::uint32_t kRegionHeaderSize = 40;
inline constexpr std::uint32_t kSlotShift = 16;
inline constexpr std::uint32_t kSlotSize = 1u << kSlotShift;
inline constexpr std::uint16_t kPermanentRegion = 1;
inline constexpr std::int64_t kNeverDue = INT64_MAX;

// How a heap is sized. The defaults are those of a machine with plenty of
// memory; tests shrink them to exercise merging and exhaustion.
struct HeapConfig {
  std::uint16_t maxRegion = 32000;
  std::uint16_t mergeLimit = 60000;
  // Most bytes of region blocks (headers included) that allocation keeps
  // alive at once, the spare block counted; creation beyond it fails as a
  // full system heap would. The collector and, after memory ran out, the top
  // level may pass it by a fixed room (Heap::collectorHeadroom).
  std::uint64_t limitBytes = std::uint64_t{1} << 31;
  // Collect the head region at every allocation of the young chain.
  bool torture = false;
  // Check the whole heap after every collection (one in 64 under torture,
  // and after every full collection).
  bool check = false;
  // Before every collection of the head, walk both stacks whole and check
  // that the walk above their marks misses nothing.
  bool verifyStacks = false;

  // The defaults, with torture and checking switched on by the environment
  // (KESTRAWN_GC_TORTURE=1, KESTRAWN_HEAP_CHECK=1, KESTRAWN_GC_VERIFY_STACKS=1);
  // debug builds check the heap and the stack marks always.
  // KESTRAWN_HEAP_LIMIT=BYTES lowers limitBytes, for tests of exhaustion.
  static HeapConfig FromEnvironment();
};

// The arena and its regions. Node access and the region operations live
// here; allocation and collection need the interpreter's roots and live in
// Allocator.h and Collector.h.
class Heap {
 public:
  explicit Heap(const HeapConfig& config);
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  std::uint8_t* Base() const { return base_; }
  template <class T>
  T* At(Node n) const {
    return reinterpret_cast<T*>(base_ + n);
  }
  Tag TagOf(Node n) const { return static_cast<Tag>(base_[n]); }
  RegionHeader* Region(Node region) const { return At<RegionHeader>(region); }
  // The region that holds a node.
  static Node RegionOf(Node n) { return n & ~(kSlotSize - 1); }
  // The first node byte of a region.
  static Node AreaOf(Node region) { return region + kRegionHeaderSize; }
  // Whether the address lies inside the arena (a root must not).
  bool Contains(const void* p) const {
    auto* b = static_cast<const std::uint8_t*>(p);
    return b >= base_ && b < base_ + reserved_;
  }
  // Size of the node at n: the table entry of its tag, 6 + capacity for a
  // word, the stored size of a forward node.
  std::uint32_t NodeSize(Node n) const {
    const std::uint8_t* p = base_ + n;
    switch (static_cast<Tag>(p[0])) {
      case Tag::Word:
        return sizeof(WordNode) + reinterpret_cast<const WordNode*>(p)->capacity;
      case Tag::Forward:
        return reinterpret_cast<const ForwardNode*>(p)->size;
      default:
        return p[0] < 10 ? kNodeSize[p[0]] : 0;
    }
  }

  // Region blocks: made, released, resized in place. CreateRegion links the
  // new region between prev and next; it answers kNil when no block is left.
  Node CreateRegion(std::uint16_t capacity, std::uint16_t flags, std::uint16_t number,
                    std::uint16_t generation, Node prev, Node next);
  void ReleaseRegion(Node region);
  bool ResizeRegion(Node region, std::uint16_t capacity);
  // Whether `regions` more blocks of `bytes` in all could be made now.
  bool HasRoomFor(std::uint32_t regions, std::uint64_t bytes) const;

  // Heap globals.
  std::uint16_t maxRegion;
  std::uint16_t mergeLimit;
  std::uint16_t collectThreshold;
  std::int64_t allocationClock = 0;
  std::uint32_t schedulePeriod;
  std::uint32_t scheduleDivisor = 3;
  Node scheduleHead = kNil;
  Node young = kNil;      // head of the young chain
  Node permanent = kNil;  // head of the permanent chain
  std::uint16_t spareSize = 0;
  std::uint32_t createdImages = 0;
  std::uint32_t deletedImages = 0;
  std::uint64_t collections = 0;
  bool torture;
  bool check;
  bool verifyStacks;
  // Torture mode's count of allocations, which picks the older regions it
  // collects besides the head.
  std::uint64_t tortureTurn = 0;

  // The pay of scheduled collections. Allocation earns credit; a due region
  // whose collection would touch more than `smallCollection` bytes waits
  // until the credit covers that cost (core/heap/Allocator.cpp).
  std::uint64_t credit = 0;
  std::uint64_t smallCollection;
  // A full collection runs when the region blocks reach this size: twice
  // what the last one left, and never below `growthFloor`.
  std::uint64_t growthLimit;
  std::uint64_t growthFloor;

  // Deletes an image's colour bitmap (mask false) or monochrome mask (mask
  // true) when the collector frees the image node or the program ends; the
  // two kinds have handle tables of their own. Set by the graphics layer.
  std::function<void(std::uint16_t handle, bool mask)> deleteBitmap;

  std::uint64_t BytesInUse() const { return bytesInUse_; }
  // The address space the arena holds (smaller than 4 GiB where the system
  // refused the whole).
  std::size_t ReservedBytes() const { return reserved_; }
  std::uint64_t limitBytes;
  // Room beyond limitBytes. The collector's copies may use collectorHeadroom
  // of it, so that a heap that allocation filled can always be collected;
  // allocation may use reserveBytes of it while reserveOpen is set, which the
  // top level does when memory ran out, so that the error can be reported
  // and erall and save still run (core/startup/TopLevel.cpp).
  std::uint64_t collectorHeadroom = 0;
  std::uint64_t reserveBytes = 0;
  bool reserveOpen = false;
  // Whether allocation may make region blocks of `bytes` more now.
  bool AllocationRoom(std::uint64_t bytes) const;

 private:
  // Most bytes of region blocks alive at once: the limit with the room
  // beyond it that is open now.
  std::uint64_t Ceiling() const;
  std::uint32_t TakeSlot();
  void FreeSlot(std::uint32_t slot, std::uint32_t blockBytes);

  std::uint8_t* base_ = nullptr;
  std::size_t reserved_ = 0;
  std::uint32_t slotCount_ = 0;
  std::uint32_t nextFreshSlot_ = 1;  // slot 0 is never used: offset 0 is nil
  std::vector<std::uint32_t> freeSlots_;
  std::uint32_t spareSlot_ = 0;  // 0: no spare block
  std::uint64_t bytesInUse_ = 0;
  // Released regions are filled with a pattern that no node starts with, so
  // that a stale reference fails at its first use (torture and checking).
  bool poison_;
};

}  // namespace kestrawn::core
