// The input box of readlistdialog and the message box of messagebox.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrawn::core {

// What the program asks of the box. Colours are standard colour numbers, -1
// for the default; a coordinate of -32768 keeps the dialog's own, a height
// of 0 fits the edit line.
struct InputBoxRequest {
  std::string message;
  std::string caption;
  std::string initialText;
  std::int16_t x = -32768, y = -32768, width = -32768, height = -32768;
  std::uint8_t frameKind = 0;
  std::int16_t dialogBack = -1, dialogText = -1, editBack = -1, editText = -1;
};

// Without these boxes (Host::InputBoxes() null) readlistdialog gives back
// its initial text and messagebox shows nothing.
class InputBoxService {
 public:
  virtual ~InputBoxService() = default;

  // The typed text after OK; nullopt when the box was closed otherwise (the
  // caller then keeps the initial text). The host keeps the box open while
  // the typed text does not read as a list (core/reader/Reader.h).
  virtual std::optional<std::string> InputBox(const InputBoxRequest& request) = 0;
  virtual void MessageBox(const InputBoxRequest& request) = 0;
};

}  // namespace kestrawn::core
