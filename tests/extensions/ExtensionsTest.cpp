// Extension libraries: which files load and in what order, the names and
// primitives they bring, their services, hooks and error texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/extensions/Extensions.h"
#include "tests/extensions/LibraryDir.h"
#include "tests/eval/LogoSession.h"

namespace kestrawn::test {
namespace {

namespace fs = std::filesystem;
using core::ExtensionRefusal;

// The names keep the order in which LoadedExtensions lists them, so one comparison with a vector
// checks both which files loaded and in what order.
std::vector<std::string> LoadedNames(const core::Interp& L) {
  std::vector<std::string> names;
  for (const auto& x : core::LoadedExtensions(L)) names.push_back(x.fileName);
  return names;
}

// Takes the first log entry for the file. A file without an entry fails the test here, since the
// None returned afterwards could otherwise pass for a file that was looked at and accepted.
ExtensionRefusal RefusalOf(const core::Interp& L, const std::string& name) {
  for (const auto& [file, refusal] : core::ExtensionLoadLog(L))
    if (file == name) return refusal;
  ADD_FAILURE() << name << " was not looked at";
  return ExtensionRefusal::None;
}

class ExtensionsTest : public ::testing::Test {
 protected:
  // A test must fill the directory before calling this, because the libraries are looked up during
  // the call.
  void Load() {
    core::LoadExtensions(logo.L, dir.Path());
    core::LoadEnglishNames(logo.L);
  }
  // Declared before the interpreter and so destroyed after it: the library files are still on disk
  // while the interpreter is torn down.
  LibraryDir dir;
  LogoSession logo;
};

TEST_F(ExtensionsTest, LibrariesLoadInNameOrderAndTheFirstRangeWins) {
  // Beta is added first, so that the order expected below comes from the file names and not from
  // the order of creation.
  dir.Add("beta", "b-beta.so");
  dir.Add("alpha", "a-alpha.so");
  dir.Add("missing", "c-missing.so");
  dir.Add("refuse", "d-refuse.so");
  Load();
  EXPECT_EQ(LoadedNames(logo.L), (std::vector<std::string>{"a-alpha.so", "b-beta.so"}));
  EXPECT_EQ(RefusalOf(logo.L, "c-missing.so"), ExtensionRefusal::MissingEntry);
  EXPECT_EQ(RefusalOf(logo.L, "d-refuse.so"), ExtensionRefusal::Refused);
  auto loaded = core::LoadedExtensions(logo.L);
  EXPECT_EQ(loaded[0].firstCode, 400);
  // Beta asks for 405 to 415 and keeps that range, although 405 to 409 also lie in alpha's 400 to
  // 409.
  EXPECT_EQ(loaded[1].lastCode, 415);
  // beta.who is code 405, which alpha's range holds too: alpha answers.
  EXPECT_EQ(logo.Session({"print alpha.who", "print beta.who"}), "\nExtensions: a-alpha.so, b-beta.so\nalpha\nalpha\n");
}

TEST_F(ExtensionsTest, PrimitivesOfAnExtensionRunFromLogo) {
  dir.Add("alpha", "alpha.so");
  Load();
  // The lines share one session, so each error must leave the loop able to run the next line. For
  // alpha.fail the library sets error 150 with the word alpha, and its GETERRORREC supplies "#h
  // could not do it", where #h is printed as that word. The last line fails inside the library,
  // when x does not parse as a number.
  std::string out = logo.Session({
      "print alpha.double 21",
      "show alpha.pair \"a [b c]",
      "alpha.setx 5 print :x",
      "alpha.run [print 3 print 4]",
      "print alpha.outside",
      "alpha.fail",
      "print alpha.double \"x",
  });
  EXPECT_EQ(out,
            "\nExtensions: alpha.so\n"
            "42\n"
            "[a [b c]]\n"
            "5\n"
            "3\n4\n"
            "Error: I don't know how to alpha.outside\n"
            "Error: alpha could not do it\n"
            "Error: alpha.double doesn't like x as input\n")
      << out;
}

TEST_F(ExtensionsTest, NamesOutsideTheRangeOrOfBuiltInCodesAreRefused) {
  dir.Add("alpha", "alpha.so");
  Load();
  // The library registers alpha.outside with code 420, beyond its last code 409, and alpha.forward
  // with the built-in code 151.
  EXPECT_EQ(core::FindWordByName(logo.L, "alpha.outside"), core::kNil);
  core::Node forward = core::FindWordByName(logo.L, "alpha.forward");
  // The word itself may exist; what counts is that the registration gave it no code.
  EXPECT_TRUE(forward == core::kNil || core::At<core::WordRecord>(logo.L, forward)->code == 0);
  core::Node doubleName = core::FindWordByName(logo.L, "alpha.double");
  ASSERT_NE(doubleName, core::kNil);
  EXPECT_EQ(core::At<core::WordRecord>(logo.L, doubleName)->code, 400);
  EXPECT_EQ(core::At<core::WordRecord>(logo.L, doubleName)->inputs, 1);
}

TEST_F(ExtensionsTest, RootsAnExtensionForgetsAreDroppedWhenItReturns) {
  dir.Add("alpha", "alpha.so");
  Load();
  // alpha.leak registers the address of a C local that is gone once DOIT returns. A root left
  // behind would point into a dead stack frame, so the count must be back to its old value, while
  // the returned word must still print.
  std::size_t before = logo.L.roots.temp.size();
  EXPECT_EQ(logo.Run("print alpha.leak"), 0);
  EXPECT_EQ(logo.L.roots.temp.size(), before);
  EXPECT_EQ(logo.Output(), "kept\n");
}

TEST_F(ExtensionsTest, AnEndOfTheProgramInsideAServicePassesTheExtension) {
  dir.Add("alpha", "alpha.so");
  Load();
  // The bye runs while the library's DOIT is still waiting for its run-list service. The 1 is
  // printed, the end passes through that call, and the second line never runs.
  EXPECT_EQ(logo.Session({"alpha.run [print 1 bye]", "print 2"}), "\nExtensions: alpha.so\n1\n");
}

TEST_F(ExtensionsTest, AtMostTwentyAreLoaded) {
  // Numbering from 100 keeps all names at three digits, so name order equals number order: x119.so
  // is the twentieth file and x120.so the first one too many.
  for (int i = 0; i < 21; ++i) dir.Add("alpha", "x" + std::to_string(100 + i) + ".so");
  Load();
  EXPECT_EQ(core::LoadedExtensions(logo.L).size(), 20u);
  EXPECT_EQ(RefusalOf(logo.L, "x120.so"), ExtensionRefusal::TooMany);
  EXPECT_EQ(RefusalOf(logo.L, "x119.so"), ExtensionRefusal::None);
}

TEST_F(ExtensionsTest, OnlyTrustedFilesInATrustedDirectoryLoad) {
  // 0775 adds write permission for the group only and 0757 for others only, so each bit is tested
  // by itself.
  dir.Add("alpha", "group-writable.so", fs::perms(0775));
  dir.Add("alpha", "other-writable.so", fs::perms(0757));
  dir.Add("alpha", ".hidden.so");
  dir.Add("alpha", "library.so.txt");
  dir.Add("alpha", "good.so");
  fs::create_directory(fs::path(dir.Path()) / "folder.so");
  Load();
  EXPECT_EQ(LoadedNames(logo.L), std::vector<std::string>{"good.so"});
  EXPECT_EQ(RefusalOf(logo.L, "group-writable.so"), ExtensionRefusal::Permissions);
  EXPECT_EQ(RefusalOf(logo.L, "other-writable.so"), ExtensionRefusal::Permissions);
  EXPECT_EQ(RefusalOf(logo.L, "folder.so"), ExtensionRefusal::NotAFile);
  // The four entries are the two writable files, good.so and folder.so.
  EXPECT_EQ(core::ExtensionLoadLog(logo.L).size(), 4u);  // the hidden and .txt files are not looked at
}

TEST(ExtensionDirectoryTest, NothingLoadsFromTheCurrentOrAnOpenDirectory) {
  for (bool current : {true, false}) {
    LibraryDir dir;
    dir.Add("alpha", "alpha.so");
    fs::path before = fs::current_path();
    // A LibraryDir starts out private and is not the current directory, so each pass changes just
    // one condition.
    if (current) fs::current_path(dir.Path());
    else fs::permissions(dir.Path(), fs::perms(0777));
    LogoSession logo;
    core::LoadExtensions(logo.L, dir.Path());
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before dir is removed.
    fs::current_path(before);
    EXPECT_TRUE(core::LoadedExtensions(logo.L).empty()) << (current ? "current" : "open");
    // The refusal concerns the directory, but it is logged under the name of the file in it.
    EXPECT_EQ(RefusalOf(logo.L, "alpha.so"), ExtensionRefusal::Directory);
  }
}

TEST_F(ExtensionsTest, LocalNamesComeWithTheLanguageSwitchAndAreTested) {
  dir.Add("alpha", "alpha.so");
  Load();
  ASSERT_TRUE(core::SetPrimitiveLanguage(logo.L, core::kLocal));
  // Both names reach code 400 after the switch: the local one doubles 4 to 8, and the English one
  // still doubles 5 to 10.
  EXPECT_EQ(logo.Run("print alfa.dobro 4 print alpha.double 5"), 0);
  EXPECT_EQ(logo.Output(), "8\n10\n");
  // Back to English, so that the second switch to the local names has to go through the conflict
  // test again.
  ASSERT_TRUE(core::SetPrimitiveLanguage(logo.L, core::kEnglish));
  // A procedure named like the local name: the extension reports the
  // conflict, the host is asked and (this host answers no) nothing changes.
  logo.Define("alfa.dobro", "[] [print \"mine]");
  EXPECT_FALSE(core::SetPrimitiveLanguage(logo.L, core::kLocal));
  EXPECT_EQ(logo.Run("alfa.dobro"), 0);
  EXPECT_EQ(logo.Output(), "mine\n");
}

TEST_F(ExtensionsTest, MenuMessagesChoosersAndHistoryReachTheExtensions) {
  dir.Add("alpha", "alpha.so");
  dir.Add("beta", "beta.so");
  Load();
  std::vector<std::pair<std::uint16_t, std::string>> items;
  core::CallDllInitMenu(logo.L, [&](std::uint16_t command, std::string_view text) {
    items.emplace_back(command, std::string(text));
    return true;
  });
  // Alpha also appends an item with command 1999, which must be dropped before it reaches the
  // callback; beta appends nothing.
  EXPECT_EQ(items, (std::vector<std::pair<std::uint16_t, std::string>>{{2000, "Alpha"}}));

  kw_message command{1, 0x0111, 2000, 0, 0};
  EXPECT_TRUE(core::OfferDllMessage(logo.L, command));
  EXPECT_EQ(std::int64_t{command.result}, 42);
  // The same message with another command number: neither library handles 2001, so the offer
  // reports false.
  kw_message other{1, 0x0111, 2001, 0, 0};
  EXPECT_FALSE(core::OfferDllMessage(logo.L, other));

  std::string text = "alpha.double";
  // For code 400 alpha's chooser replaces the text and sets its done flag. For 401 no chooser sets
  // it, so the result is empty and the text must stay as it was.
  auto result = core::CallDllChoosers(logo.L, 0, 400, text, {1, 0, 1, 1, 0});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 1);
  EXPECT_EQ(text, "alpha.double 21");
  std::string untouched = "alpha.pair";
  EXPECT_FALSE(core::CallDllChoosers(logo.L, 0, 401, untouched, {1, 0, 1, 1, 0}).has_value());
  EXPECT_EQ(untouched, "alpha.pair");

