// The scroll-bar control.
#include "choosers/ScrollBarControl.h"

#include <algorithm>

namespace kestrawn::choosers {

using namespace platform;

// Keeps a scroll bar's position inside its range, whether a change comes from the user, from code
// or from a transfer record. Reflect finds the bar a dialog message belongs to, Scroll turns the
// request into a step or a target, and the virtual SetPosition clamps the outcome. Narrowing the
// range takes the same way: position 80 under a new range of 0 to 50 becomes 50.
void TScrollBarControl::SetRange(int low, int high) {
  const int position = Position();
  ScrollBarControl::SetRange(low, high);
  if (position < low || position > high) SetPosition(position);
}

void TScrollBarControl::SetPosition(int position) {
  auto [low, high] = Range();
  // std::clamp must not be given an upper bound below the lower one, hence the max; a range of 10
  // to 5 yields 10.
  ScrollBarControl::SetPosition(std::clamp(position, low, std::max(low, high)));
}

int TScrollBarControl::DeltaPos(int delta) {
  if (delta != 0) SetPosition(Position() + delta);
  return Position();
}

void TScrollBarControl::TransferGet(TransferRecord& record) const {
  auto [low, high] = Range();
  record = {static_cast<std::int16_t>(low), static_cast<std::int16_t>(high), static_cast<std::int16_t>(Position())};
}

void TScrollBarControl::TransferSet(const TransferRecord& record) {
  // The range goes first because SetPosition clamps against the range in force.
  SetRange(record[0], record[1]);
  SetPosition(record[2]);
}

void TScrollBarControl::Scroll(std::uint16_t code, int thumb) {
  switch (code) {
    case SB_LINEUP: DeltaPos(-lineStep); break;
    case SB_LINEDOWN: DeltaPos(lineStep); break;
    case SB_PAGEUP: DeltaPos(-pageStep); break;
    case SB_PAGEDOWN: DeltaPos(pageStep); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetPosition(thumb); break;
    case SB_TOP: SetPosition(Range().first); break;
    case SB_BOTTOM: SetPosition(Range().second); break;
    default: break;
  }
}

bool TScrollBarControl::Reflect(TemplateDialog& dialog, const Message& m) {
  if (m.id != WM_HSCROLL && m.id != WM_VSCROLL) return false;
  for (Window* w : dialog.Children()) {
    auto* bar = dynamic_cast<TScrollBarControl*>(w);
    if (bar != nullptr && bar->Id() == static_cast<WindowId>(m.lParam)) {
      bar->Scroll(LowWord(m.wParam), static_cast<std::int16_t>(HighWord(m.wParam)));
      return true;
    }
  }
  return false;
}

void TScrollBarControl::SetupWindow() {
  ScrollBarControl::SetupWindow();
  SetRange(0, 100);
}

}  // namespace kestrawn::choosers
