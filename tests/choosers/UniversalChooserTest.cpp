// The universal chooser driven offscreen: its caption and labels from the
// primitive's input kinds or the procedure's parameters, the typed inputs
// as Logo literals, the buttons as the request enables them, and the
// inputs it refuses.
#include <gtest/gtest.h>

#include "choosers/ChooserDispatch.h"
#include "choosers/UniversalChooser.h"
#include "core/dict/Dictionary.h"
#include "platform/dialog/DialogDriver.h"
#include "tests/choosers/ChooserProgram.h"

namespace kestrawn::choosers::testing {
namespace {

using platform::testing::TypeInto;

// Drives the chooser that asks for the inputs of a primitive or procedure and turns the typed text
// into Logo literals. Most tests go through Ask, which records what the dialog shows, types the
// inputs, presses one button and leaves the answer in the request's text. Others install their own
// script, because they start the chooser from Logo code, need the state after a refused input, or
// expect no dialog to open. Procedures have to be defined with Run before a request names them.
constexpr int kLabel1 = 201, kEdit1 = 202, kLabel2 = 203, kEdit2 = 204;

class UniversalChooserTest : public ChooserProgram {
 protected:
  // What the dialog showed before anything was typed. It is filled while the dialog is open, so
  // that a test can check it after the chooser has returned.
  struct Shown {
    std::string caption, label1, label2;
    bool secondShown = false;
    bool runEnabled = false, okEnabled = false;
    int defaultId = 0;
  };
  // Runs the request's chooser with [typed] in the edits, pressing
  // [button]; keeps what the dialog showed.
  bool Ask(ChooserRequest& r, std::string first, std::string second, int button, Shown& shown) {
    DialogScript script([&](platform::TemplateDialog& d) {
      shown.caption = d.Text();
      shown.label1 = d.GetDlgItemText(kLabel1);
      shown.label2 = d.GetDlgItemText(kLabel2);
      shown.secondShown = d.Item(kEdit2)->IsVisible();
      shown.runEnabled = d.Item(kRunButton)->IsEnabled();
      shown.okEnabled = d.Item(kOkButton)->IsEnabled();
      shown.defaultId = d.DefaultId();
      TypeInto(d, kEdit1, first);
      // An empty second input is not typed at all, which suits a chooser whose second edit is
      // hidden.
      if (!second.empty()) TypeInto(d, kEdit2, second);
      d.PressButton(button);
    });
    bool answer = Dispatch().RunChooser(r);
    // Had no dialog opened, the fields of Shown would hold just their defaults, and checks that
    // expect false would pass for nothing.
    EXPECT_EQ(script.opened, 1);
    return answer;
  }
};

TEST_F(UniversalChooserTest, APrimitiveIsAskedByTheKindsOfItsInputs) {
  ChooserRequest r = LineRequest(3, "make");
  Shown shown;
  EXPECT_TRUE(Ask(r, "size", "red green", kRunButton, shown));
  // A single word gets a quote mark, several words become a list in brackets, and the run button
  // ends the line with a carriage return.
  EXPECT_EQ(r.text, "\"size [red green]\r");
  EXPECT_EQ(shown.caption, "Make");
  EXPECT_EQ(shown.label1, "name:");
  EXPECT_EQ(shown.label2, "value:");
  EXPECT_TRUE(shown.secondShown);
  EXPECT_TRUE(shown.runEnabled);
  EXPECT_EQ(shown.defaultId, kRunButton);
}

TEST_F(UniversalChooserTest, AProcedureIsAskedByItsParameters) {
  ASSERT_EQ(Run("define \"poly [[size angle] [forward :size right :angle]]"), 0);
  ChooserRequest r = LineRequest(0, "poly");
  // Insert mode turns the run button off, so OK becomes the default. Pressing it gives the inputs
  // without a carriage return.
  r.flags = kInsertMode;
  Shown shown;
  EXPECT_TRUE(Ask(r, "10", "90", kOkButton, shown));
  // Numbers are literals as they stand and get no quote mark.
  EXPECT_EQ(r.text, "10 90");
  EXPECT_EQ(shown.caption, "Poly");
  EXPECT_EQ(shown.label1, "size:");
  EXPECT_EQ(shown.label2, "angle:");
  EXPECT_FALSE(shown.runEnabled);
  EXPECT_TRUE(shown.okEnabled);
  EXPECT_EQ(shown.defaultId, kOkButton) << "without running, OK is the default";
}

TEST_F(UniversalChooserTest, TheChooserPrimitiveAsksAProcedureWithItsOwnFlags) {
  ASSERT_EQ(Run("define \"poly [[size angle] [forward :size right :angle]]"), 0);
  // An insert-mode request first, whose flags must not carry over.
  ChooserRequest insert = LineRequest(3, "make");
  insert.flags = kInsertMode;
  Shown first;
  // The answer does not matter here, since this dialog is opened for its flags and cancelled.
  Ask(insert, "a", "1", kCancelButton, first);
  EXPECT_FALSE(first.runEnabled);

  Shown shown;
  DialogScript script([&](platform::TemplateDialog& d) {
    shown.runEnabled = d.Item(kRunButton)->IsEnabled();
    shown.okEnabled = d.Item(kOkButton)->IsEnabled();
    TypeInto(d, kEdit1, "10");
    TypeInto(d, kEdit2, "[90]");
    d.PressButton(kRunButton);
  });
  // The script runs while the interpreter is still inside this command. The buttons are the
  // reverse of the insert-mode request: run is enabled and OK is not.
  ASSERT_EQ(Run("make \"answer chooser \"poly"), 0);
  EXPECT_TRUE(shown.runEnabled);
  EXPECT_FALSE(shown.okEnabled);
  core::Node value = core::At<core::WordRecord>(*L, core::FindWordByName(*L, "answer"))->value;
  // Here the answer starts with the procedure's name and has no carriage return. The input [90]
  // was typed as a list and stays one.
  EXPECT_EQ(core::ValueToText(*L, value), "poly 10 [90]");
}

TEST_F(UniversalChooserTest, OneInputHidesTheSecondEdit) {
  ChooserRequest r = LineRequest(69, "print");
  Shown shown;
  EXPECT_TRUE(Ask(r, "hello world", "", kOkButton, shown));
  EXPECT_EQ(r.text, "[hello world]");
  EXPECT_FALSE(shown.secondShown);
}

TEST_F(UniversalChooserTest, EveryTypedCharacterReachesTheAnswer) {
  ChooserRequest r = LineRequest(3, "make");
  // A name as long as the edit allows, so a shorter buffer anywhere on the way to the answer would
  // show as a cut name.
  const std::string longName(TUniversalChooser::kEditLimit, 'n');
  Shown shown;
  EXPECT_TRUE(Ask(r, longName, "1", kOkButton, shown));
  EXPECT_EQ(r.text, "\"" + longName + " 1");
}

TEST_F(UniversalChooserTest, RefusedInputsBeepAndKeepTheDialogOpen) {
  struct Case {
    const char* first;
    const char* second;
    int focus;  // the edit that gets the focus
  };
  // For each edit, one case leaves it empty and one leaves a bracket or parenthesis open. Unlike
  // the turtle-text chooser, which closes an open list, this one refuses it. The other edit holds
  // a valid input, so the focus must land on the faulty one.
  const Case cases[] = {{"", "1", kEdit1}, {"[1 2", "1", kEdit1}, {"x", "", kEdit2}, {"x", "(1", kEdit2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "|" + c.second);
    bool stayed = false;
    int focus = 0, beepsThen = 0;
    const int beepsBefore = beeps;
    DialogScript script([&](platform::TemplateDialog& d) {
      TypeInto(d, kEdit1, c.first);
      TypeInto(d, kEdit2, c.second);
      d.PressButton(kOkButton);
      platform::PumpPendingMessages();
      stayed = !d.Ended();
      // Without a focused item the value is 0, which matches neither edit and fails the check
      // below.
      focus = d.FocusItem() != nullptr ? d.FocusItem()->ControlId() : 0;
      // Taken before cancel is pressed, so the count covers the typing and the refused OK: one
      // beep in all.
      beepsThen = beeps;
      d.PressButton(kCancelButton);
    });
    ChooserRequest r = LineRequest(3, "make");
    EXPECT_FALSE(Dispatch().RunChooser(r));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(beepsThen, beepsBefore + 1);
    EXPECT_EQ(r.text, "");
  }
}

TEST_F(UniversalChooserTest, WhatCannotBeAskedOpensNoDialog) {
  // Three parameters are more than the two edits can ask for.
  ASSERT_EQ(Run("define \"three [[a b c]]"), 0);
  struct Case {
    std::uint16_t code;
    const char* word;
    std::int16_t procedureAnswer;
    std::int16_t result;
  };
  // The last two rows ask about the same procedure and differ in procedureAnswer alone: for a
  // procedure that cannot be asked, the chooser hands back the value the caller passed. The first
  // three rows pass crOk and still get crNothingToAsk.
  const Case cases[] = {{161, "home", crOk, crNothingToAsk},
                        {4, "setlogo", crOk, crNothingToAsk},
                        {0, "nosuchword", crOk, crNothingToAsk},
                        {0, "three", crOk, crOk},
                        {0, "three", crNothingToAsk, crNothingToAsk}};
  // No dialog is expected, but if one did open, this script would cancel it so that the test fails
  // instead of waiting in a modal loop.
  DialogScript script([](platform::TemplateDialog& d) { d.PressButton(kCancelButton); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ChooserRequest r = LineRequest(c.code, c.word);
    EXPECT_EQ(RunUniversalChooser(Dispatch().Context(), r, c.procedureAnswer), c.result);
    EXPECT_EQ(r.text, "");
  }
  EXPECT_EQ(script.opened, 0);
  // The dispatch answers a procedure that cannot be asked as inserted,
  // with nothing to insert.
  ChooserRequest r = LineRequest(0, "three");
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "");
}

}  // namespace
}  // namespace kestrawn::choosers::testing
