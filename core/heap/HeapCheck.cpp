// The heap checker.
#include "core/heap/HeapCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/Interp.h"

namespace kestrawn::core {

namespace {

// Checks the heap's structure in two passes and reports the first fault as text. The first pass
// walks both region chains, records where nodes start in each region, then tests the roots against
// that record. The second follows the references held inside nodes, stack cells, frames and
// turtles, and applies the older-to-newer rule between young regions. It relies on the first pass:
// its region table must be complete and the node sizes proved before a node can be judged or
// stepped over.
struct RegionInfo {
  bool permanent = false;
  std::uint16_t number = 0;
  std::vector<bool> starts;  // node starts by offset in the node area
};

class Checker {
 public:
  explicit Checker(const Interp& L) : L_(L), h_(L.heap) {}

  // Both chains are recorded before nodes are walked, and all nodes before a root is tested, since
  // a reference may lead into either chain.
  std::optional<std::string> Run() {
    if (!Chain(h_.young, false) || !Chain(h_.permanent, true)) return fault_;
    for (auto& [region, info] : regions_) {
      if (!Nodes(region, info)) return fault_;
    }
    for (Node* root : L_.roots.temp)
      if (!Reference(*root, "temporary root")) return fault_;
    for (Node* root : L_.roots.stacks)
      if (!Reference(*root, "stack root")) return fault_;
    for (Node* root : L_.roots.frames)
      if (!Reference(*root, "frame root")) return fault_;
    if (!Reference(L_.turtleList, "turtle list") || !Reference(L_.turtleTemplate, "turtle template"))
      return fault_;
    return std::nullopt;
  }

 private:
  // Returns false so that a check can store its message and give up in one statement; callers stop
  // at once, which keeps the first fault.
  bool Fail(std::string what) {
    fault_ = std::move(what);
    return false;
  }

  static std::string Hex(Node n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", n);
    return buf;
  }

  // Walks from the newest region to the oldest. Numbers must fall by exactly one, so a head
  // numbered 7 is followed by 6; Field later relies on this to tell older from newer.
  bool Chain(Node head, bool permanent) {
    Node newer = kNil;
    for (Node r = head; r != kNil; r = h_.Region(r)->next) {
      const RegionHeader* hdr = h_.Region(r);
      if (hdr->prev != newer) return Fail("region " + Hex(r) + " has a wrong newer link");
      if (((hdr->flags & kPermanentRegion) != 0) != permanent)
        return Fail("region " + Hex(r) + " is in the wrong chain");
      if (hdr->used > hdr->capacity) return Fail("region " + Hex(r) + " uses more than its capacity");
      if (newer != kNil && h_.Region(newer)->number != hdr->number + 1)
        return Fail("region " + Hex(r) + " is numbered out of order");
      if (regions_.count(r)) return Fail("region " + Hex(r) + " appears twice");
      // One flag for each used byte; Nodes sets those at which a node begins.
      regions_[r] = RegionInfo{permanent, hdr->number, std::vector<bool>(hdr->used, false)};
      newer = r;
    }
    return true;
  }

  bool Nodes(Node region, RegionInfo& info) {
    const RegionHeader* hdr = h_.Region(region);
    std::uint32_t off = 0;
    while (off < hdr->used) {
      Node n = Heap::AreaOf(region) + off;
      std::uint8_t tag = h_.Base()[n];
      // A forward node counts as a fault, so the check passes only while no forwarding is left in
      // the heap.
      if (tag >= 10 || tag == static_cast<std::uint8_t>(Tag::Forward))
        return Fail("node " + Hex(n) + " has the bad tag " + std::to_string(tag));
      if ((tag == static_cast<std::uint8_t>(Tag::Record)) != info.permanent)
        return Fail("node " + Hex(n) + " lies in the wrong chain");
      std::uint32_t size = h_.NodeSize(n);
      // The minimum size also rejects a size of zero, which would keep the walk in place. With 40
      // bytes used, a word of capacity 10 takes 6 + 10 = 16, so the next node starts at 16; a word
      // of capacity 20 there would end at 42 and fail.
      if (size < kMinNodeSize || off + size > hdr->used)
        return Fail("node " + Hex(n) + " runs past its region");
      info.starts[off] = true;
      off += size;
    }
    for (Node img = hdr->imageChain; img != kNil; img = h_.At<ImageNode>(img)->next) {
      if (Heap::RegionOf(img) != region || h_.TagOf(img) != Tag::Image)
        return Fail("image chain of " + Hex(region) + " holds " + Hex(img));
    }
    return true;
  }

  // The region info of a live node start, or null.
  const RegionInfo* Live(Node n) const {
    // A node's region comes from masking its low 16 bits, so 0x10010 is looked up as region
    // 0x10000. Its area starts at 0x10028, so that address lies in the header and is refused; the
    // subtraction wraps for it, hence the separate comparison.
    auto it = regions_.find(Heap::RegionOf(n));
    if (it == regions_.end()) return nullptr;
    std::uint32_t off = n - Heap::AreaOf(it->first);
    if (n < Heap::AreaOf(it->first) || off >= it->second.starts.size() || !it->second.starts[off])
      return nullptr;
    return &it->second;
  }

  // Roots may name a node of whatever region, so only liveness is tested here, not the order of
  // regions.
  bool Reference(Node n, const char* where) {
    if (n == kNil || Live(n)) return true;
    return Fail(std::string(where) + " names " + Hex(n) + ", which is no live node");
  }

