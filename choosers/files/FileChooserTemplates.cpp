// The templates of the file, font, image-file, directory and phase
// choosers.
//
// The common dialogs' own OK, help and read-only controls lie below the
// visible area, where the dialog still finds them but the user never sees
// them. There is no placeholder for a network button: there is none.
#include "choosers/files/FileChooserTemplates.h"

#include <map>
#include <string>

#include "platform/dialog/common/CommonDialogIds.h"
#include "platform/window/Window.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// Lays out the choosers' dialogs in code. Templates describes each one through a Builder, whose
// calls append controls and whose Done hands the finished template to the table;
// FileChooserTemplate builds that table on first use and looks names up in it. Controls the user
// is not meant to see are placed outside the template's width and height, flagged hidden, or both.
constexpr std::uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kLabel = SS_LEFT;
constexpr std::uint32_t kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr std::uint32_t kFiles = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// No LBS_SORT here, unlike the file list: the directories stay in the order they are added.
constexpr std::uint32_t kDirectories = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// Thumbnails in several columns.
constexpr std::uint32_t kThumbnails =
    LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | WS_HSCROLL | WS_BORDER | WS_TABSTOP;

// Collects one template; the adding calls return the builder itself so that they chain. Done moves
// the template out, so a builder is spent after it.
class Builder {
 public:
  Builder(std::string name, int cx, int cy) {
    t_.name = std::move(name);
    t_.cx = cx;
    t_.cy = cy;
    t_.style = DS_CENTER;
  }
  Builder& Add(int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy, bool hidden = false) {
    // Add takes no wording, so labels are set on the running dialog, as SetUpAnswerButtons does
    // for 107, 113, Cancel and 132.
    t_.controls.push_back({id, kind, style, x, y, cx, cy, {}, hidden});
    return *this;
  }
  Builder& Button(int id, std::uint32_t style, int x, int y, int cx, int cy) {
    return Add(id, ControlKind::Button, style, x, y, cx, cy);
  }
  // The controls of the common file dialog below the visible area.
  Builder& Unseen() {
    // Measured from the template's own height, so the row stays below it whatever the size:
    // SAVEG31 is 134 high and gets its row at 174.
    const int y = t_.cy + 40;
    Add(IDOK, ControlKind::Button, BS_PUSHBUTTON, 6, y, 40, 14);
    Add(kCommonHelp, ControlKind::Button, BS_PUSHBUTTON, 50, y, 40, 14);
    Add(kFileReadOnly, ControlKind::Button, BS_AUTOCHECKBOX, 94, y, 40, 12);
    return *this;
  }
  // The standard file controls in two columns at [left] and [right].
  Builder& FileColumns(int left, int right, int typeLabel = kFileTypeLabel) {
    // The column widths are fixed, 96 on the left and 94 on the right, so starts of 6 and 112 give
    // 6 to 102 and 112 to 206, clear of the buttons at 216.
    Add(kFileNameLabel, ControlKind::Static, kLabel, left, 6, 96, 9);
    Add(kFileNameEdit, ControlKind::Edit, kEdit, left, 16, 96, 12);
    Add(kFileList, ControlKind::ListBox, kFiles, left, 32, 96, 68);
    Add(kFileDirectoryLabel, ControlKind::Static, kLabel, right, 6, 94, 9);
    Add(kFileCurrentDirectory, ControlKind::Static, SS_LEFTNOWORDWRAP | SS_NOPREFIX, right, 18, 94, 9);
    Add(kFileDirectoryList, ControlKind::ListBox, kDirectories, right, 32, 94, 68);
    Add(typeLabel, ControlKind::Static, kLabel, left, 104, 96, 9);
    Add(kFileTypeCombo, ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, left, 114, 96, 36);
    return *this;
  }
  DialogTemplate Done() { return std::move(t_); }

 private:
  DialogTemplate t_;
};

