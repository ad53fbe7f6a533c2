// The common file dialogs: the directory and file lists, the file types,
// and the checks of a confirmed name.
#include "platform/dialog/common/FileDialog.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

#include "platform/system/Beep.h"
#include "platform/window/MessageBox.h"
#include "resources/Cp1252.h"
#include "resources/MessageBlock.h"

namespace kestrawn::platform {

namespace fs = std::filesystem;

namespace {

// Lets the user pick a file and writes the confirmed path, type index and read-only flag back into
// the caller's OpenFileName. GetOpenFileName and GetSaveFileName share RunFileDialog, which runs a
// FileDialog that keeps a reference to the request, so the request must outlive it. directory_ and
// pattern_ decide what the lists show; ChangeDirectory, SelectType and Confirm change them and
// refill the lists. Messages go to the request's hook first, then to OwnHandling, then to
// TemplateDialog. Control texts are Windows-1252 and disk names UTF-8, so names are converted on
// the way in and out.
std::string OwnText(std::uint16_t number) { return resources::MessageBlock::Program().Text(number).value_or(""); }

// Numbers of texts in the program's message block; a number without a text shows as an empty
// string through OwnText.
constexpr std::uint16_t kTextOpen = 3200;
constexpr std::uint16_t kTextSaveAs = 3201;
constexpr std::uint16_t kTextFileName = 3202;
constexpr std::uint16_t kTextDirectories = 3203;
constexpr std::uint16_t kTextFileTypes = 3204;
constexpr std::uint16_t kTextReadOnly = 3205;
constexpr std::uint16_t kTextDirectory = 3206;
constexpr std::uint16_t kTextFileNotFound = 3207;
constexpr std::uint16_t kTextPathNotFound = 3208;
constexpr std::uint16_t kTextReplace = 3209;
constexpr std::uint16_t kTextNotValid = 3210;
constexpr std::uint16_t kTextOk = 1;
constexpr std::uint16_t kTextCancel = 2;
constexpr std::uint16_t kTextHelp = 5;

// The longest file name the program's texts can carry.
constexpr std::size_t kMostName = 255;

fs::path ToPath(std::string_view cp1252) { return fs::path(resources::Cp1252ToUtf8(cp1252)); }

// The Windows-1252 spelling of a name from the disk, when it has one.
std::optional<std::string> FromDisk(const std::string& utf8) {
  // The name is converted there and back: a character Windows-1252 lacks makes the two differ.
  // Such a name is refused, because the text shown could not be turned back into the file's real
  // name.
  std::string text = resources::Utf8ToCp1252(utf8);
  if (resources::Cp1252ToUtf8(text) != utf8) return std::nullopt;
  return text;
}

std::string ToText(const fs::path& p) { return resources::Utf8ToCp1252(p.string()); }

// Typed names and the request's paths may use backslashes; the path code here splits at '/' only.
std::string Slashes(std::string_view typed) {
  std::string s(typed);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::string Trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// The whole name must match, without regard to case. For "ab.txt" and "*.txt" the star first takes
// nothing, '.' fails against 'a' and then 'b', so the star grows to "ab" and the rest matches.
bool MatchOne(std::string_view name, std::string_view pattern) {
  // Greedy match with one back-tracking point per star, linear enough for
  // file names.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star swallows one more character and the pattern resumes just
      // behind it.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Only the first "%s" is filled, and the inserted name is not searched again, so a "%s" within it
// stays as it is.
std::string Filled(const std::string& text, std::string_view name) {
  std::string out = text;
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, name);
  return out;
}

// Works on the text alone, without reading the disk or following links: "/a/b/../c/" becomes
// "/a/c". The trailing slash has to go because filename() would be empty with it, and comparisons
// with directory_ would fail. The root "/" is kept.
fs::path Normal(const fs::path& p) {
  fs::path n = p.lexically_normal();
  std::string s = n.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

bool IsDirectory(const fs::path& p) {
  // With an error code the query does not throw; a path that cannot be examined counts as no
  // directory.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

// Pairs up the pieces: with '|' as separator, "Text|*.txt|All|*.*" gives two filters. A separator
// at the end adds no piece, a doubled one gives an empty piece, and a last description without its
// pattern is dropped.
std::vector<FileFilter> ParseFilterText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<FileFilter> filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  return filters;
}

bool MatchesFilePattern(std::string_view name, std::string_view patterns) {
  std::size_t start = 0;
  // The start may equal the size, so that an empty list still makes one pass; its empty piece
  // matches nothing, and start then moves past the end.
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    std::string one = Trimmed(patterns.substr(start, end - start));
    // "*.*" names every file, also one without a point.
    if (one == "*.*" || (!one.empty() && MatchOne(name, one))) return true;
    start = end + 1;
  }
  return false;
}

DialogTemplate StandardFileTemplate(bool save) {
  DialogTemplate t;
  t.name = save ? "FILESAVE" : "FILEOPEN";
  t.cx = 264;
  t.cy = 134;
  // DS_CENTER alone makes the base class choose its default window style and centre the dialog.
  t.style = DS_CENTER;
  auto add = [&](int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy, bool hidden = false) {
    t.controls.push_back({id, kind, style, x, y, cx, cy, {}, hidden});
  };
  add(kFileNameLabel, ControlKind::Static, SS_LEFT, 6, 6, 90, 9);
  add(kFileNameEdit, ControlKind::Edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 90, 12);
  add(kFileList, ControlKind::ListBox, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 32, 90, 68);
  add(kFileDirectoryLabel, ControlKind::Static, SS_LEFT, 110, 6, 92, 9);
  add(kFileCurrentDirectory, ControlKind::Static, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 110, 18, 92, 9);
  // This list has no LBS_SORT, unlike the file list: sorting would break up the tree order that
  // FillDirectories builds.
  add(kFileDirectoryList, ControlKind::ListBox, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 110, 32, 92, 68);
  add(kFileTypeLabel, ControlKind::Static, SS_LEFT, 6, 104, 90, 9);
  add(kFileTypeCombo, ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, 6, 114, 90, 40);
  add(IDOK, ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 6, 50, 14);
  add(IDCANCEL, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 50, 14);
  add(kCommonHelp, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 208, 46, 50, 14);
  add(kFileReadOnly, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 208, 68, 50, 12);
  return t;
}

FileDialog::FileDialog(OpenFileName& request, bool save)
    : TemplateDialog(request.owner, request.dialogTemplate ? *request.dialogTemplate : StandardFileTemplate(save)),
      request_(request),
      save_(save) {
  std::error_code ec;
  fs::path start;
  const fs::path file = ToPath(Slashes(request.file));
  // The requested directory comes before the one in the file name; without either, start stays
  // empty and becomes the current directory.
  if (!request.initialDirectory.empty()) {
    start = ToPath(Slashes(request.initialDirectory));
  } else if (file.has_parent_path()) {
    start = file.parent_path();
  }
  const fs::path current = fs::current_path(ec);
  if (start.empty() || start.is_relative()) start = current / start;
  // A start directory that does not exist is replaced silently, so the dialog opens anyway.
  if (!IsDirectory(start)) start = current;
  directory_ = Normal(start);
  if (!request.filters.empty()) {
    // filterIndex counts from 1 and typeIndex_ from 0. With three filters, 0 is clamped to 1 and
    // gives index 0, while 9 is clamped to 3 and gives index 2.
    typeIndex_ = std::clamp(request.filterIndex, 1, static_cast<int>(request.filters.size())) - 1;
    pattern_ = request.filters[static_cast<std::size_t>(typeIndex_)].pattern;
  } else {
    pattern_ = "*";
  }
}

Control* FileDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // The caller may supply its own control for an entry; nullptr from it means the standard one.
  // This is reached from SetupWindow, after construction, so request_ is already bound.
  if (request_.controls) {
    if (Control* own = request_.controls(*this, t, rect)) return own;
  }
  return TemplateDialog::MakeControl(t, rect);
}

std::string FileDialog::Directory() const { return ToText(directory_); }

bool FileDialog::ChangeDirectory(std::string_view cp1252) {
  fs::path to = ToPath(Slashes(cp1252));
  if (to.is_relative()) to = directory_ / to;
  to = Normal(to);
  std::error_code ec;
  // Opening the directory shows that it can be read, not merely that it exists. directory_ is
  // changed only after this, so a failure leaves the dialog as it was.
  fs::directory_iterator probe(to, ec);
  if (ec || !IsDirectory(to)) return false;
  directory_ = to;
  Refresh();
  return true;
}

void FileDialog::Refresh() {
  ShowDirectoryText();
  FillDirectories();
  FillFiles();
}

void FileDialog::ShowDirectoryText() { SetDlgItemText(kFileCurrentDirectory, Directory()); }

void FileDialog::FillFiles() {
  auto* list = ItemAs<ListBoxControl>(kFileList);
  if (list == nullptr) return;
  list->ResetContent();
  std::vector<std::string> names;
  std::error_code ec;
  // An error while reading ends the loop and keeps the names found so far. The type check uses its
  // own error code, so one unreadable entry is skipped without stopping the rest.
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string utf8 = it->path().filename().string();
    if (utf8.empty() || utf8[0] == '.') continue;
    auto name = FromDisk(utf8);
    // Names that cannot be spelled in Windows-1252 or are longer than the name field accepts are
    // left out.
    if (!name || name->size() > kMostName || !MatchesFilePattern(*name, pattern_)) continue;
    names.push_back(*name);
  }
  // A list without its own sorting still shows the files in order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  for (const std::string& n : names) list->AddString(n);
}

void FileDialog::FillDirectories() {
  auto* list = ItemAs<ListBoxControl>(kFileDirectoryList);
  listedDirectories_.clear();
  if (list == nullptr) return;
  list->ResetContent();
  // The tree as the platform draws it: each directory from the root down to
  // the one shown, then the ones inside it, each level indented further.
  std::vector<fs::path> chain;
  for (fs::path p = directory_;; p = p.parent_path()) {
    chain.push_back(p);
    // The root is its own parent, so without this test the climb would not end.
    if (p == p.root_path() || !p.has_parent_path() || p.parent_path() == p) break;
  }
  std::reverse(chain.begin(), chain.end());
  int depth = 0;
  // The path is stored first and its index goes with the row as item data. OpenListedDirectory
  // needs it, because the label is indented and holds only the last part of the path.
  auto add = [&](const fs::path& p, const std::string& label) {
    listedDirectories_.push_back(p);
    list->AddString(std::string(static_cast<std::size_t>(depth) * 2, ' ') + label,
                    listedDirectories_.size() - 1);
  };
  for (const fs::path& p : chain) {
    const std::string name = p == p.root_path() ? p.string() : p.filename().string();
    add(p, FromDisk(name).value_or(ToText(fs::path(name))));
    // For "/usr/share" the rows "/", "usr" and "share" get 0, 2 and 4 blanks; depth then stays at
    // 3, so the directories inside get 6.
    ++depth;
  }
  // The last row is the shown directory only at this point; the directories inside it are added
  // afterwards.
  list->SetCurSel(list->Count() - 1);
  std::vector<std::pair<std::string, fs::path>> inside;
  std::error_code ec;
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    const std::string utf8 = it->path().filename().string();
    if (utf8.empty() || utf8[0] == '.') continue;
    if (auto name = FromDisk(utf8)) inside.emplace_back(*name, it->path());
  }
  std::sort(inside.begin(), inside.end());
  for (const auto& [name, p] : inside) add(p, name);
}

