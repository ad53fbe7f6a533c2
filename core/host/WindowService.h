// The main window and its children: layouts, the button bar, placement, and screen points of the graphics window.
#pragma once

#include <cstdint>
#include <optional>

#include "core/host/WindowGeometry.h"

namespace kestrawn::core {

// The three screen layouts of the main window.
enum class ScreenLayout : std::uint8_t { Text = 1, Graphic = 2, Split = 3 };

// A point on the screen, in pixels.
struct ScreenPoint {
  std::int32_t x = 0, y = 0;
};

// What the interpreter asks of the main window. Without one (Host::Windows()
// null, the console) there is nothing to lay out, place or show: the layout
// and bar primitives and setlogosize do nothing, logosize answers an empty
// place, there is no bar (height 0), .windowspos cannot be carried out and
// .setmousepos does nothing.
class WindowService {
 public:
  virtual ~WindowService() = default;

  virtual void ShowLayout(ScreenLayout layout) = 0;
  // After every error report: the command window is shown when only the
  // graphics were.
  virtual void ShowCommandWindow() = 0;

  // The button bar: shown or hidden (nothing where there is no bar), and its
  // height (40 while it shows, 0 while hidden or absent).
  virtual void ShowButtonBar(bool show) = 0;
  virtual std::int32_t ButtonBarHeight() = 0;

  // Maximised, or placed with a show command (the platform's show codes 1
  // normal, 2 minimised, 3 maximised, 4 shown without activation, 7
  // minimised without activation) and a caption when given.
  virtual void MaximizeMainWindow() = 0;
  virtual void PlaceMainWindow(const WindowGeometry& geometry, std::uint8_t showCommand) = 0;
  // The main window's place, caption and show command (0 when unknown).
  virtual WindowGeometry MainWindowGeometry() = 0;
  virtual std::uint8_t MainWindowShowCommand() = 0;

  // The screen point of a point of the graphics window in turtle
  // coordinates (y up), or of the canvas's top-left corner when [corner];
  // nullopt while there is no graphics window.
  virtual std::optional<ScreenPoint> GraphicsToScreen(bool corner, double x, double y) = 0;
  virtual void SetMousePosition(std::int32_t x, std::int32_t y) = 0;
};

}  // namespace kestrawn::core
