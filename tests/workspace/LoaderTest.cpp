// Loading Logo source files: the fixture files, the announcements, the
// clipboard, the settings file and the load's own errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/workspace/WorkspaceSession.h"

namespace kestrawn::test {
namespace {

using core::At;
using core::kNil;
using core::ListNode;
using core::WordRecord;

// The directory is a macro that the build must define as a string literal. The name is copied into
// a std::string first, because a string_view can't be joined to one with +.
std::string Fixture(std::string_view name) { return std::string(KESTRAWN_WORKSPACE_FIXTURES) + "/" + std::string(name); }

// GoogleTest builds a new fixture object for each test, so each starts with its own session and no
// definition leaks from one to the next. Tests load a file by its name through the Logo command
// itself, then look at the error code, the words the load left behind and the interpreter's load
// state. Files with a fixed content come from the fixture directory; the others are written to a
// scratch directory inside the test.
class LoaderTest : public ::testing::Test {
 protected:
  // Loads a fixture the way load does, from a procedure-less top level.
  std::uint16_t LoadFixture(std::string_view name) {
    // The path goes in as a quoted word of a typed line, so the name passes through the reader and
    // the load primitive. The result is the error code of that line, 0 for success.
    return s.Run("load " + Quoted(Fixture(name)));
  }
  bool Defined(std::string_view name) {
    // A word can have a record without being a procedure, so both are asked. The nil test has to
    // come first, since the record is dereferenced right after it.
    core::Node r = s.Record(name);
    return r != kNil && At<WordRecord>(s.L, r)->definition != kNil;
  }

