// The media command strings, the video primitives and their windows, and
// the notify list, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "core/data/DataDispatch.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/values/Words.h"
#include "core/workspace/Workspace.h"
#include "environment/video/MciInterpreter.h"
#include "environment/video/VideoUnit.h"
#include "environment/video/VideoWindow.h"
#include "core/values/Predicates.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/audio/WaveFile.h"
#include "platform/system/SystemMetrics.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::video {
namespace {

using environment::testing::OffscreenProgram;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// ---- the command strings over fake devices ----

// A device whose play ends when the test says so.
class FakeDevice final : public MciDevice {
 public:
  explicit FakeDevice(bool pictures) : pictures_(pictures) {}
  std::uint32_t Length() const override { return 1000; }
  std::uint32_t Position() const override { return position; }
  MciMode Mode() const override { return mode; }
  // No time passes in this device: the position stays at the start of the range and the callback
  // waits until End calls it or Halt drops it.
  void Play(std::uint32_t from, std::uint32_t to, std::function<void()> done) override {
    position = from;
    playTo = to;
    mode = MciMode::Playing;
    ended = std::move(done);
  }
  void Stop() override { Halt(MciMode::Stopped); }
  void Pause() override { Halt(MciMode::Paused); }
  void Seek(std::uint32_t p) override {
    Halt(MciMode::Stopped);
    position = p;
  }
  std::optional<PictureSize> VideoSize() const override {
    // A device without pictures answers nullopt, which the where command turns into
    // kMciNoPictures.
    return pictures_ ? std::optional<PictureSize>(PictureSize{160, 120}) : std::nullopt;
  }
  void SetWindow(platform::Window* w) override { window = w; }
  void SetDestination(const platform::Rect& r) override { destination = r; }
  platform::Rect Destination() const override { return destination; }
  void Repaint() override {}
  // The play reaches its end.
  void End() {
    // The callback is moved out first because Halt clears it, and it is called last so that it
    // sees a stopped device at its end position and may start another play.
    auto done = std::move(ended);
    Halt(MciMode::Stopped);
    position = playTo;
    if (done) done();
  }

  std::uint32_t position = 0;
  std::uint32_t playTo = 0;
  MciMode mode = MciMode::Stopped;
  std::function<void()> ended;
  platform::Window* window = nullptr;
  platform::Rect destination{0, 0, 160, 120};

 private:
  // Drops the waiting callback without calling it. A play that is cut short therefore reports
  // nothing from here, and the aborted notification has to come from the interpreter.
  void Halt(MciMode m) {
    ended = nullptr;
    mode = m;
  }
  bool pictures_;
};

// Runs an MciInterpreter over fake devices. The factory notes the type and file name of each
// device it is asked for, and each notification is kept as "status@device", so "1@2" is status 1
// for device 2.
class CommandStrings : public platform::testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("kestrawn-mci-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    // The interpreter looks for the file before it makes a device, so the files must exist. Their
    // content does not matter, as the fake device never reads it.
    for (const char* name : {"song.wav", "film.avi", "odd name.wav"}) std::ofstream(dir / name) << "x";
    mci = std::make_unique<MciInterpreter>(
        [this](const std::string& path, const std::string& type) -> std::unique_ptr<MciDevice> {
          opened.push_back(type + " " + std::filesystem::path(path).filename().string());
          auto d = std::make_unique<FakeDevice>(type != "waveaudio");
          // The interpreter owns the device. This plain pointer is good only until the device is
          // closed or the interpreter is destroyed.
          devices.push_back(d.get());
          return d;
        },
        [this](std::uint16_t status, std::uint16_t device) {
          notified.push_back(std::to_string(status) + "@" + std::to_string(device));
        },
        [] { return false; });
  }
  void TearDown() override {
    mci.reset();
    std::filesystem::remove_all(dir);
    QueueTest::TearDown();
  }
  std::string File(const char* name) { return (dir / name).string(); }
  // The answer, or "error N".
  std::string Send(const std::string& command, bool notify = false) {
    MciResult r = mci->Send(command, notify);
    return r.error != 0 ? "error " + std::to_string(r.error) : r.answer;
  }
  // Empties the record as it reads it, so each call gives only the notifications since the one
  // before.
  std::string Notified() {
    std::string s;
    for (const std::string& n : notified) s += (s.empty() ? "" : " ") + n;
    notified.clear();
    return s;
  }

