// Loading Logo source files: a nested read-eval loop over a file.
//
// The reader takes the file's lines while a load is open; a "to" line starts
// a definition read to its end line (a file that ends inside one ends it),
// a stray end line is error 0x0410, and every other line runs at once. An
// error ends the load and stays set for the caller. A load has its own
// resume point, so a deep failure inside it ends the load cleanly.
#pragma once

#include <string>
#include <string_view>

namespace kestrawn::core {

struct Interp;

// load: completes [name] with the project path and ".lgo" and loads it. The
// clipboard keyword loads the clipboard's text. While a load is in progress
// the answer is error 0x0310; a file that cannot be read is error 0x041A
// with the name as datum.
void LoadSourceFile(Interp& L, std::string_view name);

// Loads [text] as the text of a file known by [name] (the editor's text
// taken back): its definitions are made and its other lines run. The load
// path and the names of the last loaded file stay as they were.
void LoadText(Interp& L, std::string text, std::string_view name);

// The settings file of the start-up: loaded with the run state none, so
// that the option "state" answers 31 and every error it makes is dropped.
// The name is remembered: each workspace reset runs the file again. A
// missing file is no error.
void LoadSettingsFile(Interp& L, std::string_view path);

}  // namespace kestrawn::core
