// The clipboard: text, bitmaps and the program's registered formats, over
// the desktop clipboard.
//
// Text is Windows-1252 with CR LF line ends inside the program and Unicode
// with LF outside. A registered format (RegisterClipboardFormat) travels as
// the MIME type "application/x-kestrawn-" followed by its name, so another
// copy of the program finds it under the same name. Formats are numbers, as
// the program lists them: 1 text, 2 bitmap, 0xC000 and up for names (the
// program's registered formats, and any other MIME type on the clipboard).
//
// Without a GUI application object (the console program) the clipboard
// cannot be opened: reads find nothing and writes fail.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::platform {

using ClipboardFormat = std::uint32_t;
inline constexpr ClipboardFormat CF_TEXT = 1;
inline constexpr ClipboardFormat CF_BITMAP = 2;

// The number of a named format, the same for the same name (compared
// exactly) for the life of the process.
ClipboardFormat RegisterClipboardFormat(std::string_view name);
// The name of a registered format; nullopt for the standard formats.
std::optional<std::string> GetClipboardFormatName(ClipboardFormat format);

bool ClipboardAvailable();
// The formats on the clipboard, in the order the desktop lists them, each
// once: text as CF_TEXT, any image as CF_BITMAP, anything else by name.
std::vector<ClipboardFormat> EnumClipboardFormats();
bool IsClipboardFormatAvailable(ClipboardFormat format);

// Each setter replaces the whole clipboard (as emptying it first would).
bool SetClipboardText(std::string_view cp1252);
std::optional<std::string> GetClipboardText();
bool SetClipboardImage(const QImage& image);
std::optional<QImage> GetClipboardImage();
bool SetClipboardData(ClipboardFormat format, const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> GetClipboardData(ClipboardFormat format);
bool EmptyClipboard();

// The conversions at the boundary, exposed for their tests.
std::string ClipboardTextToUtf8(std::string_view cp1252);
std::string ClipboardTextFromUtf8(std::string_view utf8);

}  // namespace kestrawn::platform
