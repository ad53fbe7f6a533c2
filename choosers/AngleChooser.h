// The angle chooser of left, right and setheading: a dial whose zero mark
// points along a base heading and whose marks count clockwise (sign +1) or
// counterclockwise (sign -1), a red hand the user drags, and an edit with
// the angle in degrees; it answers the angle with at most three decimals.
#pragma once

#include <cstdint>
#include <string>

#include "choosers/ChooserDialog.h"
#include "platform/dialog/Control.h"

namespace kestrawn::choosers {

class ChooserDispatch;

// The angle written with three decimals, without trailing zeros and point:
// 45, 12.5, 12.346.
std::string FormatAngle(long double angle);

// The angle the mouse points at, [dx] and [dy] pixels from the dial's
// centre (y grows downwards), for the dial's base and sign: whole degrees
// inside the circle, multiples of 45 outside it (more than 48 pixels out),
// in [0, 360).
long double AngleFromMouse(int dx, int dy, long double base, int sign);

// A dial point at [heading] and [radius], in the dial's own pixels.
struct DialPoint {
  int x, y;
};
DialPoint DialPointAt(long double heading, int radius);

// Registers left, right and setheading.
void InstallAngleChooser(ChooserDispatch& dispatch);

// The heading of the make-turtle dialog: the chooser of setheading from
// [angle], base 0, sign +1; the request's text receives the angle.
std::int16_t RunAngleChooser(ChooserRequest& request, long double angle);

class TAngleChooser;

// The dial, drawn in static 121: the marks, the spokes and the hand; it
// turns presses and drags of the left button into angles.
class TAngleDial : public platform::StaticControl {
 public:
  TAngleDial(TAngleChooser& owner, const platform::ControlTemplate& t, platform::Rect rect);
  platform::LResult DefaultHandler(platform::Message& m) override;

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;

 private:
  void Point(platform::LParam at);
  TAngleChooser& owner_;
  bool dragging_ = false;
};

class TAngleChooser : public TChooserDialog {
 public:
  // [base], [angle] and [sign] as the dispatch gives them; without running
  // the dial starts at base and angle 0.
  TAngleChooser(platform::Window* parent, ChooserRequest& request, long double base, long double angle, int sign);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

  long double Angle() const { return angle_; }
  long double Base() const { return base_; }
  int Sign() const { return sign_; }
  // The mouse pointed at the dial point [dx], [dy] from its centre.
  void PointedAt(int dx, int dy);

  // What the edit takes; all of it is read.
  static constexpr int kEditLimit = 20;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCommand(platform::Message& m);

 private:
  void ShowAngle();
  void RedrawHand();
  long double base_, angle_;
  int sign_;
};

}  // namespace kestrawn::choosers
