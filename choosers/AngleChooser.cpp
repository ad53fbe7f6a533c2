// The angle chooser.
#include "choosers/AngleChooser.h"

#include <cmath>
#include <optional>

#include "choosers/ChooserDispatch.h"
#include "choosers/ChooserTemplates.h"
#include "core/text/StringUtil.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/system/Beep.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

constexpr int kEdit = 104;
constexpr int kDial = 121;
// The centre of the dial on both axes, in the control's own pixels. Point subtracts it from the
// mouse position and DialPointAt adds it, so both must use the same number. It is also the middle
// of the circle Draw makes from 20 to 111.
constexpr int kCentre = 65;
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr raster::ColorRef kHandRed = 0x0000FF;
constexpr raster::ColorRef kLightGrey = 0xC0C0C0;

// fmod keeps the sign of its operand, so -90 stays -90 and the first test makes it 270. The second
// test is for a tiny negative value, which rounds to exactly 360 when 360 is added; it becomes 0,
// and the result stays in [0, 360).
long double IntoCircle(long double a) {
  a = std::fmod(a, 360.0L);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

std::optional<long double> ReadReal(std::string_view text) {
  long double v = 0;
  int fault = 0;
  if (text.empty() || !core::TextToReal(text, v, fault)) return std::nullopt;
  return v;
}

// Empty text and a lone minus pass, because typing -45 goes through both. CanClose turns these two
// away itself, so they never become a result.
bool AngleText(std::string_view text) {
  if (text.empty() || text == "-") return true;
  std::optional<long double> v = ReadReal(text);
  return v && *v >= -360 && *v <= 360;
}

}  // namespace

std::string FormatAngle(long double angle) {
  std::string text = core::RealToText(angle, 12, 3);
  const std::size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  // Zeros go only when there is a point: 12.500 becomes 12.5 and 45.000 becomes 45, but a text of
  // 360 without a point must keep its last zero.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // The same length as kEditLimit, so the edit takes the whole text.
  if (text.size() > 20) text.resize(20);
  return text;
}

long double AngleFromMouse(int dx, int dy, long double base, int sign) {
  long double angle;
  if (dx == 0) {
    // The arctangent below divides by dx, so a vertical direction is settled here: straight down
    // is heading 180, straight up is 0. The centre itself counts as down.
    angle = dy >= 0 ? sign * (180 - base) : -sign * base;
  } else {
    // The arctangent covers only the right half of the dial, and the left half is turned by 180.
    // With base 0 and sign 1, (10, -10) gives -45 + 90 = 45, while (-10, -10) gives 45 + 90 - 180
    // = -45, which ends as 315.
    long double h = std::round(std::atan(static_cast<long double>(dy) / dx) * 180 / kPi) + 90;
    if (dx < 0) h -= 180;
    angle = sign * (h - base);
    if (dx * dx + dy * dy > 2304) {
      // Folding comes before the snap, since the test against 22.5 would send every negative angle
      // to 0.
      angle = IntoCircle(angle);
      // Goes to the nearest eighth: 100 gives floor(77.5 / 45) + 1 = 2, so 90. 350 gives 8, so
      // 360, which the last IntoCircle turns into 0.
      angle = angle < 22.5L ? 0 : (std::floor((std::trunc(angle) - 22.5L) / 45) + 1) * 45;
    }
  }
  return IntoCircle(angle);
}

DialPoint DialPointAt(long double heading, int radius) {
  // Heading 0 points up, while the cosine and sine start at the right, hence the 90 degrees. As y
  // grows downwards, headings run clockwise: with radius 43, heading 0 gives (65, 22) and heading
  // 90 gives (108, 65).
  const long double r = (heading - 90) * kPi / 180;
  return {kCentre + static_cast<int>(std::lround(std::cos(r) * radius)),
          kCentre + static_cast<int>(std::lround(std::sin(r) * radius))};
}

// ---- the dial ----

TAngleDial::TAngleDial(TAngleChooser& owner, const ControlTemplate& t, Rect rect)
    : StaticControl(&owner, t, rect), owner_(owner) {}

void TAngleDial::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  StaticControl::Draw(dc, background);
  const raster::ColorRef window = GetSysColor(COLOR_WINDOW), ink = GetSysColor(COLOR_WINDOWTEXT);
  const Rect c = ClientRect();
  dc.FillRect({1, 1, c.right - 1, c.bottom - 1}, raster::Brush::Solid(window));
  const long double base = owner_.Base();
  const int sign = owner_.Sign();
  raster::Pen oldPen = dc.SelectPen(raster::Pen::Solid(ink));
  raster::Brush oldBrush = dc.SelectBrush(raster::Brush::Solid(window));
  dc.Ellipse(20, 20, 111, 111);
  // The marks: the quarters in the text colour, the eighths in grey.
  raster::ColorRef oldText = dc.SetTextColor(ink);
  raster::ColorRef oldBack = dc.SetBkColor(window);
  for (int a : {0, 90, 180, 270, 45, 135, 225, 315}) {
    dc.SetTextColor(a % 90 == 0 ? ink : GetSysColor(COLOR_GRAYTEXT));
    const std::string label = std::to_string(a);
    const raster::Size extent = dc.GetTextExtent(label);
    // The sign sets the side on which the marks grow: with base 0, the label 90 lies at the right
    // for sign 1 and at the left, at (9, 65), for sign -1.
    const DialPoint p = DialPointAt(base + a * sign, 56);
    dc.TextOut(p.x - extent.cx / 2, p.y - extent.cy / 2, label);
  }
  // A spoke is a whole diameter, so two calls draw four arms. The sign is not needed, because
  // counting the other way gives the same set of lines.
  auto spoke = [&](long double from) {
    const DialPoint a = DialPointAt(base + from, 45), b = DialPointAt(base + from + 180, 45);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  };
  spoke(0);
  spoke(90);
  dc.SelectPen(raster::Pen::Solid(kLightGrey));
  spoke(45);
  spoke(135);
  // The hand.
  dc.SelectPen(raster::Pen::Solid(kHandRed, 3));
  const DialPoint tip = DialPointAt(base + owner_.Angle() * sign, 43);
  dc.MoveTo(kCentre, kCentre);
  dc.LineTo(tip.x, tip.y);
  dc.SetTextColor(oldText);
  dc.SetBkColor(oldBack);
  dc.SelectBrush(oldBrush);
  // The pen from the first SelectPen is the one to put back; the later calls return only pens
  // selected here.
  dc.SelectPen(oldPen);
}

