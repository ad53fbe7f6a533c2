// Texts by number.
#include "core/text/Texts.h"

#include "core/Interp.h"

namespace kestrawn::core {

// Looks texts up by number in the interpreter's message block, cutting long ones to kTextMax and
// answering an empty string for a missing one.
std::string FetchText(const Interp& L, std::uint16_t number) {
  auto text = L.messages->Text(number);
  if (!text) return {};
  if (text->size() > kTextMax) text->resize(kTextMax);
  return *text;
}

std::string MessageText(const Interp& L, std::uint16_t n) {
  // The number stays within 400 to 655: n = 300 fetches text 444.
  return FetchText(L, static_cast<std::uint16_t>(400 + (n % 256)));
}

}  // namespace kestrawn::core
