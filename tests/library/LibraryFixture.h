// The fixture of the library tests: an interpreter over a host whose locale,
// clipboard and windows the test sets, and primitives called as the
// evaluator calls them (inputs pushed first to last, then the entry).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/values/Lists.h"
#include "tests/support/TextHost.h"
#include "tests/values/ValueBuilder.h"

namespace kestrawn::core::test {

// A host with a settable [intl] profile and clipboard, which records what
// the file primitives ask of its windows.
class LibraryHost : public kestrawn::test::TextHost,
                    public ClipboardService,
                    public ChooserService,
                    public TaskWindowService,
                    public WindowService,
                    public MetricsService,
                    public EditorService {
 public:
  EditorService* Editor() override { return this; }
  ClipboardService* Clipboard() override { return this; }
  ChooserService* Choosers() override { return this; }
  TaskWindowService* TaskWindows() override { return this; }
  WindowService* Windows() override { return this; }
  MetricsService* Metrics() override { return this; }

  std::string ProfileString(std::string_view section, std::string_view key, std::string_view fallback) override {
    auto it = profile.find(std::string(section) + "." + std::string(key));
    return it == profile.end() ? std::string(fallback) : it->second;
  }
  std::string ClipboardText() override { return {}; }
  bool SetClipboardText(std::string_view) override { return false; }
  std::optional<std::string> ClipboardData(std::string_view format) override {
    auto it = clipboard.find(std::string(format));
    if (it == clipboard.end()) return std::nullopt;
    return it->second;
  }
  bool SetClipboardData(std::string_view format, std::string_view data) override {
    clipboard = {{std::string(format), std::string(data)}};
    return true;
  }
  std::optional<std::vector<ClipboardFormat>> ClipboardFormats() override { return formats; }

  void SetChooserButtons(Interp& L, std::uint8_t index, Node descriptions) override {
    calls.push_back("setbuttons " + std::to_string(index));
    buttons = descriptions;
  }
  Node ChooserButtons(Interp& L, std::uint8_t index) override {
    calls.push_back("buttons " + std::to_string(index));
    return buttons;
  }
  void ShowChooserPalette(bool show) override { calls.push_back(show ? "show palette" : "hide palette"); }
  void SetChooserPaletteGeometry(const WindowGeometry& g) override {
    calls.push_back("palette " + Describe(g));
    palette = g;
  }
  void RebuildChooserPalette() override { calls.push_back("rebuild palette"); }
  WindowGeometry ChooserPaletteGeometry() override { return palette; }
  bool ChooserPaletteShown() override { return paletteShown; }
  Node ChooserPrimitive(Interp&, Node) override { return kNil; }
  void OpenTaskWindow(const TaskWindowRequest& r) override {
    calls.push_back("open " + r.name + (r.placed ? " " + Describe(r.geometry) + " kind " + std::to_string(r.kind) : ""));
  }
  void CloseTaskWindow(std::string_view name) override { calls.push_back("close " + std::string(name)); }
  void ShowLayout(ScreenLayout layout) override { calls.push_back("layout " + std::to_string(static_cast<int>(layout))); }
  void ShowCommandWindow() override {}
  void ShowButtonBar(bool show) override { calls.push_back(show ? "show bar" : "hide bar"); }
  std::int32_t ButtonBarHeight() override { return 0; }
  void MaximizeMainWindow() override { calls.push_back("maximize"); }
  void PlaceMainWindow(const WindowGeometry& g, std::uint8_t show) override {
    calls.push_back("place " + Describe(g) + " show " + std::to_string(show));
  }
  WindowGeometry MainWindowGeometry() override { return mainWindow; }
  std::uint8_t MainWindowShowCommand() override { return mainShow; }
  std::int32_t SystemMetric(std::uint16_t index) override {
    auto it = metrics.find(index);
    return it == metrics.end() ? 0 : it->second;
  }
  CharSize FixedFontCharSize() override { return fixedCell; }
  // The editor: each request is kept, and the user's answer is [edited].
  std::optional<std::string> EditText(const EditRequest& request) override {
    editRequests.push_back(request);
    return edited;
  }
  std::optional<ScreenPoint> GraphicsToScreen(bool corner, double x, double y) override {
    if (!graphics) return std::nullopt;
    // A window whose canvas corner is at (100, 50) and whose origin is 200
    // pixels right and 150 down of it.
    if (corner) return ScreenPoint{100, 50};
    return ScreenPoint{100 + 200 + static_cast<std::int32_t>(x), 50 + 150 - static_cast<std::int32_t>(y)};
  }
  void SetMousePosition(std::int32_t x, std::int32_t y) override {
    calls.push_back("mouse " + std::to_string(x) + " " + std::to_string(y));
  }

  static std::string Describe(const WindowGeometry& g) {
    std::string s = std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.width) + " " +
                    std::to_string(g.height);
    if (g.captionGiven) s += " [" + g.caption + "]";
    return s;
  }

