// The garbage collector: copying collection of one region at a time.
#include "core/heap/Collector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/heap/HeapCheck.h"

namespace kestrawn::core {

namespace {

// Where the stack walk of a collection stops, and whether it recomputes the
// stack marks (see StackTop in core/heap/Stacks.h).
enum class StackWalk {
  Whole,        // every node of every chain; the marks stay
  AboveMarks,   // the head is collected: the two stacks only above their marks
  WholeMarked,  // every node, and the marks recomputed for the new head
};

// One collection: the region R whose survivors are copied into T, or (the
// full pass) every young region, each into a target region of its own.
class Collection {
 public:
  Collection(Interp& L, Node from, Node to, StackWalk walk, Node head)
      : L_(L), h_(L.heap), from_(from), to_(to), walk_(walk), head_(head) {}

  // The full pass: `targets` maps a region's slot to its target, kCollected
  // for a young region whose target is not made yet, kNil for a region that
  // is not collected. Targets are made as survivors are found and listed in
  // `made`.
  static constexpr Node kCollected = 1;
  void CollectInto(std::vector<Node>* targets, std::vector<Node>* made) {
    targets_ = targets;
    made_ = made;
  }

  // Makes sure the node a field refers to has been copied, and answers its
  // new address.
  Node Forward(Node n) {
    if (n == kNil) return n;
    Node to = to_;
    if (Heap::RegionOf(n) != from_) {
      if (!targets_) return n;
      to = TargetOf(Heap::RegionOf(n));
      if (to == kNil) return n;
    }
    std::uint8_t* p = h_.Base() + n;
    if (static_cast<Tag>(p[0]) == Tag::Forward) return reinterpret_cast<ForwardNode*>(p)->to;
    std::uint32_t size = h_.NodeSize(n);
    if (size == 0) FatalError(L_, 1);
    RegionHeader* t = h_.Region(to);
    if (t->used + size > t->capacity) FatalError(L_, 1);
    Node copy = Heap::AreaOf(to) + t->used;
    std::memcpy(h_.Base() + copy, p, size);
    t->used = static_cast<std::uint16_t>(t->used + size);
    if (static_cast<Tag>(p[0]) == Tag::Image) {
      h_.At<ImageNode>(copy)->next = t->imageChain;
      t->imageChain = copy;
    }
    auto* f = reinterpret_cast<ForwardNode*>(p);
    f->tag = Tag::Forward;
    f->size = static_cast<std::uint16_t>(size);
    f->to = copy;
    return copy;
  }

  // Every root, in the order the collector has always used: the stack
  // chains, the turtles, the frame chains, the temporary roots.
  void ForwardRoots() {
    for (Node* chain : L_.roots.stacks) {
      StackTop* marks = chain == StackMarks::Root(L_.stacks.values) ? &L_.stacks.values : nullptr;
      WalkCells(chain, marks);
    }
    L_.turtleList = Forward(L_.turtleList);
    for (Node t = L_.turtleList; t != kNil; t = h_.At<TurtleNode>(t)->next) ForwardTurtle(t);
    if (L_.turtleTemplate != kNil) {
      L_.turtleTemplate = Forward(L_.turtleTemplate);
      h_.At<TurtleNode>(L_.turtleTemplate)->shape = Forward(h_.At<TurtleNode>(L_.turtleTemplate)->shape);
    }
    for (Node* chain : L_.roots.frames) {
      StackTop* marks = chain == StackMarks::Root(L_.stacks.frames) ? &L_.stacks.frames : nullptr;
      WalkFrames(chain, marks);
    }
    for (Node* var : L_.roots.temp) *var = Forward(*var);
  }

