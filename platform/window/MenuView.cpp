// Menu models shown with QMenuBar and QMenu.
#include "platform/window/MenuView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/system/MessageQueue.h"
#include "platform/window/Window.h"
#include "resources/Cp1252.h"

namespace kestrawn::platform {

namespace {

// Mirrors a menu model in Qt widgets and keeps the two in step. Fill rebuilds one menu from its
// model and descends into the submenus, while Follow registers an observer that calls Fill again
// when that menu changes. Opening a submenu notifies the owner before it appears, so handlers can
// still adjust items. A picked item either posts WM_COMMAND to the owner or goes to a callback,
// which is how TrackPopupMenu learns the choice while it pumps messages.
std::function<int(Menu&, Point)>& PopupHook() {
  static std::function<int(Menu&, Point)> hook;
  return hook;
}

QString ItemText(const std::string& cp1252) { return QString::fromStdString(resources::Cp1252ToUtf8(cp1252)); }

}  // namespace

// The view takes over the bar and deletes it in its destructor.
MenuView::MenuView(Menu& model, Window& owner, QMenuBar* bar)
    : model_(model), modelAlive_(model.Token()), owner_(owner), bar_(bar) {
  Fill(model_);
}

MenuView::MenuView(Menu& model, Window& owner, std::function<void(int)> chosen)
    : model_(model), modelAlive_(model.Token()), owner_(owner), popup_(new QMenu), chosen_(std::move(chosen)) {
  Fill(model_);
}

MenuView::~MenuView() {
  for (auto& [menu, alive] : followed_) {
    // The observers capture this view, so they must be removed from menus that are still alive. An
    // expired token means the key is a dangling pointer, which must not be followed.
    if (!alive.expired()) menu->SetObserver(nullptr);
  }
  delete popup_;
  delete bar_;
}

void MenuView::Follow(Menu& menu) {
  // An address alone does not identify a menu, since a new one may be allocated where an old one
  // was freed. Only a live token counts as already followed.
  if (followed_.count(&menu) && !followed_[&menu].expired()) return;
  followed_[&menu] = menu.Token();
  menu.SetObserver([this](Menu& changed) { Fill(changed); });
}

QMenu* MenuView::SubmenuFor(Menu& menu, bool underBar, int position) {
  auto it = submenus_.find(&menu);
  // One QMenu serves each submenu across refills, so its signals are not connected a second time.
  if (it != submenus_.end()) return it->second;
  QWidget* parent = bar_ ? static_cast<QWidget*>(bar_) : static_cast<QWidget*>(popup_);
  auto* q = new QMenu(parent);
  submenus_[&menu] = q;
  WindowId owner = owner_.Id();
  Menu* root = &model_;
  Menu* sub = &menu;
  std::weak_ptr<void> alive = menu.Token();
  QObject::connect(q, &QMenu::aboutToShow, q, [owner, root, sub, underBar, position, alive, rootAlive = modelAlive_] {
    MessageQueue::Instance().GuardEventDispatch([&] {
      // Sent, not posted, because the owner's changes must be in the model before the menu is
      // drawn. Only menus directly under the bar announce the root.
      if (underBar && !rootAlive.expired()) SendMessage(owner, WM_INITMENU, reinterpret_cast<WParam>(root));
      // Tested after WM_INITMENU, whose handler may have removed this submenu from the model.
      if (!alive.expired()) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WParam>(sub), position);
    });
  });
  if (underBar) {
    // 0xFFFF with a zero lParam is the Windows form of WM_MENUSELECT for a menu that has closed.
    QObject::connect(q, &QMenu::aboutToHide, q, [owner] { PostMessage(owner, WM_MENUSELECT, 0xFFFF, 0); });
  }
  return q;
}

void MenuView::Fill(Menu& menu) {
  Follow(menu);
  const bool isRoot = &menu == &model_;
  QWidget* target = nullptr;
  if (isRoot) {
    target = bar_ ? static_cast<QWidget*>(bar_) : static_cast<QWidget*>(popup_);
  } else {
    auto it = submenus_.find(&menu);
    if (it == submenus_.end()) return;
    target = it->second;
  }
  // Clearing and refilling is safe even while the menu is open: Qt allows a
  // menu to change inside its own aboutToShow.
  for (QAction* a : target->actions()) {
    target->removeAction(a);
    // An action that carries a submenu belongs to its QMenu, which is kept for reuse; only plain
    // items and separators are deleted.
    if (a->menu() == nullptr) delete a;
  }
  WindowId owner = owner_.Id();
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    const Menu::Item& item = menu.At(i);
    if (item.IsSeparator()) {
      auto* sep = new QAction(target);
      sep->setSeparator(true);
      target->addAction(sep);
      continue;
    }
    if (item.popup) {
      // The position counts separators too: in a menu of item, separator, submenu, the submenu has
      // position 2.
      QMenu* sub = SubmenuFor(*item.popup, isRoot && bar_ != nullptr, static_cast<int>(i));
      sub->setTitle(ItemText(item.text));
      Fill(*item.popup);
      sub->menuAction()->setEnabled(item.IsEnabled());
      target->addAction(sub->menuAction());
      continue;
    }
    auto* action = new QAction(ItemText(item.text), target);
    action->setEnabled(item.IsEnabled());
    // An unchecked item is not checkable, so a click cannot tick it by itself; the tick comes from
    // the model.
    action->setCheckable(item.IsChecked());
    action->setChecked(item.IsChecked());
    std::uint16_t command = item.command;
    auto chosen = chosen_;
    QObject::connect(action, &QAction::triggered, action, [owner, command, chosen] {
      if (chosen) {
        chosen(command);
      } else {
        PostMessage(owner, WM_COMMAND, CommandWParam(command, kNotifyMenu), 0);
      }
    });
    target->addAction(action);
  }
}

void SetPopupMenuTestHook(std::function<int(Menu&, Point)> hook) { PopupHook() = std::move(hook); }

int TrackPopupMenu(Menu& menu, Point screen, Window& owner) {
  // Taken before the wait, because handlers run by the pump may destroy the owner, and the final
  // post needs only the id.
  WindowId ownerId = owner.Id();
  SendMessage(ownerId, WM_INITMENU, reinterpret_cast<WParam>(&menu));
  int chosen = 0;
  if (PopupHook()) {
    chosen = PopupHook()(menu, screen);
  } else {
    MenuView view(menu, owner, [&chosen](int command) { chosen = command; });
    // Closing the popup queues nothing of ours: the wait is woken for it.
    QObject::connect(view.Popup(), &QMenu::aboutToHide, view.Popup(), [] { WakeWaiters(); });
    view.Popup()->popup(QPoint(screen.x, screen.y));
    while (view.Popup()->isVisible()) {
      WaitForEvents();
      PumpPendingMessages();
    }
    PumpPendingMessages();  // the triggered signal may follow the hiding
  }
  // A pick of command 300 is both posted and returned, so a caller that also acts on the return
  // value would run it twice. A dismissed menu returns 0 and posts nothing.
  if (chosen != 0) PostMessage(ownerId, WM_COMMAND, CommandWParam(static_cast<std::uint16_t>(chosen), kNotifyMenu), 0);
  return chosen;
}

}  // namespace kestrawn::platform
