// Starting another program: split into words, no shell, detached.
//
// The program is started by a double fork: the first child makes a new
// session and forks the program, then ends at once, so the program is
// adopted by init and never becomes a zombie of ours, and it outlives us.
// Between fork and exec only async-signal-safe calls are made, since the
// windowed program has other threads; the PATH search is done before the
// fork for that reason. A close-on-exec pipe carries the program's process
// number and, when exec fails, its error number back.
#include "core/files/RunProgram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "core/files/FileNames.h"
#include "resources/Cp1252.h"

extern char** environ;

namespace kestrawn::core {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file to execute for a program word: a path as given (in the host's
// form, found in another letter case when needed), or the first executable
// of that name in PATH. Empty when PATH holds none.
std::string ProgramFile(const std::string& word) {
  std::string name = WithHostSeparators(word);
  if (name.find('/') != std::string::npos) return OsFileName(name);
  std::string utf8 = resources::Cp1252ToUtf8(name);
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + utf8;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return {};
}

std::uint32_t ReasonOf(int error) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOEXEC: return 11;
    default: return 0;
  }
}

bool ReadFull(int fd, void* buffer, std::size_t size) {
  auto* p = static_cast<char*>(buffer);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void WriteFull(int fd, const void* buffer, std::size_t size) {
  const auto* p = static_cast<const char*>(buffer);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && static_cast<std::uint8_t>(c) <= ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::uint32_t StartProgram(std::string_view command) {
  // The system would end a name or an argument at the character 0 and run
  // something other than what was asked: no such program can be found.
  if (command.find('\0') != std::string_view::npos) return 2;
  std::vector<std::string> words = SplitCommandLine(command);
  if (words.empty()) return 0;
  std::string file = ProgramFile(words[0]);
  if (file.empty()) return 2;
  if (!IsExecutableFile(file)) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return ReasonOf(errno);
    return S_ISREG(st.st_mode) ? 5 : 11;
  }

  // Everything the children need is made before the fork.
  std::vector<std::string> args;
  args.reserve(words.size());
  for (const std::string& w : words) args.push_back(resources::Cp1252ToUtf8(w));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return 0;
  pid_t middle = ::fork();
  if (middle < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return 0;
  }
  if (middle == 0) {
    ::close(pipeFds[0]);
    ::setsid();
    pid_t program = ::fork();
    if (program == 0) {
      // The program starts with the signal state of a fresh process.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      ::signal(SIGCHLD, SIG_DFL);
      int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) {
        ::dup2(null, 0);
        if (null != 0) ::close(null);
      }
      ::execve(file.c_str(), argv.data(), environ);
      int error = errno;
      WriteFull(pipeFds[1], &error, sizeof error);
      ::_exit(127);
    }
    std::int32_t number = program;
    WriteFull(pipeFds[1], &number, sizeof number);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::int32_t program = -1;
  int error = 0;
  bool started = ReadFull(pipeFds[0], &program, sizeof program);
  bool failed = started && ReadFull(pipeFds[0], &error, sizeof error);
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (!started || program <= 0) return 0;
  if (failed) return ReasonOf(error);
  return program > 31 ? static_cast<std::uint32_t>(program) : 32;
}

}  // namespace kestrawn::core
