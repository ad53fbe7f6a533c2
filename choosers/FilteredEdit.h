// The edit of the choosers that refuses every typed character that would
// make its text invalid: the character is judged on the text it would make
// (the selection replaced by it), and a refused one beeps and is dropped.
// Control keys (Backspace, Enter, Escape, Tab, the clipboard keys) are never
// judged, so pasting and deleting are not filtered: a chooser checks its
// text again when it closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dialog/Control.h"

namespace kestrawn::choosers {

// Whether a would-be text of an edit is acceptable.
using EditValidator = std::function<bool(std::string_view text)>;

class TFilteredEdit : public platform::EditControl {
 public:
  using EditControl::EditControl;
  // Without a validator every text is accepted.
  void SetValidator(EditValidator validator) { validator_ = std::move(validator); }
  const EditValidator& Validator() const { return validator_; }
  bool Accepts(std::string_view text) const { return !validator_ || validator_(text); }

 protected:
  void TypeChar(std::uint8_t ch) override;

 private:
  EditValidator validator_;
};

// The validators of the value choosers: the empty text, or an integer from
// 0 to [high] (a text of two or more characters beginning with "0" is
// refused, and so is a sign); AnyInteger: the empty text or any integer.
EditValidator IntegerUpTo(unsigned high);
EditValidator AnyInteger();

}  // namespace kestrawn::choosers
