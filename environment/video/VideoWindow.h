// The video window: a window that shows one open media device's pictures,
// placed inside the graphics window or on the screen.
#pragma once

#include <functional>
#include <string>

#include "environment/video/MciInterpreter.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::video {

class TLogoMCIWindow : public platform::TPaletteWindow {
 public:
  // [alias] names the device in the commands the window sends to [mci];
  // [gone] runs once when the window is destroyed, after it closed its
  // device, so that its owner unlinks it.
  TLogoMCIWindow(platform::Window* parent, std::string title, std::uint32_t style, platform::Rect rect,
                 std::string alias, MciSender& mci, std::function<void(TLogoMCIWindow&)> gone);
  ~TLogoMCIWindow() override;

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void SetupWindow() override;
  void Paint(platform::PaintContext& pc) override;

  const std::string& Alias() const { return alias_; }
  // The owner takes the window off its list itself and the device is not
  // the window's to close (a window that was never created).
  void Disown() { gone_ = nullptr; }
  // The next window of the list of video windows, newest first.
  TLogoMCIWindow* next = nullptr;

 protected:
  platform::LResult OnSize(platform::Message& m);
  platform::LResult OnEraseBackground(platform::Message& m);
  platform::LResult OnNcActivate(platform::Message& m);
  platform::LResult OnQueryNewPalette(platform::Message& m);
  platform::LResult OnPaletteChanged(platform::Message& m);
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnDestroy(platform::Message& m);

 private:
  // Sends a command built for this window's device; a failure beeps.
  void SendOrBeep(const std::string& command);
  // Closes the device and lets the owner unlink the window, once.
  void Gone();

  std::string alias_;
  MciSender& mci_;
  std::function<void(TLogoMCIWindow&)> gone_;
};

}  // namespace kestrawn::video
