// Message targets: objects whose message handlers are bound by number in
// per-type message tables, with inheritance from the base type's table.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/system/Messages.h"

namespace kestrawn::platform {

class MessageTarget;

// One type's handlers, by message number, and the table of its base type.
// A type lists only the numbers it handles; lookup walks to the base table
// for the rest, and a message no table handles goes to the target's
// DefaultHandler.
class MessageTable {
 public:
  using Handler = std::function<LResult(MessageTarget&, Message&)>;

  MessageTable(const MessageTable* base, std::vector<std::pair<MessageId, Handler>> entries);

  // The table of type T over `base`, from member functions of T:
  //   static const MessageTable table = MessageTable::Of<TTopWindow>(
  //       &TPaletteWindow::Table(), {{WM_SYSKEYDOWN, &TTopWindow::OnSysKeyDown}});
  template <class T>
  static MessageTable Of(const MessageTable* base,
                         std::initializer_list<std::pair<MessageId, LResult (T::*)(Message&)>> entries) {
    std::vector<std::pair<MessageId, Handler>> handlers;
    for (const auto& [id, member] : entries) {
      handlers.emplace_back(id, [member](MessageTarget& target, Message& m) {
        return (static_cast<T&>(target).*member)(m);
      });
    }
    return MessageTable(base, std::move(handlers));
  }

  // The handler of `id` in this table or a base table; nullptr for none.
  const Handler* Find(MessageId id) const;
  const MessageTable* Base() const { return base_; }

 private:
  const MessageTable* base_;
  std::vector<std::pair<MessageId, Handler>> entries_;  // sorted by id
};

// The base of everything that receives messages. Each target gets a
// WindowId at construction that is never reused, so queued messages and
// stored handles of a target that is gone find nothing.
class MessageTarget {
 public:
  MessageTarget();
  virtual ~MessageTarget();
  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;

  WindowId Id() const { return id_; }
  // The live target of an id, or nullptr.
  static MessageTarget* FromId(WindowId id);

  // The table of the most derived type. Every type with handlers of its own
  // overrides this to answer its static table.
  virtual const MessageTable& Messages() const;
  // The empty root table, the base of every other.
  static const MessageTable& Table();

  // Runs the handler bound to the message's number, or DefaultHandler.
  LResult Dispatch(Message& m);
  // Runs the handler that a base type's table (`from` and its bases) binds,
  // or DefaultHandler: what a handler calls for "then the inherited
  // handling".
  LResult Inherited(const MessageTable& from, Message& m);
  // The handling of messages that no table binds. The base answers 0.
  virtual LResult DefaultHandler(Message& m);

  // Offered every queued message (not sent ones) before it is dispatched;
  // false drops it. Windows use it for the hit test and cursor messages
  // that come before mouse input.
  virtual bool AcceptQueued(Message& m) { return true; }

  // How many dispatches of this target are running (deletion of a target is
  // deferred while it is above 0).
  int DispatchDepth() const { return dispatchDepth_; }

 private:
  WindowId id_;
  int dispatchDepth_ = 0;
};

}  // namespace kestrawn::platform
