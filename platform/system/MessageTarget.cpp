// Message tables and their lookup; the registry of live message targets.
#include "platform/system/MessageTarget.h"

#include <algorithm>
#include <unordered_map>

namespace kestrawn::platform {

namespace {

// Live targets by id. Single-threaded, like everything that handles messages.
std::unordered_map<WindowId, MessageTarget*>& Registry() {
  // The map is built on the first call, so a target constructed during static initialization in
  // another file already finds it ready.
  static std::unordered_map<WindowId, MessageTarget*> registry;
  return registry;
}

WindowId nextId = 1;

// Keeps the dispatch depth right when a handler leaves by an exception.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

MessageTable::MessageTable(const MessageTable* base, std::vector<std::pair<MessageId, Handler>> entries)
    : base_(base), entries_(std::move(entries)) {
  // Find does a binary search and needs this order. The sort is stable, so of two entries with one
  // number the first listed wins: {5,a}, {3,b}, {5,c} becomes 3b, 5a, 5c, and a search for 5 lands
  // on a.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

const MessageTable::Handler* MessageTable::Find(MessageId id) const {
  for (const MessageTable* t = this; t != nullptr; t = t->base_) {
    auto it = std::lower_bound(t->entries_.begin(), t->entries_.end(), id,
                               [](const auto& e, MessageId v) { return e.first < v; });
    // lower_bound may stop at a larger number, so equality is checked before the walk moves on to
    // the base table.
    if (it != t->entries_.end() && it->first == id) return &it->second;
  }
  return nullptr;
}

// The id resolves from here on, before the constructors of derived types have run.
MessageTarget::MessageTarget() : id_(nextId++) { Registry()[id_] = this; }

MessageTarget::~MessageTarget() { Registry().erase(id_); }

MessageTarget* MessageTarget::FromId(WindowId id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

const MessageTable& MessageTarget::Table() {
  static const MessageTable table(nullptr, {});
  return table;
}

const MessageTable& MessageTarget::Messages() const { return Table(); }

LResult MessageTarget::Dispatch(Message& m) {
  // The guard writes to this target after the handler returns, so the target must outlive its own
  // dispatch.
  DepthGuard depth(dispatchDepth_);
  if (const auto* handler = Messages().Find(m.id)) return (*handler)(*this, m);
  return DefaultHandler(m);
}

// The search starts at `from`, not at Messages(), which would find the calling handler again and
// recurse without end. Called from a handler, this raises the depth to 2.
LResult MessageTarget::Inherited(const MessageTable& from, Message& m) {
  DepthGuard depth(dispatchDepth_);
  if (const auto* handler = from.Find(m.id)) return (*handler)(*this, m);
  return DefaultHandler(m);
}

LResult MessageTarget::DefaultHandler(Message&) { return 0; }

}  // namespace kestrawn::platform