  std::map<std::string, std::string> profile;
  std::map<std::string, std::string> clipboard;
  std::map<std::uint16_t, std::int32_t> metrics;
  std::vector<std::string> calls;
  Node buttons = kNil;  // rooted by the fixture
  WindowGeometry palette;
  bool paletteShown = false;
  WindowGeometry mainWindow;
  std::uint8_t mainShow = 0;
  bool graphics = false;
  CharSize fixedCell{8, 16};
  std::optional<std::vector<ClipboardFormat>> formats;
  std::vector<EditRequest> editRequests;
  std::optional<std::string> edited;
};

class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() : L(host, HeapConfig::FromEnvironment()), guard(L) { L.roots.temp.push_back(&host.buttons); }

  Node Build(std::string_view text) { return ValueBuilder(L).Build(text); }

  // The value as show writes it.
  std::string Show(Node v) {
    BeginStringOutput(L);
    PrintTop(L, v, true);
    return EndStringOutput(L);
  }

  // Pushes the inputs (written as for Build) and calls [entry] with [code];
  // the answer as show writes it, "nothing" for no value, or "error XXXX"
  // (the error word in hexadecimal) after a failure.
  template <class Entry>
  std::string Call(Entry entry, std::uint16_t code, std::initializer_list<std::string_view> inputs) {
    ClearError();
    for (std::string_view in : inputs) PushValue(L, Build(in));
    Node result = entry(L, code, static_cast<std::uint8_t>(inputs.size()));
    if (L.errors.code != 0) return ErrorText();
    if (result == kNil) return "nothing";
    return Show(result);
  }

  std::string ErrorText() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "error %04X", L.errors.code);
    return buffer;
  }

  void ClearError() {
    L.errors.code = 0;
    L.errors.datum = kNil;
    L.errors.name.clear();
    L.errors.primitive = 0;
  }

  // A picture of [n] fresh images with the bitmap handles 1 to n. The
  // images wait on the value stack: the picture is made last, so that it
  // points only at older nodes.
  Node Picture(std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) PushValue(L, NewImage(L, static_cast<std::uint16_t>(i + 1), 0));
    Node p = NewWord(L, static_cast<std::uint8_t>(kPicture + n), static_cast<std::uint16_t>(4 * n));
    for (std::uint32_t i = 0; i < n; ++i) {
      Node image = PeekValue(L, n - 1 - i);
      std::memcpy(At<WordNode>(L, p)->Data() + 4 * i, &image, 4);
    }
    DropValues(L, n);
    return p;
  }

  // The bitmap handles of a picture's images, in order ("1 2 3").
  std::string Images(Node picture) {
    std::string s;
    auto* w = At<WordNode>(L, picture);
    for (int i = 0; i < w->subtype - kPicture; ++i) {
      Node image;
      std::memcpy(&image, w->Data() + 4 * i, 4);
      if (!s.empty()) s += ' ';
      s += std::to_string(At<ImageNode>(L, image)->bitmap);
    }
    return s;
  }

  LibraryHost host;
  Interp L;
  CatchFrameGuard guard;
};

}  // namespace kestrawn::core::test
