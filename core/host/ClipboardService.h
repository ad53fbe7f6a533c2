// The clipboard: its text, the program's registered formats, and the list of formats on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::core {

// A format on the clipboard: a registered format by its name, a standard
// one by its number (the name empty).
struct ClipboardFormat {
  std::uint32_t number = 0;
  std::string name;
};

// Without a clipboard (Host::Clipboard() null) it cannot be opened: it holds
// no text and no data, the clipboard primitive answers the empty list, and
// writing to it fails with the file error of the clipboard word.
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;

  // The clipboard's text (empty when it holds none) and replacing it; false
  // when it could not be written.
  virtual std::string ClipboardText() = 0;
  virtual bool SetClipboardText(std::string_view text) = 0;

  // Data of a registered format ("LOGOPROJECT"); nullopt when the clipboard
  // cannot be opened or holds no such data.
  virtual std::optional<std::string> ClipboardData(std::string_view format) = 0;
  // Replaces the clipboard with [data] of a registered format ("lgw"); false
  // when it could not be written.
  virtual bool SetClipboardData(std::string_view format, std::string_view data) = 0;

  // The formats on the clipboard, in the order the platform lists them;
  // nullopt when the clipboard cannot be opened.
  virtual std::optional<std::vector<ClipboardFormat>> ClipboardFormats() = 0;
};

}  // namespace kestrawn::core