  // Forwards the fields of every node of a region from an offset on. The
  // region may be the target, whose end grows while it is scanned.
  void Scan(Node region, std::uint32_t from) {
    RegionHeader* r = h_.Region(region);
    for (std::uint32_t off = from; off < r->used;) {
      Node n = Heap::AreaOf(region) + off;
      std::uint32_t size = h_.NodeSize(n);
      switch (h_.TagOf(n)) {
        case Tag::List: {
          auto* l = h_.At<ListNode>(n);
          l->first = Forward(l->first);
          l->rest = Forward(l->rest);
          break;
        }
        case Tag::Word: {
          auto* w = h_.At<WordNode>(n);
          if (w->subtype > kPicture) {
            for (int i = 0; i < w->subtype - kPicture; ++i) {
              Node img;
              std::memcpy(&img, w->Data() + 4 * i, 4);
              img = Forward(img);
              w = h_.At<WordNode>(n);
              std::memcpy(w->Data() + 4 * i, &img, 4);
            }
          }
          break;
        }
        case Tag::Prefixed:
          h_.At<PrefixedWord>(n)->ref = Forward(h_.At<PrefixedWord>(n)->ref);
          break;
        case Tag::Forward:
          break;
        case Tag::Record: {
          auto* w = h_.At<WordRecord>(n);
          w->name = Forward(w->name);
          w->value = Forward(w->value);
          w->plist = Forward(w->plist);
          w->definition = Forward(w->definition);
          break;
        }
        case Tag::Cell:
        case Tag::Frame:
          break;  // their chains are roots
        case Tag::Binding: {
          auto* b = h_.At<SavedBinding>(n);
          b->record = Forward(b->record);
          b->savedValue = Forward(b->savedValue);
          b->next = Forward(b->next);
          break;
        }
        case Tag::Turtle:
          // Every pointer field of a copied turtle is forwarded, not only the
          // link: a turtle reached before it is linked into the turtle list
          // (through a stack cell, say) must not keep references into R.
          ForwardTurtle(n);
          break;
        case Tag::Image:
          break;
        default:
          FatalError(L_, 1);
      }
      off += size;
    }
  }

 private:
  bool InHead(Node n) const { return n != kNil && Heap::RegionOf(n) == head_; }

  // How many nodes from the top a walk visits, and whether it recomputes
  // the mark; `marks` is null for a chain other than the two stacks.
  std::uint32_t Reach(const StackTop* marks) const {
    if (marks && walk_ == StackWalk::AboveMarks) return marks->Depth() - marks->Clean();
    return UINT32_MAX;
  }
  void NewMark(StackTop* marks, bool found, std::uint32_t lowestDirty) {
    if (!marks || walk_ == StackWalk::Whole) return;
    StackMarks::SetClean(*marks, found ? lowestDirty : marks->Depth());
  }

  void WalkCells(Node* chain, StackTop* marks) {
    *chain = Forward(*chain);
    std::uint32_t reach = Reach(marks);
    std::uint32_t place = marks ? marks->Depth() : 0;
    bool found = false;
    std::uint32_t lowest = 0;
    for (Node c = *chain; c != kNil && reach > 0; c = h_.At<StackCell>(c)->next, --reach) {
      auto* cell = h_.At<StackCell>(c);
      if (cell->tag != Tag::Cell) FatalError(L_, 991);
      cell->value = Forward(cell->value);
      cell->next = Forward(cell->next);
      --place;
      if (InHead(c) || InHead(cell->value) || InHead(cell->next)) {
        found = true;
        lowest = place;
      }
    }
    NewMark(marks, found, lowest);
  }

  void WalkFrames(Node* chain, StackTop* marks) {
    *chain = Forward(*chain);
    std::uint32_t reach = Reach(marks);
    std::uint32_t place = marks ? marks->Depth() : 0;
    bool found = false;
    std::uint32_t lowest = 0;
    for (Node f = *chain; f != kNil && reach > 0; f = h_.At<OperatorFrame>(f)->next, --reach) {
      auto* frame = h_.At<OperatorFrame>(f);
      if (frame->tag != Tag::Frame) FatalError(L_, 992);
      frame->state = Forward(frame->state);
      frame->operand = Forward(frame->operand);
      frame->savedLines = Forward(frame->savedLines);
      frame->savedValues = Forward(frame->savedValues);
      frame->next = Forward(frame->next);
      --place;
      if (InHead(f) || InHead(frame->state) || InHead(frame->operand) || InHead(frame->savedLines) ||
          InHead(frame->savedValues) || InHead(frame->next)) {
        found = true;
        lowest = place;
      }
    }
    NewMark(marks, found, lowest);
  }

