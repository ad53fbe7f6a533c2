// The common file dialogs: open a file and name a file to save, over the
// dialog engine, with the program's own template and hook.
//
// The dialog shows a directory of its own: it starts in the request's
// initial directory and moves when the user opens another one, but it never
// changes the process's current directory. Names and paths are Windows-1252
// with '/' separators (a typed '\' is taken as one); a file whose name has
// no Windows-1252 spelling is not listed. There are no drives and no
// network button: a template's drive label and combo stay hidden.
//
// A template lays out the standard controls under the ids of
// CommonDialogIds.h; ids the dialog looks for but the template lacks are
// simply not there (a hook may hide the OK button below the visible area,
// or leave it out: the OK command works without a button). Without a
// template the dialog uses its standard layout.
//
// The hook sees every message of the dialog before the dialog does. It
// answers a value when it handled the message (the value is the answer) or
// nullopt to let the dialog go on. WM_INITDIALOG comes once the lists are
// filled and the default texts set, so a hook's texts replace them.
// WM_COMMAND for IDOK comes from the OK button, from Enter and from a
// double click in the file list; a hook may send it itself to confirm the
// dialog. WM_DESTROY comes while every control is still there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/DialogTemplate.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/dialog/common/CommonDialogIds.h"

namespace kestrawn::platform {

// Request flags.
inline constexpr std::uint32_t OFN_READONLY = 0x0001;  // in and out: the read-only box
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x0004;
inline constexpr std::uint32_t OFN_SHOWHELP = 0x0010;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x0800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;

// Why a common dialog failed (the request's [error]; 0 when the user
// cancelled).
inline constexpr std::uint32_t CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr std::uint32_t CDERR_NOTEMPLATE = 0x0003;

// One entry of the file-type list: a description and its patterns, several
// separated by ';' ("*.lgp;*.lgo").
struct FileFilter {
  std::string description;
  std::string pattern;
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Filters from a text of pairs, each part ended by [separator]
// ("Bitmaps|*.bmp|Projects|*.lgp|"); a last part without its separator
// counts, a description without a pattern does not.
std::vector<FileFilter> ParseFilterText(std::string_view text, char separator);

// Whether [name] matches one of the ';'-separated [patterns] ('*' any run,
// '?' one character; letter case ignored, as the file types are written in
// either case).
bool MatchesFilePattern(std::string_view name, std::string_view patterns);

class FileDialog;
using FileDialogHook = std::function<std::optional<LResult>(FileDialog&, Message&)>;
// A control of the program's own type for some template entries (a
// picture preview, say): answers the new control, or nullptr for the
// engine's own type.
using FileDialogControls = std::function<Control*(FileDialog&, const ControlTemplate&, const Rect&)>;

struct OpenFileName {
  Window* owner = nullptr;
  std::vector<FileFilter> filters;
  // In: the type shown first (1-based; 0 counts as 1). Out: the type shown
  // when the dialog was confirmed.
  int filterIndex = 1;
  // In: the name shown first (may hold a directory, which is then shown
  // first when [initialDirectory] is empty). Out: the full path chosen.
  std::string file;
  // The directory shown first; empty: the process's current directory.
  std::string initialDirectory;
  // The caption; empty: the dialog's own ("Open", "Save As").
  std::string title;
  // Appended, after a point, to a typed name without extension.
  std::string defaultExtension;
  std::uint32_t flags = 0;
  // The program's template; nullopt: the standard layout.
  std::optional<DialogTemplate> dialogTemplate;
  FileDialogHook hook;
  FileDialogControls controls;
  // Out: why the dialog failed, 0 when it was cancelled.
  std::uint32_t error = 0;
};

// Run the dialog modally; true when the user confirmed a name (then
// [request.file] holds its full path), false when cancelled or failed (the
// request's file is left as it was).
bool GetOpenFileName(OpenFileName& request);
bool GetSaveFileName(OpenFileName& request);

// The standard layouts, for callers that want to start from one.
DialogTemplate StandardFileTemplate(bool save);

class FileDialog : public TemplateDialog {
 public:
  FileDialog(OpenFileName& request, bool save);

  OpenFileName& Request() { return request_; }
  bool IsSave() const { return save_; }

  // The directory shown, Windows-1252 with '/' separators.
  std::string Directory() const;
  // Shows another directory (absolute, or relative to the one shown); false
  // when it is not a readable directory, and then nothing changes.
  bool ChangeDirectory(std::string_view cp1252);
  // The patterns the file list shows now.
  const std::string& Pattern() const { return pattern_; }
  // Lists the directory again (after files changed on disk).
  void Refresh();

  void SetupWindow() override;
  LResult DefaultHandler(Message& m) override;

 protected:
  Control* MakeControl(const ControlTemplate& t, const Rect& rect) override;

 private:
  LResult OwnHandling(Message& m);
  void Command(Message& m);
  void Confirm();
  void FillFiles();
  void FillDirectories();
  void ShowDirectoryText();
  void OpenListedDirectory();
  void SelectType(int index);
  bool Complain(std::uint16_t text, std::string_view name);
  bool Ask(std::uint16_t text, std::string_view name);

  OpenFileName& request_;
  bool save_;
  std::filesystem::path directory_;
  std::string pattern_;
  int typeIndex_ = 0;  // 0-based into the filters
  std::vector<std::filesystem::path> listedDirectories_;
};

}  // namespace kestrawn::platform
