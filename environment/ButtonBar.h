// The button bar: a strip of twelve picture buttons along the top of the
// main window, each issuing the main window's command of its number. The
// run state enables and disables them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/Control.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::environment {

// The bar is this high; the layouts leave this much room for it.
inline constexpr int kButtonBarHeight = 40;

// One button: three pictures (normal, pressed, disabled) and the command.
class TBarButton : public platform::ButtonControl {
 public:
  // Loaded() tells whether all three pictures exist.
  TBarButton(platform::Window* bar, std::uint16_t command, std::string caption, std::string bitmap,
             platform::Rect rect);
  std::uint16_t Command() const { return command_; }
  // Whether the last drawing showed the button pressed.
  bool DrawnPressed() const { return drawnPressed_; }
  // The picture for the button's state, as the bar's owner draw takes it.
  const raster::ColorBitmap* Picture(bool selected, bool disabled) const;
  bool Loaded() const { return normal_ && selected_ && disabled_; }
  void NoteDrawn(bool pressed) { drawnPressed_ = pressed; }

  platform::LResult DefaultHandler(platform::Message& m) override;

 private:
  std::uint16_t command_;
  std::optional<raster::ColorBitmap> normal_, selected_, disabled_;
  bool drawnPressed_ = false;
};

class TButtonBar : public platform::TPaletteWindow {
 public:
  struct Place {
    std::uint16_t command;
    const char* caption;
    const char* bitmap;
  };
  // The buttons from left to right.
  static const std::array<Place, 12>& Buttons();

  // [main] receives the commands; the bar is as wide as the screen.
  explicit TButtonBar(platform::Window* main);
  // False when a button could not be made (a picture is missing).
  bool AllLoaded() const;

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;

  TBarButton* Button(std::uint16_t command) const;
  void EnableButton(std::uint16_t command, bool enable);
  // The command of the button drawn pressed last, 0 when the last drawing
  // showed none pressed.
  static std::uint16_t LastPressed();

 protected:
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnDrawItem(platform::Message& m);

 private:
  platform::Window* main_;
  std::vector<TBarButton*> buttons_;
};

}  // namespace kestrawn::environment
