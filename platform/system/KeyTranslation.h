// The translation of a key as Qt reports it into the key message, the
// virtual-key code and the character message that the windows handle.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

#include "platform/system/Messages.h"

namespace kestrawn::platform {

struct KeyInput {
  int key = 0;  // Qt::Key
  Qt::KeyboardModifiers modifiers;
  QString text;  // what Qt says the key types
  bool press = true;
  // The window system's own code of the key (on X the keysym), for keys
  // that Qt reports without a key of its own.
  std::uint32_t nativeKey = 0;
};

// The X keysym of Break: Ctrl+Pause on a standard PC keymap, which Qt
// passes on with no key of its own.
inline constexpr std::uint32_t kNativeBreakKey = 0xFF6B;

struct TranslatedKey {
  MessageId message = 0;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
  std::uint16_t virtualKey = 0;
  MessageId charMessage = 0;  // WM_CHAR, WM_SYSCHAR or 0
  std::uint8_t character = 0;  // Windows-1252
};

// Rules, as the windows expect them:
// - Alt without Ctrl makes the system key messages (WM_SYSKEYDOWN, with
//   WM_SYSCHAR for a typing key); Alt alone is WM_SYSKEYDOWN of vk::Menu.
// - Ctrl with a letter types its control character (Ctrl+A 1 .. Ctrl+Z 26),
//   Ctrl with [ \ ] ^ _ types 27 to 31, Ctrl+Enter 10, Ctrl+Backspace 127.
// - Enter, Backspace, Tab and Escape type 13, 8, 9 and 27; Delete and the
//   other editing keys type nothing.
// - The numeric keypad's + and - are vk::Add and vk::Subtract, the main
//   keyboard's are vk::OemPlus and vk::OemMinus. Shifted digit keys keep the
//   digit's code on a US layout.
// - F10 is an ordinary WM_KEYDOWN (no menu bar takes it on this platform).
// - Ctrl+Pause is vk::Cancel (Ctrl+Break), whether Qt reports the Pause key
//   or, as with a PC keymap, no key at all with the Break keysym.
// A key that has no virtual-key code (a dead key, an unknown symbol) still
// types its character with virtual key 0. Answers nullopt for keys that
// make no message at all.
std::optional<TranslatedKey> TranslateKey(const KeyInput& input);

// The virtual-key code of a Qt key, or 0.
std::uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kestrawn::platform
