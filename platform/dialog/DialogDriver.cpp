// The dialog controls' test driver.
#include "platform/dialog/DialogDriver.h"

#include <QString>

#include "platform/window/TestDriver.h"
#include "resources/Cp1252.h"

namespace kestrawn::platform::testing {

namespace {

// Id 0, and an id the dialog has no control for, both fall back to the dialog's own window, so a
// mistyped id raises no error here.
Window& Target(TemplateDialog& dialog, int id) {
  Control* c = id == 0 ? nullptr : dialog.Item(id);
  return c != nullptr ? static_cast<Window&>(*c) : static_cast<Window&>(dialog);
}

Point Middle(const Window& w) {
  const Rect r = w.ClientRect();
  return {r.Width() / 2, r.Height() / 2};
}

}  // namespace

void ClickAt(TemplateDialog& dialog, int id, Point at, Qt::KeyboardModifiers modifiers) {
  Window& w = Target(dialog, id);
  MousePress(w, at, Qt::LeftButton, modifiers);
  MouseRelease(w, at, Qt::LeftButton, modifiers);
  PumpPendingMessages();
}

void ClickItem(TemplateDialog& dialog, int id) { ClickAt(dialog, id, Middle(Target(dialog, id))); }

// The double click stands in for the second press, so the list sees a full first click before it.
void DoubleClickAt(TemplateDialog& dialog, int id, Point at) {
  Window& w = Target(dialog, id);
  MousePress(w, at);
  MouseRelease(w, at);
  MouseDoubleClick(w, at);
  MouseRelease(w, at);
  PumpPendingMessages();
}

namespace {

Point ItemPoint(TemplateDialog& dialog, int id, int index) {
  auto* list = dialog.ItemAs<ListBoxControl>(id);
  if (list == nullptr) return {-1, -1};
  const Rect client = list->ClientRect();
  // A hidden item has an empty rectangle, which would pass the comparison, hence the separate
  // test; a partly clipped one fails the comparison.
  if (list->ItemRect(index).Intersect(client) != list->ItemRect(index) || list->ItemRect(index).IsEmpty()) {
    list->SetTopIndex(index);
  }
  // Read again because scrolling moves the item; a row from 32 to 48 gives y = 40.
  const Rect r = list->ItemRect(index);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

void ClickListItem(TemplateDialog& dialog, int id, int index, Qt::KeyboardModifiers modifiers) {
  ClickAt(dialog, id, ItemPoint(dialog, id, index), modifiers);
}

void DoubleClickListItem(TemplateDialog& dialog, int id, int index) {
  DoubleClickAt(dialog, id, ItemPoint(dialog, id, index));
}

void TypeInto(TemplateDialog& dialog, int id, std::string_view cp1252) {
  if (dialog.FocusItem() == nullptr || dialog.FocusItem()->ControlId() != id) dialog.SetFocusItem(id);
  Window& w = Target(dialog, id);
  const QString text = QString::fromStdString(resources::Cp1252ToUtf8(std::string(cp1252)));
  for (QChar ch : text) {
    // Qt's letter key codes are the capitals' code points: 'a' goes out as key 0x41, while the
    // text passed along stays "a".
    int key = ch.toUpper().unicode();
    // Each character is a key of its own, so "\r\n" presses Return twice.
    if (ch == QChar('\r') || ch == QChar('\n')) key = Qt::Key_Return;
    TypeKey(w, key, {}, QString(ch));
    PumpPendingMessages();
  }
}

// Unlike TypeInto, this leaves the dialog's focus where it is and passes no text.
void PressKey(TemplateDialog& dialog, int id, int qtKey, Qt::KeyboardModifiers modifiers) {
  TypeKey(Target(dialog, id), qtKey, modifiers);
  PumpPendingMessages();
}

}  // namespace kestrawn::platform::testing
