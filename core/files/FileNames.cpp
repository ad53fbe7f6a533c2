// Completing file names and the file-system questions of the primitives.
#include "core/files/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Words.h"
#include "resources/Cp1252.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrNoTempFile = 0x0905;

// [directory] without its last component; the root stays the root and a
// directory of one relative component becomes empty.
std::string ParentOf(const std::string& directory) {
  std::size_t slash = directory.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return directory.substr(0, slash);
}

std::string Joined(std::string_view directory, std::string_view name) { return JoinPath(directory, name); }

// lstat does not follow a symbolic link, so a link whose target is gone still counts as existing.
// A failure of the call for another reason counts as absent.
bool Exists(const std::string& osName) {
  struct stat st;
  return ::lstat(osName.c_str(), &st) == 0;
}

// The one entry of [directory] (an OS name) that equals [component] (a
// Windows-1252 name) without regard to case; empty when there is none or
// more than one.
std::string UniqueCaseMatch(const std::string& directory, const std::string& component) {
  // OsFileName passes an empty directory for the first component of a relative name, which is
  // looked up in the current directory.
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return {};
  std::string wanted = UpCaseText(component);
  std::string found;
  int matches = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (UpCaseText(resources::Utf8ToCp1252(name, '\0')) == wanted) {
      // The entry keeps its spelling from the disk, already UTF-8, so the caller can join it
      // without converting it again.
      found = name;
      ++matches;
    }
  }
  ::closedir(dir);
  // With both "Main.lgo" and "MAIN.lgo" on disk, "main.lgo" gets no match, so the answer never
  // depends on the order in which readdir lists them.
  return matches == 1 ? found : std::string();
}

}  // namespace

std::string WithHostSeparators(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string s(directory);
  // An empty name still gets the separator: "/a" and "" give "/a/".
  if (!s.empty() && s.back() != '/') s += '/';
  s += name;
  return s;
}

bool IsClipboardKeyword(const Interp& L, std::string_view name) {
  std::string keyword = FetchText(L, kTextClipboardWord);
  // Without the test for an empty keyword text, an empty name would compare equal to it and be
  // taken for the clipboard.
  return !keyword.empty() && UpCaseText(name) == UpCaseText(keyword);
}

bool CompletePath(const Interp& L, std::string& name, std::string_view directory, std::string_view extension) {
  if (name.find('\0') != std::string::npos) return false;
  // The work is done on copies, and [name] is assigned only after the last check, so a refusal
  // leaves it as it was.
  std::string n = WithHostSeparators(name);
  std::string d = WithHostSeparators(directory);
  if (!n.empty() && n[0] == '%') {
    // "%/name" is the name in the default directory, as "%name" is.
    n.erase(0, n.size() > 1 && n[1] == '/' ? 2 : 1);
    d = L.files.defaultDir;
  } else if (!d.empty() && d[0] == '%') {
    d = Joined(L.files.defaultDir, d.substr(d.size() > 1 && d[1] == '/' ? 2 : 1));
  }
  // With directory "/a/b", the name "../../x" leaves "/a" and "../x", then "/" and "x", which
  // gives "/x". Only leading steps are resolved; "x/../y" keeps its "..".
  while (n == ".." || n.rfind("../", 0) == 0) {
    d = ParentOf(d);
    n.erase(0, n == ".." ? 2 : 3);
  }
  if (!extension.empty() && !n.empty()) {
    // Searching for the point and the slash together finds whichever comes last. In "v1.2/main"
    // that is the slash, so the extension is added; "main." already has its point and gets none.
    std::size_t mark = n.find_last_of("./");
    if (mark == std::string::npos || n[mark] != '.') n += extension;
  }
  if (n.empty() || n[0] != '/') n = Joined(d, n);
  // The length is counted in Windows-1252 characters, before OsFileName turns the name into UTF-8,
  // where it can take more bytes.
  if (n.size() > kFileNameMax) return false;
  name = std::move(n);
  return true;
}

bool CompletePathInProjectDir(const Interp& L, std::string& name, std::string_view extension) {
  return CompletePath(L, name, L.files.projectPath, extension);
}

std::size_t ProjectPictureNumber(std::string_view name, std::size_t& number) {
  number = 0;
  if (name.empty() || name[0] != '#') return 0;
  std::size_t end = 1;
  // The bound of 5 covers "#" and four digits: "#12345" gives number 1234 and length 5, and the
  // last "5" belongs to the project name.
  while (end < name.size() && end < 5 && name[end] >= '0' && name[end] <= '9')
    number = number * 10 + static_cast<std::size_t>(name[end++] - '0');
  return end;
}

