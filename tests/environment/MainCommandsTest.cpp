// The main window's commands on Qt's offscreen platform: what each command
// does in each run state, the menu items, keys and buttons that the user can
// reach, the button bar, the screen sizes, the project commands and the
// demonstration browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/extensions/Extensions.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/project/Project.h"
#include "core/reader/Reader.h"
#include "core/workspace/Workspace.h"
#include "environment/MainWindow.h"
#include "environment/ProgramBitmaps.h"
#include "environment/ProjectWindows.h"
#include "environment/dialogs/DemoBrowser.h"
#include "graphics/World.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/common/CommonDialogIds.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"
#include "tests/environment/OffscreenProgram.h"
#include "tests/environment/WindowScript.h"
#include "tests/extensions/LibraryDir.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using core::RunState;

// Sends the main window command, timer and mouse messages, then reads back the workspace, canvas,
// menu, buttons and text queue to see what changed. The fixture installs its own beep sink, dialog
// hook and project file chooser, so beeps are counted, dialogs are recorded and closed, and file
// names come from a variable. A command runs through to the end of its dialogs before Command
// returns, so a test sets the run state, answer and chosenFile first and checks afterwards. Two
// derived fixtures build on the same setup: one compares canvases through the clipboard, the other
// writes a directory of sample projects for the browser.
[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class MainCommandsTest : public testing::OffscreenProgram<testing::PrintingHost> {
 protected:
  // The base setup comes first because L and main are used right after it. The root count is taken
  // once the primitives are entered, so any roots they add lie within the saved count. The beep
  // sink and the dialog hook capture this fixture, so the previous ones are kept for TearDown to
  // put back.
  void SetUp() override {
    OffscreenProgram::SetUp();
    EnterPrimitives();
    L->savedRootCount = L->roots.Count();
    oldBeep_ = SetBeepSink([this](int) { ++beeps; });
    // Every dialog that opens is recorded and cancelled, unless the test
    // answers it.
    oldHook_ = SetDialogTestHook([this](Dialog& d) {
      // The cast is unchecked: it holds as long as each dialog opened under this hook is a
      // TemplateDialog. The name is recorded before answer runs, so a test can see the order in
      // which dialogs opened. An answer that merely reads texts, or whose OK was refused, leaves
      // the dialog open, and the IDCANCEL then ends it, so no test waits for a user.
      auto& t = static_cast<TemplateDialog&>(d);
      opened.push_back(t.Template().name);
      if (answer) answer(t);
      if (!d.Ended()) t.PressButton(IDCANCEL);
    });
    // An empty chosenFile plays the user who cancels the file dialog. The question is recorded in
    // asked even then, true for a save and false for a load, so a test can count questions without
    // writing a file.
    main->SetProjectFileChooser([this](bool save, std::string& name) {
      asked.push_back(save);
      if (chosenFile.empty()) return false;
      name = chosenFile;
      return true;
    });
  }
  // The hooks go back before the base fixture is taken down, so nothing that happens during its
  // teardown calls into this object's counters and lists.
  void TearDown() override {
    SetDialogTestHook(oldHook_);
    SetBeepSink(oldBeep_);
    OffscreenProgram::TearDown();
  }

  // A word can exist without a value, so both are tested: first that the name is known, then that
  // its value is not nil. The order matters, because the record may be looked up only for a word
  // that was found.
  bool HasValue(std::string_view name) {
    core::Node w = core::FindWordByName(*L, name);
    return w != core::kNil && core::At<core::WordRecord>(*L, w)->value != core::kNil;
  }
  // The state, the real menu loaded first as the first prompt loads it.
  void Enter(RunState state) {
    // RunState::None is therefore reached by going back from Idle, and Running by going on from
    // it; a test that needs the window as it was created must not call Enter.
    main->SetRunState(RunState::Idle);
    if (state != RunState::Idle) main->SetRunState(state);
  }
  // The command goes straight to the window as a menu choice, with no look at whether its item is
  // enabled. That is what lets a test send a greyed command and see that the window itself refuses
  // it.
  void Command(std::uint16_t command) { main->Send(WM_COMMAND, CommandWParam(command, kNotifyMenu), 0); }
  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

  QTemporaryDir dir;
  int beeps = 0;
  std::vector<std::string> opened;
  std::function<void(TemplateDialog&)> answer;
  std::vector<bool> asked;
  std::string chosenFile;

 private:
  std::function<void(int)> oldBeep_;
  std::function<void(Dialog&)> oldHook_;
};

// ---- when each command acts ----

struct Acts {
  // The flags are the expected answers of CommandActs in the states None, Idle and Running, in
  // that order. An entry of false, true, false, such as cmSaveProject, acts at the prompt and is
  // refused both before the first prompt and during a run.
  std::uint16_t command;
  bool none, idle, running;
};

// What the commands do in the three states a session passes through. The
// commands whose services are missing (the chooser palette, the
// make-turtle dialog, and here the picture and directory dialogs, which
// the fixture does not plug in) act in no state.
const Acts kActs[] = {
    {cmOpenPicture, false, false, false},     {cmPrintGraphics, false, true, false},
    {cmPrintText, false, true, false},       {cmDirectory, false, false, false},
    {cmPrinterSetup, false, true, false},    {cmPrintOptions, false, false, false},
    {cmNew, false, true, false},              {cmLoadProject, false, true, false},
    {cmLoadProjectShift, false, true, false}, {cmSaveProjectAs, false, true, false},
    {cmSaveProject, false, true, false},      {cmSaveProjectShift, false, true, false},
    {cmCopyPicture, true, true, true},        {cmPastePicture, true, true, true},
    {cmSplitScreen, true, true, true},        {cmGraphicScreen, true, true, true},
    {cmTextScreen, true, true, true},         {cmProcedures, false, false, false},
    {cmCascadeTasks, true, true, true},    {cmButtonBar, true, true, true},
    {cmEnteredLines, true, true, true},       {cmScreenSizes, false, true, true},
    {cmClearGraphics, true, true, true},      {cmClearText, true, true, true},
    {cmClearAll, true, true, true},           {cmLanguage, true, true, true},
    {cmErrorOption, true, true, true},        {cmHelpOption, true, true, true},
    {cmHighlightOption, true, true, true},    {cmIndentOption, true, true, true},
    {cmAutopathOption, true, true, true},     {cmSteppingOption, true, true, true},
    {cmStop, false, false, true},             {cmHideTurtles, true, true, true},
    {cmShowTurtles, true, true, true},        {cmRunStartup, false, true, false},
    {cmChooserMenu, true, true, true},        {cmHideAllTurtles, false, true, true},
    {cmShowAllTurtles, false, true, true},    {cmHelp, false, false, false},
    {cmAbout, true, true, true},              {cmExit, true, true, true},
    {cmNextWindow, true, true, true},         {cmTaskList, false, true, false},
    {cmChooser, true, true, true},            {cmChooserPalette, false, false, false},
    {cmDemonstrations, false, true, false},   {cmCut, true, true, true},
    {cmCopy, true, true, true},               {cmPaste, true, true, true},
    {cmMakeTurtle, false, false, false},      {cmTurtlePen, true, true, true},
    {cmTurtleMove, true, true, true},
};

TEST_F(MainCommandsTest, EveryCommandActsOrIsGreyedByTheRunState) {
  for (RunState state : {RunState::None, RunState::Idle, RunState::Running}) {
    Enter(state);
    Menu* menu = main->MainMenu();
    // WM_INITMENU is the message a window gets before its menu opens, and the moment to set the
    // grey state of the items. Without it the comparison below could read the state left from the
    // previous round.
    main->Send(WM_INITMENU, reinterpret_cast<WParam>(menu));
    for (const Acts& a : kActs) {
      const bool acts = state == RunState::None ? a.none : state == RunState::Idle ? a.idle : a.running;
      EXPECT_EQ(main->CommandActs(a.command), acts) << a.command << " in state " << int(state);
      const Menu::Item* item = menu->Find(a.command);
      // Some commands have no item in the main menu; for them CommandActs is the whole test. The
      // same goes for cmNextWindow, whose item is not compared.
      if (item == nullptr || a.command == cmNextWindow) continue;
      EXPECT_EQ(item->IsEnabled(), acts) << "menu item " << a.command << " in state " << int(state);
    }
  }
}

TEST_F(MainCommandsTest, TheF10KeyActsOnlyWhileRunningUnderTheProgramsOwnKeys) {
  Enter(RunState::Running);
  EXPECT_FALSE(main->CommandActs(cmChooserPalette));
  // The run state stays the same across this call, so the change in the answer comes from the
  // accelerators alone. It is also the exception to the table above, where cmChooserPalette acts
  // in no state.
  main->SetRunAccelerators(12);
  EXPECT_TRUE(main->CommandActs(cmChooserPalette));
}

// A command refused in a state changes nothing; in the state where it acts,
// the same probe sees it act.
TEST_F(MainCommandsTest, ARefusedCommandChangesNothingAndAnAcceptedOneActs) {
  std::filesystem::create_directory(Path("demos"));
  core::SaveProject(*L, Path("demos/one.lgp"));
  // The save probe counts the question for a file name, so the project starts without one. The
  // probe's chooser then cancels, because chosenFile is empty, and the project stays unnamed for
  // the probes after it.
  L->project.currentName.clear();
  struct Probe {
    std::uint16_t command;
    RunState refused, acts;
    std::function<void()> before;
    std::function<bool()> acted;
  };
  // Each probe runs before, the command and acted twice, first in the refusing state and then in
  // the accepting one. The before step puts the observed thing into a known condition both times,
  // so a result left by the first round cannot pass for one of the second.
  const std::vector<Probe> probes = {
      {cmNew, RunState::Running, RunState::Idle, [&] { Run("make \"x 1"); }, [&] { return !HasValue("x"); }},
      {cmRunStartup, RunState::Running, RunState::Idle, [&] { main->TextWindow().Queue().Clear(); },
       [&] { return !main->TextWindow().Queue().Empty(); }},
      {cmScreenSizes, RunState::None, RunState::Idle, [&] { opened.clear(); },
       [&] { return opened == std::vector<std::string>{"GSTS_DIALOG"}; }},
      {cmDemonstrations, RunState::Running, RunState::Idle,
       [&] {
         // The path is set here and not once at the start, because the cmNew probe runs earlier
         // and forgets the directories.
         L->files.demoPath = Path("demos");
         opened.clear();
       },
       [&] { return opened == std::vector<std::string>{"NEWDEMO"}; }},
      {cmSaveProject, RunState::Running, RunState::Idle, [&] { asked.clear(); }, [&] { return asked.size() == 1; }},
      {cmLoadProjectShift, RunState::Running, RunState::Idle, [&] { asked.clear(); },
       [&] { return asked.size() == 1; }},
      {cmStop, RunState::Idle, RunState::Running, [&] { main->TakeStopRequest(); },
       [&] { return main->TakeStopRequest(); }},
      {cmHideAllTurtles, RunState::None, RunState::Idle, [&] { graphics::ShowTurtles(*L, true, true); },
       [&] { return !graphics::AnyTurtleVisible(*L); }},
      {cmHelp, RunState::Idle, RunState::Idle, [&] { opened.clear(); }, [&] { return !opened.empty(); }},
  };
  for (const Probe& p : probes) {
    for (bool acceptState : {false, true}) {
      Enter(acceptState ? p.acts : p.refused);
      p.before();
      Command(p.command);
      // Some commands end by raising an error, as cmStop does. Clearing it here keeps it from
      // reaching the next state or the next probe.
      core::ClearErrorState(*L);
      // cmHelp acts in no state, so its entry names Idle twice and both rounds must find nothing
      // opened. For the other probes the first round expects false and the second true.
      const bool expected = acceptState && p.command != cmHelp;
      EXPECT_EQ(p.acted(), expected) << p.command << (acceptState ? " where it acts" : " where it is refused");
    }
  }
  // A refusal is silent too: neither round of any probe may have beeped.
  EXPECT_EQ(beeps, 0);
}

// Whatever the user can reach in a state (an enabled menu item, a key of
// the state's accelerators that is not a greyed item, an enabled button)
// does its work without a beep, an error box or a failed command.
TEST_F(MainCommandsTest, NothingTheUserCanReachBeepsOrFails) {
  std::filesystem::create_directory(Path("demos"));
  core::SaveProject(*L, Path("demos/one.lgp"));
  L->project.currentName.clear();
  // The task list needs its tasks.
  std::filesystem::create_directory(Path("tasks"));
  std::ofstream(Path("tasks/one.txt")) << "One\r\n";
  const std::set<std::string> errorBoxes = {"ERROR", "ERROR1", "STOP", "OZNAM"};
  // Carries out one command and checks its effects in isolation: the directories are set again,
  // the dialog list and the beep count start empty, and the text queue and error state are cleared
  // before the next command. State such as the window layout does carry over from one command to
  // the next within a phase.
  auto tryCommand = [&](std::uint16_t command, const char* how, int state) {
    // Closing the program is tested on its own.
    if (command == cmExit) return;
    // New forgets the directories; the browser needs its projects.
    L->files.demoPath = Path("demos");
    L->files.problemPath = Path("tasks");
    opened.clear();
    beeps = 0;
    Command(command);
    main->TextWindow().Queue().Clear();
    EXPECT_EQ(beeps, 0) << how << " " << command << " in state " << state;
    for (const std::string& name : opened) {
      EXPECT_EQ(errorBoxes.count(name), 0u) << how << " " << command << " opened " << name;
    }
    const std::uint16_t error = L->errors.code;
    // A stop makes itself known as an error, so for this one command the error code has to be
    // kErrStopped, and an error code of 0 would mean that the stop was lost.
    if (command == cmStop) {
      EXPECT_EQ(error, core::kErrStopped);
    } else {
      EXPECT_EQ(error, 0) << how << " " << command << " in state " << state;
    }
    core::ClearErrorState(*L);
  };
  std::vector<std::uint16_t> items;
  // Walks the submenus to any depth and keeps the command numbers of enabled items; entries
  // without a command are passed over. The list is complete before the first command runs, so a
  // command that changes the menu cannot disturb the walk.
  std::function<void(const Menu&)> collect = [&](const Menu& m) {
    for (std::size_t i = 0; i < m.Count(); ++i) {
      const Menu::Item& item = m.At(i);
      if (item.popup) collect(*item.popup);
      else if (item.command != 0 && item.IsEnabled()) items.push_back(item.command);
    }
  };
  int reached = 0;
  for (int phase = 0; phase < 3; ++phase) {
    // Idle, a line that has just started, and a line half a second on.
    Enter(phase == 0 ? RunState::Idle : RunState::Running);
    // The half second is not waited for: the timer message is sent by hand. It separates phase 2
    // from phase 1, since the buttons change at this message and not at the start of a run.
    if (phase == 2) main->Send(WM_TIMER, kRunIndicatorTimer);
    Menu* menu = main->GetMenu();
    main->Send(WM_INITMENU, reinterpret_cast<WParam>(menu));
    items.clear();
    collect(*menu);
    for (std::uint16_t c : items) tryCommand(c, "item", phase), ++reached;
    for (const Accelerator& a : main->CurrentAccelerators()->Entries()) {
      // The grey states are brought up to date before each key, because the command tried just
      // before may have changed them. A key without a menu item is tried in any case; a key whose
      // item is greyed counts as out of reach.
      main->Send(WM_INITMENU, reinterpret_cast<WParam>(main->GetMenu()));
      const Menu::Item* item = main->GetMenu()->Find(a.command);
      if (item != nullptr && !item->IsEnabled()) continue;
      tryCommand(a.command, "key", phase), ++reached;
    }
    for (const auto& place : TButtonBar::Buttons()) {
      TBarButton* b = main->ButtonBar().Button(place.command);
      if (!b->IsEnabled()) continue;
      opened.clear();
      beeps = 0;
      // Click goes through the button itself, so this covers the way from the button to the
      // command as well as the command. The error code is not compared for the stop button, whose
      // work is to raise one.
      b->Click();
      main->TextWindow().Queue().Clear();
      EXPECT_EQ(beeps, 0) << "button " << place.command;
      if (place.command != cmStop) {
        EXPECT_EQ(L->errors.code, 0) << "button " << place.command;
      }
      core::ClearErrorState(*L);
      ++reached;
    }
    // The layout and bar commands leave the window as they found it.
    main->ShowSplitScreen();
    main->ShowButtonBar(true);
  }
  // Guards against an empty pass: with no items, keys or buttons found, the loops above would
  // check nothing and still succeed.
  EXPECT_GT(reached, 0);
}

// ---- the button bar ----

TEST_F(MainCommandsTest, TheButtonBarLiesAlongTheTopInItsOrder) {
  TButtonBar& bar = main->ButtonBar();
  // The bar reaches one pixel beyond the 1024 on the left and on the right, and one above the top.
  // Starting at -1 with a height of 41 it ends at 40, which is the height reported below.
  EXPECT_EQ(bar.WindowRect(), Rect::FromSize(-1, -1, 1024 + 2, 41));
  EXPECT_EQ(main->ButtonBarHeight(), 40);
  // Left to right at 51-pixel steps, 13 more before the layouts and before
  // the choosers.
  const std::vector<std::pair<std::uint16_t, int>> lefts = {
      {600, 1},   {213, 52},  {211, 103}, {304, 154}, {302, 218}, {301, 269},
      {303, 320}, {995, 371}, {996, 435}, {997, 486}, {998, 537}, {500, 588}};
  // The loop indexes both lists with the same i, so a difference in length has to end the test
  // here.
  ASSERT_EQ(TButtonBar::Buttons().size(), lefts.size());
  for (std::size_t i = 0; i < lefts.size(); ++i) {
    EXPECT_EQ(TButtonBar::Buttons()[i].command, lefts[i].first);
    TBarButton* b = bar.Button(lefts[i].first);
    ASSERT_NE(b, nullptr);
    // The buttons are 50 wide and 51 apart, which leaves one free pixel: the first covers 1 to 50
    // and the next starts at 52. Where a group begins the step is 64, as from 154 to 218.
    EXPECT_EQ(b->WindowRect(), Rect::FromSize(lefts[i].second, 1, 50, 37)) << lefts[i].first;
    EXPECT_FALSE(b->IsEnabled()) << "created disabled: " << lefts[i].first;
  }
  // The bar's last row is 39, so the graphics window begins on that row and overlaps the bar by
  // one pixel.
  EXPECT_EQ(main->Graphics().WindowRect().top, 39);
}

// Which buttons are enabled, from the first prompt through a long run and
// back.
TEST_F(MainCommandsTest, TheRunStateEnablesTheButtons) {
  auto enabled = [&] {
    std::set<std::uint16_t> on;
    for (const auto& p : TButtonBar::Buttons())
      if (main->ButtonBar().Button(p.command)->IsEnabled()) on.insert(p.command);
    return on;
  };
  // The chooser palette is not there: its button stays disabled.
  const std::set<std::uint16_t> idle = {213, 211, 302, 301, 303, 995, 996, 998};
  // Compared with the idle set, a long run keeps the three layout buttons 302, 301 and 303, drops
  // the rest and adds 500.
  const std::set<std::uint16_t> running = {302, 301, 303, 500};
  main->SetRunState(RunState::Idle);
  EXPECT_EQ(enabled(), idle);
  main->SetRunState(RunState::Running);
  EXPECT_EQ(enabled(), idle) << "a short run changes nothing";
  // The buttons follow a run only from this timer message on, so a command that finishes quickly
  // does not make the bar flicker. The way back to Idle needs no timer.
  main->Send(WM_TIMER, kRunIndicatorTimer);
  EXPECT_EQ(enabled(), running);
  main->SetRunState(RunState::Idle);
  EXPECT_EQ(enabled(), idle);

  // Without a file dialog neither the load nor the save button works.
  main->SetProjectFileChooser({});
  // The state is changed and changed back so that the buttons are set anew with the chooser gone.
  // Of the idle set, 213 and 211 are then missing.
  main->SetRunState(RunState::Running);
  main->SetRunState(RunState::Idle);
  EXPECT_EQ(enabled(), (std::set<std::uint16_t>{302, 301, 303, 995, 996, 998}));
}

TEST_F(MainCommandsTest, AButtonShowsItsPictureForItsState) {
  // Compares the button's painted pixels with a named picture. Update comes first so that a
  // pending repaint is in the backing pixels. The picture is shifted by one: button pixel (0, 0)
  // is picture pixel (1, 1), and (49, 36) is (50, 37), so the picture's first row and column are
  // not seen on the button. A picture that does not exist counts as not shown.
  auto shows = [](TBarButton& b, std::string_view picture) {
    b.Update();
    std::optional<raster::ColorBitmap> p = LoadButtonBitmap(picture);
    if (!p) return false;
    PixelView view = b.Backing().View();
    for (int y = 0; y < 37; ++y)
      for (int x = 0; x < 50; ++x)
        if (ColorRefOf(view.pixels[std::size_t(y) * view.stride + x]) != p->Pixel(x + 1, y + 1)) return false;
    return true;
  };
  TBarButton& save = *main->ButtonBar().Button(cmSaveProject);
  EXPECT_TRUE(shows(save, "SAVE_ICON_D"));
  main->SetRunState(RunState::Idle);
  EXPECT_TRUE(shows(save, "SAVE_ICON"));
  EXPECT_FALSE(shows(save, "LOAD_ICON"));
  // Pressing changes the picture and the last pressed button but sends no save yet; that comes
  // with the release. chosenFile is empty, so the save stops at the question, and one true in
  // asked is the whole trace it leaves.
  save.Send(WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(shows(save, "SAVE_ICON_S"));
  EXPECT_EQ(TButtonBar::LastPressed(), cmSaveProject);
  // The release over the button is the save command.
  asked.clear();
  save.Send(WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(shows(save, "SAVE_ICON"));
  EXPECT_EQ(asked, std::vector<bool>{true});
  // Every picture exists in its three forms, and the forms differ.
  for (const auto& p : TButtonBar::Buttons()) {
    auto normal = LoadButtonBitmap(p.bitmap);
    auto pressed = LoadButtonBitmap(std::string(p.bitmap) + "_S");
    auto disabled = LoadButtonBitmap(std::string(p.bitmap) + "_D");
    ASSERT_TRUE(normal && pressed && disabled) << p.bitmap;
    EXPECT_NE(*normal, *pressed) << p.bitmap;
    EXPECT_NE(*normal, *disabled) << p.bitmap;
  }
  EXPECT_FALSE(LoadButtonBitmap("NO_ICON"));
}

TEST_F(MainCommandsTest, AProjectKeepsTheBarHiddenOrShown) {
  // The save and the load below are given L alone, while the bar belongs to main. These hooks
  // connect the two, so they have to be installed before the project is saved.
  InstallWindowProjectHooks(*L, *main);
  main->SetRunState(RunState::Idle);
  Command(cmButtonBar);
  core::SaveProject(*L, Path("nobar.lgp"));
  // The bar is shown again before the load, so a height of 0 afterwards can come only from the
  // project.
  main->ShowButtonBar(true);
  core::LoadProject(*L, Path("nobar.lgp"), core::kLoadSettings, 0);
  ASSERT_EQ(L->errors.code, 0);
  EXPECT_EQ(main->ButtonBarHeight(), 0);
}

TEST_F(MainCommandsTest, HidingTheBarGivesItsRoomToTheGraphics) {
  main->SetRunState(RunState::Idle);
  const Rect before = main->Graphics().WindowRect();
  Command(cmButtonBar);
  EXPECT_EQ(main->ButtonBarHeight(), 0);
  // The graphics window moves up by exactly the 40 pixels the bar reported, and the second command
  // has to bring back the same rectangle. The menu text names what the next choice would do, so it
  // reads "Show" while the bar is hidden.
  EXPECT_EQ(main->Graphics().WindowRect().top, before.top - 40);
  EXPECT_EQ(main->MainMenu()->Find(cmButtonBar)->text, "Show the &button bar");
  // The bar is saved with the project, so switching it counts as a change to the workspace.
  EXPECT_TRUE(L->workspace.environmentModified);
  Command(cmButtonBar);
  EXPECT_EQ(main->ButtonBarHeight(), 40);
  EXPECT_EQ(main->Graphics().WindowRect(), before);
  EXPECT_EQ(main->MainMenu()->Find(cmButtonBar)->text, "Hide the &button bar");
}

// ---- the dialogs of the commands ----

TEST_F(MainCommandsTest, TheScreenSizesDialogRefusesBadSizesAndAppliesGoodOnes) {
  main->SetRunState(RunState::Idle);
  L->io.text.prompt = "? ";
  const graphics::GraphicsSize start = graphics::GetGraphicsSize(*L);
  int attempts = 0;
  answer = [&](TemplateDialog& d) {
    EXPECT_EQ(d.GetDlgItemInt(102), start.width);
    EXPECT_EQ(d.GetDlgItemText(113), "? ");
    struct Attempt {
      const char* width;
      const char* height;
      bool accepted;
    };
    // The four attempts are made in one dialog and touch the limits from both sides: 7 is refused
    // and 8 taken, 2049 is refused and 2048 taken. The "x" shows that text which is no number is
    // refused as well. A refusal beeps once and leaves the dialog open for the next attempt.
    for (const Attempt& a : {Attempt{"7", "100", false}, Attempt{"2049", "100", false}, Attempt{"100", "x", false},
                             Attempt{"8", "2048", true}}) {
      d.SetDlgItemText(102, a.width);
      d.SetDlgItemText(104, a.height);
      d.SetDlgItemText(108, "9");
      d.SetDlgItemText(113, "logo> ");
      const int before = beeps;
      ++attempts;
      d.PressButton(IDOK);
      // Messages that OK left waiting are handled before Ended is asked.
      PumpPendingMessages();
      EXPECT_EQ(d.Ended(), a.accepted) << a.width << " x " << a.height;
      EXPECT_EQ(beeps, before + (a.accepted ? 0 : 1));
    }
  };
  Command(cmScreenSizes);
  // Shows that the answer ran, and ran once: a dialog that never opened would give 0, and one that
  // came again after the good size would give 8.
  EXPECT_EQ(attempts, 4);
  EXPECT_EQ(graphics::GetGraphicsSize(*L).width, 8);
  EXPECT_EQ(graphics::GetGraphicsSize(*L).height, 2048);
  EXPECT_EQ(L->io.text.prompt, "logo> ");
  EXPECT_EQ(main->TextWindow().TextRowsForHeight(main->TextWindow().WindowRect().Height()), 9);
  // The new prompt shows at once: the line is cleared and entered.
  EventQueue& q = main->TextWindow().Queue();
  EXPECT_EQ(q.Take(), kCodeClearLine);
  EXPECT_EQ(q.Take(), '\r');

  // The default values, then OK.
  answer = [&](TemplateDialog& d) {
    // The first visit left 8 by 2048, 9 rows and the prompt "logo> ", so the values read after
    // this button are the defaults and not what was there before.
    d.PressButton(111);
    PumpPendingMessages();
    EXPECT_EQ(d.GetDlgItemText(108), "6");
    EXPECT_EQ(d.GetDlgItemText(113), "? ");
    d.PressButton(IDOK);
  };
  Command(cmScreenSizes);
  EXPECT_EQ(graphics::GetGraphicsSize(*L), graphics::DefaultGraphicsSize(*L));
  EXPECT_EQ(L->io.text.prompt, "? ");
}

// A size the graphics cannot take is reported, and the dialog comes again
// until the user gives one it can take or cancels.
TEST_F(MainCommandsTest, ASizeTheGraphicsRefuseShowsTheErrorAndTheDialogAgain) {
  main->SetRunState(RunState::Idle);
  int sizeDialogs = 0;
  std::string error;
  answer = [&](TemplateDialog& d) {
    if (d.Template().name != "GSTS_DIALOG") {
      error = d.GetDlgItemText(101);
      // Ends the failures while the error box is open, so the next size dialog can succeed with
      // the same 300 by 200. The box itself is closed by the fixture's hook.
      gdi.Budget().FailNextCreations(0);
      return;
    }
    // The failures are armed on the first size dialog alone and before OK, because the new canvas
    // is created after the size is accepted. The count is large so that further tries within the
    // same resize fail too.
    if (++sizeDialogs == 1) gdi.Budget().FailNextCreations(1000);
    d.SetDlgItemText(102, "300");
    d.SetDlgItemText(104, "200");
    d.PressButton(IDOK);
  };
  Command(cmScreenSizes);
  EXPECT_EQ(sizeDialogs, 2);
  // The size dialog, the error box and the size dialog again.
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(error, "Could not carry out ?");
  EXPECT_EQ(graphics::GetGraphicsSize(*L).width, 300);
  EXPECT_EQ(graphics::GetGraphicsSize(*L).height, 200);
}

TEST_F(MainCommandsTest, AboutNamesTheLoadedExtensionLibraries) {
  test::LibraryDir libraries;
  libraries.Add("alpha", "alpha.so");
  core::LoadExtensions(*L, libraries.Path());
  std::string text;
  answer = [&](TemplateDialog& d) { text = d.GetDlgItemText(103); };
  Command(cmAbout);
  EXPECT_NE(text.find("alpha.so"), std::string::npos) << text;
}

// ---- pictures and directories ----

TEST_F(MainCommandsTest, OpenPictureReplacesTheCanvasOrReportsTheFile) {
  std::string chosen;
  main->SetPictureFileChooser([&](std::string& name, const std::string&) {
    name = chosen;
    return true;
  });
  main->SetRunState(RunState::Idle);
  // Both corners belong to the rectangle, so 0 to 29 by 0 to 19 gives the 30 by 20 picture whose
  // size is checked after the opening.
  ASSERT_TRUE(graphics::SaveScreenRect(*L, 0, 0, 29, 19, Path("small.bmp")));
  // With this option on, the folder of the chosen picture becomes screenPath. The second half of
  // the test relies on it: the missing file lies in that folder, so the message names it without
  // the path.
  L->workspace.options.autopath = true;
  chosen = Path("small.bmp");
  Command(cmOpenPicture);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(graphics::GetGraphicsSize(*L).width, 30);
  EXPECT_EQ(graphics::GetGraphicsSize(*L).height, 20);
  EXPECT_EQ(L->files.screenPath, dir.path().toStdString());
  EXPECT_TRUE(L->workspace.environmentModified);

  // A file that cannot be read is named relative to the picture directory.
  std::string message;
  answer = [&](TemplateDialog& d) { message = d.GetDlgItemText(101) + " " + d.GetDlgItemText(102); };
  chosen = Path("missing.bmp");
  Command(cmOpenPicture);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_NE(message.find("missing.bmp"), std::string::npos) << message;
  EXPECT_EQ(message.find(dir.path().toStdString()), std::string::npos) << message;
  EXPECT_EQ(graphics::GetGraphicsSize(*L).width, 30);
}

// ---- pictures on the clipboard ----

class ClipboardCommandsTest : public MainCommandsTest {
 protected:
  void SetUp() override {
    MainCommandsTest::SetUp();
    main->SetRunState(RunState::Idle);
    // The flag starts out false, so a test that finds it true knows that its own command raised
    // it.
    L->workspace.environmentModified = false;
  }
  // Returns the bitmap by value, so a test can hold on to the picture as it was while the canvas
  // is drawn over.
  raster::ColorBitmap Canvas() { return *gdi.Get(world->canvas.Bitmap()); }
  // A line and a dot of colour, so that a canvas tells where it came from.
  void Draw(raster::ColorRef colour) {
    world->canvas.Dc().SetPixel(7, 9, colour);
    world->canvas.Dc().SetPixel(20, 30, colour);
  }
};

TEST_F(ClipboardCommandsTest, CopyThenPasteBringsTheCanvasBack) {
  Draw(raster::Rgb(255, 0, 0));
  const raster::ColorBitmap drawn = Canvas();
  Command(cmCopyPicture);
  EXPECT_TRUE(opened.empty());
  // Other programs find the picture as an image.
  const QImage outside = QGuiApplication::clipboard()->image();
  ASSERT_EQ(outside.width(), drawn.Width());
  ASSERT_EQ(outside.height(), drawn.Height());
  // QImage::pixel puts the alpha value in the top byte; the mask leaves red, green and blue.
  EXPECT_EQ(outside.pixel(7, 9) & 0xFFFFFF, 0xFF0000u);

  Command(cmClearGraphics);
  // Blue dots go where the red ones were, so the canvas can equal the copied picture only if the
  // paste replaced it.
  Draw(raster::Rgb(0, 0, 255));
  L->workspace.environmentModified = false;
  Command(cmPastePicture);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Canvas(), drawn);
  EXPECT_TRUE(L->workspace.environmentModified);
  EXPECT_EQ(L->errors.code, 0);
}

TEST_F(ClipboardCommandsTest, APictureAnotherProgramCopiedIsPasted) {
  QImage foreign(40, 30, QImage::Format_ARGB32);
  foreign.fill(qRgb(0, 128, 0));
  // The far corner shows that the picture arrives neither mirrored nor upside down and that its
  // last row and column are not lost. Three different values, 10, 20 and 30, would also reveal
  // exchanged colour channels.
  foreign.setPixel(39, 29, qRgb(10, 20, 30));
  QGuiApplication::clipboard()->setImage(foreign);
  Command(cmPastePicture);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(graphics::GetGraphicsSize(*L).width, 40);
  EXPECT_EQ(graphics::GetGraphicsSize(*L).height, 30);
  EXPECT_EQ(Canvas().Pixel(0, 0), raster::Rgb(0, 128, 0));
  EXPECT_EQ(Canvas().Pixel(39, 29), raster::Rgb(10, 20, 30));
}

// Error 538 with the clipboard word, in a box; the canvas and the
// workspace stay as they were.
TEST_F(ClipboardCommandsTest, PastingWithoutAPictureReportsItInABox) {
  ASSERT_TRUE(SetClipboardText("no picture"));
  Run("make \"x 1");
  // With dots on it the canvas differs from a cleared one, so the comparison below would notice a
  // paste that wiped it before failing.
  Draw(raster::Rgb(255, 0, 0));
  const raster::ColorBitmap drawn = Canvas();
  std::string message;
  answer = [&](TemplateDialog& d) { message = d.GetDlgItemText(101) + " " + d.GetDlgItemText(102); };
  Command(cmPastePicture);
  EXPECT_EQ(opened, std::vector<std::string>{"ERROR"});
  // Error 538: the file error of a picture that cannot be read.
  EXPECT_EQ(message, "Can't use the file clipboard The picture can't be read from the file.");
  EXPECT_EQ(L->errors.code, 0) << "the box took the error";
  EXPECT_EQ(Canvas(), drawn);
  EXPECT_TRUE(HasValue("x"));
  EXPECT_EQ(GetClipboardText(), "no picture");
}

// savescreen and loadscreen from Logo, of the whole canvas and of a
// rectangle, through the desktop's clipboard.
TEST_F(ClipboardCommandsTest, LogoSavesAndLoadsTheScreenThroughTheClipboard) {
  Draw(raster::Rgb(255, 0, 0));
  const raster::ColorBitmap drawn = Canvas();
  ASSERT_EQ(Run("savescreen \"clipboard"), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(drawn.Width(), drawn.Height()));
  Run("cs");
  ASSERT_EQ(Run("loadscreen \"clipboard"), 0);
  EXPECT_EQ(Canvas(), drawn);

  // The rectangle from the pixel (5, 8), 20 by 10 pixels: its dot at (2, 1).
  const graphics::GraphGeometry& g = world->geometry;
  // Turns the pixel (5, 8) into Logo coordinates, which count from the origin and grow upwards,
  // while pixel rows grow downwards. With an origin at pixel (100, 80), for example, the corner
  // would be -95 and 72.
  const std::string rect = "[" + std::to_string(5 - g.originX) + " " + std::to_string(g.originY - 8) + " 20 10]";
  // The parentheses are Logo's way of giving a procedure more inputs than it takes by default;
  // without them the rectangle would not belong to savescreen.
  ASSERT_EQ(Run("(savescreen \"clipboard " + rect + ")"), 0);
  const QImage part = QGuiApplication::clipboard()->image();
  ASSERT_EQ(part.size(), QSize(20, 10));
  // The dot drawn at (7, 9) lies at (7 - 5, 9 - 8) = (2, 1) in the part. The white neighbour at
  // (3, 1) shows that the place is exact. The other dot, at (20, 30), is below the ten rows and is
  // cut off.
  EXPECT_EQ(part.pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(part.pixel(3, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(MainCommandsTest, TheDirectoryCommandSetsTheProjectPath) {
  std::filesystem::create_directory(Path("work"));
  // Without a directory chooser cmDirectory acts in no state, as the table of commands has it, so
  // the test supplies one.
  main->SetDirectoryChooser([&](std::string& path, const std::string&) {
    path = Path("work");
    return true;
  });
  main->SetRunState(RunState::Idle);
  Command(cmDirectory);
  EXPECT_EQ(L->files.projectPath, Path("work"));
  EXPECT_TRUE(opened.empty());
}

// ---- projects ----

TEST_F(MainCommandsTest, SaveAsksForANameOnceAndLoadBringsTheWorkspaceBack) {
  main->SetRunState(RunState::Idle);
  Run("make \"x 42");
  // The name is given without an extension, and the save adds .lgp. The window title goes the
  // other way: it drops the folder and the extension and begins with a capital.
  chosenFile = Path("kept");
  Command(cmSaveProject);
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_TRUE(std::filesystem::exists(Path("kept.lgp")));
  EXPECT_EQ(L->project.currentName, Path("kept.lgp"));
  EXPECT_FALSE(L->workspace.environmentModified);
  EXPECT_EQ(main->Text(), "Kestrawn - Kept");
  Command(cmSaveProjectShift);  // to the same file, without asking
  EXPECT_EQ(asked.size(), 1u);
  Command(cmSaveProjectAs);
  EXPECT_EQ(asked.size(), 2u);

  // The save cleared environmentModified, so New throws the workspace away without a question. The
  // check further down that no dialog opened covers this step too.
  Command(cmNew);
  EXPECT_FALSE(HasValue("x"));
  chosenFile = Path("kept.lgp");
  Command(cmLoadProject);
  EXPECT_EQ(main->RunState(), RunState::Idle);
  // The message after << is evaluated only when the check fails, and then opened has a first
  // element.
  EXPECT_TRUE(opened.empty()) << opened.front();
  EXPECT_TRUE(HasValue("x"));
  // Without a startup procedure the prompt comes again.
  EXPECT_EQ(main->TextWindow().Queue().Peek(), kCodeRestartInput);
}

// The windowed program's own chooser: the save and open dialogs.
TEST_F(MainCommandsTest, TheProjectFileDialogsNameTheFileToSaveAndToLoad) {
  main->SetProjectFileChooser(ProjectFileDialog(*main, *L));
  main->SetRunState(RunState::Idle);
  Run("make \"x 7");
  // The answer holds this string by reference, so assigning a new name later changes what is typed
  // into the load dialog.
  std::string typed = Path("named");
  answer = [&](TemplateDialog& d) {
    d.SetDlgItemText(kFileNameEdit, typed);
    d.PressButton(IDOK);
    PumpPendingMessages();
  };
  Command(cmSaveProject);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(Path("named.lgp")));
  Command(cmNew);
  typed = Path("named.lgp");
  Command(cmLoadProject);
  EXPECT_TRUE(HasValue("x"));
  EXPECT_EQ(L->project.currentName, Path("named.lgp"));
}

TEST_F(MainCommandsTest, ALoadThatFailsReportsItAndKeepsTheWorkspace) {
  main->SetRunState(RunState::Idle);
  Run("make \"x 1");
  {
    // The inner block closes the stream, so the text is in the file before the load reads it.
    std::ofstream bad(Path("bad.lgp"), std::ios::binary);
    bad << "not a project";
  }
  chosenFile = Path("bad.lgp");
  Command(cmLoadProject);
  EXPECT_EQ(opened, std::vector<std::string>{"ERROR"});
  // The value is still there, so the file was refused before the old workspace was given up, and
  // the project did not take the name of the bad file either.
  EXPECT_TRUE(HasValue("x"));
  EXPECT_TRUE(L->project.currentName.empty());
}

TEST_F(MainCommandsTest, NewAsksBeforeItThrowsAwayAChangedWorkspace) {
  main->SetRunState(RunState::Idle);
  Run("make \"x 1");
  // The question depends on this flag, so it is raised by hand. No keeps the workspace and leaves
  // the flag standing, which is why the second New can ask again and be answered with Yes.
  L->workspace.environmentModified = true;
  answer = [](TemplateDialog& d) { d.PressButton(IDNO); };
  Command(cmNew);
  EXPECT_EQ(opened, std::vector<std::string>{"ANONIE"});
  EXPECT_TRUE(HasValue("x"));
  answer = [](TemplateDialog& d) { d.PressButton(IDYES); };
  Command(cmNew);
  EXPECT_FALSE(HasValue("x"));
}

// Yes to the question of the close saves the workspace; the window closes
// only when that worked.
TEST_F(MainCommandsTest, YesToTheCloseQuestionSavesTheProject) {
  main->SetRunState(RunState::Idle);
  Run("make \"x 1");
  L->workspace.environmentModified = true;
  answer = [](TemplateDialog& d) {
    // Just the close question is answered with Yes; any other dialog is left to the fixture's
    // hook, which cancels it.
    if (d.Template().name == "ANONIEZRUS") d.PressButton(IDYES);
  };
  chosenFile.clear();  // the file dialog is cancelled: nothing saved, nothing closed
  EXPECT_FALSE(main->CanClose());
  chosenFile = Path("closing");
  // The first attempt saved nothing, so the workspace still counts as changed and the question
  // comes a second time, now with a file name to save to.
  EXPECT_TRUE(main->CanClose());
  EXPECT_TRUE(std::filesystem::exists(Path("closing.lgp")));
}

// ---- the demonstration browser ----

class DemoBrowserTest : public MainCommandsTest {
 protected:
  // Fixture projects, each defining a variable named after itself, some
  // with a description.
  void Write(const std::string& file, const std::string& variable, const std::string& description = {}) {
    // The reset makes each project hold its own variable and no other, and it comes before the
    // description, which has to be in place when the project is saved. The ASSERT_EQ at the end
    // leaves this helper but not the test that called it.
    core::ResetWorkspace(*L, true);
    Run("make \"" + variable + " 1");
    L->project.description = description;
    core::SaveProject(*L, Path("demos/" + file));
    ASSERT_EQ(L->errors.code, 0);
  }
  void SetUp() override {
    MainCommandsTest::SetUp();
    std::filesystem::create_directory(Path("demos"));
    // The names are picked for the listing: a dot inside the name, which must survive when the
    // extension is removed, an extension in capitals, two equal descriptions, and below them a
    // text file that must not be listed.
    Write("Zebra.Walk.lgp", "zebra");
    Write("ant.LGP", "ant");
    Write("bee.lgp", "bee", "Farm");
    Write("cow.lgp", "cow", "Farm");
    Write("dog.lgp", "dog", "A dog");
    std::ofstream(Path("demos/notes.txt")) << "not a project";
    // The workspace still holds the project written last, so it is emptied before the path is set
    // and the first test step runs.
    core::ResetWorkspace(*L, true);
    L->files.demoPath = Path("demos");
    main->SetRunState(RunState::Idle);
  }
  std::vector<std::string> Items(TemplateDialog& d) {
    std::vector<std::string> items;
    auto* list = d.ItemAs<ListBoxControl>(100);
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->ItemText(i));
    return items;
  }
};

TEST_F(DemoBrowserTest, TheProjectsAreListedUnderTheirOwnFileNames) {
  std::vector<std::string> items;
  answer = [&](TemplateDialog& d) {
    items = Items(d);
    d.PressButton(IDCANCEL);
  };
  // A sort by character codes would put "Farm" and "Zebra.Walk" before "ant", so this list tells
  // the two orders apart. "A dog" precedes "ant" because a space sorts before a letter.
  Command(cmDemonstrations);
  // The descriptions, else the names; sorted without regard to case.
  EXPECT_EQ(items, (std::vector<std::string>{"A dog", "ant", "Farm", "Farm", "Zebra.Walk"}));
}

TEST_F(DemoBrowserTest, TheChosenProjectIsLoadedIntoAFreshWorkspace) {
  Run("make \"old 1");
  answer = [&](TemplateDialog& d) {
    const std::vector<std::string> items = Items(d);
    // The position is looked up by text because the sorting decides it. The double click both
    // selects the entry and accepts the dialog.
    const int zebra = static_cast<int>(std::find(items.begin(), items.end(), "Zebra.Walk") - items.begin());
    platform::testing::DoubleClickListItem(d, 100, zebra);
  };
  Command(cmDemonstrations);
  EXPECT_TRUE(HasValue("zebra"));
  EXPECT_FALSE(HasValue("old"));
  EXPECT_EQ(L->project.currentName, Path("demos/Zebra.Walk.lgp"));
  EXPECT_EQ(L->files.demoPath, Path("demos"));
  EXPECT_FALSE(L->workspace.environmentModified);
  // A demonstration is not asked about when the program closes.
  Run("make \"changed 1");
  L->workspace.environmentModified = true;
  opened.clear();
  EXPECT_TRUE(main->CanClose());
  EXPECT_TRUE(opened.empty());
}

// Two projects with the same description are two entries: the item keeps
// its entry, not its text.
TEST_F(DemoBrowserTest, ProjectsWithTheSameDescriptionStayApart) {
  std::vector<std::string> items;
  answer = [&](TemplateDialog& d) {
    items = Items(d);
    // The second "Farm" item.
    const int second = static_cast<int>(std::find(items.begin(), items.end(), "Farm") - items.begin()) + 1;
    // The list reads "A dog", "ant", "Farm", "Farm", "Zebra.Walk", so the second "Farm" is item 3.
    // It belongs to cow, and a lookup by text would have found bee at item 2.
    d.ItemAs<ListBoxControl>(100)->SetCurSel(second);
    d.PressButton(IDOK);
  };
  Command(cmDemonstrations);
  EXPECT_EQ(std::count(items.begin(), items.end(), "Farm"), 2);
  EXPECT_TRUE(HasValue("cow"));
  EXPECT_FALSE(HasValue("bee"));
}

// A project's icon is drawn at its place in the item; a project without
// one shows the Logo picture there.
TEST_F(DemoBrowserTest, EachItemShowsItsIconOrTheLogoPicture) {
  raster::ColorBitmap red = *raster::ColorBitmap::Create(32, 32, raster::Rgb(255, 0, 0));
  // The previews come from this function and not from the project files, so one project can have
  // an icon without any being saved. An empty description makes the browser fall back to the file
  // name, which is how "ant" is found below.
  main->SetDemoPreviewReader([&](const std::string& path) {
    DemoPreview p;
    if (path.find("dog") != std::string::npos) p.icon = red;
    p.description = path.find("dog") != std::string::npos ? "A dog" : "";
    return p;
  });
  const raster::ColorBitmap logo = LogoBitmap();
  answer = [&](TemplateDialog& d) {
    auto* list = d.ItemAs<ListBoxControl>(100);
    // The list is painted before its pixels are read; otherwise the backing could still lack the
    // items.
    list->Update();
    PixelView view = list->Backing().View();
    // Reads a pixel of the icon, whose corner lies 16 to the right and 8 below the corner of the
    // item. For an item at (0, 0), icon pixel (10, 10) is list pixel (26, 18).
    auto pixel = [&](int item, int x, int y) {
      const Rect r = list->ItemRect(item);
      return ColorRefOf(view.pixels[std::size_t(r.top + 8 + y) * view.stride + r.left + 16 + x]);
    };
    const std::vector<std::string> items = Items(d);
    const int dog = static_cast<int>(std::find(items.begin(), items.end(), "A dog") - items.begin());
    const int ant = static_cast<int>(std::find(items.begin(), items.end(), "ant") - items.begin());
    EXPECT_EQ(pixel(dog, 10, 10), raster::Rgb(255, 0, 0));
    for (auto [x, y] : {std::pair{0, 0}, {15, 12}, {20, 20}}) EXPECT_EQ(pixel(ant, x, y), logo.Pixel(x, y));
  };
  Command(cmDemonstrations);
  EXPECT_EQ(opened, std::vector<std::string>{"NEWDEMO"});
}

TEST_F(DemoBrowserTest, ADirectoryWithoutProjectsIsError40) {
  std::filesystem::create_directory(Path("empty"));
  L->files.demoPath = Path("empty");
  std::string message;
  answer = [&](TemplateDialog& d) { message = d.GetDlgItemText(101); };
  Command(cmDemonstrations);
  // The error box is the only dialog, so the browser did not open with an empty list.
  EXPECT_EQ(opened, std::vector<std::string>{"ERROR1"});
  EXPECT_EQ(message, "There are no demonstration projects");
}

}  // namespace
}  // namespace kestrawn::environment
