// The console program as a terminal user meets it: a child process fed
// through a pipe, interrupted with SIGINT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The greeting ends with an empty line; the prompt is not written to a pipe.
constexpr std::string_view kReady = "\n\n";

class Console {
 public:
  // [arguments] follow the settings switch: a project to run and its
  // switches. The child runs in [directory] when one is given, and its
  // settings file (which does not exist) is named there.
  explicit Console(const std::vector<std::string>& arguments = {}, const std::string& directory = {}) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    // The settings file's directory is where files are saved and read.
    std::vector<std::string> args = {KESTRAWN_CONSOLE,
                                     "-I" + (directory.empty() ? std::string("/nonexistent") : directory) + "/none.ini"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
      execv(KESTRAWN_CONSOLE, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Console() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0 && in_ >= 0; }
  void Type(std::string_view text) { ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  void Interrupt() { kill(pid_, SIGINT); }
  void EndInput() {
    close(in_);
    in_ = -1;
  }

  // Started, and the greeting has come.
  bool Ready() { return Started() && WaitFor(kReady); }

  // Reads the output until it holds [text] after what earlier waits found
  // (true), or until it ends or ten seconds pass (false).
  bool WaitFor(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      if (std::size_t at = output.find(text, seen_); at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (!ReadMore(deadline)) return false;
    }
  }

  // Reads the output until the process closes it or ten seconds pass.
  void ReadToEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadMore(deadline)) {
    }
  }

  // The wait status once the process ended; killed after ten seconds.
  int Status() { return AwaitEnd([] {}); }

  // Interrupts the process every tenth of a second until it ends, and
  // answers its wait status: a Ctrl+C that comes while a line is still
  // finishing its run only asks that line to stop.
  int InterruptUntilEnded() { return AwaitEnd([this] { Interrupt(); }); }

  std::string output;

 private:
  template <class Poke>
  int AwaitEnd(Poke poke) {
    int status = 0;
    for (int i = 0; i < 100; ++i) {
      poke();
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return status;
      }
      usleep(100000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    waited_ = true;
    ADD_FAILURE() << "the console did not end";
    return status;
  }

  // Appends what the process writes next to the output: false once the
  // output has ended or [deadline] has passed.
  bool ReadMore(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[512];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    output.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  std::size_t seen_ = 0;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool waited_ = false;
};

// How a wait status should read: ended of itself with success or with a
// failure, or ended by SIGINT.
enum class Ending { Success, Failure, Interrupted };

testing::AssertionResult EndedWith(int status, Ending ending) {
  if (ending == Ending::Interrupted) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not ended by SIGINT: wait status " << status;
  }
  if (!WIFEXITED(status)) return testing::AssertionFailure() << "did not end of itself: wait status " << status;
  if ((WEXITSTATUS(status) == 0) != (ending == Ending::Success))
    return testing::AssertionFailure() << "exit code " << WEXITSTATUS(status);
  return testing::AssertionSuccess();
}

// Types [line], waits until it has printed [shown] and stops it with a
// Ctrl+C.
testing::AssertionResult StopsWithCtrlC(Console& c, std::string_view line, std::string_view shown) {
  c.Type(line);
  if (!c.WaitFor(shown)) return testing::AssertionFailure() << "no \"" << shown << "\" in: " << c.output;
  c.Interrupt();
  if (!c.WaitFor("Stopped!\n")) return testing::AssertionFailure() << "not stopped: " << c.output;
  return testing::AssertionSuccess();
}

constexpr std::string_view kLoop = "print \"go repeat 2000000000 [make \"x 1]\n";

TEST(ConsoleInterrupt, CtrlCStopsARunningLoopAndTheSessionGoesOn) {
  Console c;
  ASSERT_TRUE(c.Ready());
  ASSERT_TRUE(StopsWithCtrlC(c, kLoop, "go\n"));
  c.Type("print \"back\nbye\n");
  ASSERT_TRUE(c.WaitFor("back\n")) << c.output;
  EXPECT_TRUE(EndedWith(c.Status(), Ending::Success));
}

TEST(ConsoleInterrupt, CtrlCStopsALineWaitingForInput) {
  Console c;
  ASSERT_TRUE(c.Ready());
  ASSERT_TRUE(StopsWithCtrlC(c, "print \"asking show readlist\n", "asking\n"));
  c.Type("print \"back\n");
  ASSERT_TRUE(c.WaitFor("back\n")) << c.output;
  ASSERT_TRUE(StopsWithCtrlC(c, "print \"asking show readchar\n", "asking\n"));
  c.EndInput();
  EXPECT_TRUE(EndedWith(c.Status(), Ending::Success));
}

TEST(ConsoleInterrupt, CtrlCWhileNothingRunsEndsTheProcess) {
  Console c;
  ASSERT_TRUE(c.Ready());
  c.Type("print \"idle\n");
  ASSERT_TRUE(c.WaitFor("idle\n"));
  EXPECT_TRUE(EndedWith(c.InterruptUntilEnded(), Ending::Interrupted));
}

TEST(ConsoleInterrupt, ASecondCtrlCAfterTheStopEndsTheProcess) {
  Console c;
  ASSERT_TRUE(c.Ready());
  ASSERT_TRUE(StopsWithCtrlC(c, kLoop, "go\n"));
  EXPECT_TRUE(EndedWith(c.InterruptUntilEnded(), Ending::Interrupted));
}

// What a whole run of the console printed, and its wait status.
struct ConsoleRun {
  std::string output;
  int status = -1;
};

// Runs the console with [arguments] in [directory] and types [input], which
// must end the session unless the arguments do; answers all it printed and
// how it ended.
ConsoleRun RunConsole(const std::vector<std::string>& arguments, const std::string& directory, std::string_view input) {
  Console c(arguments, directory);
  if (!c.Started()) {
    ADD_FAILURE() << "the console did not start";
    return {};
  }
  if (!input.empty()) c.Type(input);
  c.ReadToEnd();
  const int status = c.Status();
  return {c.output, status};
}

bool Holds(const std::string& output, std::string_view text) { return output.find(text) != std::string::npos; }

}  // namespace