TemplateTable Templates() {
  TemplateTable all;
  // The name given to the Builder is also the key, so two templates must not share one.
  auto put = [&](DialogTemplate t) { all.emplace(t.name, std::move(t)); };

  // Frame 121 ends at 32 + 72 = 104, above the buttons at 113, and check box 122 sits over it from
  // 16 to 28.
  put(Builder("FILEOPENG", 333, 151)
          .FileColumns(6, 112)
          .Add(122, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 216, 16, 88, 12)
          .Add(121, ControlKind::Static, SS_BLACKFRAME, 216, 32, 110, 72)
          .Button(107, kDefault, 216, 113, 50, 14)
          .Button(113, kPush, 216, 132, 50, 14)
          .Button(IDCANCEL, kPush, 276, 113, 50, 14)
          .Button(132, kPush, 276, 132, 50, 14)
          .Unseen()
          .Done());
  put(Builder("SAVEG31", 272, 134)
          .FileColumns(6, 115)
          .Button(107, kDefault, 216, 6, 50, 14)
          .Button(113, kPush, 216, 25, 50, 14)
          .Button(IDCANCEL, kPush, 216, 44, 50, 14)
          .Button(132, kPush, 216, 114, 50, 14)
          .Unseen()
          .Done());
  // The same columns as SAVEG31, with button 112 added between insert and Cancel.
  put(Builder("CHWAVE", 271, 137)
          .FileColumns(6, 115)
          .Button(107, kDefault, 216, 8, 50, 15)
          .Button(113, kPush, 216, 28, 50, 15)
          .Button(112, kPush, 216, 49, 50, 15)
          .Button(IDCANCEL, kPush, 216, 95, 50, 15)
          .Button(132, kPush, 216, 116, 50, 15)
          .Unseen()
          .Done());
  // The dialog's own IDOK is the visible default button here, so Unseen does not fit: it would add
  // a second IDOK. The name edit and type list lie at 176, below the height of 136, and are hidden
  // as well. The file list is stripped of its tab stop, so Tab passes it by.
  put(Builder("SETPATH31", 266, 136)
          .Add(kFileDirectoryCaption, ControlKind::Static, kLabel, 6, 6, 42, 9)
          .Add(kFileCurrentDirectory, ControlKind::Static, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 49, 6, 159, 9)
          .Add(kFileNameLabel, ControlKind::Static, kLabel, 6, 17, 90, 9)
          .Add(kFileList, ControlKind::ListBox, kFiles & ~WS_TABSTOP, 6, 32, 90, 97)
          .Add(kFileDirectoryLabel, ControlKind::Static, kLabel, 110, 17, 92, 9)
          .Add(kFileDirectoryList, ControlKind::ListBox, kDirectories, 110, 32, 92, 68)
          .Add(kFileNameEdit, ControlKind::Edit, ES_AUTOHSCROLL, 6, 176, 90, 12, true)
          .Add(kFileTypeCombo, ControlKind::ComboBox, CBS_DROPDOWNLIST, 110, 176, 92, 36, true)
          .Add(IDOK, ControlKind::Button, kDefault, 211, 8, 50, 15)
          .Add(IDCANCEL, ControlKind::Button, kPush, 211, 28, 50, 15)
          .Add(132, ControlKind::Button, kPush, 211, 116, 50, 15)
          .Add(kCommonHelp, ControlKind::Button, BS_PUSHBUTTON, 6, 196, 40, 14, true)
          .Add(kFileReadOnly, ControlKind::Button, BS_AUTOCHECKBOX, 50, 196, 40, 12, true)
          .Done());
  {
    // The image-file dialog: the file list, the variable list and the
    // phase list show thumbnails; the directories wait beside the visible
    // area until button 112 widens the dialog.
    Builder b("FILEOPENI", 275, 260);
    // The directory controls start at 280, just past the width of 275, and reach 372. The name
    // edit is not flagged hidden but lies above the top edge at -30. Phase list 110 is the one
    // thumbnail list in this dialog without LBS_SORT, so its items keep the order they are added
    // in, and LBS_EXTENDEDSEL lets several be picked.
    b.Add(1221, ControlKind::Static, kLabel, 6, 5, 98, 9)
        .Add(1222, ControlKind::Static, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 107, 5, 40, 9)
        .Add(1224, ControlKind::Static, kLabel, 6, 16, 140, 9)
        .Add(125, ControlKind::Button, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 151, 6, 61, 15)
        .Add(kFileList, ControlKind::ListBox, kThumbnails | LBS_SORT, 6, 28, 200, 59)
        .Add(1223, ControlKind::Static, kLabel, 6, 95, 140, 9)
        .Add(1220, ControlKind::ListBox, kThumbnails | LBS_SORT, 6, 106, 200, 59)
        .Add(122, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 176, 50, 12)
        .Add(123, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 58, 176, 54, 12)
        .Add(124, ControlKind::Static, SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_BORDER, 114, 176, 92, 12)
        .Add(110, ControlKind::ListBox, kThumbnails | LBS_EXTENDEDSEL, 6, 192, 200, 62)
        .Button(107, kDefault, 217, 8, 50, 15)
        .Button(113, kPush, 217, 27, 50, 15)
        .Button(IDCANCEL, kPush, 217, 47, 50, 15)
        .Button(112, kPush, 217, 74, 50, 15)
        .Button(132, kPush, 217, 239, 50, 15)
        .Add(kFileCurrentDirectory, ControlKind::Static, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 280, 8, 92, 9, true)
        .Add(kFileDirectoryList, ControlKind::ListBox, kDirectories, 280, 20, 92, 140, true)
        .Add(kFileNameEdit, ControlKind::Edit, ES_AUTOHSCROLL, 6, -30, 90, 12)
        .Add(kFileTypeCombo, ControlKind::ComboBox, CBS_DROPDOWNLIST, 110, -30, 90, 36, true)
        .Unseen();
    put(b.Done());
  }
  // One layout entered twice: CHFONT has 107 as its default button, CHFONTW has 113, so moving a
  // control changes both. OK and help are added singly at 190, below the height of 147, since
  // Unseen would bring the file dialog's read-only box too.
  for (const bool insertDefault : {false, true}) {
    put(Builder(insertDefault ? "CHFONTW" : "CHFONT", 264, 147)
            .Add(kFontFaceLabel, ControlKind::Static, kLabel, 6, 3, 94, 9)
            .Add(kFontFaceCombo, ControlKind::ComboBox, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP, 6, 13, 94, 76)
            .Add(kFontStyleLabel, ControlKind::Static, kLabel, 108, 3, 64, 9)
            .Add(kFontStyleCombo, ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, 108, 13, 64, 54)
            .Add(kFontSizeLabel, ControlKind::Static, kLabel, 179, 3, 32, 9)
            .Add(kFontSizeCombo, ControlKind::ComboBox, CBS_DROPDOWN | WS_TABSTOP, 179, 13, 32, 76)
            .Add(kFontSampleLabel, ControlKind::Static, kLabel, 121, 81, 94, 9)
            .Add(kFontSample, ControlKind::Static, SS_LEFT, 121, 92, 138, 43)
            .Add(110, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 96, 109, 12)
            .Add(111, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 111, 109, 12)
            .Button(107, insertDefault ? kPush : kDefault, 219, 13, 40, 14)
            .Button(113, insertDefault ? kDefault : kPush, 219, 30, 40, 14)
            .Button(IDCANCEL, kPush, 219, 47, 40, 14)
            .Button(132, kPush, 219, 64, 40, 14)
            .Add(IDOK, ControlKind::Button, BS_PUSHBUTTON, 6, 190, 40, 14)
            .Add(kCommonHelp, ControlKind::Button, BS_PUSHBUTTON, 50, 190, 40, 14)
            .Done());
  }
  // There is no 113 here; the visible IDOK stands between 107 and Cancel instead.
  // LBS_DISABLENOSCROLL keeps the scroll bar shown but disabled when the phases fit, so the room
  // for the thumbnails does not change with their number.
  put(Builder("ChSetPhase", 265, 79)
          .Add(110, ControlKind::ListBox, kThumbnails | LBS_DISABLENOSCROLL, 9, 8, 200, 64)
          .Button(107, kDefault, 217, 6, 41, 15)
          .Button(IDOK, kPush, 217, 22, 41, 15)
          .Button(IDCANCEL, kPush, 217, 38, 41, 15)
          .Button(132, kPush, 217, 54, 41, 15)
          .Done());
  return all;
}

}  // namespace

// The table is built once and lives until the program ends, so callers may keep the reference.
const DialogTemplate& FileChooserTemplate(std::string_view name) {
  static const TemplateTable templates = Templates();
  return TemplateNamed(templates, name);
}

}  // namespace kestrawn::choosers
