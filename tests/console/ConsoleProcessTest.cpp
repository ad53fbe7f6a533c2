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

  // Reads the output until it holds [text] after what earlier waits found
  // (true), or until it ends or ten seconds pass (false).
  bool WaitFor(std::string_view text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      if (std::size_t at = output.find(text, seen_); at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[512];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return false;
      output.append(chunk, static_cast<std::size_t>(n));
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

  std::size_t seen_ = 0;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool waited_ = false;
};

// The greeting ends with an empty line; the prompt is not written to a pipe.
constexpr std::string_view kReady = "\n\n";

TEST(ConsoleInterrupt, CtrlCStopsARunningLoopAndTheSessionGoesOn) {
  Console c;
  ASSERT_TRUE(c.Started());
  ASSERT_TRUE(c.WaitFor(kReady));
  c.Type("print \"go repeat 2000000000 [make \"x 1]\n");
  ASSERT_TRUE(c.WaitFor("go\n"));
  c.Interrupt();
  ASSERT_TRUE(c.WaitFor("Stopped!\n")) << c.output;
  c.Type("print \"back\nbye\n");
  ASSERT_TRUE(c.WaitFor("back\n")) << c.output;
  int status = c.Status();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ConsoleInterrupt, CtrlCStopsALineWaitingForInput) {
  Console c;
  ASSERT_TRUE(c.Started());
  ASSERT_TRUE(c.WaitFor(kReady));
  c.Type("print \"asking show readlist\n");
  ASSERT_TRUE(c.WaitFor("asking\n"));
  c.Interrupt();
  ASSERT_TRUE(c.WaitFor("Stopped!\n")) << c.output;
  c.Type("print \"back\n");
  ASSERT_TRUE(c.WaitFor("back\n")) << c.output;
  c.Type("print \"asking show readchar\n");
  ASSERT_TRUE(c.WaitFor("asking\n"));
  c.Interrupt();
  ASSERT_TRUE(c.WaitFor("Stopped!\n")) << c.output;
  c.EndInput();
  int status = c.Status();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ConsoleInterrupt, CtrlCWhileNothingRunsEndsTheProcess) {
  Console c;
  ASSERT_TRUE(c.Started());
  ASSERT_TRUE(c.WaitFor(kReady));
  c.Type("print \"idle\n");
  ASSERT_TRUE(c.WaitFor("idle\n"));
  int status = c.InterruptUntilEnded();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

TEST(ConsoleInterrupt, ASecondCtrlCAfterTheStopEndsTheProcess) {
  Console c;
  ASSERT_TRUE(c.Started());
  ASSERT_TRUE(c.WaitFor(kReady));
  c.Type("print \"go repeat 2000000000 [make \"x 1]\n");
  ASSERT_TRUE(c.WaitFor("go\n"));
  c.Interrupt();
  ASSERT_TRUE(c.WaitFor("Stopped!\n")) << c.output;
  int status = c.InterruptUntilEnded();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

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
  {
    Console c({}, dir.string());
    ASSERT_TRUE(c.Started());
    ASSERT_TRUE(c.WaitFor(kReady));
    c.Type("to startup\nprint sum 2 3\nprint :word\nend\nmake \"word \"hello\n");
    c.Type("save \"" + withStartup + "\nerall save \"" + without + ".lgp\nprint \"saved\nbye\n");
    ASSERT_TRUE(c.WaitFor("saved\n")) << c.output;
    EXPECT_EQ(c.Status(), 0);
  }
  {
    Console c({withStartup}, dir.string());
    ASSERT_TRUE(c.Started());
    ASSERT_TRUE(c.WaitFor("5\nhello\n")) << c.output;
    int status = c.Status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  {
    Console c({without}, dir.string());
    ASSERT_TRUE(c.Started());
    ASSERT_TRUE(c.WaitFor("startup")) << c.output;
    int status = c.Status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
  }
  std::filesystem::remove_all(dir);
}

// With -N a project without a startup procedure loads, its drawing and its
// chooser buttons come back, and the session goes on at the prompt.
TEST(ConsoleProject, StayingInteractiveAProjectWithoutStartupRestoresItsDrawing) {
  char pattern[] = "/tmp/kestrawn-stay-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  {
    Console c({}, dir.string());
    ASSERT_TRUE(c.Started());
    ASSERT_TRUE(c.WaitFor(kReady));
    c.Type("to square\nrepeat 4 [fd 40 rt 90]\nend\nsetpc 4 square make \"size 40\n"
           "setbuttons [[[Go] [square]] [Stop]]\nsave \"drawn.lgp\nprint \"saved\nbye\n");
    ASSERT_TRUE(c.WaitFor("saved\n")) << c.output;
    EXPECT_EQ(c.Status(), 0);
  }
  Console c({"-N", "drawn.lgp"}, dir.string());
  ASSERT_TRUE(c.Started());
  c.Type("print :size pu setxy 0 20 print dotcolor setxy 10 20 print dotcolor show buttons print \"done\nbye\n");
  ASSERT_TRUE(c.WaitFor("40\n4\n15\n[[[Go][square]][Stop]]\ndone\n")) << c.output;
  int status = c.Status();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::filesystem::remove_all(dir);
}
