// Project files: what the writer saves loads back the same, loadlibrary
// merges buried, and malformed files are refused with error 1050 while the
// workspace stays as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dict/Dictionary.h"
#include "core/project/Project.h"
#include "tests/eval/LogoSession.h"
#include "tests/support/QuietHeap.h"

namespace kestrawn::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kFileError = 1050;

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kestrawnlgpXXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// Runs [line]; empty when it succeeded, else the error message.
std::string Failure(LogoSession& s, const std::string& line) {
  if (s.Run(line) == 0) return {};
  s.Output();
  core::ReportError(s.L);
  return s.Output();
}

class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest() { core::InstallProjectFiles(logo.L); }

  // Everything the workspace holds by name: each record's procedure, value
  // and property list as show writes them, with its burial and secret flags.
  static std::string Everything(LogoSession& s) {
    std::string out;
    core::ForEachWord(s.L, [&](core::Node record) {
      const auto* w = core::At<core::WordRecord>(s.L, record);
      if (w->definition == core::kNil && w->value == core::kNil && w->plist == core::kNil) return;
      out += std::string(core::RecordName(s.L, record)) + " flags " + std::to_string(w->flags & 0x4E);
      if (w->definition != core::kNil) out += " to " + s.Show(w->definition);
      if (w->value != core::kNil) out += " = " + s.Show(w->value);
      if (w->plist != core::kNil) out += " props " + s.Show(w->plist);
      out += "\n";
    });
    return out;
  }

  // The tests run in their own directory, made current before the
  // interpreter starts, so that Logo names the files without a path.
  struct InDirectory {
    InDirectory() : before(fs::current_path()) { fs::current_path(dir.File("")); }
    ~InDirectory() { fs::current_path(before); }
    TempDir dir;
    fs::path before;
  } here;
  TempDir& dir = here.dir;
  LogoSession logo;
};

TEST_F(ProjectTest, ASavedWorkspaceLoadsBackTheSame) {
  logo.Define("square", "[size] [repeat 4 [make \"size :size + 1]] [print :size]");
  logo.Define("hidden", "[] [print \"secret]");
  ASSERT_EQ(Failure(logo, "make \"words \"hello make \"number 3.25 make \"nested [a [b [c]] [] \"q :r] "
                     "make \"empty \" make \"spaced (word \"two char 32 \"words) "
                     "pprop \"colours \"red 1 pprop \"colours \"green [0 255 0] pprop \"colours \"blue (word \"b char 32 \"b) "
                     "make \"deep [] bury [hidden :deep]"), "");
  std::string before = Everything(logo);
  std::string file = dir.File("workspace.lgp");
  core::SaveProject(logo.L, file);
  ASSERT_EQ(logo.L.errors.code, 0);

  LogoSession fresh;
  core::LoadProject(fresh.L, file, core::kLoadSettings, 0);
  ASSERT_EQ(fresh.L.errors.code, 0);
  EXPECT_EQ(Everything(fresh), before);
  EXPECT_EQ(fresh.L.project.currentName, file);
  // The property list keeps its order, and the buried names stay buried.
  EXPECT_NE(before.find("colours flags 0 props [blue b b green [0 255 0] red 1]"), std::string::npos) << before;
  EXPECT_NE(before.find("hidden flags 2 to"), std::string::npos) << before;
  EXPECT_EQ(Failure(fresh, "square 10"), "");
}

TEST_F(ProjectTest, CodedWordsReadBackAndAreNotInTheClear) {
  logo.L.workspace.options.codedSave = true;
  ASSERT_EQ(Failure(logo, "make \"password \"swordfish"), "");
  std::string file = dir.File("coded.lgp");
  core::SaveProject(logo.L, file);
  ASSERT_EQ(logo.L.errors.code, 0);
  EXPECT_EQ(ReadAll(file).find("swordfish"), std::string::npos);
  LogoSession fresh;
  core::LoadProject(fresh.L, file, 0, 0);
  ASSERT_EQ(fresh.L.errors.code, 0);
  EXPECT_EQ(Failure(fresh, "print :password"), "");
  EXPECT_EQ(fresh.Output(), "swordfish\n");
}

