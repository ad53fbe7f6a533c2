// Error templates, the reporter and the ERROR list, over a fixture block.
#include <gtest/gtest.h>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/values/Words.h"
#include "tests/support/TextHost.h"
#include "tools/msgblock/MessageSource.h"

namespace kestrawn::core {
namespace {

// Error 1: generic; 2 has details for qualifiers 0 and 1; 3 is empty; 4 has
// every placeholder; 25 is stop; 100 a user error.
constexpr const char* kFixture = R"(
462 "Internal error %d."
544 "Test"
600 "33"
601 "generic #N"
602 "@"
603 "#p doesn't like #h as input"
604 "detail zero"
605 "detail one"
606 "@"
607 "@"
608 "H=#H h=#h a=#a b=#b c=#c L=#L N=#N P=#P p=#p x=#x"
609 "@"
610 "@"
611 "@"
612 "@"
613 "@"
614 "@"
615 "@"
616 "@"
617 "@"
618 "@"
619 "@"
620 "@"
621 "@"
622 "@"
623 "@"
624 "@"
625 "@"
626 "@"
627 "@"
628 "@"
629 "@"
630 "Stopped"
631 "@"
632 "@"
633 "@"
801 "Stop in #P"
802 "Error in #P, line #L: "
803 "Stopped!"
804 "Error: "
)";

// Parsing is checked with EXPECT, not ASSERT, because ASSERT_* returns without a value and so
// cannot be used in a function that returns the block's bytes.
std::vector<std::uint8_t> FixtureBlock() {
  tools::MessageSource source;
  EXPECT_EQ(tools::ParseMessageSource("fixture", kFixture, source), std::nullopt);
  std::string error;
  return tools::CompileMessageBlock(source, error);
}

class ErrorsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and the order matters: block reads bytes, and Make()
  // uses both host and block. interp must therefore stay below them, and L, which is bound to
  // *interp, below interp.
  std::vector<std::uint8_t> bytes = FixtureBlock();
  resources::MessageBlock block{bytes};
  test::TextHost host;
  std::unique_ptr<Interp> interp = Make();
  Interp& L = *interp;

  std::unique_ptr<Interp> Make() {
    auto i = std::make_unique<Interp>(host, HeapConfig::FromEnvironment());
    i->messages = &block;
    InitErrorState(*i);  // index the fixture's groups
    i->roots.temp.resize(i->roots.temp.size() - 4);
    return i;
  }

  // Walks the words backwards because Cons puts each one in front: for {"x", "y"} it conses y onto
  // kNil, then x onto that. Both nodes are rooted since MakeTextWord and Cons allocate and may
  // start a collection. The result is no longer rooted on return, so a caller that allocates again
  // must root it. No words give kNil.
  Node List(std::initializer_list<const char*> words) {
    Node list = kNil, w = kNil;
    Rooted r(L, list, w);
    for (auto it = std::rbegin(words); it != std::rend(words); ++it) {
      w = MakeTextWord(L, *it);
      list = Cons(L, w, list);
    }
    return list;
  }
};

TEST_F(ErrorsTest, MessageAndDetailByNumberAndQualifier) {
  struct Case {
    std::uint16_t code;
    const char* message;
    const char* detail;
  };
  // The low byte of a code is the error number and the high byte the qualifier, so 0x0102 is error
  // 2 with qualifier 1. In the fixture each "@" closes a group: 603 to 605 form group 2, the lone
  // 607 is the empty group 3, and the run of "@" from 610 to 629 fills groups 5 to 24, which makes
  // 630 group 25.
  const Case cases[] = {
      {2, "#p doesn't like #h as input", "detail zero"},
      {0x0102, "#p doesn't like #h as input", "detail one"},
      {0x0502, "#p doesn't like #h as input", ""},  // beyond the group: no detail
      {3, "generic #N", ""},                         // empty group: group 1
      {200, "generic #N", ""},                       // no such group
  };
  for (const Case& c : cases) {
    ErrorText t = ErrorMessageText(L, c.code);
    EXPECT_EQ(t.message, c.message) << c.code;
    EXPECT_EQ(t.detail, c.detail) << c.code;
  }
}

