// The test driver of dialog controls: the user's clicks and keys delivered
// to a control's widget, so they take the road the desktop's would (the
// queue, the control's handlers, the notifications to the dialog). Each
// action lets the queued messages through before it answers, so the
// dialog's state can be read at once.
#pragma once

#include <Qt>
#include <string_view>

#include "platform/dialog/TemplateDialog.h"

namespace kestrawn::platform::testing {

// A click in the middle of the control (or at [at], client coordinates).
void ClickItem(TemplateDialog& dialog, int id);
void ClickAt(TemplateDialog& dialog, int id, Point at, Qt::KeyboardModifiers modifiers = {});
void DoubleClickAt(TemplateDialog& dialog, int id, Point at);
// A list box's item clicked or double-clicked, scrolled into view first.
void ClickListItem(TemplateDialog& dialog, int id, int index, Qt::KeyboardModifiers modifiers = {});
void DoubleClickListItem(TemplateDialog& dialog, int id, int index);
// Characters typed into the control (Windows-1252), after the dialog gave
// it the focus.
void TypeInto(TemplateDialog& dialog, int id, std::string_view cp1252);
// A key pressed and released in the control (or the dialog for id 0).
void PressKey(TemplateDialog& dialog, int id, int qtKey, Qt::KeyboardModifiers modifiers = {});

}  // namespace kestrawn::platform::testing
