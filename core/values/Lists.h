// List building and copying, shared by the evaluator and the list primitives.
//
// A list is nil or a chain of list nodes linked by rest; its elements are the
// firsts. A list is never changed once it is a value, so these operations
// share the tails of their inputs freely. Every empty list that is a value is
// the one shared empty list node (L.emptyList); nil in a value position means
// no value. Copies make all their nodes first and fill the elements after, so
// a collection during the copy moves nothing that only a local holds.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Interp.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

// The shared constants.
inline Node EmptyListNode(const Interp& L) { return L.emptyList; }
inline Node EmptyWord(const Interp& L) { return L.emptyWord; }

// v, or the empty list node when v is nil.
Node OrEmptyList(const Interp& L, Node v);

// The first and rest of a list node; nil for nil and for the empty list node.
Node ListFirst(const Interp& L, Node list);
Node ListRest(const Interp& L, Node list);
// The number of elements of a list (0 for nil and the empty list node).
std::uint32_t ListLength(const Interp& L, Node list);

// Pops n values and answers them as a new list, first input first; the empty
// list node when n is 0.
Node MakeListFromStack(Interp& L, std::uint32_t n);
// Pops n values and answers their sentence: a word is one element, a list
// gives its elements. The result may share the last list input's nodes.
Node SentenceFromStack(Interp& L, std::uint32_t n);
void DropValues(Interp& L, std::uint32_t n);

// A new list of l1's elements followed by l2 itself; nil when l1 is nil or
// not a list node.
Node AppendLists(Interp& L, Node l1, Node l2);
// A new list of all elements of l but the last; nil for nil, a non-list, or a
// list of one element.
Node CopyButLast(Interp& L, Node l);
// A new list of the first n elements of l (all when l is shorter); nil for
// nil, a non-list, or n = 0.
Node CopyFirstN(Interp& L, Node l, std::uint32_t n);
// A new list of all elements of l, with the layout bytes of its nodes (nil
// for nil or a non-list).
Node CopyList(Interp& L, Node l);
// l itself when it has one element, else a new list in reverse order.
Node ReverseList(Interp& L, Node l);
// A picture: its number of images; another word: its characters; a list: its
// elements.
std::uint32_t CountOf(const Interp& L, Node v);

// Builds a list from the front, element by element, for code that does not
// know the length in advance. The elements wait on the value stack (where the
// collector sees them) and the nodes are made by Finish, newest last, so no
// older node is ever changed to point at a newer one. Between Add and Finish
// the caller leaves the value stack as it found it; builders nest.
class ListBuilder {
 public:
  explicit ListBuilder(Interp& L);
  // Drops the elements not yet finished (on an error path); after a resume
  // the catch frame restores the value stack itself.
  ~ListBuilder();
  ListBuilder(const ListBuilder&) = delete;
  ListBuilder& operator=(const ListBuilder&) = delete;

  // Appends an element; `layout` is the layout byte of its list node.
  void Add(Node element, std::uint8_t layout = 0);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(layouts_.size()); }
  // The list of the elements added, nil when there are none; the builder is
  // empty again afterwards.
  Node Finish();
  // Finish, with the empty list node for no elements.
  Node FinishOrEmpty();

 private:
  Interp& L_;
  std::vector<std::uint8_t> layouts_;
  int uncaught_;
};

}  // namespace kestrawn::core