TEST_F(ErrorsTest, EveryPlaceholderIsFilled) {
  Node datum = List({"x", "y", "z"});
  Rooted r(L, datum);
  // SetError supplies the code and the datum. The name, line and procedure are then filled in by
  // hand, since no procedure is running here that could provide them.
  SetError(L, 4, datum);
  L.errors.name = "fd";
  L.errors.last.line = 7;
  L.errors.last.procedure = MakeTextWord(L, "square");
  // ExpandErrorTemplate writes to the current output and returns no text, so the expansion is
  // captured between BeginStringOutput and EndStringOutput.
  BeginStringOutput(L);
  ExpandErrorTemplate(L, ErrorMessageText(L, 4).message);
  EXPECT_EQ(EndStringOutput(L), "H=[x y z] h=x y z a=x b=y c=z L=7 N=4 P=square p=fd x=???");
}

TEST_F(ErrorsTest, LongDataAreCutWithAMark) {
  Node datum = List({"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd"});
  Rooted r(L, datum);
  SetError(L, 2, datum);
  L.errors.name = "fd";
  BeginStringOutput(L);
  ExpandErrorTemplate(L, "#p doesn't like #h as input");
  // Three ten-letter words and two blanks make 32 characters. The fourth word would bring that to
  // 43, so it is left out whole and the mark takes its place; the rest of the template still
  // follows.
  EXPECT_EQ(EndStringOutput(L), "fd doesn't like aaaaaaaaaa bbbbbbbbbb cccccccccc ... as input");
}

TEST_F(ErrorsTest, TextWindowReportPrintsTitleAndMessageAndClearsTheState) {
  SetError(L, 2, MakeTextWord(L, "abc"));
  L.errors.name = "fd";
  ReportError(L);
  // The title is 804, not 802, which needs a procedure and a line: nothing has set either here.
  EXPECT_EQ(host.Take(), "Error: fd doesn't like abc as input\n");
  // Reporting uses the error up. The datum goes back to the empty list, not to kNil.
  EXPECT_EQ(L.errors.code, 0);
  EXPECT_EQ(L.errors.datum, L.emptyList);
  EXPECT_EQ(L.errors.reportMode, ReportMode::Default);
}

TEST_F(ErrorsTest, StopPrintsOnlyItsTitle) {
  SetError(L, 25);
  ReportError(L);
  // Title 803 stands alone; the message of group 25, "Stopped", is not printed.
  EXPECT_EQ(host.Take(), "Stopped!\n");
}

TEST_F(ErrorsTest, DialogReportsCarryTitleMessageAndDetail) {
  SetError(L, 2, MakeTextWord(L, "abc"));
  L.errors.name = "fd";
  ReportErrorInBox(L);
  // The host records a dialog as title|message|detail. The box title is 804 without its colon and
  // blank.
  EXPECT_EQ(host.dialogs, "Error|fd doesn't like abc as input|detail zero\n");
  host.dialogs.clear();
  SetError(L, 25);
  ReportErrorInBox(L);
  EXPECT_EQ(host.dialogs, "|Stopped!|\n");  // the stop title becomes the message
  // Neither box may also write to the text window.
  EXPECT_EQ(host.Take(), "");
}

TEST_F(ErrorsTest, ErrorListSplitsTheTemplate) {
  // ErrorList reads the saved error in errors.last, so the test fills that in directly and never
  // calls SetError.
  L.errors.last.code = 2;
  L.errors.last.datum = MakeTextWord(L, "abc");
  L.errors.last.name = "fd";
  Node list = ErrorList(L);
  std::vector<std::string> words;
  for (Node n = list; n != kNil; n = At<ListNode>(L, n)->rest) words.push_back(WordText(L, At<ListNode>(L, n)->first));
  EXPECT_EQ(words, (std::vector<std::string>{"fd", "doesn't", "like", "abc", "as", "input"}));
}

TEST_F(ErrorsTest, UserErrorListIsTheThrownValueOnce) {
  Node thrown = List({"my", "message"});
  L.errors.thrown = thrown;
  L.errors.last.code = 100;
  // Compares nodes, not texts: the thrown list itself comes back, without a copy or a template.
  // Reading it also clears thrown, so the value is handed out a single time.
  EXPECT_EQ(ErrorList(L), thrown);
  EXPECT_EQ(L.errors.thrown, kNil);
}

}  // namespace
}  // namespace kestrawn::core