  WorkspaceSession s;
};

TEST_F(LoaderTest, AFileWithoutItsLastEndLineDefinesThatProcedureAnyway) {
  EXPECT_EQ(LoadFixture("noend.lgo"), 0);
  EXPECT_TRUE(Defined("square"));
  EXPECT_TRUE(Defined("finish"));
  // The lines after the open "to" are its body, to the file's end.
  EXPECT_EQ(s.Shown("text \"finish"), "[[a][print :a][make \"after 2]]");
  // The make line was swallowed by the open definition, as the text above shows, so it was stored
  // and not run.
  EXPECT_EQ(s.ValueOf("after"), kNil);
  EXPECT_EQ(s.Shown(":before"), "1");
  // The end of the file has to close both the load and the reader's open definition, or the next
  // input would start in a stale state.
  EXPECT_FALSE(s.L.loadOpen);
  EXPECT_FALSE(s.L.io.reader.load.insideDefinition);
}

TEST_F(LoaderTest, CommentsEndTitleLinesAndInstructionLines) {
  EXPECT_EQ(LoadFixture("comments.lgo"), 0);
  EXPECT_EQ(s.Shown("text \"foo"), "[[a b][; a comment line in the body][output :a + :b]]");
  // The title's comment adds no inputs: the count is 2, matching the [a b] at the front of the
  // text.
  EXPECT_EQ(At<WordRecord>(s.L, s.Record("foo"))->inputs, 2);
  EXPECT_EQ(s.Shown(":x"), "3");
  EXPECT_EQ(s.ValueOf("never"), kNil);
}

TEST_F(LoaderTest, AStrayEndLineFailsTheLoad) {
  EXPECT_EQ(LoadFixture("strayend.lgo"), core::kErrStrayEnd);
  // The error undoes nothing: the procedure completed before the stray end stays, while the lines
  // after it are not run.
  EXPECT_TRUE(Defined("one"));
  EXPECT_EQ(s.ValueOf("after"), kNil);
  EXPECT_FALSE(s.L.loadOpen);
}

TEST_F(LoaderTest, AFailingLineStopsTheLoadAndKeepsWhatCameBefore) {
  // The load returns a nonzero code here, unlike an error in a definition, which is printed while
  // the load returns 0.
  EXPECT_EQ(LoadFixture("failingline.lgo"), 4);
  EXPECT_TRUE(Defined("opening"));
  EXPECT_NE(s.ValueOf("ran"), kNil);
  EXPECT_EQ(s.ValueOf("never"), kNil);
  EXPECT_FALSE(Defined("closing"));
  // The next load starts clean.
  EXPECT_EQ(LoadFixture("comments.lgo"), 0);
}

TEST_F(LoaderTest, ContinuationLinesKeepTheirIndentation) {
  EXPECT_EQ(LoadFixture("continuation.lgo"), 0);
  core::Node definition = At<WordRecord>(s.L, s.Record("wide"))->definition;
  // A definition is a list whose first element holds the inputs and whose rest holds the body
  // lines, so the first of the rest is the first body line.
  core::Node line = core::ListFirst(s.L, core::ListRest(s.L, definition));
  // print (list :a ~ / :a ~ / :a): the second :a starts a line after two
  // blanks (layout 3), the third after six (layout 7).
  std::vector<std::uint8_t> layouts;
  // The layout is kept on the list node and not on the word, so the same word :a can carry a
  // different value at each place.
  for (core::Node n = line; n != kNil; n = At<ListNode>(s.L, n)->rest) layouts.push_back(At<ListNode>(s.L, n)->layout);
  // The seven entries belong to print, (, list, :a, :a, :a and ). A layout is the number of
  // leading blanks plus one, and the words that don't start a continued line have 0.
  EXPECT_EQ(layouts, (std::vector<std::uint8_t>{0, 0, 0, 0, 3, 7, 0}));
  EXPECT_EQ(s.Shown(":long"), "[one two]");
  // po gives the layout back.
  EXPECT_EQ(s.Lines({"po \"wide"}), "to wide :a\n print ( list :a ~\n  :a ~\n      :a )\nend\n\n");
}

TEST_F(LoaderTest, ALoadFromTheTopLevelAnnouncesItsDefinitions) {
  // Reading the output also empties it, so the check below sees nothing but what the load printed.
  s.Output();
  EXPECT_EQ(LoadFixture("strayend.lgo"), core::kErrStrayEnd);
  // The procedure is announced although the load then failed, so the announcement doesn't depend
  // on a load that succeeds.
  EXPECT_EQ(s.Output(), "one defined\n");
}

TEST_F(LoaderTest, ALoadFromAProcedureDoesNotAnnounce) {
  // The load sits in the body of a procedure, so it runs one level below the top when that
  // procedure is called.
  s.Lines({"to get", "load " + Quoted(Fixture("comments.lgo")), "end"});
  s.Output();
  EXPECT_EQ(s.Run("get"), 0);
  // Silence alone could also mean that nothing was loaded, so the check for the definition that
  // follows is needed too.
  EXPECT_EQ(s.Output(), "");
  EXPECT_TRUE(Defined("foo"));
}

TEST_F(LoaderTest, MissingFilesAndNestedLoadsFail) {
  EXPECT_EQ(s.Run("load " + Quoted("/no/such/file")), core::kErrFileFailed);
  // A name without an extension gets .lgo, and the error carries the completed name, not the one
  // typed.
  EXPECT_EQ(s.Show(s.L.errors.datum), "/no/such/file.lgo");
  EXPECT_EQ(s.Run("load []"), core::kErrPictureForWord);
  // A load started while one is open is refused, and the outer load stops.
  ScratchDir dir;
  // The nested load stands between two assignments: the first shows that the outer file had
  // started, the second that it didn't go on after the refusal.
  dir.Write("outer.lgo", "make \"a 1\r\nload " + Quoted(Fixture("comments.lgo")) + "\r\nmake \"b 1\r\n");
  EXPECT_EQ(s.Run("load " + Quoted(dir.File("outer.lgo"))), 0x0310);
  EXPECT_NE(s.ValueOf("a"), kNil);
  EXPECT_EQ(s.ValueOf("b"), kNil);
}

TEST_F(LoaderTest, ANameTooLongForAFileIsRefusedWhole) {
  // 2000 characters is far beyond the 255 bytes that common file systems allow for one name.
  std::string name(2000, 'a');
  EXPECT_EQ(s.Run("load \"" + name), core::kErrFileFailed);
  // The error's datum holds all 2000 characters, neither cut short nor completed with an
  // extension.
  EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), name);
}

