// Qt keys to virtual-key codes and characters.
#include "platform/system/KeyTranslation.h"

#include <QList>

#include "resources/Cp1252.h"

namespace kestrawn::platform {

namespace {

// Turns one Qt key event into a key message with a virtual-key code and, on a press, perhaps one
// Windows-1252 character. TranslateKey leads: VirtualKeyOf finds the code by arithmetic for
// letters, digits and function keys and by table for the rest, then the modifiers decide whether
// ControlCharacter or PlainCharacter picks the character. Both of those take the virtual key, so
// the code and its Break corrections must be settled first. Nothing is kept between calls.
struct KeyPair {
  int qt;
  std::uint16_t vk;
};

// Keys whose code does not depend on the keypad.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::Back},      {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},         {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},        {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},     {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Pause, vk::Pause},         {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},       {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},        {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},             {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},           {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},         {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, vk::Snapshot},      {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},       {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::ScrollLock},
    {Qt::Key_Semicolon, vk::Oem1},      {Qt::Key_Colon, vk::Oem1},
    {Qt::Key_Equal, vk::OemPlus},       {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, vk::OemComma},       {Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Greater, vk::OemPeriod},   {Qt::Key_Question, vk::Oem2},
    {Qt::Key_QuoteLeft, vk::Oem3},      {Qt::Key_AsciiTilde, vk::Oem3},
    {Qt::Key_BracketLeft, vk::Oem4},    {Qt::Key_BraceLeft, vk::Oem4},
    {Qt::Key_Backslash, vk::Oem5},      {Qt::Key_Bar, vk::Oem5},
    {Qt::Key_BracketRight, vk::Oem6},   {Qt::Key_BraceRight, vk::Oem6},
    {Qt::Key_Apostrophe, vk::Oem7},     {Qt::Key_QuoteDbl, vk::Oem7},
    // Shifted digits of a US layout keep their digit's key.
    {Qt::Key_Exclam, '1'},              {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},          {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},             {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},           {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys that the keypad and the main keyboard both have.
struct SharedKey {
  int qt;
  std::uint16_t keypad;
  std::uint16_t main;
};
// The keypad modifier picks the column: * is vk::Multiply on the keypad, but '8' on the main
// keyboard, where a US layout has it as Shift+8.
constexpr SharedKey kShared[] = {
    {Qt::Key_Plus, vk::Add, vk::OemPlus},
    {Qt::Key_Minus, vk::Subtract, vk::OemMinus},
    {Qt::Key_Asterisk, vk::Multiply, '8'},
    {Qt::Key_Slash, vk::Divide, vk::Oem2},
    {Qt::Key_Period, vk::Decimal, vk::OemPeriod},
};

// Letters go by their place in the alphabet (Ctrl+C gives 3). The others go mostly by virtual key,
// so the shifted symbol of a key counts too: { shares vk::Oem4 with [ and also gives 27. Any other
// key, such as Tab, types nothing with Ctrl.
std::optional<std::uint8_t> ControlCharacter(int key, std::uint16_t virtualKey) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint8_t>(key - Qt::Key_A + 1);
  switch (virtualKey) {
    case vk::Oem4: return 27;
    case vk::Oem5: return 28;
    case vk::Oem6: return 29;
    case vk::Return: return 10;
    case vk::Back: return 127;
    case vk::Space: return 32;
    default: break;
  }
  // The virtual key lets a plain Ctrl+6 give 30 as well; a keypad 6 has a Numpad code and does not
  // match.
  if (key == Qt::Key_AsciiCircum || virtualKey == '6') return 30;
  if (key == Qt::Key_Underscore || virtualKey == vk::OemMinus) return 31;
  return std::nullopt;
}

// The fixed keys are settled before the text is looked at, because the test for control characters
// below would reject the text of a key such as Enter.
std::optional<std::uint8_t> PlainCharacter(std::uint16_t virtualKey, const QString& text) {
  switch (virtualKey) {
    case vk::Return: return 13;
    case vk::Back: return 8;
    case vk::Tab: return 9;
    case vk::Escape: return 27;
    case vk::Delete: return std::nullopt;
    default: break;
  }
  if (text.isEmpty()) return std::nullopt;
  // Decoding to UCS-4 joins a surrogate pair into one code point; only the first code point of the
  // text counts.
  char32_t cp = text.toUcs4().value(0);
  if (cp < 0x20 || cp == 0x7F) return std::nullopt;
  return resources::UnicodeToCp1252(cp);
}

}  // namespace

std::uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    // Digits lie below letters in Qt's key values, so this upper bound alone singles them out
    // here. Keypad 5 becomes vk::Numpad0 + 5.
    if (qtKey <= Qt::Key_9 && (modifiers & Qt::KeypadModifier)) {
      return static_cast<std::uint16_t>(vk::Numpad0 + (qtKey - Qt::Key_0));
    }
    return static_cast<std::uint16_t>(qtKey);
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return static_cast<std::uint16_t>(vk::F1 + (qtKey - Qt::Key_F1));
  }
  for (const auto& s : kShared) {
    if (s.qt == qtKey) return (modifiers & Qt::KeypadModifier) ? s.keypad : s.main;
  }
  for (const auto& k : kKeys) {
    if (k.qt == qtKey) return k.vk;
  }
  return 0;
}

std::optional<TranslatedKey> TranslateKey(const KeyInput& input) {
  const bool alt = input.modifiers & Qt::AltModifier;
  const bool ctrl = input.modifiers & Qt::ControlModifier;
  std::uint16_t virtualKey = VirtualKeyOf(input.key, input.modifiers);
  if (virtualKey == vk::Pause && ctrl) virtualKey = vk::Cancel;  // Ctrl+Break
  // Qt has no key for the Break keysym; only the native code tells it.
  const bool noQtKey = input.key == 0 || input.key == Qt::Key_unknown;
  if (noQtKey && input.nativeKey == kNativeBreakKey) virtualKey = vk::Cancel;

  std::optional<std::uint8_t> character;
  // The second half covers the Alt key's own events, whose modifiers need not include Alt.
  // Ctrl+Alt is not a system key.
  const bool system = (alt && !ctrl) || (input.key == Qt::Key_Alt && !ctrl);
  if (input.press) {
    // Ctrl+Alt falls through to the plain branch, so a symbol typed with both modifiers keeps the
    // text Qt gives it.
    if (ctrl && !alt) {
      character = ControlCharacter(input.key, virtualKey);
    } else if (virtualKey != vk::Menu && virtualKey != vk::Shift && virtualKey != vk::Control) {
      character = PlainCharacter(virtualKey, input.text);
      // Alt with a letter types the lower-case form unless Shift is down: 'F' (70) becomes 'f'
      // (102), even if the text came in upper case.
      if (system && character && *character >= 'A' && *character <= 'Z' &&
          !(input.modifiers & Qt::ShiftModifier)) {
        *character = static_cast<std::uint8_t>(*character - 'A' + 'a');
      }
    }
  }
  // A release never has a character, so releasing a key without a code makes no message, while
  // pressing it may still type.
  if (virtualKey == 0 && !character) return std::nullopt;

  TranslatedKey out;
  out.virtualKey = virtualKey;
  if (input.press) {
    out.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  } else {
    out.message = system ? WM_SYSKEYUP : WM_KEYUP;
  }
  if (character) {
    out.charMessage = system ? WM_SYSCHAR : WM_CHAR;
    out.character = *character;
  }
  return out;
}

}  // namespace kestrawn::platform
