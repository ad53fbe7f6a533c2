// The video primitives mci, openvideo and closevideo, the list of video
// windows, and the notification that runs a Logo list.
#pragma once

#include <cstdint>
#include <memory>

#include "core/heap/NodeLayout.h"
#include "environment/video/MciInterpreter.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {
class TMainWindow;
}

namespace kestrawn::video {

class TLogoMCIWindow;

// Which notifications run the notify list: those of a play that reached its
// end (successful) and of one cut short by a stop, a pause, a seek or a
// close (aborted). A superseded notification belongs to a command whose
// list was already replaced by the newer command's, and a failed one to a
// command that did nothing, so neither runs the list.
bool NotificationRunsList(std::uint16_t status);

// Registers the video dispatcher of [L] and the main window's notification
// handler for as long as it lives. [mci] must outlive it. The unit is made
// before the interpreter's start-up, since the notify list is one of the
// collector's permanent roots. Without a main window (the console) the
// command strings still run, but nothing is notified and openvideo can
// make no window: options that ask for one fail as a window that cannot
// be created.
class VideoUnit {
 public:
  VideoUnit(core::Interp& L, environment::TMainWindow* main, MciSender& mci);
  ~VideoUnit();
  VideoUnit(const VideoUnit&) = delete;
  VideoUnit& operator=(const VideoUnit&) = delete;

  // A notification of [status] arrived at the main window.
  void Notified(std::uint16_t status);

  // The open video windows, newest first.
  TLogoMCIWindow* Windows() const { return windows_; }
  core::Node NotifyList() const { return notifyList_; }

  // The primitives, with the dispatcher protocol.
  core::Node Mci(std::uint8_t given);
  core::Node OpenVideo();
  core::Node CloseVideo();

 private:
  struct Placed;
  // Sets error 0x0030 for a failed command; whether it failed.
  bool MciFailed(const MciResult& r);
  // The answer of a command as a value: nothing, a word, or a list.
  core::Node AnswerValue(const std::string& answer);
  bool Placement(core::Node placement, bool child, Placed& placed);
  void Unlink(TLogoMCIWindow& window);

  core::Interp& L_;
  environment::TMainWindow* main_;
  MciSender& mci_;
  core::Node notifyList_ = core::kNil;
  bool notifyRunning_ = false;
  bool notifyArrived_ = false;
  TLogoMCIWindow* windows_ = nullptr;
};

// The program's interpreter: media files through OpenMediaDevice; its
// notifications are posted to the main window (none without one), and a
// play that waits ends at a stop request.
std::unique_ptr<MciInterpreter> MakeProgramMci(core::Interp& L, environment::TMainWindow* main);

}  // namespace kestrawn::video
