// One open media device as the command-string interpreter drives it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/system/Geometry.h"

namespace kestrawn::platform {
class Window;
}

namespace kestrawn::video {

enum class MciMode : std::uint8_t { NotReady, Stopped, Playing, Paused };

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Positions and lengths are in milliseconds.
class MciDevice {
 public:
  virtual ~MciDevice() = default;

  virtual std::uint32_t Length() const = 0;
  virtual std::uint32_t Position() const = 0;
  virtual MciMode Mode() const = 0;
  // Plays from [from] up to [to] (from <= to <= Length). [ended] runs once,
  // from the event loop, when the play reaches [to] by itself; a stop, a
  // pause, a seek or a new play before that means it never runs.
  virtual void Play(std::uint32_t from, std::uint32_t to, std::function<void()> ended) = 0;
  // Stops or pauses where the play is.
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Seek(std::uint32_t position) = 0;

  // The size of the pictures; nullopt for a device without pictures.
  virtual std::optional<PictureSize> VideoSize() const = 0;
  // The window that shows the pictures (null: none), and the part of its
  // client area they fill.
  virtual void SetWindow(platform::Window* window) = 0;
  virtual void SetDestination(const platform::Rect& rect) = 0;
  virtual platform::Rect Destination() const = 0;
  // Draws the current picture into the window again.
  virtual void Repaint() = 0;
};

}  // namespace kestrawn::video
