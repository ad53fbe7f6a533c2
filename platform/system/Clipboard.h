// The clipboard: text, bitmaps and the program's registered formats, over
// the desktop clipboard.
//
// Text is Windows-1252 with CR LF line ends inside the program and Unicode
// with LF outside. A bitmap is the raster core's colour bitmap inside and
// Qt's clipboard image outside, so other programs paste our pictures and we
// paste theirs; a palette (CF_PALETTE, put beside a bitmap only on palette
// displays) travels as its colours, four bytes each (red, green, blue, 0),
// under the MIME type "application/vnd.kestrawn.palette". A registered format (RegisterClipboardFormat) travels as
// the MIME type "application/x-kestrawn-" followed by its name, so another
// copy of the program finds it under the same name. Formats are numbers, as
// the program lists them: 1 text, 2 bitmap, 0xC000 and up for names (the
// program's registered formats, and any other MIME type on the clipboard).
//
// Without a GUI application object (the console program) the clipboard
// cannot be opened: reads find nothing and writes fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/Color.h"
#include "platform/raster/ColorBitmap.h"

namespace kestrawn::platform {

using ClipboardFormat = std::uint32_t;
inline constexpr ClipboardFormat CF_TEXT = 1;
inline constexpr ClipboardFormat CF_BITMAP = 2;
inline constexpr ClipboardFormat CF_PALETTE = 9;

// The number of a named format, the same for the same name (compared
// exactly) for the life of the process.
ClipboardFormat RegisterClipboardFormat(std::string_view name);
// The name of a registered format; nullopt for the standard formats.
std::optional<std::string> GetClipboardFormatName(ClipboardFormat format);

bool ClipboardAvailable();
// The formats on the clipboard, in the order the desktop lists them, each
// once: text as CF_TEXT, any image as CF_BITMAP, our palette as CF_PALETTE,
// anything else by name.
std::vector<ClipboardFormat> EnumClipboardFormats();
bool IsClipboardFormatAvailable(ClipboardFormat format);

// Each setter replaces the whole clipboard (as emptying it first would).
bool SetClipboardText(std::string_view cp1252);
std::optional<std::string> GetClipboardText();
// The bitmap, with the colours of its palette as CF_PALETTE when [palette]
// is given.
bool SetClipboardBitmap(const raster::ColorBitmap& bitmap, const std::vector<raster::ColorRef>* palette = nullptr);
// The clipboard's image of any format, its alpha dropped; nullopt when it
// holds none.
std::optional<raster::ColorBitmap> GetClipboardBitmap();
// The colours of the clipboard's CF_PALETTE; nullopt when it holds none.
std::optional<std::vector<raster::ColorRef>> GetClipboardPalette();
bool SetClipboardData(ClipboardFormat format, const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> GetClipboardData(ClipboardFormat format);
bool EmptyClipboard();

// The conversions at the boundary, exposed for their tests.
std::string ClipboardTextToUtf8(std::string_view cp1252);
std::string ClipboardTextFromUtf8(std::string_view utf8);

}  // namespace kestrawn::platform
