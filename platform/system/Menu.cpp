// The menu model and its construction from the message block.
#include "platform/system/Menu.h"

#include <algorithm>

namespace kestrawn::platform {

using resources::kMenuChecked;
using resources::kMenuDisabled;
using resources::kMenuGrayed;
using resources::kMenuPopup;
using resources::kMenuSeparator;

// Keeps a tree of menu items, builds it from message-block data and edits it by command number or
// position. Edits by command go through FindItem, which yields both the item and the menu directly
// holding it; the edit then changes the item and calls Changed on that holder. An observer
// therefore hears of changes to its own menu's items, not of those inside a submenu. Each menu
// owns its submenus through the items, so removing a popup item destroys the whole branch below
// it.
Menu::~Menu() = default;

// Recurses into popups, so the whole tree is built at once. The command number is not copied for
// popups and separators; it stays 0, which FindItem never matches.
std::unique_ptr<Menu> Menu::FromResource(const std::vector<resources::MenuItem>& items) {
  auto menu = std::make_unique<Menu>();
  for (const auto& source : items) {
    Item item;
    item.flags = source.flags;
    item.text = source.text;
    if (source.flags & kMenuPopup) {
      item.popup = FromResource(source.items);
    } else if (!(source.flags & kMenuSeparator)) {
      item.command = source.command;
    }
    menu->items_.push_back(std::move(item));
  }
  return menu;
}

Menu* Menu::SubMenu(std::size_t position) const {
  return position < items_.size() ? items_[position].popup.get() : nullptr;
}

// Searches depth first in item order, so the first of several items with the same command wins. A
// popup item is searched through but never returned itself. The pointer leads into a vector and is
// good only until that menu's items are added to or removed; on failure the holder is left
// untouched.
Menu::Item* Menu::FindItem(std::uint16_t command, Menu** holder) {
  if (command == 0) return nullptr;
  for (auto& item : items_) {
    if (item.popup) {
      if (Item* found = item.popup->FindItem(command, holder)) return found;
    } else if (item.command == command && !item.IsSeparator()) {
      if (holder) *holder = this;
      return &item;
    }
  }
  return nullptr;
}

// The cast only lets the const lookup share FindItem, which changes no item.
const Menu::Item* Menu::Find(std::uint16_t command) const {
  return const_cast<Menu*>(this)->FindItem(command, nullptr);
}

Menu* Menu::HolderOf(std::uint16_t command) {
  Menu* holder = nullptr;
  FindItem(command, &holder);
  return holder;
}

bool Menu::Enable(std::uint16_t command, MenuState state) {
  Menu* holder = nullptr;
  Item* item = FindItem(command, &holder);
  if (!item) return false;
  // Both bits are cleared first, so an item is never grayed and disabled at once after this call,
  // and Enabled needs no case of its own.
  item->flags &= static_cast<std::uint16_t>(~(kMenuGrayed | kMenuDisabled));
  if (state == MenuState::Grayed) item->flags |= kMenuGrayed;
  if (state == MenuState::Disabled) item->flags |= kMenuDisabled;
  holder->Changed();
  return true;
}

bool Menu::Check(std::uint16_t command, bool checked) {
  Menu* holder = nullptr;
  Item* item = FindItem(command, &holder);
  if (!item) return false;
  if (checked) {
    item->flags |= kMenuChecked;
  } else {
    item->flags &= static_cast<std::uint16_t>(~kMenuChecked);
  }
  holder->Changed();
  return true;
}

bool Menu::SetText(std::uint16_t command, std::string text) {
  Menu* holder = nullptr;
  Item* item = FindItem(command, &holder);
  if (!item) return false;
  item->text = std::move(text);
  holder->Changed();
  return true;
}

bool Menu::Modify(std::uint16_t command, std::uint16_t newCommand, std::string text, std::uint16_t flags) {
  Menu* holder = nullptr;
  Item* item = FindItem(command, &holder);
  if (!item) return false;
  item->command = newCommand;
  item->text = std::move(text);
  // The flags are replaced, not merged: with the default of 0 a checked or grayed item loses those
  // marks.
  item->flags = flags;
  holder->Changed();
  return true;
}

bool Menu::InsertBefore(std::uint16_t beforeCommand, std::uint16_t flags, std::uint16_t command, std::string text) {
  Menu* holder = nullptr;
  Item* before = FindItem(beforeCommand, &holder);
  if (!before) return false;
  // The pointer is turned into an index before the insertion, which may move the vector's storage.
  // With the found item at index 2, the new one takes 2 and the found one moves to 3.
  auto at = holder->items_.begin() + (before - holder->items_.data());
  Item item;
  item.flags = flags;
  item.command = (flags & kMenuSeparator) ? 0 : command;
  item.text = std::move(text);
  holder->items_.insert(at, std::move(item));
  holder->Changed();
  return true;
}

// Reaches items with a command only; a popup has to be removed by position with RemoveAt.
bool Menu::Remove(std::uint16_t command) {
  Menu* holder = nullptr;
  Item* item = FindItem(command, &holder);
  if (!item) return false;
  holder->items_.erase(holder->items_.begin() + (item - holder->items_.data()));
  holder->Changed();
  return true;
}

void Menu::Append(std::uint16_t flags, std::uint16_t command, std::string text) {
  Item item;
  item.flags = flags;
  item.command = (flags & kMenuSeparator) ? 0 : command;
  item.text = std::move(text);
  items_.push_back(std::move(item));
  Changed();
}

void Menu::AppendSeparator() { Append(kMenuSeparator, 0, {}); }

// The new item keeps command 0, so the submenu is reached through SubMenu by position.
void Menu::AppendPopup(std::string text, std::unique_ptr<Menu> popup, std::uint16_t flags) {
  Item item;
  item.flags = static_cast<std::uint16_t>(flags | kMenuPopup);
  item.text = std::move(text);
  item.popup = std::move(popup);
  items_.push_back(std::move(item));
  Changed();
}

bool Menu::RemoveAt(std::size_t position) {
  if (position >= items_.size()) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  Changed();
  return true;
}

void Menu::Clear() {
  items_.clear();
  Changed();
}

std::unique_ptr<Menu> BlockLoadMenu(const resources::MessageBlock& block, std::string_view name) {
  auto source = block.LoadMenu(name);
  if (!source) return nullptr;
  return Menu::FromResource(source->items);
}

std::unique_ptr<Menu> BlockLoadMenu(std::string_view name) {
  return BlockLoadMenu(resources::MessageBlock::Program(), name);
}

}  // namespace kestrawn::platform
