// The chooser dispatch: which chooser answers a code, what the result codes
// do to the text, the text rules of the file choosers, the command and
// debug choosers, the command line's entries, and the primitive chooser.
// Fake choosers stand in by code where only the dispatch is under test.
#include <gtest/gtest.h>

#include "choosers/ChooserDispatch.h"
#include "choosers/CommandChoosers.h"
#include "choosers/LogoText.h"
#include <algorithm>
#include <tuple>

#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/values/Lists.h"
#include "core/workspace/Options.h"
#include "platform/system/Menu.h"
#include "platform/window/MenuView.h"
#include "platform/dialog/DialogDriver.h"
#include "tests/choosers/ChooserProgram.h"

namespace kestrawn::choosers::testing {
namespace {

using platform::testing::DoubleClickListItem;
using platform::testing::TypeInto;

// A fake chooser: answers [result] with [text] and keeps what it was asked.
struct FakeChooser {
  std::int16_t result = crOk;
  std::string text;
  std::string phases;
  int calls = 0;
  ChooserRequest seen;
  ChooserRunner Runner() {
    // The runner captures this fake by pointer, so the fake has to stay in place and outlive the
    // calls made through it. In return, a test can change result or text after registering and the
    // next call answers with the new values.
    return [this](ChooserContext&, ChooserRequest& r) {
      ++calls;
      // The copy is taken before text and phases are overwritten, so seen.text still holds the
      // word the dispatch handed in, not the fake's answer.
      seen = r;
      r.text = text;
      r.phases = phases;
      return result;
    };
  }
};

class DispatchTest : public ChooserProgram {
 protected:
  std::string Describe(core::Node list) { return core::ValueToText(*L, list); }
  // Empties the command window's queue and answers what was in it.
  std::vector<std::uint16_t> TakeQueue() {
    // Take answers an empty optional once the queue is drained, which ends the loop; an untouched
    // queue gives an empty vector.
    std::vector<std::uint16_t> codes;
    while (auto c = main->TextWindow().Queue().Take()) codes.push_back(*c);
    return codes;
  }
};

TEST_F(DispatchTest, ResultCodesDecideTheTextAndTheAnswer) {
  struct Case {
    std::int16_t result;
    bool runAddsReturn;
    bool answer;
    const char* text;
  };
  // The fake supplies "3" in all five rows, so the differences come from the result code. Only
  // crRun together with runAddsReturn appends "\r"; crOk ignores that flag. crNothingToAsk and
  // crCancel both drop the supplied text, and only the cancel answers false.
  const Case cases[] = {
      {crOk, true, true, "3"},           {crRun, true, true, "3\r"},          {crRun, false, true, "3"},
      {crNothingToAsk, true, true, ""},  {crCancel, true, false, ""},
  };
  FakeChooser fake;
  fake.text = "3";
  Dispatch().Register(188, fake.Runner());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    fake.result = c.result;
    ChooserRequest r = LineRequest(188, "setpattern");
    r.flags.allowCommandList = false;
    r.flags.runAddsReturn = c.runAddsReturn;
    EXPECT_EQ(Dispatch().RunChooser(r), c.answer);
    EXPECT_EQ(r.text, c.text);
  }
  // One call per row: the rows whose text is dropped reached the chooser too, so the dispatch
  // discards their text after the call and does not skip the chooser.
  EXPECT_EQ(fake.calls, 5);
  EXPECT_EQ(fake.seen.text, "setpattern") << "a chooser is given the word asked for";
  EXPECT_EQ(fake.seen.parent, main.get()) << "the main window is the parent unless another is named";
}

TEST_F(DispatchTest, ACancelInRunModeFromTheIdleCommandLineClearsTheLine) {
  FakeChooser fake;
  fake.result = crCancel;
  Dispatch().Register(188, fake.Runner());
  struct Case {
    bool okEnabled, noMousePick, idle;
    bool escape;
  };
  // The first row meets all three conditions: OK disabled, mouse picking allowed, and the program
  // idle. Each later row breaks exactly one of them, which is enough to keep the escape code out
  // of the queue.
  const Case cases[] = {{false, false, true, true},
                        {true, false, true, false},
                        {false, true, true, false},
                        {false, false, false, false}};
  for (const Case& c : cases) {
    // The trace number packs the flags as decimal digits: the second row, with OK enabled and the
    // program idle, shows as 100 + 0 + 1 = 101.
    SCOPED_TRACE(c.okEnabled * 100 + c.noMousePick * 10 + c.idle);
    main->SetRunState(c.idle ? core::RunState::Idle : core::RunState::Running);
    // Throws away whatever an earlier row or the change of run state left behind, so the queue
    // read after RunChooser holds only what that call put there.
    TakeQueue();
    ChooserRequest r = LineRequest(188);
    r.flags.okEnabled = c.okEnabled;
    r.flags.noMousePick = c.noMousePick;
    EXPECT_FALSE(Dispatch().RunChooser(r));
    EXPECT_EQ(TakeQueue(), c.escape ? std::vector<std::uint16_t>{27} : std::vector<std::uint16_t>{});
  }
  // The last row leaves the program in the Running state, so Idle is put back before the fixture
  // is taken down.
  main->SetRunState(core::RunState::Idle);
}

TEST_F(DispatchTest, ARowsConditionPicksItsChooserOrTheUniversalOne) {
  FakeChooser distance, window;
  distance.text = "50";
  window.text = "[0 0 10 10]";
  Dispatch().Register(151, distance.Runner());
  Dispatch().Register(196, window.Runner());
  struct Case {
    std::uint16_t code;
    bool noMousePick, okEnabled;
    bool fake;    // the registered chooser answers
    int dialogs;  // otherwise the universal chooser: a dialog, or nothing to ask
  };
  // Code 151 goes to its fake while the mouse may be used; with noMousePick set, the universal
  // chooser opens one dialog instead. Code 196 goes to its fake with both flags set; with both
  // clear, neither a fake nor a dialog appears, because the universal chooser has nothing to ask.
  const Case cases[] = {{151, false, true, true, 0},
                        {151, true, true, false, 1},
                        {196, true, true, true, 0},
                        {196, false, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 100 + c.noMousePick * 10 + c.okEnabled);
    // The counters of both fakes run on across the rows, so each row checks the difference. Adding
    // the two also catches a call that lands on the wrong fake.
    const int before = distance.calls + window.calls;
    std::string caption;
    DialogScript script([&](platform::TemplateDialog& d) {
      // The caption has to be read inside the script, while the dialog is still open. It stays
      // empty in rows where no dialog appears, which is why it is compared only when one is
      // expected.
      caption = d.Text();
      d.PressButton(kCancelButton);
    });
    ChooserRequest r = LineRequest(c.code);
    r.flags.noMousePick = c.noMousePick;
    r.flags.okEnabled = c.okEnabled;
    r.flags.allowCommandList = false;
    Dispatch().RunChooser(r);
    EXPECT_EQ(distance.calls + window.calls - before, c.fake ? 1 : 0);
    EXPECT_EQ(script.opened, c.dialogs);
    if (c.dialogs == 1) {
      EXPECT_EQ(caption, "Forward");
    }
  }
}

TEST_F(DispatchTest, WithoutATurtleSetphaseHasNothingToAskAndNoErrorIsLeft) {
  FakeChooser phases;
  phases.text = "2";
  Dispatch().Register(229, phases.Runner());
  ChooserRequest r = LineRequest(229);
  r.flags.allowCommandList = false;
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "2") << "the default turtle has its shape";
  // Telling an empty list leaves no turtle to take a shape from. The second request then succeeds
  // with empty text without reaching the fake, whose count stays at 1, and the failed condition
  // must not leave an error code in the interpreter.
  ASSERT_EQ(Run("tell []"), 0);
  // The request is built afresh because the first run replaced its text with the answer "2".
  r = LineRequest(229);
  r.flags.allowCommandList = false;
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(phases.calls, 1);
  EXPECT_EQ(L->errors.code, 0);
}

