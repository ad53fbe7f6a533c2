// Menus on the screen: a menu model shown as a window's menu bar or as a
// popup menu, following the model's changes; popup menus tracked at a point.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/system/Geometry.h"
#include "platform/system/Menu.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace kestrawn::platform {

class Window;

class MenuView {
 public:
  // A menu bar in `bar`, whose items send WM_COMMAND to `owner`; opening
  // one of its menus first sends WM_INITMENU (the bar's model) and
  // WM_INITMENUPOPUP (the submenu, its position) to the owner.
  MenuView(Menu& model, Window& owner, QMenuBar* bar);
  // A popup menu; `chosen` hears the command picked.
  MenuView(Menu& model, Window& owner, std::function<void(int)> chosen);
  ~MenuView();
  MenuView(const MenuView&) = delete;
  MenuView& operator=(const MenuView&) = delete;

  QMenu* Popup() const { return popup_; }
  QMenuBar* Bar() const { return bar_; }

 private:
  void Follow(Menu& menu);
  void Fill(Menu& menu);
  QMenu* SubmenuFor(Menu& menu, bool underBar, int position);

  Menu& model_;
  std::weak_ptr<void> modelAlive_;
  Window& owner_;
  QMenuBar* bar_ = nullptr;
  QMenu* popup_ = nullptr;
  std::function<void(int)> chosen_;
  std::map<Menu*, QMenu*> submenus_;
  std::map<Menu*, std::weak_ptr<void>> followed_;
};

// TrackPopupMenu: shows `menu` at the screen point for `owner`, runs the
// pump until it closes, posts WM_COMMAND of the chosen item to the owner
// and answers the command (0 when the menu was dismissed). WM_INITMENU goes
// to the owner first.
int TrackPopupMenu(Menu& menu, Point screen, Window& owner);

// Tests: instead of showing the menu, TrackPopupMenu asks the hook for the
// command chosen (0 to dismiss). An empty hook shows menus again.
void SetPopupMenuTestHook(std::function<int(Menu&, Point)> hook);

}  // namespace kestrawn::platform