// A hundred thousand levels would overflow the machine stack of a recursive
// reader or writer. The collector's test modes are off for this one: the
// roots of both are covered by the other tests.
TEST_F(ProjectTest, AListNestedDeeplyIsWrittenAndReadWithoutRecursion) {
  QuietHeap quiet(logo.L);
  ASSERT_EQ(Failure(logo, "make \"d [] repeat 100000 [make \"d (list :d)]"), "");
  std::string file = dir.File("deep.lgp");
  core::SaveProject(logo.L, file);
  ASSERT_EQ(logo.L.errors.code, 0);
  LogoSession fresh;
  QuietHeap quietToo(fresh.L);
  core::LoadProject(fresh.L, file, 0, 0);
  ASSERT_EQ(fresh.L.errors.code, 0);
  EXPECT_EQ(Failure(fresh, "make \"n 0 while [not empty? :d] [make \"d first :d make \"n :n + 1] print :n"), "");
  EXPECT_EQ(fresh.Output(), "100000\n");
}

TEST_F(ProjectTest, LoadlibraryMergesBuriedAndKeepsTheProjectName) {
  logo.Define("helper", "[] [print \"help]");
  ASSERT_EQ(Failure(logo, "make \"setting 7"), "");
  std::string file = dir.File("library.lgp");
  core::SaveProject(logo.L, file);

  LogoSession fresh;
  core::InstallProjectFiles(fresh.L);
  fresh.L.project.currentName = "mine.lgp";
  ASSERT_EQ(Failure(fresh, "make \"own 1 loadlibrary \"library"), "");
  EXPECT_EQ(Failure(fresh, "helper print :setting print :own show procs show buried"), "");
  EXPECT_EQ(fresh.Output(), "help\n7\n1\n[]\n[helper :setting]\n");
  EXPECT_EQ(fresh.L.project.currentName, "mine.lgp");
}

