// Extension libraries: loading them, the registry of their entry points, and
// the calls the rest of the program makes into them.
//
// The libraries are shared objects beside the program, loaded at start-up in
// ascending order of their file names (kestrawn_extension.h says which files
// qualify). Each claims a range of primitive codes; the first library whose
// range holds a code carries it out. Without a loaded library every call
// below finds nobody to ask and changes nothing.
//
// An extension is native code that knows nothing of C++ exceptions, so no
// exception may unwind through its frames: every service catches what the
// interpreter throws, keeps it, and it is thrown again as soon as the entry
// point has returned to the program (see CallEntry in Registry.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extensions/kestrawn_extension.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;
struct ErrorText;

// What the windowed program lends to the extensions' system service and
// menu. An unset member means the program has no such thing (the console),
// and the service answers null or 0, or does nothing.
struct ExtensionWindowServices {
  std::function<void*()> mainWindow;
  std::function<std::uint32_t()> mainWindowHandle;
  std::function<void*()> application;
  std::function<void()> pumpMessages;
  // Disables every window of the program but [keep] and answers what
  // reenableWindows needs to undo exactly that.
  std::function<void*(std::uint32_t keep)> disableOtherWindows;
  std::function<void(void* collection)> reenableWindows;
  // The main window's active turtles variable (a root), for the extensions
  // that walk them.
  std::function<Node*()> activeTurtles;
};

// One loaded library, as the user is shown it.
struct LoadedExtension {
  std::string fileName;
  std::uint16_t firstCode = 0;
  std::uint16_t lastCode = 0;
};

// Why a file beside the program was not loaded; the loader skips such files
// without a message, the tests ask.
enum class ExtensionRefusal : std::uint8_t {
  None,
  NotAFile,       // not a regular file, a hidden name, not ending in ".so"
  Permissions,    // writable by others, or owned by someone else
  Directory,      // the directory is the current one, or writable by others
  NotLoadable,    // the system could not load it
  MissingEntry,   // a required entry point is missing
  Refused,        // LOGODLLINIT answered false
  TooMany,        // 20 libraries are loaded already
};

// Loads the extension libraries of [directory] (at most 20, in ascending
// byte order of their names); installs the name hooks of the language
// switch. Files that do not qualify are skipped.
void LoadExtensions(Interp& L, const std::string& directory);

// Prints one line after the greeting that names the loaded libraries, so
// that the user sees what runs inside the program; nothing when none is.
void ListLoadedExtensions(Interp& L);

// Unloads every library (the end of the program; the Interp's destructor
// calls it too).
void UnloadExtensions(Interp& L);

// The loaded libraries in load order.
std::vector<LoadedExtension> LoadedExtensions(const Interp& L);

// The refusal of each file that was looked at by the last load, by name.
std::vector<std::pair<std::string, ExtensionRefusal>> ExtensionLoadLog(const Interp& L);

// Lends the program's windows to the extensions; set before the start-up
// loads them.
void SetExtensionWindowServices(Interp& L, ExtensionWindowServices services);

// The dispatcher of the extension unit: codes 302 and 303 and every code
// from kFirstExtensionCode on go to the first library whose range holds the
// code; nil when none does.
Node CallDllDoit(Interp& L, std::uint16_t code, std::uint8_t given);

// Lets every library add its menu items: [append] adds one with a command of
// 2000 to 2009 and answers whether it did.
void CallDllInitMenu(Interp& L, const std::function<bool(std::uint16_t command, std::string_view text)>& append);

// Offers a window message to the libraries in order until one handles it.
bool OfferDllMessage(Interp& L, kw_message& message);

// Asks the libraries' choosers in order; the result of the first that
// handled the request, or nullopt. [text] holds the word at the cursor and
// receives the answer.
std::optional<std::int16_t> CallDllChoosers(Interp& L, std::uint32_t owner, std::uint16_t code, std::string& text,
                                            const std::array<std::uint8_t, 5>& options);

// The error reporter's questions: whether a library reported the error
// itself, its texts for an error, its title template of a kind.
bool CallDllSayError(Interp& L, std::uint8_t reportMode, std::uint16_t code, std::uint8_t kind,
                     std::uint16_t topic);
bool CallDllErrorRec(const Interp& L, std::uint16_t code, ErrorText& text);
bool CallDllErrorTitle(const Interp& L, std::uint8_t kind, std::string& title);

// The line number a library gives for an error, or nullopt.
struct FindLineQuestion {
  std::uint8_t previousClass = 0;
  bool fetchingNext = false;
  Node currentCell = kNil;
  Node linePosition = kNil;
  Node pendingLines = kNil;
  bool skip = false;
};
std::optional<std::uint16_t> CallDllFindLine(Interp& L, const FindLineQuestion& q);

// A line entered at the command line, shown to every library that watches.
void CallDllHistLine(Interp& L, std::string_view line);

}  // namespace kestrawn::core
