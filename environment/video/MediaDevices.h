// The media devices that the command strings open: wave files, played by
// the program's own audio output with their timing kept by the clock, and
// video (and other media) files through Qt Multimedia's player, whose
// pictures are drawn into the window the device is given.
#pragma once

#include <memory>
#include <string>

#include "environment/video/MciDevice.h"

namespace kestrawn::video {

// The device for a media file of [type]: "waveaudio" for wave files;
// "mpegvideo", "avivideo" and "digitalvideo" for what Qt's player reads.
// Null when the file cannot be read as that type, or for another type.
std::unique_ptr<MciDevice> OpenMediaDevice(const std::string& path, const std::string& type);

}  // namespace kestrawn::video
