// The allocator and the node constructors.
#include "core/heap/Allocator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include "core/heap/Collector.h"

namespace kestrawn::core {

namespace {

std::uint32_t FreeBytes(const Heap& h, Node region) {
  const RegionHeader* r = h.Region(region);
  return std::uint32_t{r->capacity} - r->used;
}

bool Permanent(const Heap& h, Node region) { return (h.Region(region)->flags & kPermanentRegion) != 0; }

// Opens a new head in front of `head`; answers whether it was made.
bool OpenHead(Interp& L, Node& chain) {
  Heap& h = L.heap;
  Node head = chain;
  const RegionHeader* r = h.Region(head);
  // The room beyond the limit is the collector's, and the top level's once
  // memory ran out.
  if (!h.AllocationRoom(std::uint64_t{h.maxRegion} + kRegionHeaderSize)) return false;
  Node fresh = h.CreateRegion(h.maxRegion, r->flags, static_cast<std::uint16_t>(r->number + 1), 0, kNil, head);
  if (fresh == kNil) return false;
  chain = fresh;
  if (!Permanent(h, head)) {
    h.Region(head)->generation = 1;
    ScheduleRegion(L, head);
    // Nothing refers into an empty head.
    StackMarks::AllClean(L.stacks.values);
    StackMarks::AllClean(L.stacks.frames);
  }
  return true;
}

// Allocation earns this much credit per byte for scheduled collections.
constexpr std::uint64_t kCreditPerByte = 2;

// What collecting a scheduled region would touch, in bytes: the region, the
// regions newer than it (scanned whole), the permanent chain and the two
// stacks. An estimate from counts the heap keeps, so that it costs nothing.
std::uint64_t CollectionCost(const Interp& L, Node region) {
  const Heap& h = L.heap;
  std::uint64_t newer = h.Region(h.young)->number - h.Region(region)->number;
  std::uint64_t permanent = h.Region(h.permanent)->number - 32768u + 1;
  return h.Region(region)->used + (newer + permanent) * h.maxRegion +
         std::uint64_t{L.stacks.values.Depth()} * sizeof(StackCell) +
         std::uint64_t{L.stacks.frames.Depth()} * sizeof(OperatorFrame);
}

// Whether a due region is collected now. A small collection always is, so
// that a small heap keeps its schedule exactly; a larger one waits, keeping
// its generation and its place, until allocation has paid for it.
bool Affordable(Interp& L, Node region) {
  Heap& h = L.heap;
  std::uint64_t cost = CollectionCost(L, region);
  if (cost > h.smallCollection && h.credit < cost) return false;
  h.credit -= std::min(h.credit, cost);
  return true;
}

// Torture mode also collects an older young region, in turn, every few
// allocations, so that a stale reference into one is forced out as soon as
// into the head. Only while such a collection is small: on a large heap or
// deep stacks it would make every torture run quadratic.
void CollectOlderRegion(Interp& L) {
  Heap& h = L.heap;
  constexpr std::uint64_t kShare = 8;
  if (++h.tortureTurn % kShare != 0) return;
  // Young regions are numbered from the oldest up.
  if (std::uint64_t{h.Region(h.young)->number} * h.maxRegion > h.smallCollection) return;
  std::uint64_t count = 0;
  for (Node y = h.Region(h.young)->next; y != kNil; y = h.Region(y)->next) ++count;
  if (count == 0) return;
  Node v = h.Region(h.young)->next;
  for (std::uint64_t k = (h.tortureTurn / kShare) % count; k > 0; --k) v = h.Region(v)->next;
  if (CollectionCost(L, v) > h.smallCollection) return;
  CollectRegion(L, v, true, h.collectThreshold);
  if (v != kNil && v != h.young && h.Region(v)->deadline == kNeverDue) ScheduleRegion(L, v);
}

// A full collection when the heap has grown to twice what the last one left,
// so that regions waiting for their pay cannot hold garbage for ever.
void CollectOnGrowth(Interp& L) {
  Heap& h = L.heap;
  // Without room for the copies the heap is left to grow to twice its size
  // before the next try; the allocator's own last resort still applies.
  if (!FullCollection(L)) h.growthLimit = std::max(2 * h.BytesInUse(), h.growthFloor);
}

}  // namespace

Node CleanIfNeeded(Interp& L, std::uint32_t size, Node& chain) {
  Heap& h = L.heap;
  h.allocationClock += size;
  h.credit += size * kCreditPerByte;
  if (h.BytesInUse() >= h.growthLimit) CollectOnGrowth(L);
  if (h.torture && &chain == &h.young) {
    CollectRegion(L, h.young, false, h.collectThreshold);
    CollectOlderRegion(L);
  }

  if (FreeBytes(h, chain) < size) {
    Node head = chain;
    if (!Permanent(h, head)) {
      CollectRegion(L, chain, false, h.collectThreshold);
      head = chain;
    }
    const RegionHeader* r = h.Region(head);
    bool keep = FreeBytes(h, head) >= size && r->used <= r->capacity - r->capacity / 5 &&
                (r->generation <= 20 || r->used <= h.collectThreshold);
    if (!keep && !OpenHead(L, chain) && FreeBytes(h, chain) < size) {
      BigClean(L);
      // The collection replaced the head region: the new region is made in
      // front of the head as it now stands.
      OpenHead(L, chain);
    }
  } else if (h.scheduleHead != kNil && h.Region(h.scheduleHead)->deadline <= h.allocationClock &&
             Affordable(L, h.scheduleHead)) {
    Node due = h.scheduleHead;
    UnscheduleRegion(L, due);
    CollectRegion(L, due, true, h.collectThreshold);
    if (due != kNil && due != h.young && h.Region(due)->deadline == kNeverDue) ScheduleRegion(L, due);
  }

  if (FreeBytes(h, chain) < size) {
    if (L.catchDepth == 0) FatalError(L, 1024);
    L.errors.code = 9;
    ResumeAtCatchFrame(L);
  }
  RegionHeader* r = h.Region(chain);
  Node n = Heap::AreaOf(chain) + r->used;
  r->used = static_cast<std::uint16_t>(r->used + size);
  return n;
}

Node Cons(Interp& L, Node first, Node rest, std::uint8_t layout) {
  Rooted roots(L, first, rest);
  Node n = CleanIfNeeded(L, sizeof(ListNode), L.heap.young);
  auto* l = At<ListNode>(L, n);
  l->tag = Tag::List;
  l->layout = layout;
  l->first = first;
  l->rest = rest;
  return n;
}

Node NewWord(Interp& L, std::uint8_t subtype, std::uint16_t length) {
  std::uint16_t capacity = length < 4 ? 4 : length;
  Node n = CleanIfNeeded(L, sizeof(WordNode) + capacity, L.heap.young);
  auto* w = At<WordNode>(L, n);
  w->tag = Tag::Word;
  w->subtype = subtype;
  w->capacity = capacity;
  w->length = length;
  return n;
}

Node NewPrefixedWord(Interp& L, std::uint8_t prefix, std::uint16_t writtenLength, Node ref) {
  Rooted roots(L, ref);
  Node n = CleanIfNeeded(L, sizeof(PrefixedWord), L.heap.young);
  auto* p = At<PrefixedWord>(L, n);
  p->tag = Tag::Prefixed;
  p->prefix = prefix;
  p->writtenLength = writtenLength;
  p->ref = ref;
  return n;
}

Node NewWordRecord(Interp& L) {
  Node n = CleanIfNeeded(L, sizeof(WordRecord), L.heap.permanent);
  std::memset(At<WordRecord>(L, n), 0, sizeof(WordRecord));
  At<WordRecord>(L, n)->tag = Tag::Record;
  return n;
}

Node NewSavedBinding(Interp& L, std::uint8_t savedFlags, Node record, Node savedValue, Node next) {
  Rooted roots(L, record, savedValue, next);
  Node n = CleanIfNeeded(L, sizeof(SavedBinding), L.heap.young);
  auto* b = At<SavedBinding>(L, n);
  b->tag = Tag::Binding;
  b->pending = 0;
  b->savedFlags = savedFlags;
  b->record = record;
  b->savedValue = savedValue;
  b->next = next;
  return n;
}

Node NewTurtle(Interp& L) {
  Node n = CleanIfNeeded(L, sizeof(TurtleNode), L.heap.young);
  std::memcpy(At<TurtleNode>(L, n), At<TurtleNode>(L, L.turtleTemplate), sizeof(TurtleNode));
  return n;
}

Node NewImage(Interp& L, std::uint16_t bitmap, std::uint16_t mask) {
  ++L.heap.createdImages;
  Node n = CleanIfNeeded(L, sizeof(ImageNode), L.heap.young);
  auto* img = At<ImageNode>(L, n);
  std::memset(img, 0, sizeof *img);
  img->tag = Tag::Image;
  img->bitmap = bitmap;
  img->mask = mask;
  // The allocation may have opened a new head; the image belongs to the
  // region it lies in.
  RegionHeader* r = L.heap.Region(Heap::RegionOf(n));
  img->next = r->imageChain;
  r->imageChain = n;
  return n;
}

void DeleteImageBitmaps(Heap& h, Node img) {
  auto* image = h.At<ImageNode>(img);
  if (h.deleteBitmap) {
    if (image->bitmap) h.deleteBitmap(image->bitmap, false);
    if (image->mask) h.deleteBitmap(image->mask, true);
  }
  image->bitmap = image->mask = 0;
}

void DeleteAllImageBitmaps(Interp& L) {
  Heap& h = L.heap;
  for (Node r = h.young; r != kNil; r = h.Region(r)->next)
    for (Node img = h.Region(r)->imageChain; img != kNil; img = h.At<ImageNode>(img)->next)
      DeleteImageBitmaps(h, img);
}

void DeletePictureBitmaps(Interp& L, Node picture) {
  auto* w = At<WordNode>(L, picture);
  for (int i = 0; i < w->subtype - kPicture; ++i) {
    Node img;
    std::memcpy(&img, w->Data() + 4 * i, 4);
    DeleteImageBitmaps(L.heap, img);
  }
  w->subtype = kPicture;
}

bool InitHeap(Interp& L) {
  Heap& h = L.heap;
  L.stacks.procedureDepth = 0;
  // A first region made and released at once becomes the spare block, the
  // reserve that creation falls back on.
  Node spare = h.CreateRegion(h.maxRegion, 0, 0, 0, kNil, kNil);
  if (spare == kNil) return false;
  h.ReleaseRegion(spare);
  h.young = h.CreateRegion(h.maxRegion, 0, 0, 0, kNil, kNil);
  h.permanent = h.CreateRegion(h.maxRegion, kPermanentRegion, 32768, 0, kNil, kNil);
  if (h.young == kNil || h.permanent == kNil) return false;
  L.roots.stacks.push_back(StackMarks::Root(L.stacks.values));
  L.roots.frames.push_back(StackMarks::Root(L.stacks.frames));
  L.stacks.freeCells = L.stacks.freeFrames = kNil;
  // The turtle template: all zero but for phase 1, pen down, wrap on and pen
  // width 1.
  if (L.turtleTemplate == kNil) {
    Node t = CleanIfNeeded(L, sizeof(TurtleNode), h.young);
    auto* bytes = reinterpret_cast<std::uint8_t*>(At<TurtleNode>(L, t));
    std::memset(bytes, 0, sizeof(TurtleNode));
    bytes[0] = static_cast<std::uint8_t>(Tag::Turtle);
    bytes[78] = 1;
    bytes[79] = 1;
    bytes[81] = 1;
    bytes[128] = 1;
    L.turtleTemplate = t;
  }
  return true;
}

void MemoryDump(Interp& L) {
  Heap& h = L.heap;
  auto count = [&](Node chain, bool cells) {
    std::size_t n = 0;
    for (Node c = chain; c != kNil; c = cells ? At<StackCell>(L, c)->next : At<OperatorFrame>(L, c)->next) ++n;
    return n;
  };
  std::string s = " Temp=" + std::to_string(L.roots.temp.size()) +
                  " Stack=" + std::to_string(count(L.stacks.values, true)) +
                  " OpStack=" + std::to_string(count(L.stacks.frames, false)) + " Tmp=(" +
                  std::to_string(h.spareSize) + "," + std::to_string(h.spareSize ? 1 : 0) +
                  ") MaxRegion=" + std::to_string(h.maxRegion) +
                  " TempOp=" + std::to_string(L.roots.frames.size()) +
                  " TempSt=" + std::to_string(L.roots.stacks.size()) +
                  " CreatedImages=" + std::to_string(h.createdImages) +
                  ", DeletedImages=" + std::to_string(h.deletedImages) +
                  ", Difference=" + std::to_string(static_cast<long>(h.createdImages) - h.deletedImages);
  PrintText(L, s);
  std::size_t images = 0;
  for (Node r = h.young; r != kNil; r = h.Region(r)->next) {
    for (Node img = h.Region(r)->imageChain; img != kNil; img = At<ImageNode>(L, img)->next) {
      if (TagOf(L, img) == Tag::Image) ++images;
      else PrintText(L, "NOT IMAGE IN IMAGE CHAIN " + std::to_string(static_cast<int>(TagOf(L, img))));
    }
  }
  PrintText(L, " Images=" + std::to_string(images) + "REGIONY:");
  NewLine(L);
  char line[64];
  for (Node r = h.young; r != kNil; r = h.Region(r)->next) {
    const RegionHeader* hdr = h.Region(r);
    std::snprintf(line, sizeof line, "%2u%4u%6u%6u%6u", hdr->number, hdr->generation, hdr->used, hdr->capacity,
                  hdr->handle);
    PrintText(L, line);
    NewLine(L);
  }
  for (Node r = h.permanent; r != kNil; r = h.Region(r)->next) {
    const RegionHeader* hdr = h.Region(r);
    std::snprintf(line, sizeof line, "%2u%4u%6u", hdr->number, hdr->generation, hdr->used);
    PrintText(L, line);
    NewLine(L);
  }
}

}  // namespace kestrawn::core