TEST_F(DispatchTest, FileChoosersAnswersBecomeQuotedWordsThatReadBack) {
  // The paths decide how a name is shortened. A file below the directory for its code loses that
  // directory, one elsewhere below defaultDir gets a leading %, and any other keeps its full path
  // with the special characters escaped. A # in front of the path selects the project directory
  // instead of the screen directory.
  L->files.defaultDir = "/home/ana/logo";
  L->files.wavePath = "/home/ana/logo/wave";
  L->files.imagePath = "/home/ana/logo/images";
  L->files.projectPath = "/home/ana/logo/projects";
  L->files.screenPath = "/home/ana/logo/screens";
  struct Case {
    std::uint16_t code;
    const char* chosen;
    const char* phases;
    const char* text;
  };
  // A # or #3 prefix stays in front of the shortened name, so "#3/home/ana/logo/projects/tour.lgp"
  // becomes "#3tour after the quote. Phases follow the name for 186, but for 173 they also bring
  // in loadimage, and for 235 they turn :pic into item [1 2] :pic. A text starting with a colon is
  // a variable and gets no quote.
  const Case cases[] = {
      {140, "/home/ana/logo/wave/Bell.wav", "", "\"Bell"},
      {140, "/home/ana/logo/Ding.wav", "", "\"%Ding"},
      {140, "/mnt/my sounds/[a];b.wav", "", "\"\\/mnt\\/my\\ sounds\\/\\[a\\]\\;b"},
      {215, "/home/ana/logo/screens/sea.bmp", "", "\"sea"},
      {215, "#/home/ana/logo/projects/tour.lgp", "", "\"#tour"},
      {216, "#3/home/ana/logo/projects/tour.lgp", "", "\"#3tour"},
      {186, "/home/ana/logo/images/cat.lgw", "[1 3]", "\"cat [1 3]"},
      {186, "/home/ana/logo/images/cat.lgw", "", "\"cat"},
      {173, "/home/ana/logo/images/cat.lgw", "", "\"cat"},
      {173, "/home/ana/logo/images/cat.lgw", "[2]", "loadimage \"cat [2]"},
      {184, ":pic", "", ":pic"},
      {235, ":pic", "[1 2]", "item [1 2] :pic"},
  };
  FakeChooser fake;
  // One fake can serve all seven codes, because the code alone decides how the dispatch rewrites
  // the chosen text.
  for (std::uint16_t code : {140, 215, 216, 186, 173, 184, 235}) Dispatch().Register(code, fake.Runner());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    fake.text = c.chosen;
    fake.phases = c.phases;
    ChooserRequest r = LineRequest(c.code);
    EXPECT_TRUE(Dispatch().RunChooser(r));
    EXPECT_EQ(r.text, c.text);
  }
}