  std::filesystem::path dir;
  std::unique_ptr<MciInterpreter> mci;
  std::vector<std::string> opened;
  std::vector<FakeDevice*> devices;
  std::vector<std::string> notified;
};

TEST_F(CommandStrings, EachCommandAnswersOrFailsWithItsOwnError) {
  const std::string song = File("song.wav");
  const std::string film = File("film.avi");
  struct Row {
    std::string command;
    std::string answer;
  } rows[] = {
      {"open " + song + " alias s", "1"},
      {"open " + film + " type avivideo alias F", "2"},
      {"open \"" + File("odd name.wav") + "\"", "3"},
      {"open " + song + " alias S", "error " + std::to_string(kMciAliasInUse)},
      {"open " + File("none.wav") + " alias n", "error " + std::to_string(kMciNoFile)},
      {"open cdaudio alias cd", "error " + std::to_string(kMciNotAFile)},
      {"open " + song + " alias", "error " + std::to_string(kMciMissingPart)},
      {"open " + song + " colour red", "error " + std::to_string(kMciBadPart)},
      {"open \"" + song, "error " + std::to_string(kMciBadQuotes)},
      {"status s length", "1000"},
      {"STATUS S MODE", "stopped"},
      {"status s time format", "milliseconds"},
      {"status s colour", "error " + std::to_string(kMciBadPart)},
      {"status s", "error " + std::to_string(kMciMissingPart)},
      {"play s from 200 to 300", ""},
      {"status s mode", "playing"},
      {"status s position", "200"},
      {"play s from 900 to 100", "error " + std::to_string(kMciOutOfRange)},
      {"play s to 1001", "error " + std::to_string(kMciOutOfRange)},
      {"pause s", ""},
      {"status s mode", "paused"},
      {"seek s to end", ""},
      {"status s position", "1000"},
      {"seek s to 1200", "error " + std::to_string(kMciOutOfRange)},
      {"set s time format ms", ""},
      {"set s time format frames", "error " + std::to_string(kMciBadPart)},
      {"where s destination", "error " + std::to_string(kMciNoPictures)},
      {"where f destination", "0 0 160 120"},
      {"put f destination at 10 20 80 60", ""},
      {"where f destination", "10 20 80 60"},
      {"where f source", "0 0 160 120"},
      {"window f handle 999999", "error " + std::to_string(kMciNoWindow)},
      {"update f paint hdc 0", ""},
      {"realize f background", ""},
      {"close s", ""},
      {"status s mode", "error " + std::to_string(kMciNotOpen)},
      {"eject f", "error " + std::to_string(kMciUnknownCommand)},
      {"", "error " + std::to_string(kMciUnknownCommand)},
      {"close all", ""},
      {"status f mode", "error " + std::to_string(kMciNotOpen)},
  };
  // The rows share one interpreter and must run in this order, as many depend on what earlier ones
  // left. Seeking to the end gives the position 1000, and "close s" makes the next status fail.
  // Aliases ignore case: "alias S" collides with s, and the device opened as F answers to f.
  for (const Row& r : rows) EXPECT_EQ(Send(r.command), r.answer) << r.command;
  // Only three devices were ever made: the opens that failed were turned down before the factory
  // was called. The two wave files were opened without a type and still came through as waveaudio.
  EXPECT_EQ(opened, (std::vector<std::string>{"waveaudio song.wav", "avivideo film.avi", "waveaudio odd name.wav"}));
  EXPECT_EQ(Notified(), "");
  // The loop counts through the error numbers, so they must stay consecutive from
  // kMciUnknownCommand to kMciBadQuotes, and a new one in between needs a text.
  for (std::uint32_t e = kMciUnknownCommand; e <= kMciBadQuotes; ++e) EXPECT_FALSE(MciErrorText(e).empty()) << e;
}