bool CompletePictureOrProjectName(const Interp& L, std::string& name) {
  if (!name.empty() && name[0] == '#') {
    std::size_t number = 0;
    const std::size_t end = ProjectPictureNumber(name, number);
    std::string prefix = name.substr(0, end);
    std::string rest = name.substr(end);
    if (!rest.empty() && !CompletePath(L, rest, L.files.projectPath, ".lgp")) return false;
    // CompletePath has measured only the part after the prefix, so the sum is checked again. A
    // bare "#12" has no such part and stays without a project.
    if (prefix.size() + rest.size() > kFileNameMax) return false;
    name = prefix + rest;
    return true;
  }
  return CompletePath(L, name, L.files.screenPath, ".bmp");
}

bool HasExtension(std::string_view name, std::string_view extension) {
  std::size_t mark = name.find_last_of("./\\");
  // Five characters are one more than a point and three letters, so ".lgox" is not cut down to a
  // match for ".LGO".
  std::string_view tail = name.substr(mark == std::string_view::npos ? 0 : mark, 5);
  return UpCaseText(tail) == extension;
}

bool ResolveLoadFileName(Interp& L, std::string& name, std::string_view directory, std::string_view extension,
                         std::string_view prefix, std::string_view clipboardFormat, TempFile& temp) {
  // The answer tells whether the keyword was given, not whether the load can go on; callers must
  // look at the error state after either answer.
  if (!IsClipboardKeyword(L, name)) {
    if (!CompletePath(L, name, directory, extension)) SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return false;
  }
  // [name] is about to become the temporary file's name, while errors must still show what the
  // user typed.
  std::string keyword = name;
  if (!temp.Create(prefix)) {
    L.errors.name = keyword;
    SetError(L, kErrNoTempFile);
    return true;
  }
  name = temp.Name();
  if (!clipboardFormat.empty()) {
    ClipboardService* board = L.host.Clipboard();
    std::optional<std::string> data;
    // A host without a clipboard service leaves [data] unset and so ends in the same error as a
    // clipboard without this format.
    if (board) data = board->ClipboardData(clipboardFormat);
    if (!data || !temp.Write(*data) || !temp.Rewind()) SetError(L, kErrFileFailed, MakeTextWord(L, keyword));
  }
  return true;
}

std::string OsFileName(std::string_view name) {
  std::string whole = resources::Cp1252ToUtf8(WithHostSeparators(name));
  // An exact hit needs no directory scan. Returning on an empty name also keeps n[0] and n.back()
  // below valid.
  if (whole.empty() || Exists(whole)) return whole;
  // Component by component: keep what exists, and where a component is
  // missing in this case take the directory's one entry that matches it in
  // another case. After a component that matches nothing the rest is kept
  // as given.
  std::string n = WithHostSeparators(name);
  std::string result = n[0] == '/' ? "/" : "";
  bool lost = false;
  std::size_t start = n[0] == '/' ? 1 : 0;
  // Equality is allowed because a name ending in '/' puts [start] at the end; the component is
  // then empty and is skipped, as it is between doubled slashes.
  while (start <= n.size()) {
    std::size_t slash = n.find('/', start);
    std::size_t end = slash == std::string::npos ? n.size() : slash;
    std::string component = n.substr(start, end - start);
    if (!component.empty()) {
      std::string os = resources::Cp1252ToUtf8(component);
      std::string candidate = Joined(result, os);
      // Once a component is lost, nothing below it can exist, so no further lookups are made.
      if (!lost && !Exists(candidate)) {
        std::string match = UniqueCaseMatch(result, component);
        if (match.empty()) lost = true;
        else candidate = Joined(result, match);
      }
      result = candidate;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // The loop drops empty components, so a closing '/' has to be put back.
  if (n.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

std::string ExistingFileName(std::string_view name) { return resources::Utf8ToCp1252(OsFileName(name)); }

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  int fd = ::open(OsFileName(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Opening a directory for reading can succeed, hence the check of the type on the open
  // descriptor.
  bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return file;
}

int EraseFile(std::string_view name) {
  if (name.empty()) return ENOENT;
  std::string os = OsFileName(name);
  struct stat st;
  // stat follows a symbolic link but unlink removes the link itself: a link to a file is deleted
  // and its target stays, while a link to a directory answers EISDIR.
  if (::stat(os.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return ::unlink(os.c_str()) == 0 ? 0 : errno;
}

bool DirExists(std::string_view path) {
  std::string p = WithHostSeparators(path);
  if (p.empty()) return false;
  bool absolute = p[0] == '/';
  while (p.size() >= 2 && p.compare(p.size() - 2, 2, "/.") == 0) p.erase(p.size() - 2);
  // Only a name such as "/." or "/./." is stripped to nothing, and that is the root.
  if (p.empty()) return absolute;
  if (p == "/" || p == ".") return true;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  return ::stat(OsFileName(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kestrawn::core
