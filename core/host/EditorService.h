// The text editor: edit opens it on the printouts of procedures, editfile
// on a file's text.
#pragma once

#include <optional>
#include <string>

namespace kestrawn::core {

// What an editor window shows: its title and its text (Windows-1252, lines
// ended by CR LF).
struct EditRequest {
  std::string title;
  std::string text;
};

// Without an editor (Host::Editor() null) edit and editfile take their
// inputs and open nothing.
class EditorService {
 public:
  virtual ~EditorService() = default;

  // Shows the text in an editor window and waits, letting window events
  // through, until the user closes the window. Answers the text as the user
  // left it, or nullopt when it was not changed.
  virtual std::optional<std::string> EditText(const EditRequest& request) = 0;
};

}  // namespace kestrawn::core
