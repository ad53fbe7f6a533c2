// Samples to the machine's audio output, through Qt Multimedia.
#pragma once

#include <atomic>

#include "platform/audio/WaveFile.h"

namespace kestrawn::platform::audio {

// Whether the machine has an audio output device at all.
bool HasAudioOutput();

// Plays [sound] on the default output and returns when it has sounded to
// its end, or soon after [cancel] (which may be null) became true. Runs in
// the calling thread, writing the samples as the output takes them; no
// event loop is needed. False when there is no output or it refuses the
// sound's format: nothing was heard.
bool PlayPcm(const WaveSound& sound, const std::atomic<bool>* cancel);

}  // namespace kestrawn::platform::audio
