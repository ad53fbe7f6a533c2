// Dialog templates as data: the dialog's size in dialog units over its
// font, and its numbered controls with their kinds, styles and places.
//
// A template carries no text at all. Every caption and control text is set
// by number from the message block when the dialog is set up, so one
// template serves every language of the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Geometry.h"

namespace kestrawn::platform {

// Styles shared by every control (the window styles of child windows).
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;

enum class ControlKind : std::uint8_t { Static, Button, Edit, ListBox, ComboBox, ScrollBar };

// Static styles (the low byte picks the kind).
inline constexpr std::uint32_t SS_LEFT = 0x00;
inline constexpr std::uint32_t SS_CENTER = 0x01;
inline constexpr std::uint32_t SS_RIGHT = 0x02;
inline constexpr std::uint32_t SS_ICON = 0x03;
inline constexpr std::uint32_t SS_BLACKRECT = 0x04;
inline constexpr std::uint32_t SS_GRAYRECT = 0x05;
inline constexpr std::uint32_t SS_WHITERECT = 0x06;
inline constexpr std::uint32_t SS_BLACKFRAME = 0x07;
inline constexpr std::uint32_t SS_GRAYFRAME = 0x08;
inline constexpr std::uint32_t SS_WHITEFRAME = 0x09;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr std::uint32_t SS_TYPEMASK = 0x1F;
inline constexpr std::uint32_t SS_NOPREFIX = 0x80;

// Button styles (the low nibble picks the kind).
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x00;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x01;
inline constexpr std::uint32_t BS_CHECKBOX = 0x02;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x03;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x04;
inline constexpr std::uint32_t BS_3STATE = 0x05;
inline constexpr std::uint32_t BS_AUTO3STATE = 0x06;
inline constexpr std::uint32_t BS_GROUPBOX = 0x07;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x09;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x0B;
inline constexpr std::uint32_t BS_TYPEMASK = 0x0F;
inline constexpr std::uint32_t BS_LEFTTEXT = 0x20;
// A check box or radio button drawn as a push button that stays pressed
// while it is checked.
inline constexpr std::uint32_t BS_PUSHLIKE = 0x1000;

// Edit styles.
inline constexpr std::uint32_t ES_LEFT = 0x0000;
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_UPPERCASE = 0x0008;
inline constexpr std::uint32_t ES_LOWERCASE = 0x0010;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;

// List-box styles.
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr std::uint32_t LBS_MULTICOLUMN = 0x0200;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr std::uint32_t LBS_DISABLENOSCROLL = 0x1000;

// Combo-box styles.
inline constexpr std::uint32_t CBS_SIMPLE = 0x0001;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t CBS_TYPEMASK = 0x0003;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr std::uint32_t CBS_SORT = 0x0100;

// Scroll-bar control styles.
inline constexpr std::uint32_t SBS_HORZ = 0x0000;
inline constexpr std::uint32_t SBS_VERT = 0x0001;

// Dialog styles beside the window styles.
// Centred over the owner (or the screen without one) instead of placed at
// the template's position relative to the owner's client area.
inline constexpr std::uint32_t DS_CENTER = 0x0800;

struct ControlTemplate {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  // The kind's own style bits with the window styles (WS_TABSTOP,
  // WS_GROUP, WS_BORDER, WS_VSCROLL, WS_HSCROLL, WS_DISABLED). Every control
  // is a visible child unless it is [hidden].
  std::uint32_t style = 0;
  // Dialog units from the client area's top-left corner.
  int x = 0, y = 0, cx = 0, cy = 0;
  // Only for icon statics: the icon's resource name.
  std::string icon;
  bool hidden = false;
};

struct DialogTemplate {
  std::string name;  // the resource name or number, for messages and tests
  // The client area in dialog units; the position only without DS_CENTER.
  int x = 0, y = 0, cx = 0, cy = 0;
  // The dialog font's size in points (the face is the program's dialog
  // face).
  int fontPoints = 8;
  std::uint32_t style = 0;
  std::vector<ControlTemplate> controls;

  const ControlTemplate* Find(int id) const {
    for (const auto& c : controls) {
      if (c.id == id) return &c;
    }
    return nullptr;
  }
};

// A visible control of a template.
inline ControlTemplate ControlItem(int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy) {
  return ControlTemplate{id, kind, style, x, y, cx, cy, {}, false};
}

// A program's own templates by name, and the one named [name] among them.
// Only a fault of the program's code names a template that is not there:
// that ends the program.
using TemplateTable = std::map<std::string, DialogTemplate, std::less<>>;
inline const DialogTemplate& TemplateNamed(const TemplateTable& table, std::string_view name) {
  auto it = table.find(name);
  if (it == table.end()) {
    std::fprintf(stderr, "no dialog template %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return it->second;
}

// Dialog units to pixels over a font's base units: a horizontal unit is a
// quarter of the average character width, a vertical unit an eighth of the
// character height.
struct DialogUnits {
  int baseX = 6;
  int baseY = 13;
  constexpr int X(int du) const { return (du * baseX + (du >= 0 ? 2 : -2)) / 4; }
  constexpr int Y(int du) const { return (du * baseY + (du >= 0 ? 4 : -4)) / 8; }
  constexpr Rect Of(int x, int y, int cx, int cy) const { return Rect::FromSize(X(x), Y(y), X(cx), Y(cy)); }
};

}  // namespace kestrawn::platform