  void ForwardTurtle(Node t) {
    auto* turtle = h_.At<TurtleNode>(t);
    turtle->shape = Forward(turtle->shape);
    turtle->colouredShape = Forward(turtle->colouredShape);
    turtle->nextActive = Forward(turtle->nextActive);
    turtle->next = Forward(turtle->next);
  }

  // The full pass's target for a young region, made on the first survivor.
  Node TargetOf(Node region) {
    Node& t = (*targets_)[region >> kSlotShift];
    if (t == kCollected) {
      const RegionHeader* r = h_.Region(region);
      std::uint16_t generation = r->generation == 0xFFFF ? r->generation : static_cast<std::uint16_t>(r->generation + 1);
      t = h_.CreateRegion(r->capacity, r->flags, r->number, generation, kNil, kNil);
      // The pass made sure of the room before it started.
      if (t == kNil) FatalError(L_, 9001);
      made_->push_back(region);
    }
    return t;
  }

  Interp& L_;
  Heap& h_;
  Node from_;
  Node to_;
  StackWalk walk_;
  Node head_;  // the region that is the head once the collection is over
  std::vector<Node>* targets_ = nullptr;
  std::vector<Node>* made_ = nullptr;
};

// The check of the stack marks (KESTRAWN_GC_VERIFY_STACKS=1): before a
// collection of the head region R, walks both stacks whole and fails when a
// node below a mark lies in R or refers into it, or when a stack's depth is
// not its length. So the walk above the marks finds exactly what the whole
// walk would.
void VerifyStackMarks(Interp& L, Node R) {
  const Heap& h = L.heap;
  auto in = [&](Node n) { return n != kNil && Heap::RegionOf(n) == R; };
  auto fail = [&](const char* what, std::uint32_t place) {
    std::fprintf(stderr, "kestrawn: stack walk check failed: %s at depth %u\n", what, place);
    std::abort();
  };
  std::uint32_t place = L.stacks.values.Depth();
  for (Node c = L.stacks.values; c != kNil; c = h.At<StackCell>(c)->next) {
    if (place == 0) fail("the value stack is longer than its depth", 0);
    --place;
    auto* cell = h.At<StackCell>(c);
    if (place < L.stacks.values.Clean() && (in(c) || in(cell->value) || in(cell->next)))
      fail("a value cell below the mark reaches the head", place);
  }
  if (place != 0) fail("the value stack is shorter than its depth", place);
  place = L.stacks.frames.Depth();
  for (Node f = L.stacks.frames; f != kNil; f = h.At<OperatorFrame>(f)->next) {
    if (place == 0) fail("the frame stack is longer than its depth", 0);
    --place;
    auto* fr = h.At<OperatorFrame>(f);
    if (place < L.stacks.frames.Clean() && (in(f) || in(fr->state) || in(fr->operand) || in(fr->savedLines) ||
                                            in(fr->savedValues) || in(fr->next)))
      fail("a frame below the mark reaches the head", place);
  }
  if (place != 0) fail("the frame stack is shorter than its depth", place);
}

// Takes a region out of its chain, renumbering the regions newer than it.
void Unlink(Heap& h, Node region) {
  RegionHeader* r = h.Region(region);
  if (r->prev) h.Region(r->prev)->next = r->next;
  if (r->next) h.Region(r->next)->prev = r->prev;
  for (Node n = r->prev; n != kNil; n = h.Region(n)->prev) --h.Region(n)->number;
}

// The deadline of a region of a given generation scheduled now.
std::int64_t Deadline(const Heap& h, std::uint16_t generation) {
  long double delay = static_cast<long double>(h.schedulePeriod) * generation / h.scheduleDivisor;
  return h.allocationClock + static_cast<std::int64_t>(std::llroundl(delay));
}

}  // namespace

void ScheduleRegion(Interp& L, Node region) {
  Heap& h = L.heap;
  RegionHeader* r = h.Region(region);
  r->deadline = Deadline(h, r->generation);
  // After the last region whose deadline is not later, so that equal
  // deadlines keep their order of insertion.
  Node before = kNil;
  for (Node s = h.scheduleHead; s != kNil && h.Region(s)->deadline <= r->deadline; s = h.Region(s)->schedNext)
    before = s;
  r->schedPrev = before;
  r->schedNext = before ? h.Region(before)->schedNext : h.scheduleHead;
  if (r->schedNext) h.Region(r->schedNext)->schedPrev = region;
  if (before) h.Region(before)->schedNext = region;
  else h.scheduleHead = region;
}

void UnscheduleRegion(Interp& L, Node region) {
  Heap& h = L.heap;
  RegionHeader* r = h.Region(region);
  if (r->deadline == kNeverDue) return;
  if (r->schedPrev) h.Region(r->schedPrev)->schedNext = r->schedNext;
  else h.scheduleHead = r->schedNext;
  if (r->schedNext) h.Region(r->schedNext)->schedPrev = r->schedPrev;
  r->schedNext = r->schedPrev = kNil;
  r->deadline = kNeverDue;
}

CollectResult CollectRegion(Interp& L, Node& var, bool mergeAllowed, std::uint16_t threshold) {
  Heap& h = L.heap;
  CollectResult result;
  Node R = var;
  RegionHeader* r = h.Region(R);
  L.stacks.freeCells = kNil;
  L.stacks.freeFrames = kNil;
  // The head never merges: allocation goes on in it, and the chain's head
  // variable would be left naming a released region.
  bool merge = mergeAllowed && r->prev != kNil;

  Node T = kNil;
  std::uint32_t copyStart = 0;
  if (merge && r->used < threshold && r->next != kNil) {
    Node N = r->next;
    std::uint32_t combined = std::uint32_t{r->used} + h.Region(N)->used;
    if (combined < h.mergeLimit && h.ResizeRegion(N, static_cast<std::uint16_t>(combined))) {
      result.merged = true;
      T = N;
      copyStart = h.Region(N)->used;
      Unlink(h, R);
    }
  }
  bool wasScheduled = r->deadline != kNeverDue;
  if (!result.merged) {
    T = h.CreateRegion(r->capacity, r->flags, r->number, r->generation, kNil, kNil);
    if (T == kNil) return result;
    // In R's place between R's neighbours.
    r = h.Region(R);
    RegionHeader* t = h.Region(T);
    t->prev = r->prev;
    t->next = r->next;
    if (r->prev) h.Region(r->prev)->next = T;
    if (r->next) h.Region(r->next)->prev = T;
    if (h.young == R) h.young = T;
  }
  if (wasScheduled) UnscheduleRegion(L, R);
  result.collected = true;
  ++h.collections;

  RegionHeader* t = h.Region(T);
  if (t->generation != 0xFFFF) ++t->generation;

  // A collection of the head walks the stacks only above their marks; any
  // other may find references into R anywhere on them.
  bool head = h.young == T;
  if (head && h.verifyStacks) VerifyStackMarks(L, R);
  Collection c(L, R, T, head ? StackWalk::AboveMarks : StackWalk::Whole, head ? T : kNil);
  c.ForwardRoots();
  for (Node p = h.permanent; p != kNil; p = h.Region(p)->next) c.Scan(p, 0);
  if (merge) {
    // The regions newer than R end where T now stands.
    for (Node y = h.young; y != kNil && y != T; y = h.Region(y)->next) c.Scan(y, 0);
  }
  c.Scan(T, copyStart);

  // Images of R that were not copied are dead: their bitmaps go with them.
  for (Node img = h.Region(R)->imageChain; img != kNil;) {
    auto* image = h.At<ImageNode>(img);
    Node next = image->next;
    if (image->tag == Tag::Image) {
      ++h.deletedImages;
      DeleteImageBitmaps(h, img);
    }
    img = next;
  }
  // A merge target already stood in the chain; R was unlinked above.
  h.ReleaseRegion(R);
  var = T;

  if (merge) {
    t = h.Region(T);
    if (t->used == 0) {
      Node newer = t->prev;
      UnscheduleRegion(L, T);
      Unlink(h, T);
      h.ReleaseRegion(T);
      var = newer;
      result.removed = true;
    } else if (!h.ResizeRegion(T, t->used)) {
      FatalError(L, 9001);
    }
  }
  // Under torture every allocation collects; a full audit each time would
  // make the check quadratic, so it samples one collection in 64 there.
  if (h.check && (!h.torture || h.collections % 64 == 0)) CheckHeap(L);
  return result;
}

namespace {
bool CollectAll(Interp& L, bool merge);
}  // namespace

void BigClean(Interp& L) {
  Heap& h = L.heap;
  // On a heap of many regions the passes below, which scan every newer
  // region for each region, would cost the square of the heap: two full
  // collections do the same work in a time that grows with the live data,
  // the second merging small neighbours as the passes would.
  constexpr int kRegionByRegionLimit = 32;
  int regions = 0;
  for (Node y = h.young; y != kNil && regions <= kRegionByRegionLimit; y = h.Region(y)->next) ++regions;
  if (regions > kRegionByRegionLimit && CollectAll(L, false)) {
    CollectAll(L, true);
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    CollectRegion(L, h.young, false, h.mergeLimit);
    Node v = h.Region(h.young)->next;
    while (v != kNil) {
      CollectResult res = CollectRegion(L, v, true, h.mergeLimit);
      // A removed region leaves its newer neighbour in v, which is collected
      // once more, unless it is the head.
      if (!res.removed || v == h.young) v = h.Region(v)->next;
    }
  }
  h.Region(h.young)->deadline = kNeverDue;
  for (Node y = h.young; y != kNil; y = h.Region(y)->next) {
    RegionHeader* r = h.Region(y);
    r->deadline = kNeverDue;
    r->schedNext = r->schedPrev = kNil;
  }
  h.scheduleHead = kNil;
  for (Node y = h.Region(h.young)->next; y != kNil; y = h.Region(y)->next) ScheduleRegion(L, y);
  if (h.check) CheckHeap(L);
}

namespace {

std::uint16_t NextGeneration(std::uint16_t g) { return g == 0xFFFF ? g : static_cast<std::uint16_t>(g + 1); }

// The full pass; with `merge`, runs of neighbouring regions older than the
// head whose used bytes together stay below the merge limit share one target,
// as the region-by-region clean would merge them. The sizes are exact when
// the pass follows one without merging.
bool CollectAll(Interp& L, bool merge) {
  Heap& h = L.heap;
  // Room for a target beside every young region, should everything survive.
  std::uint32_t regions = 0;
  std::uint64_t bytes = 0;
  Node oldest = kNil;
  for (Node y = h.young; y != kNil; y = h.Region(y)->next) {
    ++regions;
    bytes += h.Region(y)->capacity + kRegionHeaderSize;
    oldest = y;
  }
  if (!h.HasRoomFor(regions, bytes)) return false;
  std::uint16_t oldestNumber = h.Region(oldest)->number;
  L.stacks.freeCells = kNil;
  L.stacks.freeFrames = kNil;
  ++h.collections;

  std::vector<Node> targets(std::size_t{1} << (32 - kSlotShift), kNil);
  std::vector<Node> made;
  for (Node y = h.young; y != kNil; y = h.Region(y)->next) targets[y >> kSlotShift] = Collection::kCollected;
  // The head always has a target: allocation goes on in it.
  const RegionHeader* old = h.Region(h.young);
  Node head = h.CreateRegion(old->capacity, old->flags, old->number, NextGeneration(old->generation), kNil, kNil);
  if (head == kNil) FatalError(L, 9001);
  targets[h.young >> kSlotShift] = head;
  made.push_back(h.young);
  if (merge) {
    // Each run gets its target at once, sized for all of its bytes, with the
    // header of its oldest region, which the newer ones merge into.
    for (Node first = h.Region(h.young)->next; first != kNil;) {
      std::uint32_t sum = h.Region(first)->used;
      Node last = first;
      while (h.Region(last)->next != kNil && sum + h.Region(h.Region(last)->next)->used < h.mergeLimit) {
        last = h.Region(last)->next;
        sum += h.Region(last)->used;
      }
      Node after = h.Region(last)->next;
      if (sum > 0) {
        const RegionHeader* o = h.Region(last);
        Node t = h.CreateRegion(static_cast<std::uint16_t>(sum), o->flags, o->number, NextGeneration(o->generation),
                                kNil, kNil);
        if (t == kNil) FatalError(L, 9001);
        for (Node y = first;; y = h.Region(y)->next) {
          targets[y >> kSlotShift] = t;
          if (y == last) break;
        }
        made.push_back(last);
      }
      first = after;
    }
  }

  Collection c(L, kNil, kNil, StackWalk::WholeMarked, head);
  c.CollectInto(&targets, &made);
  c.ForwardRoots();
  for (Node p = h.permanent; p != kNil; p = h.Region(p)->next) c.Scan(p, 0);
  // Scanning a target may copy into any other, so the targets are scanned in
  // turn until none has anything new.
  std::vector<std::uint32_t> scanned;
  for (bool progress = true; progress;) {
    progress = false;
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (scanned.size() < made.size()) scanned.resize(made.size(), 0);
      Node t = targets[made[i] >> kSlotShift];
      if (scanned[i] < h.Region(t)->used) {
        c.Scan(t, scanned[i]);
        scanned[i] = h.Region(t)->used;
        progress = true;
      }
    }
  }

