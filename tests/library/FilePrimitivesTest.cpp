// The file unit's primitives: paths, files, the windows reached through the
// host, runprogram and the bit operations.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/dict/PrimitiveTable.h"
#include "core/files/FileNames.h"
#include "core/files/FilePrimitives.h"
#include "core/files/RunProgram.h"
#include "tests/library/LibraryFixture.h"

namespace kestrawn::core::test {
namespace {

namespace fs = std::filesystem;

// An interpreter whose default directory is a fresh directory holding the
// standard subdirectories.
class FilePrimitivesTest : public LibraryTest {
 protected:
  FilePrimitivesTest() {
    std::string pattern = (fs::temp_directory_path() / "kestrawn-files-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    for (const char* sub : {"project", "image", "problem", "screen", "demo", "wave"})
      fs::create_directory(root + "/" + sub);
    // Comes after the subdirectories, because a standard path whose folder is missing falls back
    // to another one.
    InitFiles(L, root);
  }
  ~FilePrimitivesTest() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Makes no directories: a missing folder leaves no file and no failure here, only in the checks
  // that follow.
  void Write(const std::string& name, std::string_view content = "x") { std::ofstream(root + "/" + name) << content; }

  std::string File(std::uint16_t code, std::initializer_list<std::string_view> inputs) {
    return Call(FileDispatch, code, inputs);
  }
  // Inputs given as words of text (paths with characters the value notation
  // does not take).
  std::string FileWords(std::uint16_t code, std::initializer_list<std::string> words) {
    ClearError();
    for (const std::string& w : words) PushValue(L, MakeTextWord(L, w));
    Node result = FileDispatch(L, code, static_cast<std::uint8_t>(words.size()));
    if (L.errors.code != 0) return ErrorText();
    return result == kNil ? "nothing" : Show(result);
  }

  std::string root;
};

// path without an input answers the project path; the kind is found in any case, and an unknown
// one is error 0026.
TEST_F(FilePrimitivesTest, StandardPathsAreBuiltFromTheDefaultDirectory) {
  EXPECT_EQ(L.files.projectPath, root + "/project");
  EXPECT_EQ(L.files.demoPath, root + "/demo");
  EXPECT_EQ(L.files.problemPath, root + "/problem");
  EXPECT_EQ(L.files.imagePath, root + "/image");
  EXPECT_EQ(L.files.wavePath, root + "/wave");
  EXPECT_EQ(L.files.screenPath, root + "/screen");
  EXPECT_EQ(L.files.loadPath, root + "/project");
  EXPECT_EQ(File(kCodePath, {}), root + "/project");
  EXPECT_EQ(File(kCodePath, {"image"}), root + "/image");
  EXPECT_EQ(File(kCodePath, {"SCREEN"}), root + "/screen");
  EXPECT_EQ(File(kCodePath, {"nothing"}), "error 0026");
  EXPECT_EQ(File(kCodePath, {"a", "b"}), "error 0011");

  // Without its directory the screen path is the project path, and any
  // other missing standard folder is the default directory itself.
  fs::remove(root + "/screen");
  fs::remove(root + "/image");
  // ResetPaths looks at the folders again; the paths above were worked out while both still
  // existed.
  ResetPaths(L);
  EXPECT_EQ(L.files.screenPath, root + "/project");
  EXPECT_EQ(L.files.imagePath, root);

  // A relative screen path starts from the screen path shown, not from the
  // folder that is missing.
  fs::create_directory(root + "/project/shots");
  EXPECT_EQ(File(kCodeSetscreenpath, {"shots"}), "nothing");
  EXPECT_EQ(File(kCodePath, {"screen"}), root + "/project/shots");
  // The .. is taken from the current screen path, so project/shots becomes project.
  EXPECT_EQ(File(kCodeSetpath, {"screen", ".."}), "nothing");
  EXPECT_EQ(L.files.screenPath, root + "/project");
  EXPECT_EQ(L.files.screenDir, root + "/project");
}

// A relative directory starts from the current path of its kind, and a refused one leaves that
// path as it was.
TEST_F(FilePrimitivesTest, SetPathTakesExistingDirectoriesOnly) {
  fs::create_directory(root + "/image/sub");
  EXPECT_EQ(File(kCodeSetpath, {"image", "sub"}), "nothing");
  EXPECT_EQ(L.files.imagePath, root + "/image/sub");
  EXPECT_EQ(File(kCodeSetpath, {"image", "missing"}), "error 0026");
  EXPECT_EQ(L.files.imagePath, root + "/image/sub");
  EXPECT_EQ(File(kCodeSetpath, {"colour", "sub"}), "error 0026");
  EXPECT_EQ(File(kCodeSetpath, {}), "error 0007");
  EXPECT_EQ(File(kCodeSetpath, {"a", "b", "c"}), "error 0011");

  // With one input setpath means the project path, and .. leads from its project folder up to
  // root.
  EXPECT_EQ(FileWords(kCodeSetpath, {".."}), "nothing");
  EXPECT_EQ(L.files.projectPath, root);
  EXPECT_EQ(FileWords(kCodeSetpath, {"%\\problem"}), "nothing");
  EXPECT_EQ(L.files.projectPath, root + "/problem");
  // The trailing slash is dropped, and screenDir changes together with screenPath.
  EXPECT_EQ(FileWords(kCodeSetscreenpath, {root + "/image/"}), "nothing");
  EXPECT_EQ(L.files.screenDir, root + "/image");
  EXPECT_EQ(L.files.screenPath, root + "/image");
  EXPECT_EQ(FileWords(kCodeSetwavepath, {root + "/nowhere"}), "error 0026");
  EXPECT_EQ(File(kCodeSetdemopath, {"[a]"}), "error 0802");
}

// Directories and names that begin with a dot are left out, and the rest come sorted by name. A
// pattern without an extension takes .lgp, so * lists a.lgp alone; several patterns add their
// matches together, and case does not matter.
TEST_F(FilePrimitivesTest, DirListsFilesWithTheirSizes) {
  EXPECT_EQ(File(kCodeDir, {}), "[]");
  Write("project/b.lgo", "12345");
  Write("project/a.lgp", "123");
  Write("project/c.txt", "");
  Write("project/.hidden", "");
  fs::create_directory(root + "/project/sub.lgp");
  EXPECT_EQ(File(kCodeDir, {}), "[[a.lgp 3][b.lgo 5][c.txt 0]]");
  EXPECT_EQ(File(kCodeDir, {"*"}), "[[a.lgp 3]]");
  EXPECT_EQ(File(kCodeDir, {"*.LGO", "?.txt"}), "[[b.lgo 5][c.txt 0]]");
  EXPECT_EQ(File(kCodeDir, {"zz*"}), "[]");
  // A long name is listed whole.
  Write("project/a name longer than thirteen.lgo", "1");
  EXPECT_EQ(File(kCodeDir, {"a*.lgo"}), "[[a name longer than thirteen.lgo 1]]");
}

// A name without an extension takes .lgo and is found in any case.
TEST_F(FilePrimitivesTest, FilesAreFoundErasedAndNamedInTheLoadPath) {
  Write("project/square.lgo");
  EXPECT_EQ(File(kCodeFileP, {"square"}), "true");
  EXPECT_EQ(File(kCodeFileP, {"SQUARE"}), "true");
  EXPECT_EQ(File(kCodeFileP, {"circle"}), "false");
  EXPECT_EQ(File(kCodeFileP, {"~w"}), "error 0402");
  EXPECT_EQ(File(kCodeErasefile, {"square"}), "nothing");
  EXPECT_FALSE(fs::exists(root + "/project/square.lgo"));
  EXPECT_EQ(File(kCodeErasefile, {"square"}), "error 041A");
  // The error names the file as the user wrote it, not the completed path.
  EXPECT_EQ(Show(L.errors.datum), "square");

  EXPECT_EQ(File(kCodeLoadpath, {}), root + "/project");
  EXPECT_EQ(File(kCodeLoadpath, {"x.lgw"}), root + "/project/x.lgw");
  EXPECT_EQ(File(kCodeLoadpath, {"[x]"}), "error 0802");
  // This name fills the limit before the directory is added, so completion fails.
  EXPECT_EQ(FileWords(kCodeLoadpath, {std::string(kFileNameMax, 'n')}), "error 041A");
}

TEST_F(FilePrimitivesTest, BitOperationsOverSixteenBits) {
  EXPECT_EQ(File(kCodeDotAnd, {"12", "10"}), "8");
  EXPECT_EQ(File(kCodeDotOr, {"12", "10"}), "14");
  EXPECT_EQ(File(kCodeDotXor, {"12", "10"}), "6");
  EXPECT_EQ(File(kCodeDotAnd, {"255", "15", "6"}), "6");
  // 65535 xor 1 is 65534, and xor 2 gives 65532, so the third input counts as well.
  EXPECT_EQ(File(kCodeDotXor, {"65535", "1", "2"}), "65532");
  EXPECT_EQ(File(kCodeDotNot, {"0"}), "65535");
  EXPECT_EQ(File(kCodeDotNot, {"65535"}), "0");
  // 65536 needs a seventeenth bit; it is refused, not cut to 0.
  EXPECT_EQ(File(kCodeDotAnd, {"1", "65536"}), "error 0006");
  EXPECT_EQ(File(kCodeDotOr, {"x", "1"}), "error 0006");
  // -1 is refused although its sixteen low bits would be 65535.
  EXPECT_EQ(File(kCodeDotNot, {"-1"}), "error 0006");
  EXPECT_EQ(L.errors.primitive, kCodeDotNot);
}

TEST_F(FilePrimitivesTest, InputsThatDoNothing) {
  for (std::uint16_t code : {kCodeIgnore, kCodeDebug}) {
    EXPECT_EQ(File(code, {"a", "b"}), "nothing") << code;
    // Inputs that are not used must still be taken off the value stack.
    EXPECT_EQ(L.stacks.values, kNil);
  }
  EXPECT_EQ(File(kCodePause, {}), "nothing");
}

TEST_F(FilePrimitivesTest, EditfileShowsTheFileAndWritesBackOnlyAChangedText) {
  Write("project/notes.lgo", "to a\r\nend\r\n");
  // Unchanged: the file stays as it was.
  EXPECT_EQ(File(kCodeEditfile, {"notes"}), "nothing");
  ASSERT_EQ(host.editRequests.size(), 1u);
  EXPECT_EQ(host.editRequests[0].title, root + "/project/notes.lgo");
  EXPECT_EQ(host.editRequests[0].text, "to a\r\nend\r\n");
  host.edited = "to b\r\nend\r\n";
  EXPECT_EQ(File(kCodeEditfile, {"notes"}), "nothing");
  // Binary mode, so that the carriage returns are compared as they stand in the file.
  std::ifstream in(root + "/project/notes.lgo", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "to b\r\nend\r\n");
  // A new file starts empty and exists once the text is written.
  EXPECT_EQ(File(kCodeEditfile, {"fresh.txt"}), "nothing");
  EXPECT_EQ(host.editRequests.back().text, "");
  // host.edited still holds the text from above, and writing that creates the file.
  EXPECT_TRUE(fs::exists(root + "/project/fresh.txt"));
  // A name that cannot be read as a file is the file error with its name,
  // and no editor opens.
  fs::create_directory(root + "/project/dir.lgo");
  EXPECT_EQ(File(kCodeEditfile, {"dir"}), "error 041A");
  EXPECT_EQ(Show(L.errors.datum), root + "/project/dir.lgo");
  EXPECT_EQ(File(kCodeEditfile, {"[a]"}), "error 0802");
  // Two openings of notes and one of fresh.txt; the two refused calls add none.
  EXPECT_EQ(host.editRequests.size(), 3u);
}

// Without a number, buttons and setbuttons use 0. Calls that fail are missing from the expected
// list, so inputs are checked before the host is reached: 31, word and the third input leave no
// entry.
TEST_F(FilePrimitivesTest, ChooserPaletteThroughTheHost) {
  EXPECT_EQ(File(kCodeButtons, {}), "[]");
  EXPECT_EQ(File(kCodeSetbuttons, {"[[[Hello][fd 10]]]"}), "nothing");
  EXPECT_EQ(File(kCodeButtons, {}), "[[[Hello][fd 10]]]");
  EXPECT_EQ(File(kCodeSetbuttons, {"3", "[[Go]]"}), "nothing");
  EXPECT_EQ(File(kCodeButtons, {"3"}), "[[Go]]");
  EXPECT_EQ(File(kCodeSetbuttons, {}), "nothing");
  EXPECT_EQ(File(kCodeSetbuttons, {"31", "[]"}), "error 0006");
  EXPECT_EQ(File(kCodeSetbuttons, {"word"}), "error 0602");
  EXPECT_EQ(File(kCodeSetbuttons, {"1", "[]", "[]"}), "error 0011");
  EXPECT_EQ(File(kCodeButtons, {"1", "2"}), "error 0011");
  EXPECT_EQ(File(kCodeShowbuttons, {}), "nothing");
  EXPECT_EQ(File(kCodeHidebuttons, {}), "nothing");
  std::vector<std::string> expected = {"buttons 0", "setbuttons 0", "buttons 0", "setbuttons 3", "buttons 3",
                                       "setbuttons 0", "show palette", "hide palette"};
  EXPECT_EQ(host.calls, expected);
}

// Four numbers place the palette, a fifth item is its caption, where ~w gives an empty one, and an
// empty list rebuilds it. Three numbers are error 1202; 40000 is out of range.
TEST_F(FilePrimitivesTest, PaletteGeometry) {
  EXPECT_EQ(File(kCodeSetbuttonssize, {"[10 20 300 400]"}), "nothing");
  EXPECT_EQ(File(kCodeSetbuttonssize, {"[10 20 300 400 [My buttons]]"}), "nothing");
  EXPECT_EQ(File(kCodeSetbuttonssize, {"[10 20 300 400 ~w]"}), "nothing");
  EXPECT_EQ(File(kCodeSetbuttonssize, {"[]"}), "nothing");
  EXPECT_EQ(File(kCodeSetbuttonssize, {"[10 20 300]"}), "error 1202");
  EXPECT_EQ(File(kCodeSetbuttonssize, {"[10 20 300 40000]"}), "error 0006");
  EXPECT_EQ(File(kCodeSetbuttonssize, {"10"}), "error 0602");
  std::vector<std::string> expected = {"palette 10 20 300 400", "palette 10 20 300 400 [My buttons]",
                                       "palette 10 20 300 400 []", "rebuild palette"};
  EXPECT_EQ(host.calls, expected);

  host.palette = {1, 2, 3, 4, "Tools here", true};
  EXPECT_EQ(File(kCodeButtonssize, {}), "[1 2 3 4]");
  // The caption is answered only while paletteShown is set, and an empty caption is then [] rather
  // than left out.
  host.paletteShown = true;
  EXPECT_EQ(File(kCodeButtonssize, {}), "[1 2 3 4 [Tools here]]");
  host.palette.caption.clear();
  EXPECT_EQ(File(kCodeButtonssize, {}), "[1 2 3 4 []]");
}

// A name takes .txt and the problem directory, and TASK reaches the host as the task.txt found on
// disk. The placement list needs five numbers, the last being the kind: four are error 1702, and
// kind 9 is refused.
TEST_F(FilePrimitivesTest, TaskWindows) {
  Write("problem/task.txt");
  EXPECT_EQ(File(kCodeLoadproblem, {"task"}), "nothing");
  EXPECT_EQ(File(kCodeLoadproblem, {"TASK", "[1 2 3 4 2]"}), "nothing");
  EXPECT_EQ(File(kCodeLoadproblem, {"missing"}), "error 041A");
  EXPECT_EQ(File(kCodeLoadproblem, {"task", "[1 2 3 4 9]"}), "error 0006");
  EXPECT_EQ(File(kCodeLoadproblem, {"task", "[1 2 3 4]"}), "error 1702");
  EXPECT_EQ(File(kCodeCloseproblem, {"task"}), "nothing");
  // An empty list reaches the host as a close with an empty name.
  EXPECT_EQ(File(kCodeCloseproblem, {"[]"}), "nothing");
  std::string task = root + "/problem/task.txt";
  std::vector<std::string> expected = {"open " + task, "open " + task + " 1 2 3 4 kind 2",
                                       "close " + task, "close "};
  EXPECT_EQ(host.calls, expected);
}

TEST_F(FilePrimitivesTest, MainWindowPlacement) {
  host.metrics = {{0, 1024}, {1, 768}, {4, 20}, {15, 19}, {32, 4}, {33, 4}};
  EXPECT_EQ(File(kCodeSetlogosize, {"[]"}), "nothing");
  EXPECT_EQ(File(kCodeSetlogosize, {"[10 20 640 480]"}), "nothing");
  // The fifth value is translated before it reaches the host: 2 becomes show 3, a missing one show
  // 1.
  EXPECT_EQ(File(kCodeSetlogosize, {"[10 20 640 480 2 [Logo here]]"}), "nothing");
  // With 5 the four zeros are ignored and the place comes from host.metrics: top -(4 + 20 + 19) =
  // -43, height 768 + 43 + 4 = 815, left -4, width 1024 + 4 + 4 = 1032.
  EXPECT_EQ(File(kCodeSetlogosize, {"[0 0 0 0 5]"}), "nothing");
  EXPECT_EQ(File(kCodeSetlogosize, {"[0 0 0 0 6]"}), "error 0006");
  std::vector<std::string> expected = {"maximize", "place 10 20 640 480 show 1",
                                       "place 10 20 640 480 [Logo here] show 3",
                                       "place -4 -43 1032 815 show 1"};
  EXPECT_EQ(host.calls, expected);

  host.mainWindow = {5, 6, 700, 500, "Kestrawn - square", false};
  // The translation runs backwards here: show 3 answers 2, and 9, which has no counterpart,
  // answers 0.
  host.mainShow = 3;
  EXPECT_EQ(File(kCodeLogosize, {}), "[5 6 700 500 2 [Kestrawn - square]]");
  host.mainShow = 9;
  // The caption is parsed into a list, so the open bracket gets its closing one.
  host.mainWindow.caption = "[unclosed";
  EXPECT_EQ(File(kCodeLogosize, {}), "[5 6 700 500 0 [[unclosed]]]");
}

TEST_F(FilePrimitivesTest, ScreenPoints) {
  // Error 0005 is the answer while host.graphics is not set; the calls after it succeed.
  EXPECT_EQ(File(kCodeDotWindowspos, {"[0 0]"}), "error 0005");
  host.graphics = true;
  EXPECT_EQ(File(kCodeDotWindowspos, {"[]"}), "[100 50]");
  EXPECT_EQ(File(kCodeDotWindowspos, {"[10 20]"}), "[310 180]");
  EXPECT_EQ(File(kCodeDotWindowspos, {"[10]"}), "error 1102");
  // 40.7 is cut to 40, not rounded to 41.
  EXPECT_EQ(File(kCodeDotSetmousepos, {"[30 %40.7]"}), "nothing");
  EXPECT_EQ(File(kCodeDotSetmousepos, {"x"}), "error 1102");
  EXPECT_EQ(host.calls, std::vector<std::string>{"mouse 30 40"});
}

TEST_F(FilePrimitivesTest, ChooserWithoutChoosersCannotBeCarriedOut) {
  EXPECT_EQ(File(kCodeChooser, {"forward"}), "error 0005");
}

TEST_F(FilePrimitivesTest, ValueToTextIsThePrintedForm) {
  Node v = Build("[a [b c] %1.5]");
  EXPECT_EQ(ValueToText(L, v), "a [b c] 1.5");
  EXPECT_EQ(L.errors.code, 0);
  std::string long_(300, 'x');
  // 300 characters are too many: the answer is the empty text with error 1402, not a piece of the
  // word.
  v = MakeTextWord(L, long_);
  EXPECT_EQ(ValueToText(L, v), "");
  EXPECT_EQ(L.errors.code, 0x1402);
  // A string output that was under way is not disturbed.
  ClearError();
  BeginStringOutput(L);
  PrintText(L, "before ");
  // Its own output must not land in the capture around it, nor end that capture, so the word
  // inside is absent from the final text.
  ValueToText(L, Build("[inside]"));
  PrintText(L, "after");
  EXPECT_EQ(EndStringOutput(L), "before after");
}

struct Split {
  std::string_view command;
  std::vector<std::string> words;
};

// Blanks split words except between quotes, which are removed: a"b c"d is the single word ab cd,
// and an empty pair gives an empty word. A backslash is an ordinary character, and so are the
// signs a shell would act on.
TEST(SplitCommandLine, WordsWithoutAShell) {
  Split rows[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a  ", {"prog", "a"}},
      {"prog \"two words\" x", {"prog", "two words", "x"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \"\"", {"prog", ""}},
      {"prog $HOME ; rm -rf / | x > y", {"prog", "$HOME", ";", "rm", "-rf", "/", "|", "x", ">", "y"}},
      {"c:\\tools\\prog.exe", {"c:\\tools\\prog.exe"}},
      {"", {}},
  };
  for (const Split& r : rows) EXPECT_EQ(SplitCommandLine(r.command), r.words) << r.command;
}

// Small numbers are reasons: 2 for a program that is not found, 11 for a directory, 5 for a file
// without the right to run; an empty command gives 0.
TEST(StartProgram, ReportsWhyAProgramCouldNotStart) {
  EXPECT_EQ(StartProgram(""), 0u);
  EXPECT_EQ(StartProgram("no-such-program-kestrawn"), 2u);
  EXPECT_EQ(StartProgram("/no/such/file"), 2u);
  EXPECT_EQ(StartProgram("/tmp"), 11u);
  EXPECT_EQ(StartProgram("/etc/passwd"), 5u);
  // Cut at the character 0 these would be /bin/true and its argument a.
  using std::string_view_literals::operator""sv;
  // The sv suffix takes the length from the literal, so the zero and the x after it are passed on.
  EXPECT_EQ(StartProgram("/bin/true\0x"sv), 2u);
  EXPECT_EQ(StartProgram("/bin/true a\0b"sv), 2u);
}

TEST_F(FilePrimitivesTest, RunProgramStartsTheProgramItselfDetached) {
  // touch receives "a;b" and "$c" as they stand: no shell splits or expands
  // them. The program runs on its own, so the test waits for its file.
  std::string marker = root + "/a;b";
  std::string command = "touch \"" + marker + "\" " + root + "/$c";
  std::string answer = FileWords(kCodeRunprogram, {command});
  // Checked first, because stol throws on a text that does not start with a number.
  ASSERT_NE(answer.rfind("error", 0), 0u) << answer;
  // Numbers up to 31 are kept for failed starts, so a started program answers a larger one.
  EXPECT_GT(std::stol(answer), 31);
  // Waits at most 3000 times 10 ms, about 30 seconds, and leaves as soon as both files exist; the
  // checks below decide.
  for (int i = 0; i < 3000 && !(fs::exists(marker) && fs::exists(root + "/$c")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_TRUE(fs::exists(root + "/$c"));

  EXPECT_EQ(File(kCodeRunprogram, {"no-such-program-kestrawn"}), "2");
  // The command may be a list too. The second input is accepted as 2 and refused as 5.
  EXPECT_EQ(File(kCodeRunprogram, {"[no-such-program-kestrawn x]", "2"}), "2");
  EXPECT_EQ(File(kCodeRunprogram, {"true", "5"}), "error 0006");
}

}  // namespace
}  // namespace kestrawn::core::test