void FileDialog::SetupWindow() {
  // The controls must exist before the texts below are set. Ids that a caller's template leaves
  // out are ignored by these calls.
  TemplateDialog::SetupWindow();
  SetText(!request_.title.empty() ? request_.title : OwnText(save_ ? kTextSaveAs : kTextOpen));
  SetDlgItemText(kFileNameLabel, OwnText(kTextFileName));
  SetDlgItemText(kFileDirectoryLabel, OwnText(kTextDirectories));
  SetDlgItemText(kFileDirectoryCaption, OwnText(kTextDirectory));
  SetDlgItemText(kFileTypeLabel, OwnText(kTextFileTypes));
  SetDlgItemText(kFileReadOnly, OwnText(kTextReadOnly));
  SetDlgItemText(IDOK, OwnText(kTextOk));
  SetDlgItemText(IDCANCEL, OwnText(kTextCancel));
  SetDlgItemText(kCommonHelp, OwnText(kTextHelp));
  ShowItem(kFileDriveLabel, false);
  ShowItem(kFileDriveCombo, false);
  if (!(request_.flags & OFN_SHOWHELP)) ShowItem(kCommonHelp, false);
  if (request_.flags & OFN_HIDEREADONLY) ShowItem(kFileReadOnly, false);
  CheckDlgButton(kFileReadOnly, (request_.flags & OFN_READONLY) ? 1 : 0);
  if (auto* types = ItemAs<ComboBoxControl>(kFileTypeCombo)) {
    for (const FileFilter& f : request_.filters) types->AddString(f.description);
    if (!request_.filters.empty()) types->SetCurSel(typeIndex_);
  }
  Refresh();
  const std::string name = ToText(ToPath(Slashes(request_.file)).filename());
  // Without a file name the field shows the pattern, which Confirm takes as a request to list and
  // not as a file.
  SetDlgItemText(kFileNameEdit, !name.empty() ? name : pattern_);
  if (auto* edit = ItemAs<EditControl>(kFileNameEdit)) edit->SetLimit(static_cast<int>(kMostName));
  // Sent last, so that a hook sees the lists and texts filled in and can still change them.
  Send(WM_INITDIALOG, 0, 0);
}

