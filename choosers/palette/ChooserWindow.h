// The chooser palette's window: a floating tool window of 30 command
// buttons that shows the button model, types a clicked button's
// instruction into the window that holds the keyboard, lets the user drag
// a button (Shift and the right button) or edit it (the right button), and
// fits its width to the columns in use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "choosers/palette/ButtonPalette.h"
#include "core/host/WindowGeometry.h"
#include "platform/dialog/Control.h"
#include "platform/raster/Font.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::choosers {

class TLogoChooserWindow;

// Control ids of the buttons: 101 for button 1 to 130 for button 30.
inline constexpr int kFirstButtonId = 101;

// A push button that never keeps the keyboard: after a click the focus goes
// back to the window that holds the accelerators.
class TFocusButton : public platform::ButtonControl {
 public:
  using platform::ButtonControl::ButtonControl;
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }

 protected:
  platform::LResult OnLButtonDown(platform::Message& m);
  platform::LResult OnLButtonUp(platform::Message& m);

 private:
  bool clickStarted_ = false;
};

class TChooserButton : public TFocusButton {
 public:
  TChooserButton(TLogoChooserWindow& owner, int index, platform::Rect rect);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  int Index() const { return index_; }
  // A picture button draws through its window (WM_DRAWITEM).
  void SetOwnerDrawn(bool on);

 protected:
  platform::LResult OnRButtonDown(platform::Message& m);

 private:
  TLogoChooserWindow& owner_;
  int index_;
};

// What the window needs from the program around it.
struct ChooserWindowHooks {
  // The run state is idle and the option "rightclicks" is on: the right
  // button edits and drags.
  std::function<bool()> rightClicksAllowed;
  // Runs the button-edit dialog over button [index]; true when it ended
  // with OK (the button then has the record).
  std::function<bool(int index)> editButton;
  // A button was dragged: the environment counts as changed.
  std::function<void()> modified;
};

class TLogoChooserWindow : public platform::TToolWindow, public PaletteView {
 public:
  // A hidden window over [parent] at its default place, one column wide,
  // titled [title], showing [palette].
  TLogoChooserWindow(platform::Window* parent, ButtonPalette& palette, raster::Font font,
                     std::string title, ChooserWindowHooks hooks);
  ~TLogoChooserWindow() override;

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void SetupWindow() override;

  // 0 hide, 1 show, 2 toggle, 3 show and bring to the top; showing gives the
  // keyboard back to the accelerator window.
  void ShowMode(int mode);
  bool Shown() const { return shown_; }

  // setbuttonssize and buttonssize.
  void SetGeometry(const core::WindowGeometry& geometry);
  core::WindowGeometry Geometry() const;
  bool GeometrySetByProgram() const { return geometrySetByProgram_; }
  bool MovedByUser() const { return movedByUser_; }

  // Stops showing the model; the window is about to go.
  void Detach();

  TChooserButton* ButtonWindow(int index) const;
  ButtonPalette& Palette() const { return palette_; }

  // The button's instruction typed into the accelerator window.
  void ButtonClicked(int index);
  // The right button on a button.
  void ButtonRightPress(int index, platform::Message& m);

  // ---- PaletteView ----
  void ButtonChanged(int index) override;
  void ButtonsChanged() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnSysCommand(platform::Message& m);
  platform::LResult OnGetMinMaxInfo(platform::Message& m);
  platform::LResult OnDrawItem(platform::Message& m);
  platform::LResult OnMove(platform::Message& m);
  platform::LResult OnRButtonDown(platform::Message& m);
  platform::LResult OnRButtonUp(platform::Message& m);
  platform::LResult OnMouseMove(platform::Message& m);
  platform::LResult OnQueryNewPalette(platform::Message& m);

 private:
  void FitWidth();
  void MoveProgrammatically(const platform::Rect& rect);
  bool HasCaptionBar() const { return (Style() & platform::WS_CAPTION) == platform::WS_CAPTION; }

  ButtonPalette& palette_;
  raster::Font font_;
  ChooserWindowHooks hooks_;
  bool detached_ = false;
  bool shown_ = false;
  int dragIndex_ = 0;
  int savedX_ = 0;
  int savedY_ = 0;
  int dragOffsetX_ = 0;
  int dragOffsetY_ = 0;
  bool geometrySetByProgram_ = false;
  bool captionGiven_ = false;
  bool movedByUser_ = false;
  bool programMove_ = true;
  platform::Rect storedPlace_;
};

// Types [text] into the window that holds the accelerators (the command
// line, or the editor that has the keyboard) and gives it the focus.
void TypeIntoAcceleratorWindow(const std::string& text);

}  // namespace kestrawn::choosers
