// Edits that refuse a typed character when the text it would make is not
// acceptable, and the real numbers of the make-turtle dialog as text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dialog/Control.h"

namespace kestrawn::choosers {

// An edit that tests the text a printable character would make (the
// current text with the selection replaced by it) and beeps instead of
// inserting it when [accept] refuses. Deleting is always allowed, so a text
// that became unacceptable some other way is never erased by a keystroke.
class TWouldBeEdit : public platform::EditControl {
 public:
  TWouldBeEdit(platform::Window* parent, const platform::ControlTemplate& t, platform::Rect rect,
               std::function<bool(const std::string&)> accept);

 protected:
  void TypeChar(std::uint8_t ch) override;

 private:
  std::function<bool(const std::string&)> accept_;
};

// The empty text and "-" are accepted; any other text when it reads as a
// real number.
bool RealTextValidator(std::string_view text);

// A coordinate or heading edit: at most 8 characters of "-", "." and
// digits that keep RealTextValidator's agreement; other printable
// characters beep.
class TNumericEdit : public TWouldBeEdit {
 public:
  TNumericEdit(platform::Window* parent, const platform::ControlTemplate& t, platform::Rect rect);
};

// [value] with two decimals, then a last "0", another last "0" and a last
// "." dropped: 12.50 gives 12.5, 12.00 gives 12.
std::string RealText(long double value);

// The value of an edit's text: 0 for the empty text and "-", else the
// number it reads as (0 for a text that does not read).
long double RealFromText(std::string_view text);

}  // namespace kestrawn::choosers