TEST_F(CommandStrings, APlayNotificationEndsSuccessfulSupersededOrAborted) {
  ASSERT_EQ(Send("open " + File("song.wav") + " alias s"), "1");
  // Refers to a device the interpreter owns, so it must not be used after the "close s" at the end
  // of the loop below.
  FakeDevice& d = *devices[0];
  // Without a window to notify, notify asks for nothing.
  Send("play s notify", false);
  d.End();
  EXPECT_EQ(Notified(), "");

  Send("play s notify", true);
  EXPECT_EQ(Notified(), "");
  d.End();
  EXPECT_EQ(Notified(), "1@1");
  Send("play s from 0 notify", true);
  Send("play s from 0 notify", true);
  // The second play took the place of the first, whose notification comes at once as superseded.
  // The second one is still waiting and reports 1 when it ends.
  EXPECT_EQ(Notified(), "2@1");
  d.End();
  EXPECT_EQ(Notified(), "1@1");
  // Each of these commands ends the waiting play without asking for a notification itself, which
  // makes the play aborted, not superseded. "close s" must stay last, since the open after the
  // loop needs the alias free again.
  for (const char* cut : {"stop s", "pause s", "seek s to 0", "play s from 0", "close s"}) {
    // While s is still open this fails with the alias in use, and the answer is ignored. Failed
    // opens use up no device number, so the next successful one is device 2.
    Send("open " + File("song.wav") + " alias s");
    Send("play s from 0 notify", true);
    Send(cut, false);
    // Only the first notification's status is compared, whatever the device number.
    EXPECT_EQ(Notified().substr(0, 2), "4@") << cut;
  }
  // A later command that asks for a notification supersedes the waiting
  // one and is notified itself once it has run; a failing one is not.
  ASSERT_EQ(Send("open " + File("song.wav") + " alias s"), "2");
  Send("play s from 0 notify", true);
  EXPECT_EQ(Send("status s mode notify", true), "playing");
  // The order matters: first the waiting play is superseded (2@2), then the status command reports
  // its own success (1@2).
  EXPECT_EQ(Notified(), "2@2 1@2");
  EXPECT_EQ(Send("status s colour notify", true), "error " + std::to_string(kMciBadPart));
  // Nothing was waiting any more, so a failed command adds no notification of its own, not even a
  // failure.
  EXPECT_EQ(Notified(), "");
}

TEST(Notifications, SuccessfulAndAbortedPlaysRunTheListSupersededAndFailedOnesDoNot) {
  EXPECT_TRUE(NotificationRunsList(kNotifySuccessful));
  EXPECT_TRUE(NotificationRunsList(kNotifyAborted));
  EXPECT_FALSE(NotificationRunsList(kNotifySuperseded));
  EXPECT_FALSE(NotificationRunsList(kNotifyFailure));
}

// ---- the primitives in the windowed program ----

// Records the commands and answers them as a video device of 160 x 120
// would; a command that begins with [failing] fails.
class FakeSender final : public MciSender {
 public:
  MciResult Send(std::string_view command, bool notify) override {
    // The " +" marks a command sent with the request to notify, so that the tests can compare both
    // in one string.
    commands.push_back(std::string(command) + (notify ? " +" : ""));
    // The test for an empty prefix is needed, because an empty prefix would match, and so fail,
    // every command.
    if (!failing.empty() && command.substr(0, failing.size()) == failing) return MciResult{kMciNotOpen, {}};
    if (command.substr(0, 5) == "open ") return MciResult{0, "7"};
    if (command.substr(0, 6) == "where ") return MciResult{0, whereAnswer};
    if (command.substr(0, 7) == "status ") return MciResult{0, statusAnswer};
    // An empty result has error 0 and no answer, which is how commands such as play, window and
    // close succeed.
    return {};
  }
  std::string Take() {
    std::string s;
    for (const std::string& c : commands) s += (s.empty() ? "" : " | ") + c;
    commands.clear();
    return s;
  }
  std::vector<std::string> commands;
  std::string failing;
  std::string whereAnswer = "0 0 160 120";
  std::string statusAnswer;
};