// A project named on the command line loads and runs its startup
// procedure; the program ends when it is done. Without a startup procedure
// the error is reported and the program ends with a failure.
TEST(ConsoleProject, AProjectOnTheCommandLineRunsItsStartupProcedure) {
  char pattern[] = "/tmp/kestrawn-start-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  // Quoted words end at a slash, so the files are named in the directory.
  const std::string withStartup = "greet.lgp";
  const std::string without = "plain";
  const ConsoleRun saving = RunConsole({}, dir.string(),
                                "to startup\nprint sum 2 3\nprint :word\nend\nmake \"word \"hello\n"
                                "save \"" + withStartup + "\nerall save \"" + without +
                                    ".lgp\nprint \"saved\nbye\n");
  ASSERT_TRUE(Holds(saving.output, "saved\n")) << saving.output;
  EXPECT_EQ(saving.status, 0);
  const ConsoleRun started = RunConsole({withStartup}, dir.string(), "");
  EXPECT_TRUE(Holds(started.output, "5\nhello\n")) << started.output;
  EXPECT_TRUE(EndedWith(started.status, Ending::Success));
  const ConsoleRun failed = RunConsole({without}, dir.string(), "");
  EXPECT_TRUE(Holds(failed.output, "startup")) << failed.output;
  EXPECT_TRUE(EndedWith(failed.status, Ending::Failure));
  std::filesystem::remove_all(dir);
}

// With -N a project without a startup procedure loads, its drawing and its
// chooser buttons come back, and the session goes on at the prompt.
TEST(ConsoleProject, StayingInteractiveAProjectWithoutStartupRestoresItsDrawing) {
  char pattern[] = "/tmp/kestrawn-stay-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const ConsoleRun saving = RunConsole({}, dir.string(),
                                "to square\nrepeat 4 [fd 40 rt 90]\nend\nsetpc 4 square make \"size 40\n"
                                "setbuttons [[[Go] [square]] [Stop]]\nsave \"drawn.lgp\nprint \"saved\nbye\n");
  ASSERT_TRUE(Holds(saving.output, "saved\n")) << saving.output;
  EXPECT_EQ(saving.status, 0);
  const ConsoleRun restored =
      RunConsole({"-N", "drawn.lgp"}, dir.string(),
                 "print :size pu setxy 0 20 print dotcolor setxy 10 20 print dotcolor show buttons print \"done\nbye\n");
  EXPECT_TRUE(Holds(restored.output, "40\n4\n15\n[[[Go][square]][Stop]]\ndone\n")) << restored.output;
  EXPECT_TRUE(EndedWith(restored.status, Ending::Success));
  std::filesystem::remove_all(dir);
}
