// Fixtures of the file-chooser tests: a temporary directory of files made
// by the test (bitmaps of one colour, shape files, wave files), and a run
// of a chooser with a script inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/window/Dialog.h"

namespace kestrawn::choosers::testing {

namespace fs = std::filesystem;

inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A whole 24-bit bitmap file of [width] x [height] in one colour (r, g, b).
inline std::vector<std::uint8_t> SolidBmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixels = static_cast<std::uint32_t>(row * height);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, 54 + pixels, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<std::uint32_t>(width), 4);
  PutLe(out, static_cast<std::uint32_t>(height), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, pixels, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out.push_back(b);
      out.push_back(g);
      out.push_back(r);
    }
    for (int p = width * 3; p < row; ++p) out.push_back(0);
  }
  return out;
}

// A minimal wave file: a RIFF header with one short block of silence.
inline std::vector<std::uint8_t> SilentWave() {
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  text("RIFF");
  PutLe(out, 36 + 8, 4);
  text("WAVE");
  text("fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, 1, 2);
  PutLe(out, 8000, 4);
  PutLe(out, 8000, 4);
  PutLe(out, 1, 2);
  PutLe(out, 8, 2);
  text("data");
  PutLe(out, 8, 4);
  for (int i = 0; i < 8; ++i) out.push_back(128);
  return out;
}

// A directory for one test, removed afterwards.
class FixtureDirectory {
 public:
  FixtureDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kestrawn-choosers-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    root_ = pattern;
  }
  ~FixtureDirectory() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  FixtureDirectory(const FixtureDirectory&) = delete;
  FixtureDirectory& operator=(const FixtureDirectory&) = delete;

  std::string Text() const { return root_.string(); }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  void File(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream out(root_ / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + relative);
  }
  void File(const std::string& relative, const std::string& text) const {
    File(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  void Directory(const std::string& relative) const { fs::create_directories(root_ / relative); }

 private:
  fs::path root_;
};

// Sets the dialog test hook for one run: [script] works the dialog that the
// chooser shows; a script that leaves it open cancels it, and a chooser that
// shows no dialog leaves [shown] false.
class ScriptedDialog {
 public:
  explicit ScriptedDialog(std::function<void(platform::TemplateDialog&)> script) {
    old_ = platform::SetDialogTestHook([this, script = std::move(script)](platform::Dialog& d) {
      shown = true;
      auto& t = dynamic_cast<platform::TemplateDialog&>(d);
      script(t);
      if (!t.Ended()) t.EndDialog(platform::IDCANCEL);
    });
  }
  ~ScriptedDialog() { platform::SetDialogTestHook(old_); }
  ScriptedDialog(const ScriptedDialog&) = delete;
  ScriptedDialog& operator=(const ScriptedDialog&) = delete;

  bool shown = false;

 private:
  std::function<void(platform::Dialog&)> old_;
};

}  // namespace kestrawn::choosers::testing