class VideoPrimitives : public OffscreenProgram<environment::testing::PrintingHost> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    pumpAfterRun = true;
    EnterPrimitives();
    unit = std::make_unique<VideoUnit>(*L, main.get(), sender);
    // Taken once the unit is built, so that roots added by its constructor count as part of the
    // starting state.
    L->savedRootCount = L->roots.Count();
  }
  void TearDown() override {
    // The unit was given the workspace and the main window, so it goes before the base class takes
    // those down.
    unit.reset();
    OffscreenProgram::TearDown();
  }
  // Runs the line, which must succeed, and returns only what that line wrote. Carriage returns are
  // dropped, so expected texts end in a plain "\n".
  std::string Printed(std::string_view line) {
    host->written.clear();
    EXPECT_EQ(Run(line), 0) << line;
    std::string s;
    for (char c : host->written)
      if (c != '\r') s += c;
    return s;
  }
  // The error's datum as Logo would print it, so a list shows its brackets and an empty list gives
  // "[]".
  std::string Datum() {
    core::BeginStringOutput(*L);
    core::PrintValue(*L, L->errors.datum);
    return core::EndStringOutput(*L);
  }
  // Counts through the window tree and not through the unit's own list, so a window that was
  // unlinked but never destroyed is still found. Both parents are searched, as child windows
  // belong to the graphics window and the others to the main window.
  int VideoWindowsAlive() {
    int n = 0;
    for (platform::Window* parent : {static_cast<platform::Window*>(main.get()), static_cast<platform::Window*>(graphics)})
      for (platform::Window* w : parent->Children())
        if (dynamic_cast<TLogoMCIWindow*>(w) != nullptr && w->IsCreated()) ++n;
    return n;
  }

  FakeSender sender;
  std::unique_ptr<VideoUnit> unit;
};

TEST_F(VideoPrimitives, OpenvideoAndClosevideoSendTheirCommandsInOrder) {
  EXPECT_EQ(Printed("print openvideo \"film.avi \"v [child]"), "7\n");
  TLogoMCIWindow* w = unit->Windows();
  ASSERT_NE(w, nullptr);
  // What the window sends as it is shown and painted follows.
  const std::string commands = sender.Take();
  const std::string opening = "open film.avi alias v | where v destination | window v handle " + std::to_string(w->Id());
  // The handle sent is the window's Id, so the window must exist before its command goes out. Only
  // the beginning is compared, since commands from showing and painting come after it.
  EXPECT_EQ(commands.substr(0, opening.size()), opening);
  EXPECT_EQ(w->GetWindowClass().name, "LogoMCIWindow");
  EXPECT_EQ(w->Parent(), graphics);
  EXPECT_TRUE(w->IsVisible());

  ASSERT_EQ(Run("closevideo \"V"), 0);
  EXPECT_EQ(unit->Windows(), nullptr);
  // The window was opened as v and closed as V: the match ignores case, and the command carries
  // the lower-case name.
  EXPECT_EQ(sender.Take(), "close v");
  EXPECT_EQ(VideoWindowsAlive(), 0);

  // Without a window closevideo still closes the device.
  ASSERT_EQ(Run("closevideo \"w"), 0);
  EXPECT_EQ(sender.Take(), "close w");
  sender.failing = "close";
  EXPECT_EQ(Run("closevideo \"w"), 0x0030);
  // The interpreter's message for the error number becomes the datum, as a list of its words.
  EXPECT_EQ(Datum(), "[" + MciErrorText(kMciNotOpen) + "]");
  sender.Take();

  // An empty options list opens the device and makes no window.
  sender.failing.clear();
  EXPECT_EQ(Printed("print openvideo [film.avi type avivideo] \"v []"), "7\n");
  // With a list as the first input, the words after the file name go between it and the alias. No
  // where or window command follows, because there is no window to place.
  EXPECT_EQ(sender.Take(), "open film.avi type avivideo alias v");
  EXPECT_EQ(unit->Windows(), nullptr);
}