  // A reference held in node `from`; `exempt` for the kinds that the
  // collector reaches from its roots whatever region they lie in.
  bool Field(Node from, Node to, bool exempt) {
    if (to == kNil) return true;
    const RegionInfo* target = Live(to);
    if (!target) return Fail("node " + Hex(from) + " refers to " + Hex(to) + ", which is no live node");
    const RegionInfo& source = regions_.at(Heap::RegionOf(from));
    // A higher number means a newer region: a reference from region 4 to region 6 fails, while 6
    // to 4 or 4 to 4 passes. Targets in the permanent chain pass from everywhere because they are
    // never collected.
    if (!exempt && !source.permanent && !target->permanent && target->number > source.number)
      return Fail("node " + Hex(from) + " in an older region refers to the newer " + Hex(to));
    return true;
  }

  bool Fields(Node region) {
    const RegionHeader* hdr = h_.Region(region);
    // Steps by node size without testing it again, which holds only after Nodes has accepted the
    // region.
    for (std::uint32_t off = 0; off < hdr->used; off += h_.NodeSize(Heap::AreaOf(region) + off)) {
      Node n = Heap::AreaOf(region) + off;
      bool ok = true;
      switch (h_.TagOf(n)) {
        case Tag::List: {
          auto* l = h_.At<ListNode>(n);
          ok = Field(n, l->first, false) && Field(n, l->rest, false);
          break;
        }
        case Tag::Word: {
          auto* w = h_.At<WordNode>(n);
          // A subtype above kPicture tells how many image references open the word's data:
          // kPicture + 2 means two, at bytes 0 and 4. They are copied out because word data need
          // not be aligned for a Node.
          for (int i = 0; w->subtype > kPicture && i < w->subtype - kPicture && ok; ++i) {
            Node img;
            std::memcpy(&img, w->Data() + 4 * i, 4);
            ok = Field(n, img, false);
          }
          break;
        }
        case Tag::Prefixed:
          ok = Field(n, h_.At<PrefixedWord>(n)->ref, false);
          break;
        case Tag::Record: {
          auto* r = h_.At<WordRecord>(n);
          ok = Field(n, r->name, true) && Field(n, r->value, true) && Field(n, r->definition, true) &&
               Field(n, r->plist, true) && Field(n, r->left, true) && Field(n, r->right, true);
          // The tags are read only once the links are known to be nil or live nodes.
          if (ok && ((r->left && h_.TagOf(r->left) != Tag::Record) ||
                     (r->right && h_.TagOf(r->right) != Tag::Record)))
            ok = Fail("word record " + Hex(n) + " has a tree link to a non-record");
          break;
        }
        case Tag::Binding: {
          auto* b = h_.At<SavedBinding>(n);
          ok = Field(n, b->record, false) && Field(n, b->savedValue, false) && Field(n, b->next, false);
          break;
        }
        // Stack cells, frames and turtles are reached from the roots wherever
        // they lie; a dead one may hold stale references, so only the ones
        // the roots reach are checked (RunFields).
        default:
          break;
      }
      if (!ok) return false;
    }
    return true;
  }

 public:
  std::optional<std::string> RunFields() {
    for (auto& [region, info] : regions_)
      if (!Fields(region)) return fault_;
    for (Node* chain : L_.roots.stacks) {
      for (Node c = *chain; c != kNil; c = h_.At<StackCell>(c)->next) {
        // Liveness is tested before the tag, and both before the cell's value or next link is
        // read.
        if (!Live(c) || h_.TagOf(c) != Tag::Cell) return "stack chain holds " + Hex(c);
        if (!Reference(h_.At<StackCell>(c)->value, "stack cell")) return fault_;
      }
    }
    for (Node* chain : L_.roots.frames) {
      for (Node f = *chain; f != kNil; f = h_.At<OperatorFrame>(f)->next) {
        if (!Live(f) || h_.TagOf(f) != Tag::Frame) return "frame chain holds " + Hex(f);
        auto* fr = h_.At<OperatorFrame>(f);
        if (!Reference(fr->operand, "frame") || !Reference(fr->state, "frame") ||
            !Reference(fr->savedLines, "frame") || !Reference(fr->savedValues, "frame"))
          return fault_;
      }
    }
    for (Node t = L_.turtleList; t != kNil; t = h_.At<TurtleNode>(t)->next) {
      if (!Live(t) || h_.TagOf(t) != Tag::Turtle) return "turtle list holds " + Hex(t);
      auto* tt = h_.At<TurtleNode>(t);
      if (!Reference(tt->shape, "turtle") || !Reference(tt->colouredShape, "turtle") ||
          !Reference(tt->nextActive, "turtle"))
        return fault_;
    }
    return std::nullopt;
  }

 private:
  const Interp& L_;
  const Heap& h_;
  std::unordered_map<Node, RegionInfo> regions_;
  std::string fault_;
};

}  // namespace

std::optional<std::string> VerifyHeap(const Interp& L) {
  Checker c(L);
  // A fault in the first pass ends the check, since the second would walk nodes by sizes not yet
  // proved.
  if (auto fault = c.Run()) return fault;
  return c.RunFields();
}

void CheckHeap(const Interp& L) {
  if (auto fault = VerifyHeap(L)) {
    std::fprintf(stderr, "kestrawn: heap check failed: %s\n", fault->c_str());
    std::abort();
  }
}

}  // namespace kestrawn::core
