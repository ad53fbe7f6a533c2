// The wave and player devices.
//
// Both report the end of a play from Qt's event loop (a timer, the player's
// signals), which runs only while the program waits in the platform's
// dispatcher; the interpreter's notifier only posts a message, so no Logo
// runs inside that dispatch.
#include "environment/video/MediaDevices.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/PcmOutput.h"
#include "platform/audio/WaveFile.h"
#include "platform/system/MessageQueue.h"
#include "platform/window/Window.h"

namespace kestrawn::video {

namespace {

using Clock = std::chrono::steady_clock;

// A wave file. Its position runs by the clock while it plays, so the device
// keeps its timing with or without an audio output.
class WaveDevice final : public MciDevice {
 public:
  // wave_ is declared before length_, so the sound has been moved in by the time its duration is
  // read; keep the members in that order.
  explicit WaveDevice(platform::audio::WaveSound wave) : wave_(std::move(wave)), length_(wave_.DurationMs()) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Ended(); });
  }
  // The playing thread reads cancel_ through its address, and destroying a joinable std::thread
  // ends the program, so the thread is joined before any member goes.
  ~WaveDevice() override { StopSound(); }

  std::uint32_t Length() const override { return length_; }
  std::uint32_t Position() const override {
    // Outside a play the position is the value that the last Halt stored. During one it is
    // computed from the clock and held at to_: after Play(1000, 3000) it reads 1500 when 500 ms
    // have passed, and 3000 from 2000 ms on.
    if (mode_ != MciMode::Playing) return position_;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
    return std::min<std::uint32_t>(to_, from_ + static_cast<std::uint32_t>(ms));
  }
  // The play has ended by the clock even where no event loop ran its
  // timer yet (the console waits without one).
  MciMode Mode() const override {
    return mode_ == MciMode::Playing && Position() >= to_ ? MciMode::Stopped : mode_;
  }

  // Starts by halting whatever still plays. That drops the old callback and joins the old thread,
  // and assigning to a std::thread that is still joinable would end the program. The range is in
  // milliseconds, and from must not be greater than to, since the difference is unsigned.
  void Play(std::uint32_t from, std::uint32_t to, std::function<void()> ended) override {
    Halt(from);
    from_ = from;
    to_ = to;
    ended_ = std::move(ended);
    mode_ = MciMode::Playing;
    started_ = Clock::now();
    timer_.start(static_cast<int>(to - from));
    if (platform::audio::HasAudioOutput()) {
      platform::audio::WaveSound part = wave_;
      // Cuts the range out as whole frames: the milliseconds are turned into a frame count before
      // multiplying by the frame size. At 22050 frames a second and 4 bytes a frame, 500 ms is
      // frame 11025, byte 44100. Both ends are limited to the data, so a range past the end gives
      // a shorter or empty part.
      const std::uint64_t frame = wave_.BytesPerFrame();
      const std::uint64_t begin = frame * (static_cast<std::uint64_t>(from) * wave_.sampleRate / 1000);
      const std::uint64_t end = frame * (static_cast<std::uint64_t>(to) * wave_.sampleRate / 1000);
      part.data.assign(wave_.data.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(begin, wave_.data.size())),
                       wave_.data.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(end, wave_.data.size())));
      // Reset only here, after Halt has joined the previous thread; earlier, that thread could
      // miss its cancel.
      cancel_ = false;
      // The thread owns its copy of the part and shares only cancel_ with the device.
      sound_ = std::thread([this, p = std::move(part)] { platform::audio::PlayPcm(p, &cancel_); });
    }
  }
  // Position() is evaluated while the mode is still Playing, so the place reached by the clock is
  // what Halt stores.
  void Stop() override { Halt(Position()); }
  void Pause() override {
    const bool playing = mode_ == MciMode::Playing;
    Halt(Position());
    if (playing) mode_ = MciMode::Paused;
  }
  void Seek(std::uint32_t position) override { Halt(position); }

  // A wave has no pictures, so the window and destination calls do nothing.
  std::optional<PictureSize> VideoSize() const override { return std::nullopt; }
  void SetWindow(platform::Window*) override {}
  void SetDestination(const platform::Rect&) override {}
  platform::Rect Destination() const override { return {}; }
  void Repaint() override {}

 private:
  void StopSound() {
    if (!sound_.joinable()) return;
    cancel_ = true;
    sound_.join();
  }
  // The common way out of a play, which leaves the device stopped at the given position. It clears
  // the callback without calling it, so a stop, pause, seek or new play never reports a normal
  // end.
  void Halt(std::uint32_t position) {
    timer_.stop();
    StopSound();
    ended_ = nullptr;
    position_ = position;
    mode_ = MciMode::Stopped;
  }
  void Ended() {
    // Taken out first because Halt clears ended_. The device is already stopped at to_ when the
    // callback runs, so the callback may start another play.
    std::function<void()> ended = std::move(ended_);
    Halt(to_);
    if (ended) ended();
    platform::WakeWaiters();
  }

  platform::audio::WaveSound wave_;
  std::uint32_t length_;
  MciMode mode_ = MciMode::Stopped;
  std::uint32_t position_ = 0;
  std::uint32_t from_ = 0;
  std::uint32_t to_ = 0;
  Clock::time_point started_;
  QTimer timer_;
  std::function<void()> ended_;
  std::thread sound_;
  // Written by the device's thread and read by the playing one, hence atomic.
  std::atomic<bool> cancel_{false};
};