TEST_F(VideoPrimitives, AFailedWindowHandleClosesTheDeviceAndLeavesNoWindow) {
  // The open and the where command succeed and the window command fails, so by then there is both
  // a device and a window to undo.
  sender.failing = "window ";
  EXPECT_EQ(Run("print openvideo \"film.avi \"v [overlap [A film]]"), 0x0030);
  EXPECT_EQ(unit->Windows(), nullptr);
  EXPECT_EQ(VideoWindowsAlive(), 0);
  const std::string commands = sender.Take();
  EXPECT_EQ(commands.substr(0, commands.find(" | window")), "open film.avi alias v | where v destination");
  EXPECT_EQ(commands.substr(commands.rfind(" | ")), " | close v");
  // The first and the last "close v" are the same one, so the device is closed exactly once even
  // though the window goes away as well.
  EXPECT_EQ(commands.find("close v"), commands.rfind("close v"));

  // The other failures after the open close the device too.
  sender.failing.clear();
  const struct {
    const char* line;
    std::uint16_t error;
  } rows[] = {
      {"print openvideo \"f \"v \"child", 0x0602},
      {"print openvideo \"f \"v [wobbly]", 0x0C02},
      {"print openvideo \"f \"v [child [] [1 2 3]]", 0x0C02},
      {"print openvideo \"f \"v [child [] [0 0 0 10]]", 0x0C02},
      {"print openvideo \"f \"v [child [] [0 20000]]", 0x0C02},
      {"print openvideo \"f \"v [child [] \"x]", 0x0602},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Run(r.line), r.error) << r.line;
    // The rows fail at different points after the open, so the commands in between differ. What
    // they share is that the last one closes the device.
    EXPECT_EQ(sender.commands.back(), "close v") << r.line;
    sender.Take();
  }
  // Three numbers are not a rectangle. The where command itself succeeds, so there is no
  // interpreter message and the datum is an empty list.
  sender.whereAnswer = "0 0 160";
  EXPECT_EQ(Run("print openvideo \"f \"v [child]"), 0x0030);
  EXPECT_EQ(Datum(), "[]");
  EXPECT_EQ(sender.commands.back(), "close v");
  EXPECT_EQ(Run("print openvideo \"f (word) [child]"), 0x0402);
  EXPECT_EQ(Run("print openvideo \"f [v] [child]"), 0x0802);
  EXPECT_EQ(VideoWindowsAlive(), 0);
}

TEST_F(VideoPrimitives, PlacementsInTurtleCoordinatesAndOnTheScreen) {
  const graphics::GraphGeometry g = graphics::World(*L).geometry;
  const int b = platform::GetSystemMetrics(platform::SM_CXBORDER);
  const int cap = platform::GetSystemMetrics(platform::SM_CYCAPTION);
  const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
  // A child's place is in turtle coordinates, where y grows upwards. Edges count the corner
  // pixels: [0 0 100 50] fills 50 rows up from the origin's row, from originY - 49 to originY + 1
  // exclusive. The corners 10 10 and [-10 -10] span 21 pixels each way, from -10 to 11. Far
  // corners are cut to the graphics area. Other windows use screen pixels with y downwards, so 30
  // 40 60 70 ends at 30 + 60 = 90 and 40 + 70 = 110.
  struct Row {
    std::string options;
    platform::Rect rect;
  } rows[] = {
      {"[child]", {0, 0, 160, 120}},
      {"[child [] [0 0]]", platform::Rect::FromSize(g.originX, g.originY, 160, 120)},
      {"[child [] [[10 20]]]", platform::Rect::FromSize(g.originX + 10, g.originY - 20, 160, 120)},
      {"[childborder [] [0 0]]", platform::Rect::FromSize(g.originX, g.originY, 160 + 2 * b, 120 + 2 * b)},
      {"[childcap [] [0 0]]", platform::Rect::FromSize(g.originX, g.originY, 160 + 2 * b, 120 + 2 * b + cap - b)},
      {"[child [] [0 0 100 50]]", {g.originX, g.originY - 49, g.originX + 100, g.originY + 1}},
      {"[child [] [[0 0] -100 -50]]", {g.originX - 99, g.originY, g.originX + 1, g.originY + 50}},
      {"[child [] [10 10 [-10 -10]]]", {g.originX - 10, g.originY - 10, g.originX + 11, g.originY + 11}},
      {"[child [] [[-10000 10000] [10000 -10000]]]", {g.left, g.top, g.right + 1, g.bottom + 1}},
      {"[child []]", {0, 0, 160, 120}},
      {"[child [] []]", {g.left, g.top, g.right + 1, g.bottom + 1}},
      {"[oversize [] [30 40]]", platform::Rect::FromSize(30, 40, 160 + 2 * frame, 120 + 2 * frame)},
      {"[268435456 [] [30 40 60 70]]", {30, 40, 90, 110}},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(Run("ignore openvideo \"f \"v " + r.options), 0) << r.options;
    TLogoMCIWindow* w = unit->Windows();
    ASSERT_NE(w, nullptr) << r.options;
    const platform::Rect got = w->WindowRect();
    EXPECT_EQ(std::vector<int>({got.left, got.top, got.right, got.bottom}),
              std::vector<int>({r.rect.left, r.rect.top, r.rect.right, r.rect.bottom}))
        << r.options;
    // rfind with position 0 only tests how the string begins, so child, childborder and childcap
    // all expect the graphics window as parent, and every other option the main window.
    EXPECT_EQ(w->Parent(), r.options.rfind("[child", 0) == 0 ? static_cast<platform::Window*>(graphics)
                                                              : static_cast<platform::Window*>(main.get()))
        << r.options;
    ASSERT_EQ(Run("closevideo \"v"), 0);
  }
  // The title is the second option.
  ASSERT_EQ(Run("ignore openvideo \"f \"v [overlap [A film]]"), 0);
  EXPECT_EQ(unit->Windows()->Text(), "A film");
  // Windows are listed newest first.
  ASSERT_EQ(Run("ignore openvideo \"f \"w [child]"), 0);
  EXPECT_EQ(unit->Windows()->Alias(), "w");
  // The unit links its windows through next, and a new one goes in at the head.
  EXPECT_EQ(unit->Windows()->next->Alias(), "v");
}

