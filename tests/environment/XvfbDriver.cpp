// Drives the real kestrawn executable on an X display (run under xvfb-run):
// starts it, waits for its window to take the keyboard, types a line that
// prints, checks that the command window's pixels changed, types a drawing
// command and waits for pen pixels in the graphics window above it, starts
// a second copy without -M and answers its notice with Enter, which must
// end that copy by itself with exit code 0, starts a run that would last
// for hours and stops it with Ctrl+Pause (Break), then types bye and
// expects the program to end with exit code 0.
//
// Nothing here waits a fixed time: every step polls for what it waits for,
// with a generous deadline, so a slow machine only makes the test slower.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The one call of the XTest extension used here (libXtst).
extern "C" int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool press, unsigned long delay);

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(60);

pid_t child = 0;
pid_t second = 0;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "xvfb driver: %s\n", what);
  if (child > 0) kill(child, SIGKILL);
  if (second > 0) kill(second, SIGKILL);
  std::_Exit(1);
}

pid_t Start(const char* program, const char* option) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, option, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  return pid;
}

// Polls [ready] until it answers true or the deadline passes.
void WaitFor(const char* what, const std::function<bool()>& ready) {
  const auto end = Clock::now() + kDeadline;
  while (!ready()) {
    if (Clock::now() > end) Fail(what);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

Window FindNamed(Display* d, Window w, const char* name) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title != nullptr) {
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindNamed(d, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

// The process that made a window, from the property the toolkit sets; 0
// when it has none.
long WindowPid(Display* d, Window w) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    if (format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  return pid;
}

// A viewable window of the process [pid] named [name], or 0.
Window FindShownOf(Display* d, Window w, const char* name, pid_t pid) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title != nullptr) {
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    XWindowAttributes a;
    if (match && WindowPid(d, w) == pid && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindShownOf(d, children[i], name, pid);
  if (children != nullptr) XFree(children);
  return found;
}

bool IsWithin(Display* d, Window w, Window ancestor) {
  while (w != 0 && w != PointerRoot) {
    if (w == ancestor) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    if (parent == root) return w == ancestor;
    w = parent;
  }
  return false;
}

void Type(Display* d, const std::string& text) {
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  for (char c : text) {
    KeySym sym = NoSymbol;
    bool shifted = false;
    switch (c) {
      case '\n': sym = XK_Return; break;
      case ' ': sym = XK_space; break;
      case '"': sym = XK_quotedbl; shifted = true; break;
      case '[': sym = XK_bracketleft; break;
      case ']': sym = XK_bracketright; break;
      default: {
        const char name[2] = {c, 0};
        sym = XStringToKeysym(name);
      }
    }
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) Fail("a character has no key");
    if (shifted) XTestFakeKeyEvent(d, shift, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    if (shifted) XTestFakeKeyEvent(d, shift, False, 0);
    XSync(d, False);
  }
}

// The pixels of the rows [top, top + height) of the window, or nothing when
// the window cannot be read yet.
std::vector<unsigned long> Rows(Display* d, Window w, int top, int height) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || height <= 0) return {};
  XImage* image = XGetImage(d, w, 0, top, a.width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<unsigned long> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < a.width; ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

// The pixels of the bottom strip of the window, where the command window is.
std::vector<unsigned long> BottomStrip(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width < 10 || a.height < 10) return {};
  const int height = std::min(a.height, 120);
  return Rows(d, w, a.height - height, height);
}

// The pixels of the band above the command window, where the graphics
// window shows the turtle's drawing: everything below the menu bar and the
// button bar (whose buttons change their pictures during a run) and above
// the bottom strip that BottomStrip reads.
std::vector<unsigned long> GraphicsBand(Display* d, Window w) {
  XWindowAttributes a;
  constexpr int kTop = 90, kBottom = 120;
  if (!XGetWindowAttributes(d, w, &a) || a.width < 10 || a.height < kTop + kBottom + 10) return {};
  return Rows(d, w, kTop, a.height - kTop - kBottom);
}

// How many black pixels [pixels] holds. Counts, not pixel by pixel
// differences, are compared: the window may still change its size between
// two reads.
int BlackPixels(const std::vector<unsigned long>& pixels) {
  int count = 0;
  for (unsigned long p : pixels) count += (p & 0xFFFFFF) == 0;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: environment_xvfb_driver <kestrawn>");
  // The copies find each other by the lock in the runtime directory: one of
  // their own, so that no other copy on the machine takes part.
  char runtime[] = "/tmp/kestrawn-xvfb-XXXXXX";
  if (mkdtemp(runtime) == nullptr) Fail("no runtime directory");
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  child = Start(argv[1], "-M");
  Display* d = nullptr;
  WaitFor("no X display", [&] { return (d = XOpenDisplay(nullptr)) != nullptr; });
  // A window may not be viewable yet when it is focused or read: the X error
  // is ignored and the poll asks again, instead of Xlib ending the driver.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window main = 0;
  WaitFor("the main window never appeared", [&] { return (main = FindNamed(d, DefaultRootWindow(d), "Kestrawn")) != 0; });
  auto focus = [&](const char* what) {
    WaitFor(what, [&] {
      Window focused = 0;
      int revert = 0;
      XGetInputFocus(d, &focused, &revert);
      if (IsWithin(d, focused, main)) return true;
      XSetInputFocus(d, main, RevertToParent, CurrentTime);
      XSync(d, False);
      return false;
    });
  };
  focus("the main window never took the keyboard");

  // Wait until the command window has painted its greeting and holds still.
  std::vector<unsigned long> before;
  auto settle = [&](const char* what) {
    WaitFor(what, [&] {
      std::vector<unsigned long> now = BottomStrip(d, main);
      const bool still = !now.empty() && now == before;
      before = std::move(now);
      return still;
    });
  };
  settle("the command window never settled");
  Type(d, "print \"Kestrawn\n");
  WaitFor("the typed line never showed", [&] { return BottomStrip(d, main) != before; });
  // The next line is typed at the prompt, as a user would, once the output
  // has come and the command window holds still again.
  settle("the command window never settled after the line ran");

  // Thirty-six lines of 100 pixels from the canvas's centre: a star of some
  // thousands of black pen pixels on the white canvas. Without a window
  // manager the main window keeps its first size, and the command window may
  // then cover the star's lower half; its upper half is still far more than
  // the few hundred pixels asked for.
  const std::vector<unsigned long> blank = GraphicsBand(d, main);
  if (blank.empty()) Fail("the graphics window could not be read");
  const int blackBefore = BlackPixels(blank);
  // A run long enough for the run indicator swaps the menu bar, and without
  // a window manager the X focus may not come back by itself.
  focus("the main window lost the keyboard after the first line");
  Type(d, "repeat 36 [fd 100 rt 170]\n");
  WaitFor("the drawing never showed in the graphics window",
          [&] { return BlackPixels(GraphicsBand(d, main)) - blackBefore >= 400; });

  // A second copy without -M shows its notice and ends once it is answered.
  second = Start(argv[1], nullptr);
  Window notice = 0;
  WaitFor("the second copy showed no notice", [&] {
    return (notice = FindShownOf(d, DefaultRootWindow(d), "Kestrawn", second)) != 0;
  });
  WaitFor("the notice never took the keyboard", [&] {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(d, &focused, &revert);
    if (IsWithin(d, focused, notice)) return true;
    XSetInputFocus(d, notice, RevertToParent, CurrentTime);
    XSync(d, False);
    return false;
  });
  Type(d, "\n");
  int secondStatus = 0;
  WaitFor("the second copy did not end after its notice was answered",
          [&] { return waitpid(second, &secondStatus, WNOHANG) == second; });
  second = 0;
  if (!WIFEXITED(secondStatus) || WEXITSTATUS(secondStatus) != 0) Fail("the second copy ended with a failure");

  // A run that only a stop ends; once the run indicator has replaced the
  // menu bar, it surely runs, and Ctrl+Pause stops it: the menu bar comes
  // back, which it would otherwise do only after minutes.
  focus("the main window did not take the keyboard back");
  settle("the command window never settled before the long run");
  const std::vector<unsigned long> menuBar = Rows(d, main, 0, 18);
  if (menuBar.empty()) Fail("the menu bar could not be read");
  Type(d, "repeat 2000000000 [ignore 1]\n");
  WaitFor("the run indicator never replaced the menu bar", [&] {
    std::vector<unsigned long> now = Rows(d, main, 0, 18);
    return !now.empty() && now.size() == menuBar.size() && now != menuBar;
  });
  focus("the main window lost the keyboard during the long run");
  const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode pause = XKeysymToKeycode(d, XK_Pause);
  if (control == 0 || pause == 0) Fail("the keymap has no Ctrl or Pause key");
  XTestFakeKeyEvent(d, control, True, 0);
  XTestFakeKeyEvent(d, pause, True, 0);
  XTestFakeKeyEvent(d, pause, False, 0);
  XTestFakeKeyEvent(d, control, False, 0);
  XSync(d, False);
  WaitFor("Ctrl+Pause did not stop the run", [&] { return Rows(d, main, 0, 18) == menuBar; });
  // What is typed during a run is dropped at the stop; bye comes after it.
  focus("the main window lost the keyboard after the stop");
  Type(d, "bye\n");
  int status = 0;
  WaitFor("the program did not end after bye", [&] { return waitpid(child, &status, WNOHANG) == child; });
  child = 0;
  XCloseDisplay(d);
  rmdir(runtime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the program ended with a failure");
  return 0;
}
