// The console program's host.
#include "app/console/ConsoleHost.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "platform/system/Profile.h"
#include "resources/Cp1252.h"

namespace kestrawn::app {

namespace {

constexpr char kEndOfFileChar = 26;

// The interrupt handler's state: set while a line runs, and set when a
// Ctrl+C asked the running line to stop and the evaluator has not seen it.
volatile std::sig_atomic_t running = 0;
volatile std::sig_atomic_t stopAsked = 0;

void OnInterrupt(int) {
  if (running != 0 && stopAsked == 0) {
    stopAsked = 1;
    return;
  }
  // Nothing runs, or the running line has not yet seen the first Ctrl+C:
  // the terminal's own interrupt ends the process.
  std::signal(SIGINT, SIG_DFL);
  std::raise(SIGINT);
}

}  // namespace

ConsoleHost::ConsoleHost(int in, std::FILE* out) : in_(in), out_(out), interactive_(isatty(in) != 0) {}

void ConsoleHost::CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler; only the wait for input
  // (ppoll) returns early, to see a stop.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

void ConsoleHost::SetRunState(core::RunState state) {
  running = state == core::RunState::Running ? 1 : 0;
  // A stop asked for a line that ended by itself meanwhile is forgotten.
  if (running == 0) stopAsked = 0;
}

bool ConsoleHost::StopRequested() {
  if (stopAsked == 0) return false;
  stopAsked = 0;
  return true;
}

bool ConsoleHost::WaitMilliseconds(std::uint32_t milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  sigset_t interrupt, previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  for (;;) {
    // As in FillBuffer: a Ctrl+C just before the sleep still ends it.
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    const auto now = Clock::now();
    if (stopAsked != 0 || now >= deadline) {
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      if (stopAsked == 0) return true;
      StopWait();
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
    const timespec span{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    ppoll(nullptr, 0, &span, &previous);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
  }
}

void ConsoleHost::StopWait() {
  stopAsked = 0;
  if (L_ != nullptr && L_->errors.code == 0) core::SetError(*L_, core::kErrStopped);
}

ConsoleHost::Fill ConsoleHost::FillBuffer(bool wait) {
  if (position_ < buffer_.size()) return Fill::Byte;
  if (ended_) return Fill::End;
  for (;;) {
    pollfd p{in_, POLLIN, 0};
    // Ctrl+C is held back from the test of the stop flag until the wait has
    // begun, so that one coming just before the wait still ends it.
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    if (wait && stopAsked != 0) {
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      return Fill::Interrupted;
    }
    const timespec now{0, 0};
    int ready = ppoll(&p, 1, wait ? nullptr : &now, &previous);
    int error = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    if (ready < 0) {
      if (errno != EINTR) break;
      if (stopAsked != 0) return Fill::Interrupted;
      continue;
    }
    if (ready == 0) return Fill::Empty;
    char chunk[4096];
    ssize_t n = read(in_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer_.assign(chunk, chunk + n);
    position_ = 0;
    return Fill::Byte;
  }
  ended_ = true;
  return Fill::End;
}

void ConsoleHost::WriteText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text)
    if (c != '\r') plain += c;
  std::string utf8 = resources::Cp1252ToUtf8(plain);
  std::fwrite(utf8.data(), 1, utf8.size(), out_);
  std::fflush(out_);
}

std::optional<std::string> ConsoleHost::ReadLine() {
  std::string line;
  bool any = false;
  for (;;) {
    Fill f = FillBuffer(true);
    if (f == Fill::Interrupted) {
      StopWait();
      return std::nullopt;
    }
    if (f != Fill::Byte) break;
    any = true;
    char c = buffer_[position_++];
    if (c == '\n') break;
    line += c;
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return resources::Utf8ToCp1252(line);
}

std::optional<std::string> ConsoleHost::EditLine(std::string_view prompt, bool, bool) {
  if (queued_) {
    std::optional<std::string> line = std::move(queued_);
    queued_.reset();
    return line;
  }
  // Prompts are written only to a person at a terminal, so that a piped
  // session's output holds just what the program printed.
  if (interactive_) WriteText(prompt);
  return ReadLine();
}

bool ConsoleHost::KeyPressed() { return FillBuffer(false) == Fill::Byte; }

std::optional<std::uint16_t> ConsoleHost::ReadKey() {
  switch (FillBuffer(true)) {
    case Fill::Byte:
      return TakeCharacter();
    case Fill::Interrupted:
      StopWait();
      return std::nullopt;
    case Fill::End:
    case Fill::Empty:
      break;
  }
  if (endMarkGiven_) return std::nullopt;
  endMarkGiven_ = true;
  return static_cast<std::uint16_t>(kEndOfFileChar);
}

std::uint8_t ConsoleHost::TakeCharacter() {
  const auto lead = static_cast<std::uint8_t>(buffer_[position_++]);
  if (lead < 0x80) return lead;
  // The input is UTF-8, as its lines are: a character of several bytes is
  // one key, in Windows-1252 like every text inside.
  const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
  std::string sequence(1, static_cast<char>(lead));
  for (int k = 0; k < extra; ++k) {
    if (FillBuffer(true) != Fill::Byte || (static_cast<std::uint8_t>(buffer_[position_]) & 0xC0) != 0x80) break;
    sequence += buffer_[position_++];
  }
  return static_cast<std::uint8_t>(resources::Utf8ToCp1252(sequence).front());
}

bool ConsoleHost::WaitForKeyOrMouse() {
  switch (FillBuffer(true)) {
    case Fill::Byte:
      return true;
    case Fill::Interrupted:
      StopWait();
      return true;
    case Fill::End:
    case Fill::Empty:
      break;
  }
  return false;
}

void ConsoleHost::ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) {
  std::string text;
  if (!title.empty()) text += std::string(title) + ": ";
  text += message;
  if (!detail.empty()) text += "\n" + std::string(detail);
  WriteText(text + "\n");
}

void ConsoleHost::ShowFatalBox(std::string_view text, std::string_view caption) {
  std::string s = resources::Cp1252ToUtf8(std::string(caption) + ": " + std::string(text)) + "\n";
  std::fputs(s.c_str(), stderr);
}

std::string ConsoleHost::ProfileString(std::string_view section, std::string_view key, std::string_view fallback) {
  static const platform::Profile profile = platform::Profile::User();
  return profile.GetString(section, key, fallback);
}

}  // namespace kestrawn::app
