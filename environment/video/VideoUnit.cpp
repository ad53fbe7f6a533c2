// The video primitives and the notification run.
//
// The notify list is a permanent root of the collector: the unit registers
// its address before the interpreter's start-up and takes it out again when
// it goes. The dispatcher finds the unit of its interpreter in a small table
// of the units alive, as the dispatch protocol passes no context.
#include "environment/video/VideoUnit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/heap/Stacks.h"
#include "core/reader/Reader.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "environment/MainWindow.h"
#include "environment/video/MediaDevices.h"
#include "environment/video/VideoWindow.h"
#include "graphics/World.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::video {

using core::Node;
using core::kNil;
using namespace platform;

namespace {

constexpr std::uint16_t kErrMci = 0x0030;
constexpr std::uint16_t kErrNotEnoughInputs = 0x0007;
constexpr std::uint16_t kErrTooManyInputs = 0x0011;
constexpr std::uint16_t kErrBadPlacement = 0x0C02;
// Inclusive on both sides, and applied to widths and heights as well as to positions.
constexpr int kCoordinateLimit = 10000;

std::vector<std::pair<const core::Interp*, VideoUnit*>>& Units() {
  static std::vector<std::pair<const core::Interp*, VideoUnit*>> units;
  return units;
}

VideoUnit* UnitOf(const core::Interp& L) {
  for (auto& [interp, unit] : Units())
    if (interp == &L) return unit;
  return nullptr;
}

// Relies on UnitOf finding a unit: the constructor enters the unit in the table before it
// registers this dispatcher, and the destructor removes the dispatcher before the table entry.
Node VideoDispatch(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  VideoUnit* unit = UnitOf(L);
  Node result = kNil;
  if (code == core::kCodeMci) {
    result = unit->Mci(given);
  } else if (code == core::kCodeOpenvideo) {
    result = unit->OpenVideo();
  } else {
    result = unit->CloseVideo();
  }
  // The primitives only peek at their inputs, which stay on the value stack until DropValues. The
  // result is rooted before they are dropped.
  core::Rooted guard(L, result);
  core::DropValues(L, given);
  // Names this primitive as the source of an error only where none is recorded yet.
  if (L.errors.code != 0 && L.errors.primitive == 0) L.errors.primitive = code;
  return result;
}

// The style keywords of openvideo's first option.
struct StyleName {
  const char* name;
  std::uint32_t style;
};
constexpr StyleName kStyles[] = {
    {"CHILD", WS_CHILD | WS_CLIPSIBLINGS},
    {"CHILDBORDER", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER},
    {"CHILDCAP", WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION},
    {"OVERLAP", WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU},
    {"OVERSIZE", WS_CLIPSIBLINGS | WS_THICKFRAME},
    {"OVERALL", WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
};

// The size of a window of [style] whose client area is [w] x [h].
Point FramedSize(std::uint32_t style, int w, int h) {
  // The frame kinds exclude each other, the widest first. WS_CAPTION consists of WS_BORDER and
  // WS_DLGFRAME together, so a captioned window without a thick frame takes the border branch, and
  // the caption test below must compare both bits. With a border of 1 and a caption of 20, a
  // CHILDCAP window for 320 x 240 becomes 322 x 261: 240 + 2 + 20 - 1.
  if (style & WS_THICKFRAME) {
    w += 2 * GetSystemMetrics(SM_CXFRAME);
    h += 2 * GetSystemMetrics(SM_CYFRAME);
  } else if (style & WS_BORDER) {
    w += 2 * GetSystemMetrics(SM_CXBORDER);
    h += 2 * GetSystemMetrics(SM_CYBORDER);
  } else if (style & WS_DLGFRAME) {
    w += 2 * GetSystemMetrics(SM_CXDLGFRAME);
    h += 2 * GetSystemMetrics(SM_CYDLGFRAME);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) h += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  if (style & WS_HSCROLL) h += GetSystemMetrics(SM_CYHSCROLL);
  if (style & WS_VSCROLL) w += GetSystemMetrics(SM_CXVSCROLL);
  return {w, h};
}

// A coordinate of a placement: an integer within the limits.
bool Coordinate(core::Interp& L, Node v, int& out) {
  core::NumberRecord r;
  // Lists are refused before the number is parsed. The output is written only on success, so
  // callers can try one form after another.
  if (core::IsList(L, v) || !core::ParseNumber(L, v, r) || !r.IsInteger()) return false;
  const std::int32_t n = r.IntegerValue();
  if (n < -kCoordinateLimit || n > kCoordinateLimit) return false;
  out = n;
  return true;
}

bool Pair(core::Interp& L, Node v, Point& p) {
  return core::IsList(L, v) && core::ListLength(L, v) == 2 && Coordinate(L, core::ListFirst(L, v), p.x) &&
         Coordinate(L, core::ListFirst(L, core::ListRest(L, v)), p.y);
}

// The far corner of a size: one pixel short of it, towards the corner.
int FarCorner(int at, int size) { return size > 0 ? at + size - 1 : at + size + 1; }

}  // namespace

bool NotificationRunsList(std::uint16_t status) { return status == kNotifySuccessful || status == kNotifyAborted; }

// Where a video window goes: its top left corner, and its far corner when
// the placement gave one (else it keeps its own size).
struct VideoUnit::Placed {
  Point first;
  // Inclusive, the last pixel of the window; OpenVideo adds one to make the exclusive edge of a
  // Rect.
  std::optional<Point> second;
};

VideoUnit::VideoUnit(core::Interp& L, environment::TMainWindow* main, MciSender& mci)
    : L_(L), main_(main), mci_(mci) {
  // The collector holds the address of the member, so the unit must stay where it was made; it
  // cannot be copied.
  L_.roots.temp.push_back(&notifyList_);
  Units().emplace_back(&L_, this);
  core::RegisterDispatcher(L_, core::Unit::Video, &VideoDispatch);
  if (main_ != nullptr) main_->SetMciNotifyHandler([this](std::uint16_t status) { Notified(status); });
}

VideoUnit::~VideoUnit() {
  // The handler captures this unit, so it goes first and no list can start while the windows are
  // being destroyed.
  if (main_ != nullptr) main_->SetMciNotifyHandler({});
  while (windows_ != nullptr) {
    TLogoMCIWindow* w = windows_;
    w->Destroy();
    // Destroying a window normally unlinks it through its gone callback. One that is still at the
    // head is taken out by hand, or the loop would never end.
    if (windows_ == w) {
      w->Disown();
      Unlink(*w);
    }
  }
  core::RegisterDispatcher(L_, core::Unit::Video, nullptr);
  auto& units = Units();
  units.erase(std::remove(units.begin(), units.end(), std::make_pair(static_cast<const core::Interp*>(&L_), this)),
              units.end());
  auto& temp = L_.roots.temp;
  temp.erase(std::remove(temp.begin(), temp.end(), &notifyList_), temp.end());
}

// Runs the notify list, once for each list set. A notification that comes while a list runs, for
// instance from a play that the list itself waits for, only sets notifyArrived_. The loop then
// runs the list stored in the meantime, so lists never nest, and several arrivals during one run
// count as one.
void VideoUnit::Notified(std::uint16_t status) {
  if (!NotificationRunsList(status) || core::IsEmptyList(L_, notifyList_)) return;
  if (notifyRunning_) {
    notifyArrived_ = true;
    return;
  }
  // Clears the flag on every way out, an exception included; left set, it would block all later
  // notifications.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{notifyRunning_};
  notifyRunning_ = true;
  for (;;) {
    Node list = notifyList_;
    // The slot is emptied before the run, so an mci call inside the list can store the next one
    // without it being wiped afterwards. The guard now keeps the running list alive, as the
    // permanent root no longer does.
    notifyList_ = kNil;
    core::Rooted guard(L_, list);
    core::RunInstructionList(L_, core::kRunTopLevel, list);
    // While a program runs, an error of the list ends the program as its
    // own would. At the prompt it would be left for the line being typed,
    // which would then not run: it is reported now.
    if (L_.errors.code != 0 && main_ != nullptr && main_->RunState() == core::RunState::Idle) {
      core::ReportError(L_);
      L_.errors.code = 0;
    }
    if (!notifyArrived_) break;
    notifyArrived_ = false;
    if (core::IsEmptyList(L_, notifyList_)) break;
  }
}

bool VideoUnit::MciFailed(const MciResult& r) {
  if (r.error == 0) return false;
  const std::string text = MciErrorText(r.error);
  core::SetError(L_, kErrMci, text.empty() ? kNil : core::ParseTextToList(L_, text));
  return true;
}

Node VideoUnit::AnswerValue(const std::string& answer) {
  if (answer.empty()) return kNil;
  Node list = core::ParseTextToList(L_, answer);
  // An answer such as "playing" becomes a word, and "0 0 320 240" a list of four.
  if (core::ListLength(L_, list) == 1) return core::ListFirst(L_, list);
  return list;
}

// Takes a command and, optionally, a list to run on notification. Index 0 of the value stack is
// the last input, so the command is at given - 1: index 0 when alone, index 1 when a list follows.
Node VideoUnit::Mci(std::uint8_t given) {
  if (given == 0) {
    core::SetError(L_, kErrNotEnoughInputs);
    return kNil;
  }
  if (given > 2) {
    core::SetError(L_, kErrTooManyInputs);
    return kNil;
  }
  // Stored before the command is sent, since the command may wait and its notification may arrive
  // during that wait.
  if (given == 2) notifyList_ = core::PeekValue(L_, 0);
  const std::string command = core::ValueToText(L_, core::PeekValue(L_, given - 1u));
  const MciResult r = mci_.Send(command, given == 2);
  if (MciFailed(r)) return kNil;
  return AnswerValue(r.answer);
}

// Accepts an empty list for the whole area, [x y] or [[x y]] for a corner alone, [x y w h] or [[x
// y] w h] for a corner and a size, and [x y [x y]] or [[x y] [x y]] for two corners. The result is
// in the parent's client coordinates for a child when there is a graphics world, otherwise in
// screen coordinates.
bool VideoUnit::Placement(Node placement, bool child, Placed& placed) {
  if (core::CheckList(L_, placement)) return false;
  core::Rooted guard(L_, placement);
  std::vector<Node> items;
  items.reserve(core::ListLength(L_, placement));
  for (Node c = placement; c != kNil && !core::IsEmptyList(L_, c); c = core::ListRest(L_, c)) {
    items.push_back(core::ListFirst(L_, c));
    // The vector is unknown to the collector, so each element is rooted as well.
    guard.Add(items.back());
  }
  // The area: the graphics bounds in the graphics window's client area, or
  // the screen.
  Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
  const graphics::GraphGeometry* g = nullptr;
  if (child && graphics::FindWorld(L_) != nullptr) {
    g = &graphics::World(L_).geometry;
    area = Rect{g->left, g->top, g->right, g->bottom};
  }
  // Graphics coordinates count from the origin with y upwards, client ones from the top left with
  // y downwards. With the origin at (200, 150), the point (10, 20) becomes (210, 130).
  auto toClient = [&](Point p) { return g != nullptr ? Point{p.x + g->originX, g->originY - p.y} : p; };
  auto bad = [&] {
    core::SetError(L_, kErrBadPlacement, placement);
    return false;
  };

  Point first;
  std::optional<Point> second;
  int w = 0, h = 0;
  bool sized = false;
  const std::size_t n = items.size();
  if (n == 0) {
    placed.first = {area.left, area.top};
    placed.second = Point{area.right, area.bottom};
    return true;
  }
  // The forms are tried in turn. A failed try may leave values in first or second, but a later
  // match overwrites them, and without a match the placement is refused.
  if (n == 2 && Coordinate(L_, items[0], first.x) && Coordinate(L_, items[1], first.y)) {
  } else if (n == 1 && Pair(L_, items[0], first)) {
  } else if (n == 4 && Coordinate(L_, items[0], first.x) && Coordinate(L_, items[1], first.y) &&
             Coordinate(L_, items[2], w) && Coordinate(L_, items[3], h)) {
    sized = true;
  } else if (n == 3 && Pair(L_, items[0], first) && Coordinate(L_, items[1], w) && Coordinate(L_, items[2], h)) {
    sized = true;
  } else if (n == 3 && Coordinate(L_, items[0], first.x) && Coordinate(L_, items[1], first.y) &&
             Pair(L_, items[2], second.emplace())) {
  } else if (n == 2 && Pair(L_, items[0], first) && Pair(L_, items[1], second.emplace())) {
  } else {
    return bad();
  }
  if (sized) {
    // Zero has no direction to extend in. Negative sizes are allowed and extend to the other side:
    // from 10, a width of 100 ends at 109 and one of -100 at -89.
    if (w == 0 || h == 0) return bad();
    second = Point{FarCorner(first.x, w), FarCorner(first.y, h)};
  }
  auto clip = [&](Point p) {
    // std::clamp needs its lower bound not to exceed the upper one, hence the max for an area
    // without extent.
    return Point{std::clamp(p.x, area.left, std::max(area.left, area.right)),
                 std::clamp(p.y, area.top, std::max(area.top, area.bottom))};
  };
  // Converted first, then clipped, because the area is in the same coordinates as the result.
  first = clip(toClient(first));
  if (second) {
    Point s = clip(toClient(*second));
    // Turning y over can put the second corner above the first, so the corners are sorted. With
    // the origin at (200, 150) and a large enough area, [0 0 100 50] gives (200, 150) and (299,
    // 101), stored as (200, 101) and (299, 150): 100 x 50 pixels.
    placed.first = {std::min(first.x, s.x), std::min(first.y, s.y)};
    placed.second = Point{std::max(first.x, s.x), std::max(first.y, s.y)};
  } else {
    placed.first = first;
    placed.second.reset();
  }
  return true;
}

// Opens the device first and builds the window around it, because the window's own size comes from
// the picture. The options are a style, a title and a placement, the last two optional. The value
// is the answer to the open command.
Node VideoUnit::OpenVideo() {
  Node device = core::PeekValue(L_, 2);
  Node aliasWord = core::PeekValue(L_, 1);
  Node options = core::PeekValue(L_, 0);
  Node styleOption = kNil;
  Node rest = kNil;
  core::Rooted inputs(L_, device, aliasWord, options, styleOption, rest);
  if (core::CheckName(L_, aliasWord)) return kNil;
  const std::string alias = core::WordText(L_, aliasWord);
  const MciResult opened = mci_.Send("open " + core::ValueToText(L_, device) + " alias " + alias, false);
  if (MciFailed(opened)) return kNil;
  Node answer = AnswerValue(opened.answer);
  core::Rooted guard(L_, answer);
  // Every failure from here on closes the device again.
  auto fail = [&] {
    mci_.Send("close " + alias, false);
    return kNil;
  };
  if (core::CheckList(L_, options)) return fail();
  // Without options the device stays open with no window; CloseVideo closes such a device by
  // command.
  if (core::IsEmptyList(L_, options)) return answer;

  // The answer is read as four integers, of which the last two are the width and height of the
  // picture; they become the client area of a window that is given no size.
  const MciResult where = mci_.Send("where " + alias + " destination", false);
  if (MciFailed(where)) return fail();
  int size[4];
  {
    std::vector<std::string> words;
    std::string rest = where.answer;
    std::size_t at = 0;
    while (at < rest.size()) {
      const std::size_t end = std::min(rest.find(' ', at), rest.size());
      if (end > at) words.push_back(rest.substr(at, end - at));
      at = end + 1;
    }
    bool good = words.size() == 4;
    for (int i = 0; good && i < 4; ++i) {
      try {
        std::size_t used = 0;
        size[i] = std::stoi(words[i], &used);
        // std::stoi stops quietly at the first character that is no digit, so "12x" would pass as
        // 12 without this check. Text with no number, or one out of range, throws.
        good = used == words[i].size();
      } catch (...) {
        good = false;
      }
    }
    if (!good) {
      core::SetError(L_, kErrMci, L_.emptyList);
      return fail();
    }
  }

  styleOption = core::ListFirst(L_, options);
  std::uint32_t style = 0;
  core::NumberRecord number;
  if (!core::IsList(L_, styleOption) && core::ParseNumber(L_, styleOption, number) && number.IsInteger()) {
    // A number is taken as the style bits themselves. The cast keeps the bit pattern, so a
    // negative number gives a style with the top bit set.
    style = static_cast<std::uint32_t>(number.IntegerValue());
  } else {
    const std::string name = core::IsWord(L_, styleOption) ? core::WordText(L_, styleOption) : std::string();
    bool found = false;
    for (const StyleName& s : kStyles) {
      // Keywords match in either case, by ASCII letters only.
      std::string upper = name;
      for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (upper == s.name) {
        style = s.style;
        found = true;
      }
    }
    if (!found) {
      core::SetError(L_, kErrBadPlacement, styleOption);
      return fail();
    }
  }
  style |= WS_VISIBLE | WS_CLIPSIBLINGS;
  // Decides the parent window and also whether the placement is read in graphics coordinates.
  const bool child = (style & WS_CHILD) != 0;
  const Point framed = FramedSize(style, size[2], size[3]);

  rest = core::ListRest(L_, options);
  std::string title;
  if (rest != kNil && !core::IsEmptyList(L_, rest)) {
    title = core::ValueToText(L_, core::ListFirst(L_, rest));
    rest = core::ListRest(L_, rest);
  }
  // Without a placement the window goes to 0, 0 in its framed size. The framed size is used
  // whenever there is no second corner.
  Placed placed{{0, 0}, std::nullopt};
  if (rest != kNil && !core::IsEmptyList(L_, rest) && !Placement(core::ListFirst(L_, rest), child, placed))
    return fail();
  const Rect rect = placed.second ? Rect{placed.first.x, placed.first.y, placed.second->x + 1, placed.second->y + 1}
                                  : Rect::FromSize(placed.first.x, placed.first.y, framed.x, framed.y);

  if (main_ == nullptr) {
    core::SetError(L_, kErrMci, L_.emptyList);
    return fail();
  }
  Window* parent = child ? static_cast<Window*>(&main_->Graphics()) : static_cast<Window*>(main_);
  auto* window = new TLogoMCIWindow(parent, title, style, rect, alias, mci_,
                                    [this](TLogoMCIWindow& w) { Unlink(w); });
  // The window deletes itself once destroyed, so the list holds plain pointers and each window
  // must leave it when it goes.
  window->DeleteOnDestroy();
  window->next = windows_;
  windows_ = window;
  if (!window->Create()) {
    window->Disown();
    Unlink(*window);
    core::SetError(L_, kErrMci, L_.emptyList);
    return fail();
  }
  // Comes after Create because the device is given the id of an existing window to draw in.
  const MciResult handed = mci_.Send("window " + alias + " handle " + std::to_string(window->Id()), false);
  if (MciFailed(handed)) {
    // The window would stay without a device to show: it goes, and as it
    // goes it closes the device.
    window->Destroy();
    // Returns without fail(), which would send a second close for the same alias.
    return kNil;
  }
  return answer;
}

Node VideoUnit::CloseVideo() {
  Node aliasWord = core::PeekValue(L_, 0);
  if (core::CheckName(L_, aliasWord)) return kNil;
  const std::string alias = core::WordText(L_, aliasWord);
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  for (TLogoMCIWindow* w = windows_; w != nullptr; w = w->next) {
    if (lower(w->Alias()) == lower(alias)) {
      // Destroying the window closes its device and unlinks it. The loop must stop here, as the
      // window may be deleted and its next pointer is no longer valid.
      w->Destroy();
      return kNil;
    }
  }
  // Reached for a device without a window, or an unknown alias. MciFailed is called for the error
  // it sets.
  MciFailed(mci_.Send("close " + alias, false));
  return kNil;
}

void VideoUnit::Unlink(TLogoMCIWindow& window) {
  // Walks the links rather than the windows, so the head needs no special case. A window that is
  // not in the list is ignored.
  for (TLogoMCIWindow** p = &windows_; *p != nullptr; p = &(*p)->next) {
    if (*p == &window) {
      *p = window.next;
      window.next = nullptr;
      return;
    }
  }
}

std::unique_ptr<MciInterpreter> MakeProgramMci(core::Interp& L, environment::TMainWindow* main) {
  MciInterpreter::Notifier notifier;
  if (main != nullptr) {
    // The notifier captures the id, not the window, and only posts. The handler runs later, when
    // the main window takes the message; the wake-up makes a waiting program look at its queue.
    const WindowId target = main->Id();
    notifier = [target](std::uint16_t status, std::uint16_t device) {
      PostMessage(target, MM_MCINOTIFY, status, device);
      WakeWaiters();
    };
  }
  core::Interp* interp = &L;
  // Asked during a wait; true ends it. A stop request becomes an error only if none is pending, so
  // the first error is kept. The interpreter must not outlive L or the main window, as both are
  // captured by pointer.
  auto waitBreak = [interp, main] {
    if (interp->host.StopRequested() && interp->errors.code == 0) core::SetError(*interp, core::kErrStopped);
    return interp->errors.code != 0 || (main != nullptr && main->Closing());
  };
  return std::make_unique<MciInterpreter>(&OpenMediaDevice, notifier, waitBreak);
}

}  // namespace kestrawn::video
