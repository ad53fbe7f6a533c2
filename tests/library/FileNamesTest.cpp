// Completing file names, extensions, the clipboard keyword, and the names
// handed to the operating system.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/files/FileNames.h"
#include "tests/library/LibraryFixture.h"

namespace kestrawn::core::test {
namespace {

namespace fs = std::filesystem;

// A fresh directory for each test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kestrawn-names-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in the buffer of pattern, so pattern is the
    // real path afterwards.
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempDir() {
    // The overload with an error code does not throw when the removal fails; an exception leaving
    // a destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Missing parent directories are made first, and the temporary stream closes with the statement,
  // so the file is complete on return.
  void Write(std::string_view name, std::string_view content = "x") const {
    fs::create_directories(fs::path(*this / name).parent_path());
    std::ofstream(*this / name) << content;
  }

 private:
  std::string path_;
};

struct Completion {
  std::string_view name;
  std::string_view directory;
  std::string_view extension;
  std::string_view expected;
};

class CompletePathTable : public LibraryTest, public ::testing::WithParamInterface<Completion> {
 protected:
  // A leading % means defaultDir; projectPath is given another value so that mixing up the two
  // would show.
  CompletePathTable() {
    L.files.defaultDir = "/k/default";
    L.files.projectPath = "/k/default/project";
  }
};

TEST_P(CompletePathTable, Completes) {
  const Completion& c = GetParam();
  std::string name(c.name);
  ASSERT_TRUE(CompletePath(L, name, c.directory, c.extension));
  EXPECT_EQ(name, c.expected) << c.name << " in " << c.directory;
}

// Backslashes become slashes, and .. is resolved in the text, stopping at the root: ../../../x in
// /a/b is /x. Only a dot in the last part counts as an extension, so a.b/c gains .lgo, while c. is
// left alone. A result that ends in a slash gets no extension. A % replaces the given directory,
// and an empty directory leaves the name relative.
INSTANTIATE_TEST_SUITE_P(Names, CompletePathTable, ::testing::Values(
    Completion{"picture", "/k/logo", ".bmp", "/k/logo/picture.bmp"},
    Completion{"/x.txt", "/k/logo", ".bmp", "/x.txt"},
    Completion{"\\x.txt", "/k/logo", ".bmp", "/x.txt"},
    Completion{"..\\x", "/a/b", ".lgo", "/a/x.lgo"},
    Completion{"../../x", "/a/b", "", "/x"},
    Completion{"../../../x", "/a/b", "", "/x"},
    Completion{"..", "/a/b", ".lgo", "/a/"},
    Completion{"%pic", "/k/logo", ".bmp", "/k/default/pic.bmp"},
    Completion{"%..\\pic", "/k/logo", ".bmp", "/k/pic.bmp"},
    Completion{"%\\pic", "/k/logo", ".bmp", "/k/default/pic.bmp"},
    Completion{"pic", "%\\image", ".bmp", "/k/default/image/pic.bmp"},
    Completion{"pic", "%image", "", "/k/default/image/pic"},
    Completion{"a.b/c", "/d", ".lgo", "/d/a.b/c.lgo"},
    Completion{"c.txt", "/d", ".lgo", "/d/c.txt"},
    Completion{"c.", "/d", ".lgo", "/d/c."},
    Completion{"sub\\c", "/d/", ".lgo", "/d/sub/c.lgo"},
    Completion{"", "/d", ".lgo", "/d/"},
    Completion{"x", "/", ".lgo", "/x.lgo"},
    Completion{"x", "", ".lgo", "x.lgo"},
    Completion{"x", "rel\\dir", "", "rel/dir/x"}));

TEST_F(LibraryTest, CompletionRefusesANameTooLongInsteadOfCuttingIt) {
  // Four characters are left for .lgo, so this name fills kFileNameMax exactly and one more is
  // refused. A refused name comes back unchanged.
  std::string name(kFileNameMax - 4, 'n');
  std::string fits = name;
  EXPECT_TRUE(CompletePath(L, fits, "", ".lgo"));
  EXPECT_EQ(fits.size(), kFileNameMax);
  std::string longer = name + "n";
  EXPECT_FALSE(CompletePath(L, longer, "", ".lgo"));
  EXPECT_EQ(longer, name + "n");
  std::string inDirectory = "x";
  EXPECT_FALSE(CompletePath(L, inDirectory, "/" + std::string(kFileNameMax, 'd'), ""));
  EXPECT_EQ(inDirectory, "x");
}

// The system would end the name at the character 0 and reach another file.
TEST_F(LibraryTest, CompletionRefusesANameHoldingTheCharacterZero) {
  // The lengths are given because a string built from the literal alone would stop at the zero.
  for (std::string name : {std::string("a.lgo\0x", 7), std::string("\0", 1), std::string("%\0/b", 4)}) {
    const std::string given = name;
    EXPECT_FALSE(CompletePath(L, name, "/dir", ".lgo"));
    EXPECT_EQ(name, given);
  }
}

// At most four digits after # are the number: #123456x splits into #1234 and 56x. The number stays
// in front of the completed project path; with nothing after the digits the name is left alone.
// Names without # take the screen path and .bmp.
TEST_F(LibraryTest, PictureOrProjectNames) {
  L.files.projectPath = "/p";
  L.files.screenPath = "/s";
  struct Row {
    std::string_view name, expected;
  } rows[] = {{"pic", "/s/pic.bmp"}, {"#12shapes", "#12/p/shapes.lgp"}, {"#123456x", "#1234/p/56x.lgp"},
              {"#7", "#7"}, {"#", "#"}};
  for (const Row& r : rows) {
    std::string name(r.name);
    ASSERT_TRUE(CompletePictureOrProjectName(L, name)) << r.name;
    EXPECT_EQ(name, r.expected) << r.name;
  }
}

// The extension is passed in capitals, the name in any case. A dot in a directory name does not
// count, and a name that is nothing but .lgw does.
TEST(HasExtension, ComparesTheLastExtensionInCapitals) {
  struct Row {
    std::string_view name, extension;
    bool expected;
  } rows[] = {
      {"picture.lgw", ".LGW", true},     {"PICTURE.LgW", ".LGW", true},   {"picture.lgwx", ".LGW", false},
      {"picture", ".LGW", false},        {"dir.lgw/picture", ".LGW", false}, {"dir\\a.lgw", ".LGW", true},
      {".lgw", ".LGW", true},            {"a.b.tmp", ".TMP", true},       {"a.tmp.b", ".TMP", false},
      {"", ".LGW", false},
  };
  for (const Row& r : rows) EXPECT_EQ(HasExtension(r.name, r.extension), r.expected) << r.name << " " << r.extension;
}

// The whole word has to match, so /clipboard still names a file.
TEST_F(LibraryTest, ClipboardKeywordInAnyCase) {
  for (std::string_view word : {"clipboard", "CLIPBOARD", "ClipBoard"}) EXPECT_TRUE(IsClipboardKeyword(L, word));
  for (std::string_view word : {"clipboards", "clip", "", "/clipboard"}) EXPECT_FALSE(IsClipboardKeyword(L, word));
}

TEST_F(LibraryTest, ClipboardLoadsThroughAFileOfItsOwn) {
  // Length 13 carries the zero byte and what follows it; the file must hold them too.
  host.clipboard["LOGOPROJECT"] = std::string("project\0bytes", 13);
  std::string name = "Clipboard";
  std::string madeName;
  {
    // temp lives in a block of its own so that its destructor runs before the last check; madeName
    // outlives it.
    TempFile temp;
    ASSERT_TRUE(ResolveLoadFileName(L, name, "/p", ".lgp", "LGP", "LOGOPROJECT", temp));
    ASSERT_EQ(L.errors.code, 0);
    ASSERT_TRUE(temp.IsOpen());
    EXPECT_EQ(name, temp.Name());
    EXPECT_EQ(fs::path(name).filename().string().rfind("LGP", 0), 0u) << name;
    struct stat st;
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    // Only the owner may read or write the file, since clipboard contents may be private.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    std::string content;
    ASSERT_TRUE(temp.ReadAll(content));
    EXPECT_EQ(content, std::string("project\0bytes", 13));
    madeName = name;
  }
  // The file goes with its owner, on every road out.
  EXPECT_FALSE(fs::exists(madeName));
}

// True means that the name was the clipboard keyword, not that anything was loaded, so the caller
// has to look at L.errors.code too.
TEST_F(LibraryTest, ClipboardWithoutTheFormatIsAFileError) {
  std::string name = "clipboard";
  TempFile temp;
  EXPECT_TRUE(ResolveLoadFileName(L, name, "/p", ".lgp", "LGP", "LOGOPROJECT", temp));
  EXPECT_EQ(L.errors.code, kErrFileFailed);
  EXPECT_EQ(Show(L.errors.datum), "clipboard");
  std::string made = temp.Name();
  temp.Remove();
  EXPECT_FALSE(fs::exists(made));
}

// False covers both an ordinary name, completed in place, and one too long, which sets an error.
TEST_F(LibraryTest, OtherNamesAreCompletedForLoading) {
  std::string name = "shapes";
  TempFile temp;
  EXPECT_FALSE(ResolveLoadFileName(L, name, "/p", ".lgp", "LGP", "LOGOPROJECT", temp));
  EXPECT_EQ(name, "/p/shapes.lgp");
  EXPECT_FALSE(temp.IsOpen());
  std::string tooLong(kFileNameMax + 1, 'x');
  EXPECT_FALSE(ResolveLoadFileName(L, tooLong, "/p", ".lgp", "LGP", "LOGOPROJECT", temp));
  EXPECT_EQ(L.errors.code, kErrFileFailed);
}

// Each part of the path is matched by itself, so projects is corrected to Projects even when the
// rest does not exist. The two entries in Twice need a file system that tells case apart.
TEST(OsFileName, FindsANameInAnotherCaseWhenItIsTheOnlyOne) {
  TempDir dir;
  dir.Write("Projects/Square.LGO");
  dir.Write("Twice/a.txt");
  dir.Write("Twice/A.TXT");
  EXPECT_EQ(OsFileName(dir / "Projects/Square.LGO"), dir / "Projects/Square.LGO");
  EXPECT_EQ(OsFileName(dir / "projects/square.lgo"), dir / "Projects/Square.LGO");
  EXPECT_EQ(OsFileName(dir / "PROJECTS\\SQUARE.lgo"), dir / "Projects/Square.LGO");
  // Two entries match: none is taken.
  EXPECT_EQ(OsFileName(dir / "Twice/a.Txt"), dir / "Twice/a.Txt");
  // Nothing matches: the name stays as given.
  EXPECT_EQ(OsFileName(dir / "projects/missing/x"), dir / "Projects/missing/x");
}

// Names inside are Windows-1252 bytes, where E7 E3 are ç ã and C7 C3 their capitals; the files on
// disk have UTF-8 names. Case is ignored beyond ASCII too.
TEST(OsFileName, CrossesToTheSystemAsUtf8) {
  TempDir dir;
  dir.Write("ação.lgo");
  std::string cp1252 = dir.Path() + "/a\xE7\xE3o.lgo";
  EXPECT_EQ(OsFileName(cp1252), dir / "ação.lgo");
  EXPECT_EQ(OsFileName(dir.Path() + "/A\xC7\xC3O.LGO"), dir / "ação.lgo");
  EXPECT_TRUE(FileExists(dir.Path() + "/A\xC7\xC3O.LGO"));
}

TEST(FileQuestions, ExistsEraseAndDirectories) {
  TempDir dir;
  dir.Write("f.lgo");
  fs::create_directory(dir / "sub");
  EXPECT_TRUE(FileExists(dir / "f.lgo"));
  EXPECT_TRUE(FileExists(dir / "F.LGO"));
  EXPECT_FALSE(FileExists(dir / "sub"));
  EXPECT_FALSE(FileExists(dir / "none"));
  EXPECT_FALSE(FileExists(""));

  EXPECT_TRUE(DirExists(dir.Path()));
  EXPECT_TRUE(DirExists(dir / "sub"));
  EXPECT_TRUE(DirExists(dir / "SUB/"));
  EXPECT_TRUE(DirExists(dir / "sub/./."));
  EXPECT_TRUE(DirExists("/"));
  EXPECT_TRUE(DirExists("/."));
  EXPECT_TRUE(DirExists("."));
  EXPECT_FALSE(DirExists(dir / "f.lgo"));
  EXPECT_FALSE(DirExists(dir / "none"));
  EXPECT_FALSE(DirExists(""));

  // Zero is success. A directory is refused, as is a name that is not there, while F.lgo reaches
  // f.lgo through the search that ignores case.
  EXPECT_NE(EraseFile(dir / "sub"), 0);
  EXPECT_NE(EraseFile(dir / "none"), 0);
  EXPECT_EQ(EraseFile(dir / "F.lgo"), 0);
  EXPECT_FALSE(fs::exists(dir / "f.lgo"));
}

}  // namespace
}  // namespace kestrawn::core::test