TEST_F(DispatchTest, TheDebugChooserAnswersItsTextInBrackets) {
  // Both passes type the same text. After Cancel it is dropped and the answer is false; after Run
  // it comes back in brackets with the carriage return behind the closing one.
  for (bool cancel : {false, true}) {
    DialogScript script([&](platform::TemplateDialog& d) {
      EXPECT_EQ(d.Text(), "Debug");
      TypeInto(d, 104, "x y");
      d.PressButton(cancel ? kCancelButton : kRunButton);
    });
    ChooserRequest r = LineRequest(57, "debug");
    EXPECT_EQ(Dispatch().RunChooser(r), !cancel);
    EXPECT_EQ(r.text, cancel ? "" : "[x y]\r");
  }
  // Every character the edit takes is answered.
  {
    // Three characters more than the edit accepts are typed, so the expected answer shows that the
    // surplus is cut by the edit and that nothing further is lost on the way out.
    const std::string typed(TDebugChooser::kEditLimit + 3, 'd');
    DialogScript script([&](platform::TemplateDialog& d) {
      TypeInto(d, 104, typed);
      d.PressButton(kOkButton);
    });
    ChooserRequest r = LineRequest(57);
    EXPECT_TRUE(Dispatch().RunChooser(r));
    EXPECT_EQ(r.text, "[" + std::string(TDebugChooser::kEditLimit, 'd') + "]");
    // The brackets add two characters to the text, so kEditLimit can be at most 253 for this to
    // hold.
    EXPECT_LE(r.text.size(), 255u);
  }
  // An empty text cannot be confirmed.
  DialogScript script([&](platform::TemplateDialog& d) {
    d.PressButton(kRunButton);
    // Pending messages are worked off first, so that a close still waiting in the queue would show
    // up in the check below. Cancel then ends the dialog, which would otherwise stay open.
    platform::PumpPendingMessages();
    EXPECT_FALSE(d.Ended());
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(57);
  EXPECT_FALSE(Dispatch().RunChooser(r));
}

TEST_F(DispatchTest, TheCommandChooserOpensThePrimitivesOwnChooserAndAnswersTheInstruction) {
  // The nested chooser: setpattern's, since forward's distance picker
  // needs the mouse, which a chooser opened from a dialog may not use.
  FakeChooser distance;
  distance.result = crRun;
  distance.text = "50";
  Dispatch().Register(188, distance.Runner());
  // The list is given unsorted on purpose for the check below: sorted, it reads back, right,
  // setpattern, which puts setpattern at index 2, the row the script selects.
  ASSERT_EQ(Run("setlogo [picker [back setpattern right]]"), 0);
  struct Case {
    bool runEnabled;
    bool viaOk;  // OK, which answers the name alone
    std::int16_t result;
    const char* text;
  };
  // The fake answers crRun with "50" in each row. A double click joins the name and that answer,
  // and the carriage return is added only when running is enabled. OK answers the bare name, so
  // the nested chooser is not called at all.
  const Case cases[] = {{true, false, crRun, "setpattern 50\r"}, {false, false, crOk, "setpattern 50"},
                        {true, true, crOk, "setpattern"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runEnabled * 10 + c.viaOk);
    std::vector<std::string> names;
    std::string runText;
    DialogScript script([&](platform::TemplateDialog& d) {
      auto* list = d.ItemAs<platform::ListBoxControl>(106);
      ASSERT_NE(list, nullptr) << d.Text();
      for (int i = 0; i < list->Count(); ++i) names.push_back(list->ItemText(i));
      runText = d.GetDlgItemText(kRunButton);
      EXPECT_EQ(d.DefaultId(), kRunButton);
      list->SetCurSel(2);
      if (c.viaOk) d.PressButton(kOkButton);
      else DoubleClickListItem(d, 106, 2);
    });
    const int before = distance.calls;
    // Code 0 names no primitive, so the request falls through to the command chooser, and the word
    // "nothing" does not appear in the answer.
    ChooserRequest r = LineRequest(0, "nothing");
    r.flags.runEnabled = c.runEnabled;
    r.flags.okEnabled = true;
    EXPECT_TRUE(Dispatch().RunChooser(r));
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(names, (std::vector<std::string>{"back", "right", "setpattern"})) << "sorted";
    EXPECT_EQ(runText, c.runEnabled ? "&Run" : "&Choose");
    EXPECT_EQ(distance.calls - before, c.viaOk ? 0 : 1);
    if (!c.viaOk) {
      // The nested request: its own flags, never the outer ones.
      EXPECT_EQ(distance.seen.flags.runEnabled, c.runEnabled);
      // The outer request has OK enabled in every row, yet the nested one has it only when running
      // is disabled. This shows that the flags are worked out anew and not copied.
      EXPECT_EQ(distance.seen.flags.okEnabled, !c.runEnabled);
      EXPECT_FALSE(distance.seen.flags.allowCommandList);
      EXPECT_TRUE(distance.seen.flags.noMousePick);
    }
  }
}

TEST_F(DispatchTest, TheCommandChooserShowsTheDefaultListWhileThePickerOptionIsUnset) {
  // An unknown name spoils the whole setting: forward in the second list is not kept as a list of
  // one, and the same twenty defaults appear as for an empty list.
  for (const char* setting : {"[]", "[forward nosuchprimitive]"}) {
    SCOPED_TRACE(setting);
    Run(std::string("setlogo [picker ") + setting + "]");
    int count = 0;
    DialogScript script([&](platform::TemplateDialog& d) {
      count = d.ItemAs<platform::ListBoxControl>(106)->Count();
      d.PressButton(kCancelButton);
    });
    ChooserRequest r = LineRequest(0, "");
    EXPECT_FALSE(Dispatch().RunChooser(r));
    EXPECT_EQ(count, 20);
    EXPECT_EQ(core::PickerCodes(*L).size(), 20u);
  }
  ASSERT_EQ(Run("make \"p logo \"picker"), 0);
  // The 17 characters compared are the first three names with their blanks: 7 + 1 + 4 + 1 + 4.
  EXPECT_EQ(core::ValueToText(*L, core::At<core::WordRecord>(*L, core::FindWordByName(*L, "p"))->value).substr(0, 17),
            "forward back left");
}

TEST_F(DispatchTest, TheCommandChooserListsThirtyPrimitivesAtMost) {
  std::string list;
  // 35 primitives that can be asked, each with its own long name.
  std::vector<std::string> names;
  // Codes that have no chooser, no name, or a name already collected are passed over, so the 35
  // entries are distinct and none can drop out of the list for a reason other than the limit.
  for (std::uint16_t code = 1; code < 400 && names.size() < 35; ++code) {
    if (core::PrimitiveArgMask(code) == core::kNoChooser) continue;
    std::string name = core::NameOfCode(*L, code, core::PrimitiveLanguage(*L));
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    list += " " + name;
  }
  ASSERT_EQ(names.size(), 35u);
  ASSERT_EQ(Run("setlogo [picker [" + list + "]]"), 0);
  std::vector<std::string> shown;
  DialogScript script([&](platform::TemplateDialog& d) {
    auto* l = d.ItemAs<platform::ListBoxControl>(106);
    for (int i = 0; i < l->Count(); ++i) shown.push_back(l->ItemText(i));
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(0, "");
  EXPECT_FALSE(Dispatch().RunChooser(r));
  // The cut is made in the order of the setting, before sorting: the first 30 names stay and the
  // last 5 go. Both sides are then sorted, so this test does not depend on the order in which the
  // list box shows them.
  std::vector<std::string> first30(names.begin(), names.begin() + 30);
  std::sort(first30.begin(), first30.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, first30);
}

TEST_F(DispatchTest, TheCommandLineAndEditorKeysReachTheirChoosers) {
  FakeChooser distance;
  distance.text = "50";
  Dispatch().Register(151, distance.Runner());
  environment::ChooserAnswer a = main->RunChooser(environment::ChooserKey::WordAtCaret, "forward", true);
  EXPECT_TRUE(a.proceed);
  EXPECT_EQ(a.text, "50");
  EXPECT_TRUE(distance.seen.flags.runEnabled);
  EXPECT_TRUE(distance.seen.flags.runAddsReturn);
  EXPECT_FALSE(distance.seen.flags.noMousePick);

  // Enter on a lone word with nothing to ask lets the line run.
  DialogScript none([](platform::TemplateDialog& d) { d.PressButton(kCancelButton); });
  a = main->RunChooser(environment::ChooserKey::LineWord, "home", true);
  EXPECT_TRUE(a.proceed);
  EXPECT_EQ(a.text, "");
  EXPECT_EQ(none.opened, 0);
  // F9 on a word with nothing to ask opens the command list.
  a = main->RunChooser(environment::ChooserKey::WordAtCaret, "home", true);
  EXPECT_FALSE(a.proceed);
  EXPECT_EQ(none.captions, std::vector<std::string>{"Commands"});

  // Alt+F9: the popup menu, its chooser in insert mode.
  distance.calls = 0;
  // The hook stands in for the menu and answers the code of the picked item. It is set globally
  // and not on the window, so it is cleared straight after use to keep it from answering later
  // menus.
  platform::SetPopupMenuTestHook([](platform::Menu&, platform::Point) { return 151; });
  a = main->RunChooser(environment::ChooserKey::ByName, "", true);
  platform::SetPopupMenuTestHook({});
  EXPECT_TRUE(a.proceed);
  EXPECT_EQ(a.text, "50");
  EXPECT_EQ(distance.calls, 1);
  EXPECT_FALSE(distance.seen.flags.runEnabled);

  // The editor's key inserts: no running, no mouse, no carriage return.
  distance.result = crRun;
  FakeChooser style;
  style.result = crRun;
  style.text = "3";
  Dispatch().Register(188, style.Runner());
  // The fake answers crRun, but the editor's request has running disabled, so "3" comes back
  // without a carriage return.
  EXPECT_EQ(main->RunEditorChooser(*main, "setpattern", false), std::optional<std::string>("3"));
  EXPECT_FALSE(style.seen.flags.runEnabled);
  EXPECT_TRUE(style.seen.flags.okEnabled);
  EXPECT_TRUE(style.seen.flags.noMousePick);
  EXPECT_TRUE(style.seen.flags.allowCommandList);
  style.result = crCancel;
  // A cancel answers nullopt, which lets the caller tell it from a chooser that gave a text.
  EXPECT_EQ(main->RunEditorChooser(*main, "setpattern", false), std::nullopt);
}

TEST_F(DispatchTest, ThePopupMenuOffersTheChoosersThereAreAndRunsOneInInsertMode) {
  FakeChooser style;
  style.result = crRun;
  style.text = "2";
  Dispatch().Register(188, style.Runner());
  std::vector<std::uint16_t> offered;
  platform::SetPopupMenuTestHook([&](platform::Menu& m, platform::Point) {
    // Separators carry no chooser code, so they are left out; every code collected here must have
    // a registered chooser.
    for (std::size_t i = 0; i < m.Count(); ++i)
      if (!m.At(i).IsSeparator()) offered.push_back(m.At(i).command);
    return 188;
  });
  std::string text;
  EXPECT_TRUE(Dispatch().ChooserPopupMenu(main.get(), text, false));
  platform::SetPopupMenuTestHook({});
  EXPECT_EQ(text, "2") << "no carriage return in insert mode";
  EXPECT_FALSE(style.seen.flags.runEnabled);
  EXPECT_TRUE(style.seen.flags.okEnabled);
  for (std::uint16_t code : offered) EXPECT_TRUE(Dispatch().Registered(code)) << code;
  EXPECT_NE(std::find(offered.begin(), offered.end(), 188), offered.end());

  // The shape item answers the file and its phases without primitive names.
  L->files.imagePath = "/home/ana/images";
  FakeChooser shape;
  Dispatch().Register(173, shape.Runner());
  platform::SetPopupMenuTestHook([](platform::Menu&, platform::Point) { return 173; });
  // For the same code 173 and phases [2], RunChooser answers loadimage "cat [2], while the menu
  // leaves the primitive's name out. A blank in a variable name is escaped so that it stays one
  // word.
  for (auto [chosen, phases, want] : {std::tuple{"/home/ana/images/cat.lgw", "[2]", "\"cat [2]"},
                                      std::tuple{":my pic", "", ":my\\ pic"}}) {
    shape.text = chosen;
    shape.phases = phases;
    EXPECT_TRUE(Dispatch().ChooserPopupMenu(main.get(), text, true));
    EXPECT_EQ(text, want);
  }
  platform::SetPopupMenuTestHook({});
}

TEST_F(DispatchTest, ThePrimitiveChooserAnswersTheInstructionAsAList) {
  FakeChooser distance;
  distance.text = "50";
  Dispatch().Register(151, distance.Runner());
  ASSERT_EQ(Run("make \"a chooser \"forward"), 0);
  EXPECT_EQ(Describe(core::At<core::WordRecord>(*L, core::FindWordByName(*L, "a"))->value), "forward 50");
  EXPECT_FALSE(distance.seen.flags.okEnabled);
  EXPECT_TRUE(distance.seen.flags.runEnabled);
  EXPECT_FALSE(distance.seen.flags.allowCommandList);
  // Having nothing to ask is no failure for a primitive: the list then holds its name alone. A
  // cancel, below, gives an empty list.
  ASSERT_EQ(Run("make \"b chooser \"home"), 0);
  EXPECT_EQ(Describe(core::At<core::WordRecord>(*L, core::FindWordByName(*L, "b"))->value), "home");
  distance.result = crCancel;
  ASSERT_EQ(Run("make \"c chooser \"forward"), 0);
  EXPECT_EQ(Describe(core::At<core::WordRecord>(*L, core::FindWordByName(*L, "c"))->value), "");
}

TEST_F(DispatchTest, ThePrimitiveChooserWithNothingToAskIsAnError) {
  // The first inner list of a definition names the inputs, so three takes three inputs and none
  // takes no inputs and has an empty body. Unlike the primitive home, which is answered as it is,
  // both are refused.
  ASSERT_EQ(Run("define \"three [[a b c]]"), 0);
  ASSERT_EQ(Run("define \"none [[]]"), 0);
  // Should a dialog open after all, the script cancels it so that the test does not hang, and the
  // count at the end reports it.
  DialogScript script([](platform::TemplateDialog& d) { d.PressButton(kCancelButton); });
  for (const char* word : {"chooser", "nosuchword", "three", "none"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Run(std::string("make \"x chooser \"") + word), 0x1502);
  }
  EXPECT_EQ(script.opened, 0);
}

}  // namespace
}  // namespace kestrawn::choosers::testing
