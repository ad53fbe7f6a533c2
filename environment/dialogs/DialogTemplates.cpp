// The dialog templates of the program.
#include "environment/dialogs/DialogTemplates.h"

#include "platform/window/Window.h"

#include <map>
#include <string>

#include <cstdio>
#include <cstdlib>

namespace kestrawn::environment {

using namespace platform;

namespace {

// Builds the program's dialog templates in code and hands them out by name. Small helpers turn a
// control's id, kind, style, position and size into a record, and the table builder groups these
// records under a name with the dialog's own size, font and style. The table is made at the first
// lookup and kept for later ones. Dialog code finds its controls by the ids given here, so an id
// and the code that uses it have to change together.
constexpr std::uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr std::uint32_t kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr std::uint32_t kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | DS_CENTER;

ControlTemplate C(int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy) {
  // The text stays empty here and is set by the dialog's code, as TNewDemoDialog::SetupWindow does
  // for buttons 1 and 2.
  return {id, kind, style, x, y, cx, cy, {}, false};
}
ControlTemplate Icon(std::string name, int x, int y) {
  // For an icon the text field carries the icon's name. The id -1 is for controls that are not
  // looked up, so it may occur twice in one dialog, as in ERROR.
  return {-1, ControlKind::Static, SS_ICON, x, y, 20, 20, std::move(name), false};
}
ControlTemplate Hidden(ControlTemplate t) {
  t.hidden = true;
  return t;
}

// The transparent std::less<> lets the lookup search with a string_view without building a string
// first.
std::map<std::string, DialogTemplate, std::less<>> Templates() {
  std::map<std::string, DialogTemplate, std::less<>> t;
  auto add = [&](std::string name, int cx, int cy, int points, std::uint32_t style, std::vector<ControlTemplate> c) {
    DialogTemplate d;
    // The name is copied here because the map's key takes it by move at the end.
    d.name = name;
    d.cx = cx;
    d.cy = cy;
    d.fontPoints = points;
    d.style = style;
    d.controls = std::move(c);
    // emplace keeps the first entry, so a second dialog added under a name already in use would be
    // dropped without notice.
    t.emplace(std::move(name), std::move(d));
  };
  const auto S = ControlKind::Static;
  const auto B = ControlKind::Button;
  const auto E = ControlKind::Edit;

  // The stop and error boxes.
  add("STOP", 184, 60, 8, kPopup,
      {Icon("vykricnik", 8, 10), C(101, S, SS_LEFT, 38, 10, 140, 24), C(2, B, kDefault, 38, 40, 44, 14),
       C(132, B, kPush, 90, 40, 44, 14)});
  // Text 101 ends at 8 + 24 = 32 and text 102 at 34 + 24 = 58; the black rule at 64 parts them
  // from the buttons at 72.
  add("ERROR", 224, 92, 8, kPopup,
      {Icon("vykricnik", 8, 10), C(101, S, SS_LEFT, 38, 8, 180, 24), C(102, S, SS_LEFT, 38, 34, 180, 24),
       C(2, B, kDefault, 38, 72, 44, 14), C(132, B, kPush, 90, 72, 44, 14), C(-1, S, SS_BLACKRECT, 8, 64, 208, 1),
       C(104, B, kPush, 142, 72, 54, 14)});
  // ERROR without text 102 and the rule. The buttons keep their ids and columns but move up from
  // 72 to 42, and the height falls from 92 to 64.
  add("ERROR1", 224, 64, 8, kPopup,
      {Icon("vykricnik", 8, 10), C(101, S, SS_LEFT, 38, 8, 180, 24), C(2, B, kDefault, 38, 42, 44, 14),
       C(132, B, kPush, 90, 42, 44, 14), C(104, B, kPush, 142, 42, 54, 14)});

  // The question and notice boxes. A cancel button outside the dialog
  // keeps Escape answering cancel.
  add("ANONIE", 209, 75, 9, kPopup,
      {C(101, S, SS_LEFT, 45, 18, 157, 23), Icon("otaznik", 10, 23), C(6, B, kDefault, 44, 53, 40, 15),
       C(7, B, kPush, 148, 53, 40, 15), C(2, B, kPush, 150, 84, 40, 15)});
  // Here cancel is visible: button 2 lies at 53, inside the height of 75, where ANONIE has it at
  // 84, below the edge. Button 7 moves from 148 to 97 to make room for it.
  add("ANONIEZRUS", 209, 75, 9, kPopup,
      {C(101, S, SS_LEFT, 45, 18, 157, 23), Icon("otaznik", 10, 23), C(6, B, kDefault, 44, 53, 40, 15),
       C(7, B, kPush, 97, 53, 40, 15), C(2, B, kPush, 150, 53, 40, 15)});
  // Button 2 starts at 81, below the height of 67, so the user sees just button 1.
  add("OZNAM", 192, 67, 8, kPopup,
      {C(101, S, SS_CENTER, 42, 12, 136, 27), Icon("vykricnik", 7, 23), C(1, B, kDefault, 76, 44, 50, 15),
       C(2, B, kPush, 145, 81, 40, 15)});

  // The input and message boxes of readlistdialog and messagebox.
  add("INPUT", 137, 63, 8, kPopup,
      {C(102, S, SS_LEFT, 5, 5, 125, 20), C(101, E, kEdit, 5, 28, 126, 12), C(1, B, kDefault, 46, 45, 44, 15)});
  // The text is control 102, as in INPUT, where 101 is the edit field; in the question and notice
  // boxes above, 101 is the text.
  add("BOX", 137, 56, 8, kPopup, {C(102, S, SS_LEFT, 5, 5, 127, 27), C(1, B, kDefault, 46, 38, 44, 15)});

  // The entered-lines log.
  add("BufDialog", 228, 171, 8, kPopup,
      {C(100, E, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 9,
         14, 168, 146),
       C(1, B, kDefault, 184, 14, 39, 14), C(2, B, kPush, 184, 34, 39, 14), C(101, B, kPush, 184, 104, 39, 14),
       C(103, B, kPush, 184, 124, 39, 14), C(102, B, kPush, 184, 144, 39, 14)});

  // The stepping dialog and the turtle's input box (placed and sized when
  // it is set up; its button lies out of sight).
  add("STEP", 176, 48, 8, kPopup,
      {C(101, S, SS_CENTER, 5, 7, 166, 10), C(1, B, kDefault, 6, 26, 44, 14), C(103, B, kPush, 56, 26, 66, 14),
       C(102, B, kPush, 128, 26, 42, 14)});
  // There is no caption or system menu, and the edit field covers the whole 60 by 12. Button 1 is
  // still needed out at 300, 300: as the default button it lets Enter answer OK.
  add("INPUTTURTLE", 60, 12, 8, WS_POPUP | DS_CENTER,
      {C(101, E, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 0, 60, 12), C(1, B, kDefault, 300, 300, 10, 10)});

  // The find and replace dialogs.
  add("32528", 171, 77, 8, kPopup,
      {C(205, S, SS_LEFT, 9, 5, 134, 12), C(100, E, kEdit, 9, 18, 149, 12), C(101, B, kCheck, 9, 36, 148, 13),
       C(1, B, kDefault, 9, 57, 40, 14), C(2, B, kPush, 118, 57, 40, 14)});
  // Ids 205, 100, 101, 1 and 2 name the same kinds of control as in 32528; 206, 102, 103 and 104
  // are added.
  add("32529", 205, 117, 8, kPopup,
      {C(205, S, SS_LEFT, 10, 5, 136, 11), C(100, E, kEdit, 10, 16, 138, 12), C(206, S, SS_LEFT, 10, 38, 138, 11),
       C(102, E, kEdit, 10, 51, 138, 12), C(101, B, kCheck, 10, 69, 143, 12), C(103, B, kCheck, 10, 82, 143, 12),
       C(104, B, kCheck, 10, 95, 143, 12), C(1, B, kDefault, 158, 77, 40, 14), C(2, B, kPush, 158, 97, 40, 14)});

  // The one-line text dialog of the button editor.
  add("EDITLINE", 180, 56, 8, kPopup,
      {C(102, S, SS_LEFT, 6, 5, 168, 10), C(101, E, kEdit, 6, 18, 168, 12), C(1, B, kDefault, 40, 36, 44, 14),
       C(2, B, kPush, 96, 36, 44, 14)});

  // The screen sizes.
  add("GSTS_DIALOG", 177, 114, 8, kPopup,
      {C(109, B, BS_GROUPBOX, 5, 4, 71, 79), C(101, S, SS_LEFT, 11, 21, 34, 10), C(102, E, kEdit, 47, 20, 24, 12),
       C(103, S, SS_LEFT, 11, 38, 34, 10), C(104, E, kEdit, 47, 37, 24, 12), C(105, B, kCheck, 11, 52, 62, 14),
       C(106, B, kCheck, 11, 65, 64, 13), C(110, B, BS_GROUPBOX, 81, 4, 91, 54),
       C(107, S, SS_LEFT, 85, 21, 53, 10), C(108, E, kEdit, 140, 20, 24, 12), C(112, S, SS_LEFT, 85, 38, 53, 10),
       C(113, E, kEdit, 140, 37, 24, 12), C(1, B, kDefault, 8, 93, 49, 14), C(2, B, kPush, 65, 93, 49, 14),
       C(111, B, kPush, 123, 93, 49, 14), C(132, B, kPush, 123, 71, 49, 14)});

  // The demonstration projects: a grid of icons with their descriptions.
  add("NEWDEMO", 280, 180, 8, kPopup,
      {C(100, ControlKind::ListBox,
         LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT |
             WS_BORDER | WS_HSCROLL | WS_TABSTOP,
         6, 6, 268, 144),
       C(1, B, kDefault, 84, 158, 50, 14), C(2, B, kPush, 146, 158, 50, 14)});

  // About.
  add("998", 160, 161, 8, kPopup,
      {Hidden(C(100, S, SS_BLACKFRAME, 55, 13, 100, 26)), C(102, S, SS_CENTER, 57, 17, 96, 21),
       C(101, S, SS_BLACKFRAME, 55, 13, 98, 17), C(103, S, SS_LEFT, 9, 51, 147, 73),
       C(2, B, kDefault, 109, 140, 40, 15), C(-1, S, SS_BLACKRECT, 10, 129, 142, 1),
       C(121, S, SS_GRAYRECT, 16, 14, 32, 25)});
  return t;
}

}  // namespace

const DialogTemplate& DialogTemplateNamed(std::string_view name) {
  // Built once and constant from then on, so the returned reference stays valid until the program
  // ends. A dialog that wants to alter its template has to work on a copy, such as the one
  // TBaseDialog takes by value.
  static const auto templates = Templates();
  auto it = templates.find(name);
  if (it == templates.end()) {
    // Only a fault of the program's own code names a template that is not here.
    std::fprintf(stderr, "no dialog template %.*s\n", static_cast<int>(name.size()), name.data());
    // Stopping here spares callers a check, since a lookup that returns has found its template.
    std::abort();
  }
  return it->second;
}

}  // namespace kestrawn::environment