LResult FileDialog::DefaultHandler(Message& m) {
  if (request_.hook) {
    // An answer from the hook ends the handling, even for the dialog's own commands; nullopt lets
    // the message go on.
    if (std::optional<LResult> answer = request_.hook(*this, m)) return *answer;
  }
  return OwnHandling(m);
}

LResult FileDialog::OwnHandling(Message& m) {
  switch (m.id) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND: {
      const int id = CommandId(m);
      // Other commands, IDCANCEL among them, are left to the base class.
      if (id == IDOK || id == kFileList || id == kFileDirectoryList || id == kFileTypeCombo) {
        Command(m);
        return 0;
      }
      break;
    }
    default: break;
  }
  return TemplateDialog::DefaultHandler(m);
}

void FileDialog::Command(Message& m) {
  const int id = CommandId(m);
  const std::uint16_t code = CommandNotify(m);
  if (id == IDOK) {
    Confirm();
    return;
  }
  if (id == kFileList) {
    auto* list = ItemAs<ListBoxControl>(kFileList);
    if (code == LBN_SELCHANGE && list != nullptr && list->CurSel() >= 0) {
      // Confirm reads only the name field, so a selection in the list counts once it is copied
      // there.
      SetDlgItemText(kFileNameEdit, list->ItemText(list->CurSel()));
    } else if (code == LBN_DBLCLK && list != nullptr && list->CurSel() >= 0) {
      Control* ok = Item(IDOK);
      // A double click is sent as a press of OK instead of calling Confirm, so the hook can see
      // and answer it like the button.
      Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), ok != nullptr ? static_cast<LParam>(ok->Id()) : 0);
    }
    return;
  }
  if (id == kFileDirectoryList) {
    if (code == LBN_DBLCLK) OpenListedDirectory();
    return;
  }
  if (id == kFileTypeCombo && code == CBN_SELCHANGE) {
    if (auto* types = ItemAs<ComboBoxControl>(kFileTypeCombo)) SelectType(types->CurSel());
  }
}

