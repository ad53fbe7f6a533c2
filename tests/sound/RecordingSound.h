// A host whose sound devices record what they are asked to play, and an
// interpreter over it that runs Logo lines.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/workspace/Workspace.h"
#include "tests/support/CoreSession.h"
#include "tests/support/TextHost.h"

namespace kestrawn::test {

// Every request becomes one line of [events]: "tone F MS", "midi open",
// "midi close", "on N", "off N", "program N", "wave PATH sync|async", and
// "wait MS" for the host's waits (time does not pass), with "!" after a
// wait while a note was flagged as playing.
class RecordingHost : public TextHost, public core::SoundService {
 public:
  core::SoundService* Sound() override { return soundOn ? this : nullptr; }
  bool WaitMilliseconds(std::uint32_t ms) override {
    events.push_back("wait " + std::to_string(ms) + (interp != nullptr && interp->sound.notePlaying ? "!" : ""));
    if (stopAtWait && interp != nullptr) {
      core::SetError(*interp, core::kErrStopped);
      return false;
    }
    return true;
  }

  bool SpeakerTone(std::uint16_t f, std::uint32_t ms) override {
    events.push_back("tone " + std::to_string(f) + " " + std::to_string(ms));
    return speaker;
  }
  bool OpenMidi() override {
    if (!synthesizer) return false;
    events.push_back("midi open");
    return true;
  }
  void CloseMidi() override { events.push_back("midi close"); }
  void MidiMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t) override {
    const char* kind = status == 0x90 ? "on " : status == 0x80 ? "off " : status == 0xC0 ? "program " : "? ";
    events.push_back(kind + std::to_string(data1));
  }
  void PlayWave(const std::string& path, bool async) override {
    events.push_back("wave " + path + (async ? " async" : " sync"));
  }

  // The events since the last call, joined by ", ".
  std::string Take() {
    std::string s;
    for (const std::string& e : events) s += (s.empty() ? "" : ", ") + e;
    events.clear();
    return s;
  }

  core::Interp* interp = nullptr;
  bool soundOn = true;
  bool speaker = true;
  bool synthesizer = false;
  bool stopAtWait = false;
  std::vector<std::string> events;
};

class SoundSession {
 public:
  SoundSession() : L(host, core::HeapConfig::FromEnvironment()) {
    InstallCoreUnits(L);
    L.savedRootCount = L.roots.Count();
    host.interp = &L;
  }

  // One line as the top level runs it; the error it left (0 for none).
  std::uint16_t Run(std::string_view line) {
    return RunTopLevelLine(L, line);
  }

  RecordingHost host;
  core::Interp L;
};

}  // namespace kestrawn::test
