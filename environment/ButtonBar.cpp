// The button bar and its buttons: placement, owner drawing from the three
// pictures, and clicks turned into the main window's commands.
#include "environment/ButtonBar.h"

#include <algorithm>

#include "environment/ProgramBitmaps.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/raster/DeviceContext.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Lays out the bar's buttons, draws them and passes their clicks on. The bar creates the buttons
// from one table; each button loads its own pictures but leaves the painting to the bar, which
// answers the draw request by looking the button up by command number. That drawing also records
// the pressed state, which the button's release handling and LastPressed read later. A click comes
// back to the bar as a notification and goes on to the main window as a command.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 37;
constexpr int kButtonStep = 51;
// The gap before the layout buttons and before the chooser buttons.
constexpr int kGroupGap = 13;

// Shared by the whole program rather than kept per bar, and rewritten by each button drawing that
// gets past the checks in OnDrawItem.
std::uint16_t lastPressed = 0;

std::optional<raster::ColorBitmap> Load(const std::string& name) { return LoadButtonBitmap(name); }

}  // namespace

// Each button starts disabled, so it takes no clicks until EnableButton turns it on. The pressed
// and disabled pictures are found by adding _S and _D to the normal picture's name.
TBarButton::TBarButton(Window* bar, std::uint16_t command, std::string caption, std::string bitmap, Rect rect)
    : ButtonControl(bar, ControlTemplate{command, ControlKind::Button, BS_OWNERDRAW | WS_VISIBLE | WS_DISABLED},
                    rect),
      command_(command),
      normal_(Load(bitmap)),
      selected_(Load(bitmap + "_S")),
      disabled_(Load(bitmap + "_D")) {
  SetText(std::move(caption));
}

const raster::ColorBitmap* TBarButton::Picture(bool selected, bool disabled) const {
  // Disabled wins over selected. A missing picture gives null and is not replaced by another
  // state's picture.
  const auto& p = disabled ? disabled_ : selected ? selected_ : normal_;
  return p ? &*p : nullptr;
}

LResult TBarButton::DefaultHandler(Message& m) {
  // A release over a button that is not drawn pressed (the press went
  // elsewhere) still hands the keys back to the main window.
  if (m.id == WM_LBUTTONUP && !drawnPressed_ && Parent() != nullptr && Parent()->Parent() != nullptr) {
    Parent()->Parent()->SetFocus();
  }
  return ButtonControl::DefaultHandler(m);
}

const std::array<TButtonBar::Place, 12>& TButtonBar::Buttons() {
  static const std::array<Place, 12> buttons{{
      {600, "help", "HELP_ICON"},
      {213, "Save", "SAVE_ICON"},
      {211, "Load", "LOAD_ICON"},
      {304, "Proc", "PROC_ICON"},
      {302, "gs", "GS_ICON"},
      {301, "ss", "SS_ICON"},
      {303, "ts", "TS_ICON"},
      {995, "f8", "PROBL_ICON"},
      {996, "f9", "LCHOOSER_ICON"},
      {997, "f10", "CHOOSER_ICON"},
      {998, "f11", "F11_ICON"},
      {500, "Stop", "STOP_ICON"},
  }};
  return buttons;
}

// Starting at -1 with a height of 41, the bar ends at row 40, the height the layouts reserve; the
// two extra columns put its side edges just off the screen.
TButtonBar::TButtonBar(Window* main)
    : TPaletteWindow(main, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
             Rect::FromSize(-1, -1, GetSystemMetrics(SM_CXSCREEN) + 2, kButtonBarHeight + 1)),
      main_(main) {
  int x = 1;
  for (const Place& p : Buttons()) {
    // The gap is added before the button is placed: Proc stands at 154, the next step gives 205,
    // and gs lands at 218. In the same way f9 moves from 422 to 435.
    if (p.command == 302 || p.command == 996) x += kGroupGap;
    auto* b = new TBarButton(this, p.command, p.caption, p.bitmap, Rect::FromSize(x, 1, kButtonWidth, kButtonHeight));
    buttons_.push_back(b);
    x += kButtonStep;
  }
}

bool TButtonBar::AllLoaded() const {
  return std::all_of(buttons_.begin(), buttons_.end(), [](const TBarButton* b) { return b->Loaded(); });
}

const MessageTable& TButtonBar::Table() {
  static const MessageTable table = MessageTable::Of<TButtonBar>(
      &TPaletteWindow::Table(), {{WM_COMMAND, &TButtonBar::OnCommand}, {WM_DRAWITEM, &TButtonBar::OnDrawItem}});
  return table;
}

WindowClass TButtonBar::GetWindowClass() const {
  WindowClass c;
  c.name = "LogoButtonWindow";
  c.background = GetSysColor(COLOR_BTNSHADOW);
  return c;
}

TBarButton* TButtonBar::Button(std::uint16_t command) const {
  for (TBarButton* b : buttons_) {
    if (b->Command() == command) return b;
  }
  return nullptr;
}

void TButtonBar::EnableButton(std::uint16_t command, bool enable) {
  // Acts only on a real change, so repeated calls with the same state cause no redrawing.
  if (TBarButton* b = Button(command); b != nullptr && b->IsEnabled() != enable) {
    b->Enable(enable);
    b->Invalidate();
  }
}

std::uint16_t TButtonBar::LastPressed() { return lastPressed; }

LResult TButtonBar::OnCommand(Message& m) {
  if (CommandNotify(m) != BN_CLICKED) return 0;
  const std::uint16_t command = CommandId(m);
  // Help and Proc lead nowhere in the main window.
  if (command == 600 || command == 304) return 0;
  // The focus moves before the command is sent, so a command that sets the focus itself has the
  // last word.
  main_->SetFocus();
  main_->Send(WM_COMMAND, CommandWParam(command, kNotifyMenu), 0);
  return 0;
}

LResult TButtonBar::OnDrawItem(Message& m) {
  auto* item = reinterpret_cast<DrawItem*>(m.lParam);
  TBarButton* b = item != nullptr ? Button(static_cast<std::uint16_t>(item->controlId)) : nullptr;
  if (b == nullptr || item->dc == nullptr) return 0;
  // Selected is ignored while the button is disabled, so a disabled button never counts as pressed
  // in the two records below.
  const bool disabled = item->itemState & ODS_DISABLED;
  const bool selected = !disabled && (item->itemState & ODS_SELECTED);
  b->NoteDrawn(selected);
  lastPressed = selected ? b->Command() : 0;
  const raster::ColorBitmap* picture = b->Picture(selected, disabled);
  if (picture == nullptr) return 0;
  raster::DeviceContext source(std::make_shared<raster::ColorBitmap>(*picture));
  // Leaves out a one-pixel border on every side of the picture: one of 52 by 39 would be drawn as
  // 50 by 37, exactly the button's size.
  item->dc->BitBlt(item->item.left, item->item.top, picture->Width() - 2, picture->Height() - 2, source, 1, 1,
                   raster::kSrcCopy);
  return 1;
}

}  // namespace kestrawn::environment