void FileDialog::SelectType(int index) {
  // Covers a combo without a selection, whose index is negative, and rows that a hook may have
  // added beyond the filters.
  if (index < 0 || index >= static_cast<int>(request_.filters.size())) return;
  typeIndex_ = index;
  const std::string typed = Trimmed(GetDlgItemText(kFileNameEdit));
  pattern_ = request_.filters[static_cast<std::size_t>(index)].pattern;
  FillFiles();
  // A pattern in the name field follows the type; a name stays.
  if (typed.empty() || HasWildcard(typed)) SetDlgItemText(kFileNameEdit, pattern_);
}

void FileDialog::OpenListedDirectory() {
  auto* list = ItemAs<ListBoxControl>(kFileDirectoryList);
  if (list == nullptr || list->CurSel() < 0) return;
  const std::size_t at = list->ItemData(list->CurSel());
  // Item data is an index into listedDirectories_; a row with other data is ignored.
  if (at >= listedDirectories_.size()) return;
  // ChangeDirectory clears and refills listedDirectories_, so a reference into it would not
  // outlast the call.
  const fs::path to = listedDirectories_[at];
  if (!ChangeDirectory(ToText(to))) MessageBeep(0);
}

// Shows the text under the dialog's own caption and puts the focus back on the name, with its text
// selected, ready to be retyped.
bool FileDialog::Complain(std::uint16_t text, std::string_view name) {
  MessageBoxRequest box{Filled(OwnText(text), name), Text(), MessageBoxKind::Warning, MessageBoxButtons::Ok};
  ShowMessageBox(this, box);
  SetFocusItem(kFileNameEdit);
  return false;
}

bool FileDialog::Ask(std::uint16_t text, std::string_view name) {
  MessageBoxRequest box{Filled(OwnText(text), name), Text(), MessageBoxKind::Question, MessageBoxButtons::YesNo};
  return ShowMessageBox(this, box) == IDYES;
}

