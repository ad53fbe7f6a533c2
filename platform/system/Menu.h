// Menus as a model: items with command numbers, standard flags and texts,
// built from the message block by name and edited by command number. The
// widget layer shows a model as a menu bar or a popup menu and follows its
// changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/MessageBlock.h"
#include "resources/MessageBlockFormat.h"

namespace kestrawn::platform {

enum class MenuState { Enabled, Grayed, Disabled };

class Menu {
 public:
  struct Item {
    std::uint16_t command = 0;  // 0 for separators and popups
    std::uint16_t flags = 0;    // resources::MenuFlag bits
    std::string text;           // Windows-1252, '&' before the mnemonic
    std::unique_ptr<Menu> popup;

    bool IsSeparator() const { return flags & resources::kMenuSeparator; }
    bool IsEnabled() const { return !(flags & (resources::kMenuGrayed | resources::kMenuDisabled)); }
    bool IsChecked() const { return flags & resources::kMenuChecked; }
  };

  Menu() = default;
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // A menu built from the items of a message-block menu.
  static std::unique_ptr<Menu> FromResource(const std::vector<resources::MenuItem>& items);

  std::size_t Count() const { return items_.size(); }
  const Item& At(std::size_t position) const { return items_.at(position); }
  // The submenu of the item at that position, or nullptr (GetSubMenu).
  Menu* SubMenu(std::size_t position) const;

  // Edits by command number look through the submenus too; they answer
  // false when no item has that command.
  bool Enable(std::uint16_t command, MenuState state);
  bool Check(std::uint16_t command, bool checked);
  bool SetText(std::uint16_t command, std::string text);
  // Replaces the item's command and text (and flags) in place.
  bool Modify(std::uint16_t command, std::uint16_t newCommand, std::string text, std::uint16_t flags = 0);
  bool InsertBefore(std::uint16_t beforeCommand, std::uint16_t flags, std::uint16_t command, std::string text);
  bool Remove(std::uint16_t command);
  void Append(std::uint16_t flags, std::uint16_t command, std::string text);
  void AppendSeparator();
  void AppendPopup(std::string text, std::unique_ptr<Menu> popup, std::uint16_t flags = 0);
  bool RemoveAt(std::size_t position);
  void Clear();

  // The item with that command, here or in a submenu, or nullptr.
  const Item* Find(std::uint16_t command) const;
  // The menu that holds the command's item, or nullptr.
  Menu* HolderOf(std::uint16_t command);

  // Called with this menu after each change of its items; the view of the
  // menu sets it. Only one view follows a menu at a time.
  void SetObserver(std::function<void(Menu&)> observer) { observer_ = std::move(observer); }
  // Expires when the menu is destroyed, so a view can tell.
  std::weak_ptr<void> Token() const { return alive_; }

 private:
  Item* FindItem(std::uint16_t command, Menu** holder);
  void Changed() {
    if (observer_) observer_(*this);
  }

  std::vector<Item> items_;
  std::function<void(Menu&)> observer_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The menu of that name from a message block (BlockLoadMenu); nullptr when
// the block has none.
std::unique_ptr<Menu> BlockLoadMenu(const resources::MessageBlock& block, std::string_view name);
// The same from the program's own block.
std::unique_ptr<Menu> BlockLoadMenu(std::string_view name);

}  // namespace kestrawn::platform