TEST_F(LoaderTest, TheLoadRemembersItsFileAndDirectory) {
  ScratchDir dir;
  dir.Write("shapes.lgo", "make \"a 1\r\n");
  // The name is given without its extension, so one load shows the three names derived from it:
  // the directory, shapes.lgo as the file loaded and shapes.lgw as the workspace's file.
  EXPECT_EQ(s.Run("load " + Quoted(dir.File("shapes"))), 0);
  EXPECT_EQ(s.L.files.loadPath, dir.Path());
  EXPECT_EQ(s.L.workspace.lastLoadedName, dir.File("shapes.lgo"));
  EXPECT_EQ(s.L.workspace.currentFileName, dir.File("shapes.lgw"));
  EXPECT_TRUE(s.L.workspace.environmentModified);
}

TEST_F(LoaderTest, TheClipboardWordLoadsTheClipboardsTextWithoutAFile) {
  ScratchDir dir;
  // A known directory is set beforehand, so the check at the end can tell that the clipboard load
  // left it alone.
  s.L.files.loadPath = dir.Path();
  s.host.clipboard = "to clip\r\nprint \"hi\r\nend\r\nmake \"c 1\r\n";
  EXPECT_EQ(s.Run("load \"CLIPBOARD"), 0);
  EXPECT_TRUE(Defined("clip"));
  EXPECT_NE(s.ValueOf("c"), kNil);
  // The names of the last real load stay.
  EXPECT_EQ(s.L.files.loadPath, dir.Path());
  EXPECT_EQ(s.L.workspace.lastLoadedName, "");
}

TEST_F(LoaderTest, ALoadedFileNamedLikeATemporaryFileIsNotDeleted) {
  ScratchDir dir;
  // The name brings its own extension, so no .lgo is added and the file is opened as it stands.
  dir.Write("keep.tmp", "make \"k 1\r\n");
  EXPECT_EQ(s.Run("load " + Quoted(dir.File("keep.tmp"))), 0);
  EXPECT_NE(s.ValueOf("k"), kNil);
  // Reading the file back shows both that it still exists and that its content is unchanged.
  EXPECT_EQ(dir.Read("keep.tmp"), "make \"k 1\r\n");
}

TEST_F(LoaderTest, TheSettingsFileRunsWithTheStartStateAndItsErrorsAreDropped) {
  ScratchDir dir;
  // The third line fails. The two lines before it must take effect and the one after it must not
  // run, so one file shows where the run stops.
  dir.Write("logo.ini", "make \"state logo \"state\r\nsetlogo [sound 0]\r\nthis.fails\r\nmake \"never 1\r\n");
  core::LoadSettingsFile(s.L, dir.File("logo.ini"));
  EXPECT_EQ(s.L.errors.code, 0);
  // The value was stored while the file ran. Asked again after the run, as in the next check, the
  // state is 7, so 31 belongs to the settings run alone.
  EXPECT_EQ(s.Shown(":state"), "31");
  EXPECT_EQ(s.Shown("logo \"state"), "7");
  EXPECT_EQ(s.Shown("logo \"sound"), "0");
  EXPECT_EQ(s.ValueOf("never"), kNil);
  // A workspace reset runs it again, in its own phase.
  EXPECT_EQ(s.Run("erall"), 0);
  // The erase removes the variable, so this value can come only from a second run of the file. It
  // differs from the 31 of the first run, and erall gets no path, so the session has to remember
  // the file.
  EXPECT_EQ(s.Shown(":state"), "15");
  // A missing settings file is no error.
  core::LoadSettingsFile(s.L, dir.File("missing.ini"));
  EXPECT_EQ(s.L.errors.code, 0);
}

TEST_F(LoaderTest, DefinitionErrorsAreReportedAndEndTheLoad) {
  ScratchDir dir;
  // The title names a primitive, which can't be redefined while the primitives option is at its
  // start value.
  dir.Write("bad.lgo", "to forward\r\nend\r\nmake \"after 1\r\n");
  s.Output();
  // The definition error is printed and not returned, so the code is 0. That the load stopped
  // shows only in the missing variable below.
  EXPECT_EQ(s.Run("load " + Quoted(dir.File("bad.lgo"))), 0);
  EXPECT_NE(s.Output(), "");
  EXPECT_EQ(s.ValueOf("after"), kNil);
}

TEST_F(LoaderTest, AnUnbalancedBracketInABodyIsReportedAndTheBodyGoesOn) {
  ScratchDir dir;
  dir.Write("bracket.lgo", "to b\r\nprint 1 ]\r\nprint 2\r\nend\r\n");
  s.Output();
  EXPECT_EQ(s.Run("load " + Quoted(dir.File("bracket.lgo"))), 0);
  EXPECT_TRUE(Defined("b"));
  // The extra bracket is dropped and the rest of its line kept. The empty list in front stands for
  // a title without inputs.
  EXPECT_EQ(s.Shown("text \"b"), "[[][print 1][print 2]]");
}