void FileDialog::Confirm() {
  // Enter in the directory list opens the directory, as a double click does.
  if (Control* focus = FocusItem(); focus != nullptr && focus->ControlId() == kFileDirectoryList) {
    OpenListedDirectory();
    return;
  }
  const std::string typed = Slashes(Trimmed(GetDlgItemText(kFileNameEdit)));
  if (typed.empty()) {
    MessageBeep(0);
    return;
  }
  // The typed text is made absolute against the shown directory, not the process's current one:
  // "sub/a.txt" in "/data" becomes "/data/sub/a.txt".
  fs::path path = ToPath(typed);
  if (path.is_relative()) path = directory_ / path;
  path = Normal(path);
  const std::string leaf = ToText(path.filename());
  // A pattern, maybe after a directory: show that directory with it.
  if (HasWildcard(leaf)) {
    if (path.parent_path() != directory_ && !ChangeDirectory(ToText(path.parent_path()))) {
      Complain(kTextPathNotFound, typed);
      return;
    }
    // typeIndex_ is untouched, so a typed pattern does not change the file type that is reported
    // back.
    pattern_ = leaf;
    FillFiles();
    SetDlgItemText(kFileNameEdit, pattern_);
    return;
  }
  // The name of a directory opens it instead of ending the dialog, and the field returns to the
  // pattern.
  if (IsDirectory(path)) {
    if (!ChangeDirectory(ToText(path))) {
      Complain(kTextPathNotFound, typed);
      return;
    }
    SetDlgItemText(kFileNameEdit, pattern_);
    return;
  }
  // Normal has already removed a trailing slash from path, so the typed text is tested: "new/"
  // with no such directory is refused rather than taken as a file "new".
  if (leaf.empty() || leaf.size() > kMostName || typed.back() == '/') {
    Complain(kTextNotValid, typed);
    return;
  }
  // The default extension is given without its point. With "txt", saving "report" always gives
  // "report.txt". Opening keeps "report" only if that file exists and "report.txt" does not.
  if (!request_.defaultExtension.empty() && path.extension().empty()) {
    fs::path with = path;
    with += "." + resources::Cp1252ToUtf8(request_.defaultExtension);
    // An existing file of that very name is opened as it is.
    if (save_ || Exists(with) || !Exists(path)) path = with;
  }
  // Taken after the extension is added, so the messages name the file that was really looked for.
  const std::string shown = ToText(path.filename());
  // Checked before the file itself, so that a missing directory gets its own message; this also
  // applies when saving.
  if (!IsDirectory(path.parent_path())) {
    Complain(kTextPathNotFound, typed);
    return;
  }
  const bool exists = Exists(path);
  if ((request_.flags & OFN_FILEMUSTEXIST) && !exists) {
    Complain(kTextFileNotFound, shown);
    return;
  }
  // The question comes last, once the other checks have passed; anything but Yes returns to the
  // name field with the dialog still open.
  if (save_ && exists && (request_.flags & OFN_OVERWRITEPROMPT) && !Ask(kTextReplace, shown)) {
    SetFocusItem(kFileNameEdit);
    return;
  }
  // The request's file, type and flags are written only here, so a cancelled dialog leaves them as
  // the caller set them.
  request_.file = ToText(path);
  // Back to counting from 1; 0 says that the request had no filters.
  request_.filterIndex = request_.filters.empty() ? 0 : typeIndex_ + 1;
  // The flag follows the check box both ways; a template without the box reads as unchecked and
  // clears it.
  request_.flags = IsDlgButtonChecked(kFileReadOnly) ? (request_.flags | OFN_READONLY) : (request_.flags & ~OFN_READONLY);
  EndDialog(IDOK);
}

namespace {

bool RunFileDialog(OpenFileName& request, bool save) {
  request.error = 0;
  // Confirm takes the name from this field, so a template without it could never give a result; it
  // is refused before a dialog is made.
  if (request.dialogTemplate && request.dialogTemplate->Find(kFileNameEdit) == nullptr) {
    request.error = CDERR_NOTEMPLATE;
    return false;
  }
  const int result = ExecDialog(std::make_unique<FileDialog>(request, save));
  // A cancelled dialog returns false with error still 0, which lets the caller tell it from a
  // dialog that could not run.
  if (result == -1) request.error = CDERR_DIALOGFAILURE;
  return result == IDOK;
}

}  // namespace

bool GetOpenFileName(OpenFileName& request) { return RunFileDialog(request, false); }
bool GetSaveFileName(OpenFileName& request) { return RunFileDialog(request, true); }

}  // namespace kestrawn::platform
