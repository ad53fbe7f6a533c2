// Writing files so that a failure never loses what they held.
//
// A file the user saves into is either written whole or left as it was: the
// new text goes to a fresh file beside the old one, which is flushed to the
// disk and closed before it is renamed over the old name. A failure at any
// step (a full disk, a file-size limit, a directory without room for the new
// file) removes the fresh file, which only this code created, and leaves the
// old file untouched. A path that names no regular file (a device, a pipe)
// is written in place, because renaming over it would put a plain file where
// the device was; nothing is created or removed there.
//
// All paths are the system's own (UTF-8). Every descriptor opened here is
// closed on exec, so a program that runprogram starts inherits none of them.
#pragma once

#include <string>
#include <string_view>

namespace kestrawn::core {

// Replaces the contents of the file at [path] with [bytes]; a symbolic link
// is followed, so the file it names is replaced and the link stays. A new
// file gets the permissions the process gives new files; a replaced one
// keeps its own. False when anything failed; the old file is then intact.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Adds [bytes] at the end of the file at [path], which is made (as by
// ReplaceFileContents) when it is missing. False when anything failed; the
// file is then cut back to its old length, so it keeps exactly its old bytes.
bool AppendToFile(const std::string& path, std::string_view bytes);

}  // namespace kestrawn::core
