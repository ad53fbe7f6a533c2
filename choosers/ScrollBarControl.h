// A dialog's scroll bar bound to an object with a range, a position, line
// and page steps, through whose one virtual operation, SetPosition, every
// change of position passes, so that a subtype can react to each change.
//
// The scroll bar reports what the user asked for to its dialog (WM_HSCROLL
// or WM_VSCROLL with its window id); the dialog hands the message to
// TScrollBarControl::Reflect, which finds the bar and applies the request.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/dialog/Control.h"
#include "platform/dialog/TemplateDialog.h"

namespace kestrawn::choosers {

class TScrollBarControl : public platform::ScrollBarControl {
 public:
  using ScrollBarControl::ScrollBarControl;

  int lineStep = 1;
  int pageStep = 10;

  std::pair<int, int> GetRange() const { return Range(); }
  int GetPosition() const { return Position(); }
  // A position outside the new range is brought into it.
  void SetRange(int low, int high);
  // Clamped to the range.
  virtual void SetPosition(int position);
  // Moves by [delta] (when not 0) and answers the position.
  int DeltaPos(int delta);

  // The data transfer: low, high and position as three 16-bit values.
  using TransferRecord = std::array<std::int16_t, 3>;
  void TransferGet(TransferRecord& record) const;
  void TransferSet(const TransferRecord& record);

  // Applies one scroll request (SB_LINEUP to SB_BOTTOM; the thumb's own
  // position for SB_THUMBPOSITION and SB_THUMBTRACK, so the value follows
  // a dragged thumb).
  void Scroll(std::uint16_t code, int thumb);
  // The dialog's WM_HSCROLL or WM_VSCROLL: true when it came from one of
  // these bars, which then applied it.
  static bool Reflect(platform::TemplateDialog& dialog, const platform::Message& m);

  void SetupWindow() override;
};

}  // namespace kestrawn::choosers
