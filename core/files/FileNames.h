// File names: completing what the user typed into a full host path, the
// clipboard keyword, and the few file-system questions the primitives ask.
//
// Names inside the interpreter are Windows-1252 text in the host's form: '/'
// separates (a typed '\' counts as one), an absolute name begins with '/',
// and there are no drive letters. They become UTF-8 only in OsFileName, the
// one road by which a name reaches the operating system. A file that a
// program names in another letter case than the file on disk (projects
// written on systems that ignore case) is found when the directory holds
// exactly one entry that matches without regard to case.
//
// Names are never cut: a completion whose result would be longer than
// kFileNameMax answers false, and the caller reports the file error (0x041A
// with the name).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/files/TempFile.h"

namespace kestrawn::core {

struct Interp;

// The longest file name the helpers make, in characters.
inline constexpr std::size_t kFileNameMax = 1023;

// The file error: error 26 with the qualifier of a failed file operation.
inline constexpr std::uint16_t kErrFileFailed = 0x041A;

// [name] with every backslash turned into '/'.
std::string WithHostSeparators(std::string_view name);

// [name] after [directory] with one '/' between them; [name] alone when the
// directory is empty.
std::string JoinPath(std::string_view directory, std::string_view name);

// Whether [name] is the clipboard keyword (text 530) in any letter case.
bool IsClipboardKeyword(const Interp& L, std::string_view name);

// A name of a picture kept in a project: "#" and up to four digits (the
// picture's number, 0 when there are none), then the project. Answers the
// length of that prefix, 0 for a name without "#".
std::size_t ProjectPictureNumber(std::string_view name, std::size_t& number);

// Completes [name] in place with [directory] and [extension] (".lgo" and the
// like, empty for none):
// 1. A name beginning with "%" drops it and takes the default directory
//    instead of [directory]; a directory beginning with "%" is the default
//    directory followed by the rest of it.
// 2. Each leading ".." step removes the directory's last component.
// 3. The extension is added when the last component of the name has none.
// 4. A name that is empty or not absolute is put after the directory.
// False when the result would pass kFileNameMax, or when the name holds the
// character 0, which the operating system would take for its end (so that
// "a.lgo" followed by char 0 and more would name a.lgo); [name] is then
// unchanged.
bool CompletePath(const Interp& L, std::string& name, std::string_view directory, std::string_view extension);
// CompletePath with the project path.
bool CompletePathInProjectDir(const Interp& L, std::string& name, std::string_view extension);
// A picture name completed with the screen path and ".bmp", or a project
// reference ("#" and digits in front of a name) whose name is completed with
// the project path and ".lgp".
bool CompletePictureOrProjectName(const Interp& L, std::string& name);

// Whether the last extension of [name], upper-cased, is [extension] (given in
// upper case with its point, ".LGW"). A point in a directory does not count.
bool HasExtension(std::string_view name, std::string_view extension);

// The file to read for a load. For the clipboard keyword the clipboard's data
// of [clipboardFormat] (a registered format name; empty: none, the caller
// reads the clipboard's text itself) is written into a new temporary file
// whose name prefix is [prefix]; [temp] then holds it, [name] is its name,
// and the answer is true. Otherwise [name] is completed as by CompletePath
// and the answer is false. Failures set the error: 0x0905 when no temporary
// file can be made, 0x041A (datum the keyword) when the clipboard holds no
// such data, 0x041A (datum the name) for a name too long.
bool ResolveLoadFileName(Interp& L, std::string& name, std::string_view directory, std::string_view extension,
                         std::string_view prefix, std::string_view clipboardFormat, TempFile& temp);

// The UTF-8 path to hand to the operating system for [name]; a component
// that does not exist in this case is replaced by the directory's one entry
// that matches it without regard to case, when there is exactly one.
std::string OsFileName(std::string_view name);

// [name] as the file on disk is named: OsFileName's answer in Windows-1252.
std::string ExistingFileName(std::string_view name);

// The file opens for reading; an empty name is false.
bool FileExists(std::string_view name);
// Deletes the file: 0 when done, else the system's error number.
int EraseFile(std::string_view name);
// Whether [path] names an existing directory ("/" and "." included); trailing
// "/." pairs are ignored.
bool DirExists(std::string_view path);

}  // namespace kestrawn::core
