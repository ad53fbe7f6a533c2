// The arena of regions and the region operations.
#include "core/heap/Heap.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kestrawn::core {

namespace {

// Address space for the whole arena: every offset a 32-bit Node can hold.
constexpr std::size_t kArenaBytes = std::size_t{1} << 32;
// The smallest arena worth starting with when the system refuses more.
constexpr std::size_t kLeastArenaBytes = std::size_t{16} << 20;

void* ReserveArena(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// No tag is this large, and four of it make no node's address.
constexpr std::uint8_t kPoison = 0xDB;

bool EnvironmentFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::string_view(v) != "0";
}

}  // namespace

HeapConfig HeapConfig::FromEnvironment() {
  HeapConfig c;
  c.torture = EnvironmentFlag("KESTRAWN_GC_TORTURE");
#ifndef NDEBUG
  c.check = true;
#endif
  if (EnvironmentFlag("KESTRAWN_HEAP_CHECK")) c.check = true;
  // Tests lower the limit to reach exhaustion in a moment.
  if (const char* v = std::getenv("KESTRAWN_HEAP_LIMIT"); v && *v) {
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(v, &end, 10);
    if (end && *end == '\0' && bytes > 0 && bytes < c.limitBytes) c.limitBytes = bytes;
  }
#ifndef NDEBUG
  c.verifyStacks = true;
#endif
  if (EnvironmentFlag("KESTRAWN_GC_VERIFY_STACKS")) c.verifyStacks = true;
  return c;
}

Heap::Heap(const HeapConfig& config)
    : maxRegion(config.maxRegion),
      mergeLimit(config.mergeLimit),
      collectThreshold(static_cast<std::uint16_t>(config.maxRegion / 5)),
      schedulePeriod((9u * config.maxRegion) % 65536u),
      torture(config.torture),
      check(config.check),
      verifyStacks(config.verifyStacks),
      smallCollection(std::uint64_t{16} * config.maxRegion),
      growthLimit(std::uint64_t{128} * config.maxRegion),
      growthFloor(std::uint64_t{128} * config.maxRegion),
      limitBytes(config.limitBytes),
      poison_(config.torture || config.check) {

  // Room for two of the largest targets a collection makes, and for a few
  // regions of the top level's work after memory ran out.
  collectorHeadroom = 2 * (std::uint64_t{mergeLimit} + kRegionHeaderSize);
  reserveBytes = 4 * (std::uint64_t{maxRegion} + kRegionHeaderSize);
  // Where the address space is limited (ulimit -v) the whole arena may be
  // refused: the heap then takes half of the largest part the system grants,
  // leaving the rest of the program room to grow, and simply has fewer
  // slots. When not even the least part is granted the heap has no slot,
  // and the interpreter's first region fails: it ends with the
  // out-of-memory message.
  std::size_t bytes = kArenaBytes;
  void* p = ReserveArena(bytes);
  while (p == nullptr && bytes > kLeastArenaBytes) {
    bytes /= 2;
    p = ReserveArena(bytes);
  }
  if (p != nullptr && bytes < kArenaBytes && bytes / 2 >= kLeastArenaBytes) {
    munmap(p, bytes);
    bytes /= 2;
    p = ReserveArena(bytes);
  }
  if (p == nullptr) return;
  base_ = static_cast<std::uint8_t*>(p);
  reserved_ = bytes;
  slotCount_ = static_cast<std::uint32_t>(bytes >> kSlotShift);
}

Heap::~Heap() {
  if (base_) munmap(base_, reserved_);
}

std::uint32_t Heap::TakeSlot() {
  if (!freeSlots_.empty()) {
    std::uint32_t s = freeSlots_.back();
    freeSlots_.pop_back();
    return s;
  }
  if (nextFreshSlot_ >= slotCount_) return 0;
  return nextFreshSlot_++;
}

void Heap::FreeSlot(std::uint32_t slot, std::uint32_t blockBytes) {
  // A few free slots stay warm for the next regions; beyond them the pages go
  // back to the system while the address range stays reserved.
  // A poisoned slot keeps its pattern: given back, it would read as zeros.
  constexpr std::size_t kWarmSlots = 16;
  if (freeSlots_.size() >= kWarmSlots && !poison_)
    madvise(base_ + (std::size_t{slot} << kSlotShift), kSlotSize, MADV_DONTNEED);
  bytesInUse_ -= blockBytes;
  freeSlots_.push_back(slot);
}

Node Heap::CreateRegion(std::uint16_t capacity, std::uint16_t flags, std::uint16_t number,
                        std::uint16_t generation, Node prev, Node next) {
  std::uint32_t block = capacity + kRegionHeaderSize;
  std::uint32_t slot = 0;
  // The spare block is the reserve of the last resort: a request that would
  // pass the limit frees it first.
  if (bytesInUse_ + block > Ceiling() && spareSlot_) {
    FreeSlot(spareSlot_, spareSize + kRegionHeaderSize);
    spareSlot_ = 0;
    spareSize = 0;
  }
  if (bytesInUse_ + block > Ceiling()) return kNil;
  slot = TakeSlot();
  if (!slot) return kNil;
  bytesInUse_ += block;
  Node region = slot << kSlotShift;
  RegionHeader* h = Region(region);
  std::memset(h, 0, sizeof *h);
  h->flags = flags;
  h->capacity = capacity;
  h->number = number;
  h->generation = generation;
  h->deadline = kNeverDue;
  h->prev = prev;
  h->next = next;
  h->handle = static_cast<std::uint16_t>(slot);
  if (next) Region(next)->prev = region;
  if (prev) Region(prev)->next = region;
  return region;
}

void Heap::ReleaseRegion(Node region) {
  RegionHeader* h = Region(region);
  std::uint32_t slot = h->handle;
  std::uint16_t capacity = h->capacity;
  if (poison_) std::memset(base_ + region, kPoison, kRegionHeaderSize + capacity);
  if (capacity > spareSize) {
    if (spareSlot_) FreeSlot(spareSlot_, spareSize + kRegionHeaderSize);
    spareSlot_ = slot;
    spareSize = capacity;
  } else {
    FreeSlot(slot, capacity + kRegionHeaderSize);
  }
}

bool Heap::HasRoomFor(std::uint32_t regions, std::uint64_t bytes) const {
  std::uint64_t spare = spareSlot_ ? spareSize + kRegionHeaderSize : 0;
  std::uint64_t slots = freeSlots_.size() + (slotCount_ - nextFreshSlot_) + (spareSlot_ ? 1 : 0);
  return bytesInUse_ - spare + bytes <= limitBytes && slots >= regions;
}

bool Heap::ResizeRegion(Node region, std::uint16_t capacity) {
  RegionHeader* h = Region(region);
  if (capacity + kRegionHeaderSize > kSlotSize) return false;
  if (capacity > h->capacity) {
    std::uint32_t growth = capacity - h->capacity;
    if (bytesInUse_ + growth > Ceiling()) return false;
    bytesInUse_ += growth;
  } else {
    bytesInUse_ -= h->capacity - capacity;
  }
  h->capacity = capacity;
  return true;
}

std::uint64_t Heap::Ceiling() const {
  return limitBytes + collectorHeadroom + (reserveOpen ? reserveBytes : 0);
}

bool Heap::AllocationRoom(std::uint64_t bytes) const {
  // The spare block is held only until something needs its room.
  std::uint64_t spare = spareSlot_ ? spareSize + kRegionHeaderSize : 0;
  return bytesInUse_ - spare + bytes <= limitBytes + (reserveOpen ? reserveBytes : 0);
}

}  // namespace kestrawn::core
