// The media command strings: open, play, stop, pause, resume, close, status,
// where, window, seek, set, put, update and realize, over the devices that
// the program can open, with the interpreter's own error texts.
//
// Only media files are opened: a device is a file that exists and that one
// of the device kinds reads; nothing is ever started, and no device name
// reaches the system.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "environment/video/MciDevice.h"

namespace kestrawn::video {

// The answer to one command: error 0 and the answer text, or an error.
struct MciResult {
  std::uint32_t error = 0;
  std::string answer;
};

// The statuses of a notification.
enum MciNotify : std::uint16_t {
  kNotifySuccessful = 1,
  kNotifySuperseded = 2,
  kNotifyAborted = 4,
  kNotifyFailure = 8,
};

// The error numbers of the interpreter; MciErrorText gives their texts.
enum MciError : std::uint32_t {
  kMciUnknownCommand = 257,
  kMciNotOpen,
  kMciNoFile,
  kMciUnreadable,
  kMciAliasInUse,
  kMciMissingPart,
  kMciBadPart,
  kMciOutOfRange,
  kMciNoPictures,
  kMciNoWindow,
  kMciNotAFile,
  kMciBadQuotes,
};
// The text of an error number, empty for one the interpreter does not give.
std::string MciErrorText(std::uint32_t error);

// Where commands go: the interpreter, or a fake in tests.
class MciSender {
 public:
  virtual ~MciSender() = default;
  // Runs [command]. With [notify], a command that asks for a notification
  // (the word notify) gets one when it completes, through the interpreter's
  // notifier.
  virtual MciResult Send(std::string_view command, bool notify) = 0;
};

class MciInterpreter : public MciSender {
 public:
  // Opens the device of a media file of [type] (lower case, as the open
  // command named it or as the file's extension implies); null when it
  // cannot be read.
  using DeviceFactory = std::function<std::unique_ptr<MciDevice>(const std::string& path, const std::string& type)>;
  // Delivers a notification: its status and the device's id.
  using Notifier = std::function<void(std::uint16_t status, std::uint16_t device)>;
  // Answers true to end a play that waits (a stop, the program closing).
  using WaitBreak = std::function<bool()>;

  MciInterpreter(DeviceFactory factory, Notifier notifier, WaitBreak waitBreak);
  ~MciInterpreter() override;

  MciResult Send(std::string_view command, bool notify) override;

  // The kind of device a file name's extension implies ("waveaudio" for
  // ".wav", "mpegvideo" for the others).
  static std::string TypeOfFile(std::string_view path);

 private:
  struct Open;
  Open* Find(std::string_view alias);
  // Ends a notification that waits for [open]'s play with [status].
  void EndPending(Open& open, std::uint16_t status);
  void Notify(std::uint16_t status, std::uint16_t device);
  MciResult Run(std::string_view command, bool notify);

  DeviceFactory factory_;
  Notifier notifier_;
  WaitBreak waitBreak_;
  // By alias in lower case.
  std::map<std::string, std::unique_ptr<Open>> open_;
  std::uint16_t nextId_ = 1;
};

}  // namespace kestrawn::video
