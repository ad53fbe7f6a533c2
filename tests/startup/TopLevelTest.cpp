// The start-up and the top-level loop, run whole over a text host.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/startup/TopLevel.h"
#include "tests/support/TextHost.h"

namespace kestrawn::core {
namespace {

// Like the console reading a file: no prompts in the output.
class QuietHost : public test::TextHost {
 public:
  std::optional<std::string> EditLine(std::string_view, bool, bool) override { return ReadLine(); }
};

class TopLevelTest : public ::testing::Test {
 protected:
  TopLevelTest() {
    char pattern[] = "/tmp/kestrawn-top-XXXXXX";
    dir = mkdtemp(pattern);
    options.programName = "kestrawn";
    options.programDir = options.defaultDir = dir;
    options.settingsFile = dir + "/none.ini";
  }
  ~TopLevelTest() override { std::system(("rm -rf " + dir).c_str()); }

  // Runs a whole session; answers its exit code. The greeting is dropped.
  int Run(std::deque<std::string> lines) {
    host.input = std::move(lines);
    Interp L(host, HeapConfig::FromEnvironment());
    int code = RunLogo(L, options, hooks);
    std::string out = host.Take();
    std::size_t greeting = out.find("\n\n");
    output = greeting == std::string::npos ? out : out.substr(greeting + 2);
    return code;
  }

  QuietHost host;
  std::string dir;
  StartupOptions options;
  StartupHooks hooks;
  std::string output;
};

TEST_F(TopLevelTest, DefinitionsRunNothingAndAStrayEndIsAnError) {
  EXPECT_EQ(Run({"to double :x", "output :x * 2", "end", "print double 21", "end"}), 0);
  EXPECT_EQ(output, "double defined\n42\nError: end can't be used here\n");
}

TEST_F(TopLevelTest, AnErrorIsReportedAtTheNextTurnAndTheLoopGoesOn) {
  EXPECT_EQ(Run({"print first []", "print \"after"}), 0);
  EXPECT_NE(output.find("first"), std::string::npos) << output;
  EXPECT_NE(output.find("after\n"), std::string::npos) << output;
}

TEST_F(TopLevelTest, TheSettingsFileRunsSilentlyAndItsErrorsAreDropped) {
  std::ofstream(dir + "/start.ini") << "make \"greeting \"hello\nthis.is.no.procedure\nprint \"from.settings\n";
  options.settingsFile = dir + "/start.ini";
  EXPECT_EQ(Run({"print :greeting"}), 0);
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  EXPECT_NE(output.find("hello\n"), std::string::npos) << output;
}

TEST_F(TopLevelTest, AMissingSettingsFileIsNoError) {
  EXPECT_EQ(Run({"print \"fine"}), 0);
  EXPECT_EQ(output, "fine\n");
}

TEST_F(TopLevelTest, ByeEndsWithCodeZero) {
  EXPECT_EQ(Run({"print \"one", "bye", "print \"never"}), 0);
  EXPECT_EQ(output, "one\n");
}

TEST_F(TopLevelTest, AFailedRunTimeProjectEndsWithAFailureCode) {
  options.project = dir + "/missing.lgp";
  hooks.startProject = [](Interp& L, const std::string&) { SetError(L, 0x0426); };
  EXPECT_EQ(Run({"print \"never"}), kFailedRunExitCode);
  EXPECT_FALSE(host.dialogs.empty());
}

TEST_F(TopLevelTest, AStartupLineThatFailsGetsItsBoxEvenWhenNothingRan) {
  // The project starts, but the queued startup line cannot be read: the
  // failure is reported in a box and the program ends with a failure code.
  options.project = dir + "/p.lgp";
  hooks.startProject = [](Interp& L, const std::string&) {};
  EXPECT_EQ(Run({"print [unbalanced ]]"}), kFailedRunExitCode);
  EXPECT_FALSE(host.dialogs.empty());
}

// The address space the process holds now, in bytes.
std::uint64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// Lets the process map [more] bytes beyond what it holds now (as ulimit -v
// does, but measured from here, so that a sanitizer's shadow memory counts
// for nothing).
void LimitAddressSpace(std::uint64_t more) {
  rlimit r{};
  r.rlim_cur = r.rlim_max = AddressSpaceInUse() + more;
  setrlimit(RLIMIT_AS, &r);
}

TEST_F(TopLevelTest, AStartUpWhoseWholeArenaIsRefusedReservesLessAndRuns) {
  EXPECT_EXIT(
      {
        LimitAddressSpace(std::uint64_t{3} << 30);
        int code = Run({"print 1+1"});
        std::fprintf(stderr, "code %d output [%s]\n", code, output.c_str());
        std::_Exit(code == 0 && output == "2\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "code 0 output \\[2");
}

TEST_F(TopLevelTest, AStartUpWithoutRoomForAnyArenaEndsWithTheOutOfMemoryMessage) {
  EXPECT_EXIT(
      {
        LimitAddressSpace(std::uint64_t{8} << 20);
        Run({"print 1+1"});
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(99), "FATAL BOX: Not enough memory");
}

}  // namespace
}  // namespace kestrawn::core