TEST_F(VideoPrimitives, MciAnswersAsAWordAListOrNothing) {
  sender.statusAnswer = "playing";
  EXPECT_EQ(Printed("show mci [status v mode]"), "playing\n");
  sender.statusAnswer = "0 0 160 120";
  // An answer of several words comes back as a list, a single word as a word, and an empty answer
  // as no output at all, so the bare mci below prints nothing.
  EXPECT_EQ(Printed("show mci [status v anything]"), "[0 0 160 120]\n");
  sender.statusAnswer.clear();
  EXPECT_EQ(Printed("mci [status v mode]"), "");
  EXPECT_EQ(Printed("(mci [play v notify] [print \"done])"), "");
  // Only the call that was given a notify list asks for a notification. The list itself has not
  // run, because this sender never reports the end of a play.
  EXPECT_EQ(sender.Take(), "status v mode | status v anything | status v mode | play v notify +");
  EXPECT_EQ(Run("(mci)"), 0x0007);
  EXPECT_EQ(Run("(mci [a] [b] [c])"), 0x0011);
  sender.failing = "play";
  EXPECT_EQ(Run("mci \"play"), 0x0030);
  EXPECT_EQ(Datum(), "[" + MciErrorText(kMciNotOpen) + "]");
}

// The real interpreter plays a wave file made here; its notification runs
// the notify list once, when the clip ends.
class NotifiedClip : public VideoPrimitives {
 protected:
  // Replaces the unit built on the fake sender with one on the real interpreter, then writes the
  // clip and stores its path as the value of the Logo word clip.
  void SetUp() override {
    VideoPrimitives::SetUp();
    unit.reset();
    real = MakeProgramMci(*L, main.get());
    unit = std::make_unique<VideoUnit>(*L, main.get(), *real);
    clip = std::filesystem::temp_directory_path() / "kestrawn-notified-clip.wav";
    platform::audio::WaveSound sound;
    sound.sampleRate = 8000;
    // 1600 bytes are 800 samples, a tenth of a second at 8000 a second. The length of 100 that the
    // test expects comes from here.
    sound.data.assign(2 * 8000 / 10, 0);  // 100 ms of 16-bit silence
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything opens it.
    std::ofstream(clip, std::ios::binary) << platform::audio::EncodeWave(sound);
    core::Node path = core::MakeTextWord(*L, clip.string());
    // Interning the word below can allocate, so the path has to be rooted until it is stored in
    // the word's record.
    core::Rooted guard(*L, path);
    core::Node record = core::InternWord(*L, "clip");
    core::At<core::WordRecord>(*L, record)->value = path;
  }
  void TearDown() override {
    // The unit holds a reference to the interpreter, so it must go first. The file is removed only
    // after the interpreter and its device are gone.
    unit.reset();
    real.reset();
    std::filesystem::remove(clip);
    VideoPrimitives::TearDown();
  }
  std::unique_ptr<MciInterpreter> real;
  std::filesystem::path clip;
};

