// Keys as Qt reports them, turned into key messages and characters.
#include <gtest/gtest.h>

#include "platform/system/KeyTranslation.h"

namespace kestrawn::platform {
namespace {

// Feeds key events to TranslateKey and checks the window message, the virtual key and the
// character message that come back. A table covers the ordinary keys in one loop, and two further
// tests cover the native Break code and the events that give no result at all. The result is an
// optional, so the tests with a key to translate first require a value before they look into it.
// To cover another key, a row in the table is enough unless it needs a native code.
struct KeyCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers mods;
  // What Qt reports as typed text. It may be empty where a character is still expected: Ctrl+Z
  // with no text must give 26.
  const char16_t* text;
  bool press;
  MessageId message;
  // Zero where the key has no virtual key code and just its character counts, as for e acute.
  std::uint16_t vk;
  // Zero when the key types nothing; the character field is then not compared.
  MessageId charMessage;
  // The Windows-1252 code, not the Unicode one: the euro sign U+20AC is expected as 0x80.
  int character;
};

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Keypad = Qt::KeypadModifier;

const KeyCase kCases[] = {
    {"letter", Qt::Key_A, None, u"a", true, WM_KEYDOWN, 'A', WM_CHAR, 'a'},
    {"shifted letter", Qt::Key_A, Shift, u"A", true, WM_KEYDOWN, 'A', WM_CHAR, 'A'},
    {"Ctrl+A", Qt::Key_A, Ctrl, u"\x01", true, WM_KEYDOWN, 'A', WM_CHAR, 1},
    {"Ctrl+Z without text", Qt::Key_Z, Ctrl, u"", true, WM_KEYDOWN, 'Z', WM_CHAR, 26},
    {"Ctrl+Shift+K", Qt::Key_K, Ctrl | Shift, u"", true, WM_KEYDOWN, 'K', WM_CHAR, 11},
    {"Ctrl+[", Qt::Key_BracketLeft, Ctrl, u"", true, WM_KEYDOWN, vk::Oem4, WM_CHAR, 27},
    {"Ctrl+\\", Qt::Key_Backslash, Ctrl, u"", true, WM_KEYDOWN, vk::Oem5, WM_CHAR, 28},
    {"Ctrl+]", Qt::Key_BracketRight, Ctrl, u"", true, WM_KEYDOWN, vk::Oem6, WM_CHAR, 29},
    {"Ctrl+^", Qt::Key_AsciiCircum, Ctrl | Shift, u"", true, WM_KEYDOWN, '6', WM_CHAR, 30},
    {"Ctrl+_", Qt::Key_Underscore, Ctrl | Shift, u"", true, WM_KEYDOWN, vk::OemMinus, WM_CHAR, 31},
    {"Ctrl+Enter", Qt::Key_Return, Ctrl, u"", true, WM_KEYDOWN, vk::Return, WM_CHAR, 10},
    {"Ctrl+Backspace", Qt::Key_Backspace, Ctrl, u"", true, WM_KEYDOWN, vk::Back, WM_CHAR, 127},
    {"Ctrl+digit types nothing", Qt::Key_1, Ctrl, u"1", true, WM_KEYDOWN, '1', 0, 0},
    {"Enter", Qt::Key_Return, None, u"\r", true, WM_KEYDOWN, vk::Return, WM_CHAR, 13},
    {"keypad Enter", Qt::Key_Enter, Keypad, u"\r", true, WM_KEYDOWN, vk::Return, WM_CHAR, 13},
    {"Backspace", Qt::Key_Backspace, None, u"\b", true, WM_KEYDOWN, vk::Back, WM_CHAR, 8},
    {"Tab", Qt::Key_Tab, None, u"\t", true, WM_KEYDOWN, vk::Tab, WM_CHAR, 9},
    {"Escape", Qt::Key_Escape, None, u"\x1b", true, WM_KEYDOWN, vk::Escape, WM_CHAR, 27},
    {"Delete types nothing", Qt::Key_Delete, None, u"\x7f", true, WM_KEYDOWN, vk::Delete, 0, 0},
    {"Insert", Qt::Key_Insert, None, u"", true, WM_KEYDOWN, vk::Insert, 0, 0},
    {"Page Up", Qt::Key_PageUp, None, u"", true, WM_KEYDOWN, vk::Prior, 0, 0},
    {"keypad +", Qt::Key_Plus, Keypad, u"+", true, WM_KEYDOWN, vk::Add, WM_CHAR, '+'},
    {"Shift+keypad +", Qt::Key_Plus, Keypad | Shift, u"+", true, WM_KEYDOWN, vk::Add, WM_CHAR, '+'},
    {"keypad -", Qt::Key_Minus, Keypad, u"-", true, WM_KEYDOWN, vk::Subtract, WM_CHAR, '-'},
    {"main +", Qt::Key_Plus, Shift, u"+", true, WM_KEYDOWN, vk::OemPlus, WM_CHAR, '+'},
    {"main -", Qt::Key_Minus, None, u"-", true, WM_KEYDOWN, vk::OemMinus, WM_CHAR, '-'},
    {"keypad 5", Qt::Key_5, Keypad, u"5", true, WM_KEYDOWN, vk::Numpad0 + 5, WM_CHAR, '5'},
    {"keypad Home", Qt::Key_Home, Keypad, u"", true, WM_KEYDOWN, vk::Home, 0, 0},
    {"shifted digit", Qt::Key_Exclam, Shift, u"!", true, WM_KEYDOWN, '1', WM_CHAR, '!'},
    {"F1", Qt::Key_F1, None, u"", true, WM_KEYDOWN, vk::F1, 0, 0},
    {"F10 is a plain key", Qt::Key_F10, None, u"", true, WM_KEYDOWN, vk::F1 + 9, 0, 0},
    {"Shift+F12", Qt::Key_F12, Shift, u"", true, WM_KEYDOWN, vk::F1 + 11, 0, 0},
    {"Alt alone", Qt::Key_Alt, Alt, u"", true, WM_SYSKEYDOWN, vk::Menu, 0, 0},
    {"Alt released", Qt::Key_Alt, None, u"", false, WM_SYSKEYUP, vk::Menu, 0, 0},
    {"Alt+X", Qt::Key_X, Alt, u"x", true, WM_SYSKEYDOWN, 'X', WM_SYSCHAR, 'x'},
    {"Alt+F6", Qt::Key_F6, Alt, u"", true, WM_SYSKEYDOWN, vk::F1 + 5, 0, 0},
    {"Ctrl+Alt is no system key", Qt::Key_E, Ctrl | Alt, u"\u20ac", true, WM_KEYDOWN, 'E', WM_CHAR, 0x80},
    {"Ctrl+Break", Qt::Key_Pause, Ctrl, u"", true, WM_KEYDOWN, vk::Cancel, 0, 0},
    {"Shift alone", Qt::Key_Shift, Shift, u"", true, WM_KEYDOWN, vk::Shift, 0, 0},
    {"letter released", Qt::Key_A, None, u"a", false, WM_KEYUP, 'A', 0, 0},
    {"e acute", Qt::Key_Eacute, None, u"\u00e9", true, WM_KEYDOWN, 0, WM_CHAR, 0xE9},
    {"euro", Qt::Key_unknown, None, u"\u20ac", true, WM_KEYDOWN, 0, WM_CHAR, 0x80},
};

TEST(KeyTranslationTest, KeysBecomeMessagesAndCharacters) {
  for (const auto& c : kCases) {
    auto t = TranslateKey({c.key, c.mods, QString::fromUtf16(c.text), c.press});
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(t.has_value()) << c.what;
    EXPECT_EQ(t->message, c.message) << c.what;
    EXPECT_EQ(t->virtualKey, c.vk) << c.what;
    EXPECT_EQ(t->charMessage, c.charMessage) << c.what;
    // Without a character message the character has no meaning, so its value is left open.
    if (c.charMessage != 0) EXPECT_EQ(t->character, c.character) << c.what;
  }
}

// With a PC keymap Ctrl+Pause comes as the Break keysym and no Qt key.
TEST(KeyTranslationTest, TheBreakKeysymIsCtrlBreak) {
  // Both values stand for "no Qt key", and the native code must decide in either case.
  for (int qtKey : {0, static_cast<int>(Qt::Key_unknown)}) {
    for (bool press : {true, false}) {
      auto t = TranslateKey({qtKey, Qt::ControlModifier, QString(), press, kNativeBreakKey});
      ASSERT_TRUE(t.has_value()) << qtKey << press;
      // The native code follows press and release like other keys, with the same virtual key both
      // times.
      EXPECT_EQ(t->message, press ? WM_KEYDOWN : WM_KEYUP);
      EXPECT_EQ(t->virtualKey, vk::Cancel);
      // Ctrl+Break types nothing, in agreement with the Key_Pause row of the table.
      EXPECT_EQ(t->charMessage, 0u);
    }
  }
  // A Qt key wins over the native code.
  EXPECT_EQ(TranslateKey({Qt::Key_A, Qt::NoModifier, "a", true, kNativeBreakKey})->virtualKey, 'A');
}

// The result is empty when both the virtual key and the character are missing. One of them is
// enough for a message: the table's euro row has the same unknown key, but its text has a
// Windows-1252 code, so it yields a key message with virtual key 0 and a character.
TEST(KeyTranslationTest, AKeyWithoutCodeOrCharacterMakesNoMessage) {
  EXPECT_FALSE(TranslateKey({Qt::Key_unknown, Qt::NoModifier, QString(), true}).has_value());
  // A character outside Windows-1252 types nothing.
  EXPECT_FALSE(TranslateKey({Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(u"\u4e2d"), true}).has_value());
}

}  // namespace
}  // namespace kestrawn::platform
