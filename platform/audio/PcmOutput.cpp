// Playing samples through a Qt audio sink in push mode.
//
// The sink is fed from the calling thread as its buffer empties, so a
// blocking tone needs no event loop, and the asynchronous wave player runs
// the same code in a thread of its own. When everything is written the
// call waits out what is still buffered, by the clock: a sink in push mode
// reports its progress only through the event loop.
#include "platform/audio/PcmOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <algorithm>
#include <chrono>
#include <thread>

#include <unistd.h>

namespace kestrawn::platform::audio {

namespace {

QAudioFormat::SampleFormat FormatOf(SampleKind k) {
  switch (k) {
    case SampleKind::Unsigned8: return QAudioFormat::UInt8;
    case SampleKind::Signed16: return QAudioFormat::Int16;
    case SampleKind::Signed32: return QAudioFormat::Int32;
    case SampleKind::Float32: return QAudioFormat::Float;
  }
  return QAudioFormat::Int16;
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// Qt's audio devices on this system are those of the sound server. Without
// one, asking Qt costs a connection attempt and a warning on standard error,
// so the server's socket is looked for first.
bool SoundServerReachable() {
  if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR", QStringLiteral("/run/user/%1").arg(::getuid()));
  return QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

}  // namespace

bool HasAudioOutput() { return SoundServerReachable() && !QMediaDevices::defaultAudioOutput().isNull(); }

bool PlayPcm(const WaveSound& sound, const std::atomic<bool>* cancel) {
  using Clock = std::chrono::steady_clock;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(sound.sampleRate));
  format.setChannelCount(sound.channels);
  format.setSampleFormat(FormatOf(sound.kind));
  if (!device.isFormatSupported(format)) return false;

  QAudioSink sink(device, format);
  sink.setBufferSize(format.bytesForDuration(100000));
  QIODevice* io = sink.start();
  if (io == nullptr) return false;
  const auto started = Clock::now();
  const char* data = sound.data.data();
  const qsizetype total = static_cast<qsizetype>(sound.data.size());
  qsizetype written = 0;
  while (written < total && !Cancelled(cancel)) {
    if (sink.error() != QAudio::NoError && sink.error() != QAudio::UnderrunError) break;
    const qsizetype room = std::min<qsizetype>(sink.bytesFree(), total - written);
    const qint64 n = room > 0 ? io->write(data + written, room) : 0;
    if (n > 0) {
      written += n;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const auto end = started + std::chrono::milliseconds(sound.DurationMs());
  while (!Cancelled(cancel) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  sink.stop();
  return true;
}

}  // namespace kestrawn::platform::audio
