// The dialog templates of the input choosers.
#include "choosers/ChooserTemplates.h"

#include <map>
#include <string>

#include "platform/window/Window.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

constexpr std::uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr std::uint32_t kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr std::uint32_t kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr std::uint32_t kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | DS_CENTER;
// The owner-drawn lists of values: one column, or several.
constexpr std::uint32_t kValueList = LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_BORDER | WS_TABSTOP;
constexpr std::uint32_t kValueColumns = kValueList | LBS_MULTICOLUMN;
constexpr std::uint32_t kFrame = SS_BLACKFRAME;

ControlTemplate C(int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy) {
  return {id, kind, style, x, y, cx, cy, {}, false};
}

// The four chooser buttons, run being the template's default, at the
// given places.
std::vector<ControlTemplate> Buttons(int cx, int cy, std::initializer_list<std::pair<int, int>> places) {
  const int ids[] = {107, 1, 2, 132};
  std::vector<ControlTemplate> b;
  int i = 0;
  for (auto [x, y] : places) {
    b.push_back(C(ids[i], ControlKind::Button, i == 0 ? kDefault : kPush, x, y, cx, cy));
    ++i;
  }
  return b;
}

TemplateTable Templates() {
  TemplateTable t;
  auto add = [&](std::string name, int cx, int cy, std::vector<ControlTemplate> c,
                 const std::vector<ControlTemplate>& buttons) {
    DialogTemplate d;
    d.name = name;
    d.cx = cx;
    d.cy = cy;
    d.fontPoints = 8;
    d.style = kPopup;
    d.controls = std::move(c);
    d.controls.insert(d.controls.end(), buttons.begin(), buttons.end());
    t.emplace(std::move(name), std::move(d));
  };
  const auto S = ControlKind::Static;
  const auto E = ControlKind::Edit;
  const auto L = ControlKind::ListBox;
  const auto B = ControlKind::ScrollBar;
  // Push buttons, check boxes and radio buttons.
  const auto K = ControlKind::Button;

  // The universal chooser: two labelled inputs.
  add("CH_Universal", 137, 110,
      {C(201, S, SS_LEFT, 5, 7, 76, 9), C(202, E, kEdit, 4, 19, 74, 14), C(203, S, SS_LEFT, 6, 38, 76, 9),
       C(204, E, kEdit, 5, 51, 74, 14)},
      Buttons(47, 15, {{85, 9}, {85, 29}, {85, 50}, {85, 90}}));
  // The debug and command choosers.
  add("CHDebug", 193, 57, {C(104, E, kEdit, 5, 9, 182, 14)},
      Buttons(42, 15, {{5, 35}, {51, 35}, {97, 35}, {143, 35}}));
  add("CHcommand", 134, 158,
      {C(106, L, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 77, 151)},
      Buttons(41, 15, {{89, 6}, {89, 26}, {89, 46}, {89, 136}}));

  // The line-style, palette-colour, fill-pattern and pen-width choosers.
  add("CHCIARY", 112, 91, {C(104, E, kEdit, 6, 8, 24, 14), C(106, L, kValueList, 6, 36, 49, 56)},
      Buttons(41, 15, {{64, 7}, {64, 26}, {64, 45}, {64, 71}}));
  add("CHCOLOROLD", 123, 99, {C(104, E, kEdit, 5, 6, 24, 14), C(106, L, kValueColumns, 5, 25, 67, 71)},
      Buttons(41, 15, {{77, 6}, {77, 25}, {77, 45}, {77, 80}}));
  add("CHPATTERN", 96, 101,
      {C(104, E, kEdit, 5, 7, 24, 14), C(106, L, kValueColumns | LBS_NOINTEGRALHEIGHT, 5, 25, 37, 69)},
      Buttons(40, 15, {{50, 8}, {50, 27}, {50, 46}, {50, 79}}));
  add("CHHRUBKY", 150, 111,
      {C(104, E, kEdit, 6, 12, 24, 14), C(106, L, kValueList, 6, 36, 40, 76), C(111, S, kFrame, 55, 35, 40, 71)},
      Buttons(41, 15, {{103, 11}, {103, 31}, {103, 51}, {103, 91}}));

  // The angle chooser: the dial is drawn into static 121.
  add("CHUHOL", 132, 111, {C(104, E, kEdit, 4, 6, 24, 14), C(121, S, kFrame, 4, 24, 75, 81)},
      Buttons(41, 15, {{85, 6}, {85, 25}, {85, 45}, {85, 90}}));

  // The text-colour chooser; its two pair edits lie below the dialog's
  // bottom edge, out of sight.
  add("CHSETTC", 200, 99,
      {C(114, E, kEdit, 5, 6, 24, 14), C(121, S, kFrame, 79, 6, 67, 14), C(106, L, kValueColumns, 5, 25, 67, 71),
       C(110, L, kValueColumns, 79, 25, 67, 71), C(104, E, kEdit, 9, 110, 24, 14), C(108, E, kEdit, 57, 111, 24, 14)},
      Buttons(41, 15, {{155, 6}, {155, 25}, {155, 45}, {155, 80}}));

  // The turtle-text chooser with its preview.
  add("ChTText", 191, 138, {C(104, E, kEdit, 6, 12, 178, 14), C(111, S, kFrame, 6, 35, 178, 71)},
      Buttons(41, 15, {{6, 114}, {52, 114}, {98, 114}, {144, 114}}));

  // The colour chooser: swatches, the three colour bars and the large
  // swatch (list 115).
  add("CHCOLOR", 277, 99,
      {C(104, E, kEdit, 5, 6, 67, 14), C(106, L, kValueColumns, 5, 25, 67, 71),
       C(116, B, SBS_HORZ | WS_TABSTOP, 80, 31, 104, 9), C(117, B, SBS_HORZ | WS_TABSTOP, 80, 56, 104, 9),
       C(118, B, SBS_HORZ | WS_TABSTOP, 80, 81, 104, 9), C(1116, S, SS_LEFT, 80, 20, 16, 8),
       C(1117, S, SS_LEFT, 80, 45, 16, 8), C(1118, S, SS_LEFT, 80, 70, 16, 8),
       C(115, L, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_DISABLED, 195, 33, 29, 57)},
      Buttons(41, 15, {{230, 6}, {230, 25}, {230, 45}, {230, 80}}));

  // The make-turtle dialog: the shape preview is drawn into static 121.
  add("CHMakeTurtle", 170, 147,
      {C(300, S, SS_LEFT, 6, 8, 32, 10),    C(200, E, kEdit, 40, 6, 72, 12),
       C(301, S, SS_LEFT, 6, 26, 32, 10),   C(201, E, kEdit, 40, 24, 40, 12),
       C(302, S, SS_LEFT, 6, 42, 32, 10),   C(202, E, kEdit, 40, 40, 40, 12),
       C(208, K, kPush, 6, 57, 32, 14),     C(203, E, kEdit, 40, 58, 40, 12),
       C(206, K, kPush, 6, 76, 74, 14),     C(121, S, kFrame, 118, 24, 42, 42),
       C(204, K, kCheck, 6, 96, 78, 10),    C(205, K, kCheck, 6, 108, 78, 10),
       C(207, K, kCheck, 88, 96, 78, 10),   C(209, K, kCheck, 88, 108, 78, 10),
       C(107, K, kDefault, 6, 126, 36, 14), C(IDOK, K, kPush, 46, 126, 36, 14),
       C(IDCANCEL, K, kPush, 86, 126, 36, 14), C(132, K, kPush, 126, 126, 38, 14)},
      {});

  // The button-edit dialog of the chooser palette: below the separator 900
  // the place, the size and the two face previews; the prompt 102 lies
  // outside the dialog.
  add("OTAZKABUT", 193, 159,
      {C(117, S, SS_LEFT, 9, 22, 40, 10),       C(101, E, kEdit, 50, 20, 85, 12),
       C(103, S, SS_LEFT, 9, 46, 40, 10),       C(104, E, kEdit, 50, 44, 85, 12),
       C(IDOK, K, kDefault, 145, 9, 44, 15),    C(IDCANCEL, K, kPush, 145, 30, 44, 15),
       C(131, K, kPush, 145, 51, 44, 15),       C(113, K, kRadio | WS_GROUP, 10, 73, 40, 10),
       C(114, K, kRadio, 52, 73, 48, 10),       C(116, K, kRadio, 103, 73, 40, 10),
       C(900, S, SS_BLACKRECT, -1, 70, 196, 1), C(105, S, SS_LEFT, 10, 92, 24, 10),
       C(106, E, kEdit | WS_GROUP, 35, 90, 25, 12), C(107, S, SS_LEFT, 70, 92, 24, 10),
       C(108, E, kEdit, 95, 90, 25, 12),        C(109, S, SS_LEFT, 10, 109, 24, 10),
       C(110, E, kEdit, 35, 107, 25, 12),       C(111, S, SS_LEFT, 70, 109, 24, 10),
       C(112, E, kEdit, 95, 107, 25, 12),       C(121, S, kFrame, 35, 112, 39, 42),
       C(122, S, kFrame, 81, 112, 39, 42),      C(115, K, kPush, 134, 93, 55, 15),
       C(118, K, kPush, 134, 114, 55, 15),      C(119, K, kPush, 134, 135, 55, 15),
       C(102, S, SS_LEFT, 203, 145, 40, 10)},
      {});
  return t;
}

}  // namespace

const DialogTemplate& ChooserTemplate(std::string_view name) {
  static const TemplateTable templates = Templates();
  return TemplateNamed(templates, name);
}

}  // namespace kestrawn::choosers
