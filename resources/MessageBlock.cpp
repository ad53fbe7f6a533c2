// Reading the scrambled message block.
#include "resources/MessageBlock.h"

#include <algorithm>

#include "resources/MessageBlockFormat.h"

namespace kestrawn::resources {

extern const std::uint8_t kMessageBlockData[];
extern const std::size_t kMessageBlockSize;

// Reads one entry at a time, undoing the scramble; every entry starts the
// transform afresh.
class MessageBlock::Reader {
 public:
  Reader(std::span<const std::uint8_t> block, std::uint32_t pos) : block_(block), pos_(pos) {}

  void StartEntry() { scrambler_ = Scrambler{}; }
  bool Ok() const { return ok_; }
  std::uint32_t Position() const { return pos_; }

  // The key moves on with each byte read, so an entry's bytes must be taken in order and none
  // skipped. Past the end this returns 0 and ok_ stays false for good, which is what stops the
  // loops of the callers.
  std::uint8_t Byte() {
    if (pos_ >= block_.size()) {
      ok_ = false;
      return 0;
    }
    return scrambler_.Apply(block_[pos_++]);
  }
  std::uint16_t Word() {
    // The low byte is read in its own statement because C++ leaves the order of the operands of |
    // open. Bytes 34, 12 give 0x1234.
    std::uint16_t lo = Byte();
    return static_cast<std::uint16_t>(lo | (Byte() << 8));
  }
  std::string Text() {
    std::string s;
    for (std::uint8_t b = Byte(); b != 0 && ok_; b = Byte()) s += static_cast<char>(b);
    return s;
  }

 private:
  std::span<const std::uint8_t> block_;
  std::uint32_t pos_;
  Scrambler scrambler_;
  bool ok_ = true;
};

namespace {

bool SameName(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

MessageBlock::MessageBlock(std::span<const std::uint8_t> block) : block_(block) {
  Reader r(block_, 0);
  // String section: consecutive numbers form one range.
  for (;;) {
    std::uint32_t start = r.Position();
    r.StartEntry();
    r.Byte();
    std::uint16_t number = r.Word();
    if (!r.Ok() || number == kEndOfSection) break;
    bool hasText = true;
    {
      // The first text byte decides: kNoText means no text, 0 is an empty text that is already
      // complete, and after anything else Text() skips the remainder.
      std::uint8_t first = r.Byte();
      if (first == kNoText) hasText = false;
      else if (first != 0) r.Text();
    }
    // Numbers 5, 6, 9 give the ranges 5 to 6 and 9 to 9. One position is pushed per number, with
    // or without text, so Text() can index by number - first.
    if (strings_.empty() || number != strings_.back().last + 1) {
      strings_.push_back({number, number, {}});
    } else {
      strings_.back().last = number;
    }
    // Adding one keeps 0 free to mean "no text", even for the entry at the very start of the
    // block.
    strings_.back().positions.push_back(hasText ? start + 1 : 0);
  }
  // Menu section: a header, then its items up to the end item of the top level.
  for (;;) {
    r.StartEntry();
    r.Byte();
    std::uint16_t number = r.Word();
    if (!r.Ok() || number == kEndOfSection) break;
    r.Word();
    std::string name = r.Text();
    menus_.push_back({name, number, r.Position()});
    // The header counts as the first open level; a popup opens another and an end item closes one,
    // so the menu is over at depth 0.
    int depth = 1;
    while (depth > 0 && r.Ok()) {
      r.StartEntry();
      std::uint8_t flag = r.Byte();
      r.Word();
      std::uint16_t flags = r.Word();
      if (flag & kMenuEnd) {
        // The end item carries a text too; left unread, it would put the next entry at the wrong
        // byte.
        r.Text();
        --depth;
        continue;
      }
      r.Text();
      if (flags & kMenuPopup) ++depth;
    }
  }
}

const MessageBlock& MessageBlock::Program() {
  static const MessageBlock block({kMessageBlockData, kMessageBlockSize});
  return block;
}

std::optional<std::string> MessageBlock::Text(std::uint16_t number) const {
  for (const auto& range : strings_) {
    if (number < range.first || number > range.last) continue;
    std::uint32_t pos = range.positions[number - range.first];
    if (pos == 0) return std::nullopt;
    // pos is one past the entry's flag byte; replay the flag to resynchronise
    // the transform.
    Reader r(block_, pos - 1);
    r.StartEntry();
    r.Byte();
    r.Word();
    return r.Text();
  }
  return std::nullopt;
}

std::optional<Menu> MessageBlock::LoadMenu(std::string_view name) const {
  for (const auto& entry : menus_) {
    if (!SameName(entry.name, name)) continue;
    Menu menu{entry.number, entry.name, {}};
    Reader r(block_, entry.firstItem);
    // A stack of the item lists still being filled, innermost last. Items are added only to the
    // innermost list, so no outer vector grows while a pointer into it is held.
    std::vector<std::vector<MenuItem>*> open{&menu.items};
    while (!open.empty() && r.Ok()) {
      r.StartEntry();
      std::uint8_t flag = r.Byte();
      std::uint16_t command = r.Word();
      std::uint16_t flags = r.Word();
      if (flag & kMenuEnd) {
        r.Text();
        open.pop_back();
        continue;
      }
      // Braced initialisers run left to right, and the text is the next thing in the block after
      // the flags.
      MenuItem item{flags & kMenuSeparator ? std::uint16_t{0} : command, flags, r.Text(), {}};
      open.back()->push_back(std::move(item));
      // The item must already be in its list here, since the pointer is to the stored item's own
      // submenu.
      if (flags & kMenuPopup) open.push_back(&open.back()->back().items);
    }
    return menu;
  }
  return std::nullopt;
}

}  // namespace kestrawn::resources
