// The chooser palette's buttons as one Logo list: setbuttons with one input
// and buttons with none, without the value stack.
#include "core/host/ChooserButtons.h"

#include "core/Interp.h"
#include "core/heap/Roots.h"
#include "core/values/Checks.h"

namespace kestrawn::core {

void SetChooserButtons(Interp& L, Node buttons) {
  Rooted roots(L, buttons);
  if (CheckList(L, buttons)) return;
  if (ChooserService* choosers = L.host.Choosers()) choosers->SetChooserButtons(L, 0, buttons);
}

Node GetChooserButtons(Interp& L) {
  ChooserService* choosers = L.host.Choosers();
  Node buttons = choosers ? choosers->ChooserButtons(L, 0) : kNil;
  if (L.errors.code != 0) return kNil;
  return buttons == kNil ? L.emptyList : buttons;
}

}  // namespace kestrawn::core