TEST_F(NotifiedClip, TheNotifyListRunsOnceAtTheEndOfTheClip) {
  ASSERT_EQ(Run("make \"n 0"), 0);
  // The command is put together with sentence so that the path comes from :clip and never has to
  // pass through the reader as typed text.
  ASSERT_EQ(Printed("print mci (sentence \"open :clip \"type \"waveaudio \"alias \"c)"), "1\n");
  EXPECT_EQ(Printed("print mci [status c length]"), "100\n");
  ASSERT_EQ(Run("(mci [play c notify] [make \"n :n + 1])"), 0);
  // The play command returns while the clip is still sounding, so the list has not run yet.
  EXPECT_EQ(Printed("print :n"), "0\n");
  ASSERT_EQ(Run("wait 400"), 0);
  EXPECT_EQ(Printed("print :n"), "1\n");
  // The clip is long over. This second wait would show a list that ran twice.
  ASSERT_EQ(Run("wait 200"), 0);
  EXPECT_EQ(Printed("print :n"), "1\n");
  EXPECT_EQ(Printed("print mci [status c mode]"), "stopped\n");

  // A superseded play does not run the list; the one that superseded it
  // runs it at its end.
  ASSERT_EQ(Run("(mci [play c from 0 notify] [make \"n :n + 10])"), 0);
  // Each list adds a different power of ten, so the total tells which ones ran: 1 + 100 = 101
  // means that the superseded list, which would have added 10, did not.
  ASSERT_EQ(Run("(mci [play c from 0 notify] [make \"n :n + 100])"), 0);
  ASSERT_EQ(Run("wait 20"), 0);
  // 20 ms is time enough to handle the superseded notification but well short of the second play's
  // 100 ms, so neither list may have added anything.
  EXPECT_EQ(Printed("print :n"), "1\n");
  ASSERT_EQ(Run("wait 400"), 0);
  EXPECT_EQ(Printed("print :n"), "101\n");

  // A play cut short by stop runs it as aborted.
  ASSERT_EQ(Run("(mci [play c from 0 notify] [make \"n :n + 1000])"), 0);
  ASSERT_EQ(Run("mci [stop c]"), 0);
  ASSERT_EQ(Run("wait 50"), 0);
  EXPECT_EQ(Printed("print :n"), "1101\n");
  // The unit lets go of the list once it has run, so a later notification could not run it again.
  EXPECT_TRUE(core::IsEmptyList(*L, unit->NotifyList()));
  ASSERT_EQ(Run("mci [close c]"), 0);
}

// A list that fails while the prompt waits is reported at once, so that the
// line being typed still runs.
TEST_F(NotifiedClip, AFailingListAtThePromptIsReportedAndLeavesNoError) {
  ASSERT_EQ(Printed("print mci (sentence \"open :clip \"type \"waveaudio \"alias \"c)"), "1\n");
  ASSERT_EQ(Run("(mci [play c notify] [print :nosuch])"), 0);
  // From here the program counts as waiting at the prompt, so no running Logo line is there to
  // pick up the list's error.
  main->SetRunState(core::RunState::Idle);
  host->written.clear();
  // No Logo wait is running, so the test handles events itself, for four times the length of the
  // clip. WaitForEvents gets the same end time, so the loop cannot hang when nothing happens.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < end) {
    platform::WaitForEvents(end);
    platform::PumpPendingMessages();
  }
  // The error has been written out and cleared. A code left standing here would belong to the next
  // line run.
  EXPECT_EQ(L->errors.code, 0);
  EXPECT_NE(host->written.find("nosuch"), std::string::npos) << host->written;
  main->SetRunState(core::RunState::None);
}

// ---- the note flag and the close ----

TEST_F(VideoPrimitives, TheMainWindowRefusesToCloseWhileANoteSounds) {
  bool refusedDuringRest = false;
  // Fires from inside the play below, which handles events while it sounds. The lambda refers to a
  // local, which is fine because it runs before the test returns, as the check on
  // refusedDuringRest shows.
  QTimer::singleShot(100, [&] { refusedDuringRest = L->sound.notePlaying && !main->CanClose(); });
  ASSERT_EQ(Run("play [P]"), 0);
  EXPECT_TRUE(refusedDuringRest);
  // The flag is down again once play returns, so the refusal lasts only as long as the sound does.
  EXPECT_FALSE(L->sound.notePlaying);
}

}  // namespace
}  // namespace kestrawn::video
