// The garbage collector: copying collection of one region at a time.
#include "core/heap/Collector.h"

#include <cmath>
#include <cstring>

#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/heap/HeapCheck.h"

namespace kestrawn::core {

namespace {

// One collection: the region R whose survivors are copied into T.
class Collection {
 public:
  Collection(Interp& L, Node from, Node to) : L_(L), h_(L.heap), from_(from), to_(to) {}

  // Makes sure the node a field refers to has been copied, and answers its
  // new address.
  Node Forward(Node n) {
    if (n == kNil || Heap::RegionOf(n) != from_) return n;
    std::uint8_t* p = h_.Base() + n;
    if (static_cast<Tag>(p[0]) == Tag::Forward) return reinterpret_cast<ForwardNode*>(p)->to;
    std::uint32_t size = h_.NodeSize(n);
    if (size == 0) FatalError(L_, 1);
    RegionHeader* t = h_.Region(to_);
    if (t->used + size > t->capacity) FatalError(L_, 1);
    Node copy = Heap::AreaOf(to_) + t->used;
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


  void ForwardRoots() {
    for (Node* chain : L_.roots.stacks) {
      *chain = Forward(*chain);
      for (Node c = *chain; c != kNil; c = h_.At<StackCell>(c)->next) {
        auto* cell = h_.At<StackCell>(c);
        if (cell->tag != Tag::Cell) FatalError(L_, 991);
        cell->value = Forward(cell->value);
        cell->next = Forward(cell->next);
      }
    }
    L_.turtleList = Forward(L_.turtleList);
    for (Node t = L_.turtleList; t != kNil; t = h_.At<TurtleNode>(t)->next) ForwardTurtle(t);
    if (L_.turtleTemplate != kNil) {
      L_.turtleTemplate = Forward(L_.turtleTemplate);
      h_.At<TurtleNode>(L_.turtleTemplate)->shape = Forward(h_.At<TurtleNode>(L_.turtleTemplate)->shape);
    }
    for (Node* chain : L_.roots.frames) {
      *chain = Forward(*chain);
      for (Node f = *chain; f != kNil; f = h_.At<OperatorFrame>(f)->next) {
        auto* frame = h_.At<OperatorFrame>(f);
        if (frame->tag != Tag::Frame) FatalError(L_, 992);
        frame->state = Forward(frame->state);
        frame->operand = Forward(frame->operand);
        frame->savedLines = Forward(frame->savedLines);
        frame->savedValues = Forward(frame->savedValues);
        frame->next = Forward(frame->next);
      }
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
  void ForwardTurtle(Node t) {
    auto* turtle = h_.At<TurtleNode>(t);
    turtle->shape = Forward(turtle->shape);
    turtle->colouredShape = Forward(turtle->colouredShape);
    turtle->nextActive = Forward(turtle->nextActive);
    turtle->next = Forward(turtle->next);
  }

  Interp& L_;
  Heap& h_;
  Node from_;
  Node to_;
};

// Takes a region out of its chain, renumbering the regions newer than it.
void Unlink(Heap& h, Node region) {
  RegionHeader* r = h.Region(region);
  if (r->prev) h.Region(r->prev)->next = r->next;
  if (r->next) h.Region(r->next)->prev = r->prev;
  for (Node n = r->prev; n != kNil; n = h.Region(n)->prev) --h.Region(n)->number;
}

}  // namespace

void ScheduleRegion(Interp& L, Node region) {
  Heap& h = L.heap;
  RegionHeader* r = h.Region(region);
  long double delay = static_cast<long double>(h.schedulePeriod) * r->generation / h.scheduleDivisor;
  r->deadline = h.allocationClock + static_cast<std::int64_t>(std::llroundl(delay));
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

  Collection c(L, R, T);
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

void BigClean(Interp& L) {
  Heap& h = L.heap;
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

}  // namespace kestrawn::core