  // The targets take their regions' places; a region with no survivor leaves
  // the chain, and the numbers close up from the oldest.
  std::vector<Node> chain;
  for (Node y = h.young; y != kNil;) {
    Node older = h.Region(y)->next;
    Node t = targets[y >> kSlotShift];
    if (t != Collection::kCollected && (chain.empty() || chain.back() != t)) {
      if (t == head || h.Region(t)->used > 0) chain.push_back(t);
      else h.ReleaseRegion(t);  // a merged run with no survivor
    }
    for (Node img = h.Region(y)->imageChain; img != kNil;) {
      auto* image = h.At<ImageNode>(img);
      Node next = image->next;
      if (image->tag == Tag::Image) {
        ++h.deletedImages;
        DeleteImageBitmaps(h, img);
      }
      img = next;
    }
    h.ReleaseRegion(y);
    y = older;
  }
  h.scheduleHead = kNil;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    RegionHeader* t = h.Region(chain[i]);
    t->prev = i > 0 ? chain[i - 1] : kNil;
    t->next = i + 1 < chain.size() ? chain[i + 1] : kNil;
    t->number = static_cast<std::uint16_t>(oldestNumber + (chain.size() - 1 - i));
    t->deadline = kNeverDue;
    t->schedNext = t->schedPrev = kNil;
    if (i > 0 && !h.ResizeRegion(chain[i], t->used)) FatalError(L, 9001);
  }
  h.young = chain[0];

  // Every region but the head is scheduled again, in order of deadline;
  // equal deadlines keep the chain's order, newest first.
  std::vector<Node> order(chain.begin() + 1, chain.end());
  for (Node r : order) h.Region(r)->deadline = Deadline(h, h.Region(r)->generation);
  std::stable_sort(order.begin(), order.end(),
                   [&](Node a, Node b) { return h.Region(a)->deadline < h.Region(b)->deadline; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    RegionHeader* r = h.Region(order[i]);
    r->schedPrev = i > 0 ? order[i - 1] : kNil;
    r->schedNext = i + 1 < order.size() ? order[i + 1] : kNil;
  }
  h.scheduleHead = order.empty() ? kNil : order[0];
  h.growthLimit = std::max(2 * h.BytesInUse(), h.growthFloor);
  if (h.check) CheckHeap(L);
  return true;
}

}  // namespace

bool FullCollection(Interp& L) { return CollectAll(L, false); }

}  // namespace kestrawn::core