TEST_F(ProjectTest, SaveOfAProjectNameGoesToTheWriterAndAFailureKeepsTheOldFile) {
  ASSERT_EQ(Failure(logo, "make \"x 1 save \"p.lgp"), "");
  std::string old = ReadAll(dir.File("p.lgp"));
  ASSERT_FALSE(old.empty());
  // A save that runs out of room (the file size limit of a child process
  // stands in for a full disk) reports the file error and leaves the old
  // file as it was.
  ASSERT_EQ(Failure(logo, "make \"x 2 make \"big [] repeat 2000 [make \"big fput repcount :big]"), "");
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit{old.size() + 100, old.size() + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    core::SaveProject(logo.L, "p.lgp");
    _exit(logo.L.errors.code == kFileError ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(dir.File("p.lgp")), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(dir.File("p.lgp")).parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

// ---- malformed files ----

// Little-endian pieces of a file.
std::string Int32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return s;
}

std::string Header(std::int32_t next, std::uint8_t type) { return Int32(next) + std::string(1, static_cast<char>(type)); }

// A head record with [settings] (defaults when empty) whose next offset is
// the byte after it.
std::string Head(std::uint16_t mask = 0x00E3, core::ProjectSettings settings = {}) {
  std::string body = std::string(1, static_cast<char>(mask)) + std::string(1, static_cast<char>(mask >> 8)) +
                     std::string(2, '\0') + std::string(reinterpret_cast<const char*>(&settings), sizeof settings) +
                     Int32(0);
  return Header(static_cast<std::int32_t>(5 + body.size()), core::kRecordHead) + body;
}

// A variable record at [at] whose data is [data], chained to the byte after.
std::string Record(std::size_t at, std::uint8_t type, const std::string& data) {
  return Header(static_cast<std::int32_t>(at + 5 + data.size()), type) + data;
}

std::string End(std::size_t at) { return Header(static_cast<std::int32_t>(at + 5), core::kRecordEnd); }

std::string WithRecord(std::uint8_t type, const std::string& data) {
  std::string f = Head();
  f += Record(f.size(), type, data);
  f += End(f.size());
  return f;
}

struct Malformed {
  const char* what;
  std::string bytes;
};

std::vector<Malformed> MalformedFiles() {
  std::vector<Malformed> files;
  files.push_back({"an empty file", ""});
  files.push_back({"a head of the wrong type", Header(45, core::kRecordTexts) + std::string(40, '\0')});
  {
    std::string f = Head();
    std::size_t at = f.size();
    f += Header(static_cast<std::int32_t>(at), core::kRecordVariable);  // points at itself
    files.push_back({"a record pointing at itself", f});
  }
  {
    std::string f = Head();
    f += Header(2, core::kRecordVariable);  // backwards
    f += End(f.size());
    files.push_back({"an offset pointing back", f});
  }
  {
    std::string f = Head();
    f += Header(1 << 30, core::kRecordVariable);
    files.push_back({"an offset past the end", f});
  }
  files.push_back({"record type 11", WithRecord(11, "")});
  files.push_back({"a huge word length in a tiny file",
                   WithRecord(core::kRecordVariable, std::string("\0\x01x\xFD\xFF\xFF", 6))});
  files.push_back({"a list that never closes", WithRecord(core::kRecordVariable, std::string("\0\x01x\xFE\xFE\x01" "a", 7))});
  files.push_back({"picture index 0", WithRecord(core::kRecordVariable, std::string("\0\x01x\xF8\0\0", 6))});
  files.push_back({"a name of a list tag", WithRecord(core::kRecordVariable, std::string("\0\xFE\xFF\x01" "a", 5))});
  {
    core::ProjectSettings s;
    s.layout = 7;
    std::string f = Head(0x00E3, s);
    f += End(f.size());
    files.push_back({"a layout byte out of range", f});
  }
  {
    core::ProjectSettings s;
    s.language = 'z';
    std::string f = Head(0x00E3, s);
    f += End(f.size());
    files.push_back({"a wrong language letter", f});
  }
  files.push_back({"a chain cut after the head", Head()});
  return files;
}

TEST_F(ProjectTest, MalformedFilesAreRefusedAndTheWorkspaceStays) {
  for (const Malformed& m : MalformedFiles()) {
    LogoSession s;
    ASSERT_EQ(Failure(s, "make \"kept \"yes"), "");
    s.L.project.currentName = "before.lgp";
    std::string file = dir.File("bad.lgp");
    WriteAll(file, m.bytes);
    core::LoadProject(s.L, file, core::kLoadSettings, 0);
    EXPECT_EQ(s.L.errors.code, kFileError) << m.what;
    EXPECT_EQ(s.L.project.currentName, "before.lgp") << m.what;
    core::ClearErrorState(s.L);
    EXPECT_EQ(s.Run("print :kept"), 0) << m.what;
    EXPECT_EQ(s.Output(), "yes\n") << m.what;
  }
}

TEST_F(ProjectTest, TheSmallestProjectsLoad) {
  // A head and an end: nothing but the settings.
  std::string f = Head(0);
  f += End(f.size());
  WriteAll(dir.File("empty.lgp"), f);
  core::LoadProject(logo.L, dir.File("empty.lgp"), core::kLoadSettings, 0);
  EXPECT_EQ(logo.L.errors.code, 0);
  // A tag-0 word is the empty word; the word '"' alone a quoted empty word;
  // the property list [a 1 b] sets only a.
  WriteAll(dir.File("words.lgp"), [] {
    std::string g = Head();
    g += Record(g.size(), core::kRecordVariable, std::string("\0\x01" "e\0", 4));
    g += Record(g.size(), core::kRecordVariable, std::string("\0\x01q\x01\"", 5));
    g += Record(g.size(), core::kRecordPlist, std::string("\0\x01p\xFE\x01" "a\x01" "1\x01" "b\xFF", 11));
    g += End(g.size());
    return g;
  }());
  core::LoadProject(logo.L, dir.File("words.lgp"), 0, 0);
  ASSERT_EQ(logo.L.errors.code, 0);
  EXPECT_EQ(Failure(logo, "show :e show count :e show :q show plist \"p"), "");
  EXPECT_EQ(logo.Output(), "\n0\n\"\n[a 1]\n");
}

TEST_F(ProjectTest, AnEndlessFileIsRefused) {
  std::string link = dir.File("zero.lgp");
  fs::create_symlink("/dev/zero", link);
  core::LoadProject(logo.L, link, 0, 0);
  EXPECT_EQ(logo.L.errors.code, kFileError);
}

}  // namespace
}  // namespace kestrawn::test