TEST_F(LoaderTest, AThrowInsideALoadEndsItWithTheErrorSet) {
  ScratchDir dir;
  dir.Write("throw.lgo", "make \"a 1\r\nthrow \"somewhere\r\nmake \"b 1\r\n");
  // Nothing catches the throw, so it leaves the load as an error. The flag checked at the end must
  // be cleared on this way out too, or later loads would be refused as nested.
  EXPECT_NE(s.Run("load " + Quoted(dir.File("throw.lgo"))), 0);
  EXPECT_NE(s.ValueOf("a"), kNil);
  EXPECT_EQ(s.ValueOf("b"), kNil);
  EXPECT_FALSE(s.L.loadOpen);
}

// loadlibrary hands the project to the project reader; the clipboard's
// project data goes through a temporary file that only this load knows.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook stands in for the project reader and records what it was given. It captures the
    // fixture, so it may be called only while the fixture lives.
    s.L.workspace.hooks.loadProject = [this](core::Interp&, const std::string& file, int fd, std::uint16_t mask) {
      // Whether the file exists has to be asked during the call, because a temporary file is gone
      // once loadlibrary returns.
      calls.push_back({file, fd, mask, std::filesystem::exists(file), {}});
      if (fd >= 0) {
        char buffer[64];
        // The read starts wherever the descriptor stands, so the whole text arrives only if it was
        // handed over at the beginning. One read of 64 bytes is enough for the 13 bytes used
        // below.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) calls.back().data.assign(buffer, static_cast<std::size_t>(n));
      }
    };
  }
  struct Call {
    std::string file;
    int fd;
    std::uint16_t mask;
    bool existed;
    std::string data;
  };
  // Declared before the session and therefore destroyed after it, so the hook's target outlives
  // the session that holds the hook.
  std::vector<Call> calls;
  WorkspaceSession s;
};

TEST_F(LibraryTest, ANamedProjectIsReadFromItsFile) {
  ScratchDir dir;
  dir.Write("lib.lgp", "project");
  EXPECT_EQ(s.Run("loadlibrary " + Quoted(dir.File("lib"))), 0);
  // An assertion that ends the test, since the lines below would index an empty vector if the hook
  // hadn't run.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, dir.File("lib.lgp"));
  // For a named project the reader gets the path and -1 in place of a descriptor, so it has to
  // open the file itself.
  EXPECT_EQ(calls[0].fd, -1);
  EXPECT_EQ(calls[0].mask, 0x7F6);
  EXPECT_TRUE(s.L.workspace.environmentModified);
  EXPECT_EQ(s.Run("loadlibrary " + Quoted(dir.File("missing"))), core::kErrFileFailed);
  // The missing file is found before the hook is reached, so the count stays at one.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LibraryTest, TheClipboardsProjectGoesThroughATemporaryFileThatIsRemoved) {
  s.host.clipboardFormat = "LOGOPROJECT";
  s.host.clipboardData = "project bytes";
  EXPECT_EQ(s.Run("loadlibrary \"clipboard"), 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].existed);
  // The clipboard's project comes with an open descriptor as well as a name. The content is
  // checked through the descriptor.
  EXPECT_GE(calls[0].fd, 0);
  EXPECT_EQ(calls[0].data, "project bytes");
  EXPECT_FALSE(std::filesystem::exists(calls[0].file));
  // A clipboard without project data is the file error, and leaves no file.
  s.host.clipboardData.clear();
  EXPECT_EQ(s.Run("loadlibrary \"clipboard"), core::kErrFileFailed);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LibraryTest, WithoutAProjectReaderLoadlibraryCantBeCarriedOut) {
  s.L.workspace.hooks.loadProject = nullptr;
  ScratchDir dir;
  // The file has to exist: a missing one would give the file error and hide the one meant here.
  dir.Write("lib.lgp", "project");
  EXPECT_EQ(s.Run("loadlibrary " + Quoted(dir.File("lib"))), core::kErrNotAvailable);
}

}  // namespace
}  // namespace kestrawn::test