  core::CallDllHistLine(logo.L, "fd 10");
  core::CallDllHistLine(logo.L, "rt 90");
  // The count is kept inside the library, which adds one for each line that is not empty.
  EXPECT_EQ(logo.Run("print alpha.history"), 0);
  EXPECT_EQ(logo.Output(), "2\n");
}

TEST_F(ExtensionsTest, WithoutExtensionsTheHooksChangeNothing) {
  // The directory is empty here, so every hook runs with no library to call.
  Load();
  std::vector<std::uint16_t> items;
  core::CallDllInitMenu(logo.L, [&](std::uint16_t c, std::string_view) { items.push_back(c); return true; });
  EXPECT_TRUE(items.empty());
  kw_message m{1, 0x0111, 2000, 0, 0};
  EXPECT_FALSE(core::OfferDllMessage(logo.L, m));
  EXPECT_EQ(core::CallDllDoit(logo.L, 400, 0), core::kNil);
  EXPECT_EQ(logo.Session({"print 1"}), "\n1\n");
}

// The real console program, copied beside a library: it names the library
// after the greeting and runs its primitive; -X loads nothing.
TEST(ExtensionProgramTest, TheConsoleLoadsLibrariesBesideItUnlessToldNotTo) {
  LibraryDir dir;
  dir.Add("alpha", "alpha.so");
  fs::path program = fs::path(dir.Path()) / "kestrawn-console";
  fs::copy_file(KESTRAWN_CONSOLE, program);
  fs::permissions(program, fs::perms(0755));
  auto run = [&](const std::string& switches) {
    // The program is started from /tmp because libraries in the current directory are refused. Its
    // error output is merged in, so that the checks see whatever it prints.
    std::string command = "cd /tmp && printf 'print alpha.double 4\\n' | " + program.string() + " " + switches +
                          " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
    return out;
  };
  std::string loaded = run("");
  EXPECT_NE(loaded.find("Extensions: alpha.so\n8\n"), std::string::npos) << loaded;
  std::string none = run("-X");
  EXPECT_EQ(none.find("Extensions:"), std::string::npos) << none;
  EXPECT_NE(none.find("alpha.double"), std::string::npos) << none;  // not known
}

}  // namespace
}  // namespace kestrawn::test