void TAngleDial::Point(LParam at) {
  const int x = PointX(at), y = PointY(at);
  const Rect c = ClientRect();
  // With the mouse captured, moves arrive from outside the dial too. They are ignored, and the
  // hand keeps its last angle until the pointer comes back.
  if (x <= c.left || x >= c.right || y <= c.top || y >= c.bottom) return;
  owner_.PointedAt(x - kCentre, y - kCentre);
}

LResult TAngleDial::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_LBUTTONDOWN:
      dragging_ = true;
      // The capture brings the release here even when the button goes up outside the dial; without
      // it dragging_ could stay set.
      SetCapture();
      Point(m.lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) Point(m.lParam);
      return 0;
    case WM_LBUTTONUP:
      dragging_ = false;
      if (Window::Capture() == this) ReleaseCapture();
      return 0;
    default:
      return StaticControl::DefaultHandler(m);
  }
}

// ---- the chooser ----

TAngleChooser::TAngleChooser(Window* parent, ChooserRequest& request, long double base, long double angle, int sign)
    : TChooserDialog(parent, ChooserTemplate("CHUHOL"), request, 704),
      base_(request.flags.runEnabled ? base : 0),
      angle_(request.flags.runEnabled ? angle : 0),
      sign_(sign) {}

const MessageTable& TAngleChooser::Table() {
  static const MessageTable table =
      MessageTable::Of<TAngleChooser>(&TChooserDialog::Table(), {{WM_COMMAND, &TAngleChooser::OnCommand}});
  return table;
}

Control* TAngleChooser::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.id == kDial) return new TAngleDial(*this, t, rect);
  return TChooserDialog::MakeControl(t, rect);
}

void TAngleChooser::SetupWindow() {
  TChooserDialog::SetupWindow();
  SetText(environment::DialogText(30));
  SetValidator(kEdit, AngleText);
  if (auto* e = ItemAs<EditControl>(kEdit)) e->SetLimit(kEditLimit);
  ShowAngle();
  SetupButtons();
}

void TAngleChooser::RedrawHand() {
  if (Control* dial = Item(kDial)) dial->Invalidate();
}

void TAngleChooser::ShowAngle() {
  RedrawHand();
  SetDlgItemText(kEdit, FormatAngle(angle_));
}

void TAngleChooser::PointedAt(int dx, int dy) {
  // The angle is stored first, since both the hand and the edit text are made from angle_.
  angle_ = AngleFromMouse(dx, dy, base_, sign_);
  ShowAngle();
}

LResult TAngleChooser::OnCommand(Message& m) {
  if (CommandId(m) == kEdit && CommandNotify(m) == EN_CHANGE) {
    std::string text = GetDlgItemText(kEdit, kEditLimit);
    // Empty or unreadable text, such as a lone minus, counts as 0, so the hand rests on the zero
    // mark until a number is there.
    angle_ = ReadReal(text.empty() ? "0" : text).value_or(0);
    // Only the hand is redrawn. ShowAngle would also rewrite the edit and replace what the user is
    // typing.
    RedrawHand();
    return 0;
  }
  return TChooserDialog::OnCommand(m);
}

bool TAngleChooser::CanClose() {
  const std::string text = GetDlgItemText(kEdit, kEditLimit);
  // An unfinished entry keeps the chooser open silently; a number out of range, such as 400, also
  // beeps.
  if (text.empty() || text == "-") return false;
  if (!AngleText(text)) {
    MessageBeep(0);
    return false;
  }
  if (!TChooserDialog::CanClose()) return false;
  // The result is written only once the base class has agreed to close. It is formatted anew, so a
  // typed 045.50 is answered as 45.5.
  ResultText() = FormatAngle(angle_);
  return true;
}

std::int16_t RunAngleChooser(ChooserRequest& request, long double angle) {
  request.code = 165;
  return ExecChooser(std::make_unique<TAngleChooser>(request.parent, request, 0, angle, 1));
}

void InstallAngleChooser(ChooserDispatch& dispatch) {
  // A relative turn: the zero mark lies along the turtle's heading and the hand starts on it. With
  // sign -1 and heading 90, the zero mark points right and the mark 90 points up.
  dispatch.Register(152, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TAngleChooser>(r.parent, r, graphics::CurrentHeading(c.L), 0, -1));
  });
  dispatch.Register(153, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TAngleChooser>(r.parent, r, graphics::CurrentHeading(c.L), 0, 1));
  });
  // An absolute heading: the zero mark points up and the hand starts at the turtle's heading.
  dispatch.Register(165, [](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    return ExecChooser(std::make_unique<TAngleChooser>(r.parent, r, 0, graphics::CurrentHeading(c.L), 1));
  });
}

}  // namespace kestrawn::choosers