// A file that Qt's player reads. Its pictures are drawn, scaled to the
// destination, into the window's backing image.
class PlayerDevice final : public MciDevice {
 public:
  // Returns false when the player reports an error or does not know the file in time; the device
  // is then of no use and OpenMediaDevice drops it.
  bool Load(const std::string& path) {
    if (platform::audio::HasAudioOutput()) player_.setAudioOutput(&audio_);
    player_.setVideoSink(&sink_);
    player_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    // Opening is synchronous for the command strings: wait for the player
    // to know the file, a few seconds at most.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      const QMediaPlayer::MediaStatus s = player_.mediaStatus();
      if (s == QMediaPlayer::InvalidMedia || player_.error() != QMediaPlayer::NoError) return false;
      if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) break;
      // Qt delivers the player's status changes through events, so the wait handles them in slices
      // of 20 ms instead of sleeping.
      platform::WaitForEvents(Clock::now() + std::chrono::milliseconds(20));
    }
    if (player_.mediaStatus() != QMediaPlayer::LoadedMedia && player_.mediaStatus() != QMediaPlayer::BufferedMedia)
      return false;
    if (player_.hasVideo()) {
      const QSize size = player_.metaData().value(QMediaMetaData::Resolution).toSize();
      // A missing resolution reads as an invalid size of -1 x -1, which becomes 1 x 1, so the
      // picture size is never zero or negative.
      size_ = PictureSize{std::max(size.width(), 1), std::max(size.height(), 1)};
      destination_ = {0, 0, size_->width, size_->height};
    }
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, [this](const QVideoFrame& f) {
      // The last picture is kept as an image, so Repaint can draw it again when the window or
      // destination changes while no new frames come.
      frame_ = f.toImage();
      Repaint();
    });
    QObject::connect(&player_, &QMediaPlayer::positionChanged, [this](qint64 p) {
      // The end of a range is noticed at the first position report at or past to_. The end of the
      // file is watched separately below, since the last report may fall short of to_.
      if (ended_ && p >= to_) End();
    });
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
      if (ended_ && s == QMediaPlayer::EndOfMedia) End();
    });
    return true;
  }

  std::uint32_t Length() const override { return static_cast<std::uint32_t>(std::max<qint64>(player_.duration(), 0)); }
  std::uint32_t Position() const override { return static_cast<std::uint32_t>(std::max<qint64>(player_.position(), 0)); }
  MciMode Mode() const override {
    switch (player_.playbackState()) {
      case QMediaPlayer::PlayingState: return MciMode::Playing;
      case QMediaPlayer::PausedState: return MciMode::Paused;
      default: return MciMode::Stopped;
    }
  }
  void Play(std::uint32_t from, std::uint32_t to, std::function<void()> ended) override {
    // Callback and end are set before the player moves, because its position signals are checked
    // against them.
    ended_ = std::move(ended);
    to_ = to;
    player_.setPosition(from);
    player_.play();
  }
  void Stop() override {
    ended_ = nullptr;
    // Pausing keeps the current position, whereas QMediaPlayer::stop() would go back to the start.
    player_.pause();
  }
  void Pause() override {
    ended_ = nullptr;
    player_.pause();
  }
  void Seek(std::uint32_t position) override {
    ended_ = nullptr;
    player_.pause();
    player_.setPosition(position);
  }

  std::optional<PictureSize> VideoSize() const override { return size_; }
  void SetWindow(platform::Window* window) override {
    // Keeps the id, not the pointer: Repaint looks the window up each time and draws nothing when
    // there is none. Null detaches the device.
    window_ = window != nullptr ? window->Id() : 0;
    Repaint();
  }
  void SetDestination(const platform::Rect& rect) override {
    destination_ = rect;
    Repaint();
  }
  platform::Rect Destination() const override { return destination_; }
  void Repaint() override {
    platform::Window* w = window_ != 0 ? platform::Window::FromId(window_) : nullptr;
    if (w == nullptr || frame_.isNull()) return;
    QPainter painter(&w->Backing().Image());
    const platform::Rect& d = destination_;
    painter.drawImage(QRect(d.left, d.top, d.Width(), d.Height()), frame_);
    // The painter is finished with the backing image before the changed area is presented.
    painter.end();
    w->Present(d);
  }

 private:
  void End() {
    // Moved out before the call, so a Play made by the callback can store its own.
    std::function<void()> ended = std::move(ended_);
    player_.pause();
    if (ended) ended();
    platform::WakeWaiters();
  }

  QMediaPlayer player_;
  QAudioOutput audio_;
  QVideoSink sink_;
  std::optional<PictureSize> size_;
  platform::Rect destination_;
  platform::WindowId window_ = 0;
  QImage frame_;
  std::function<void()> ended_;
  std::uint32_t to_ = 0;
};

}  // namespace

std::unique_ptr<MciDevice> OpenMediaDevice(const std::string& path, const std::string& type) {
  if (type == "waveaudio") {
    std::optional<platform::audio::WaveSound> wave = platform::audio::ReadWaveFile(path);
    if (!wave) return nullptr;
    return std::make_unique<WaveDevice>(std::move(*wave));
  }
  if (type == "mpegvideo" || type == "avivideo" || type == "digitalvideo") {
    auto device = std::make_unique<PlayerDevice>();
    if (!device->Load(path)) return nullptr;
    return device;
  }
  return nullptr;
}

}  // namespace kestrawn::video
