// The MIDI output over the ALSA sequencer and FluidSynth.
//
// Both libraries report failures on standard error by default; their
// reports are silenced, since a machine without a MIDI device or a sound
// server is a normal case here, and the console's output is a transcript.
#include "platform/audio/MidiSynth.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cstdarg>
#include <string>

namespace kestrawn::platform::audio {

namespace {

// Takes the variadic form that ALSA's error handler type demands, and drops the report.
void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

// General MIDI sound fonts, the Debian alternative first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

}  // namespace

// A port of the sequencer that plays what it receives: a hardware MIDI port
// or a synthesizer, not a software through port.
struct MidiSynth::Sequencer {
  snd_seq_t* seq = nullptr;
  int port = -1;

  // Closing the handle also removes the client's port and its connection, so a Connect that fails
  // halfway needs no cleanup of its own.
  ~Sequencer() {
    if (seq != nullptr) snd_seq_close(seq);
  }

  // Opens a client with one source port and subscribes the first suitable port of another client
  // to it. False means no such port took the connection; the object is then of no use and Open
  // drops it.
  bool Connect() {
    snd_lib_error_set_handler(&SilentAlsa);
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
      seq = nullptr;
      return false;
    }
    snd_seq_set_client_name(seq, "Kestrawn");
    // The port is the source of the events, so it offers the read side: the receiver reads from it
    // through a subscription.
    port = snd_seq_create_simple_port(seq, "play", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                      SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return false;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* info;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&info);
    // The query answers the client after the one set here, so -1 makes the walk start at client 0.
    // The port walk below starts over from -1 for each client in the same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      if (id == snd_seq_client_id(seq)) continue;
      snd_seq_port_info_set_client(info, id);
      snd_seq_port_info_set_port(info, -1);
      while (snd_seq_query_next_port(seq, info) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(info);
        const unsigned type = snd_seq_port_info_get_type(info);
        // Both bits must be present: a port with WRITE but without SUBS_WRITE cannot be subscribed
        // to and is passed over. A port that refuses the connection does not end the search
        // either.
        const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
        const bool plays = (type & (SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_SYNTHESIZER)) != 0;
        if ((caps & wanted) == wanted && plays &&
            snd_seq_connect_to(seq, port, id, snd_seq_port_info_get_port(info)) >= 0)
          return true;
      }
    }
    return false;
  }

  void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, port);
    // Addressed to the subscribers of the port, which is how the event reaches the receiver that
    // Connect chose. Direct means that it bypasses the queues and goes out at once.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    // The low half of the status is the channel, the high half the kind: 0x93 is a note on (0x90)
    // for channel 3. Kinds without a case, such as 0xE0, return before anything is sent.
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
      case 0x90: snd_seq_ev_set_noteon(&ev, channel, data1, data2); break;
      case 0x80: snd_seq_ev_set_noteoff(&ev, channel, data1, data2); break;
      case 0xC0: snd_seq_ev_set_pgmchange(&ev, channel, data1); break;
      case 0xB0: snd_seq_ev_set_controller(&ev, channel, data1, data2); break;
      default: return;
    }
    snd_seq_event_output_direct(seq, &ev);
  }

  // Every note off and the controllers back to their defaults, on every
  // channel.
  void Reset() {
    // Controller 123 is all notes off and 121 resets the controllers; the program change then puts
    // the channel back to program 0. For channel 5 the status bytes are 0xB5, 0xB5 and 0xC5.
    for (std::uint8_t c = 0; c < 16; ++c) {
      Send(static_cast<std::uint8_t>(0xB0 | c), 123, 0);
      Send(static_cast<std::uint8_t>(0xB0 | c), 121, 0);
      Send(static_cast<std::uint8_t>(0xC0 | c), 0, 0);
    }
  }
};

struct MidiSynth::Software {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;

  // Deleted in the reverse order of making: the driver draws its sound from the synth on its own
  // thread, and the synth uses the settings. The null tests cover a Make that stopped early.
  ~Software() {
    if (driver != nullptr) delete_fluid_audio_driver(driver);
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
  }

  bool Make() {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    settings = new_fluid_settings();
    if (settings == nullptr) return false;
    synth = new_fluid_synth(settings);
    if (synth == nullptr) return false;
    bool font = false;
    // The first font that loads wins, and the later paths are then not tried. Without a font the
    // synth would be silent, so Make fails.
    for (const char* path : kSoundFonts)
      if (!font && fluid_is_soundfont(path) && fluid_synth_sfload(synth, path, 1) != FLUID_FAILED) font = true;
    if (!font) return false;
    driver = new_fluid_audio_driver(settings, synth);
    return driver != nullptr;
  }
};

MidiSynth::MidiSynth() = default;
// Defined here, where Sequencer and Software are complete types and can be destroyed.
MidiSynth::~MidiSynth() = default;

// Prefers the sequencer and falls back to the software synth if audioOutput allows it. Whichever
// was made is kept for later calls. A failed Connect is tried again at the next Open, but a failed
// Make is remembered in softwareFailed_ and not repeated.
bool MidiSynth::Open(bool audioOutput) {
  Close();
  if (!sequencer_) {
    auto s = std::make_unique<Sequencer>();
    if (s->Connect()) sequencer_ = std::move(s);
  }
  if (sequencer_) {
    sequencer_->Reset();
    open_ = Target::Sequencer;
    return true;
  }
  if (!audioOutput || softwareFailed_) return false;
  if (!software_) {
    auto s = std::make_unique<Software>();
    if (!s->Make()) {
      softwareFailed_ = true;
      return false;
    }
    software_ = std::move(s);
  }
  fluid_synth_system_reset(software_->synth);
  open_ = Target::Software;
  return true;
}

// Silences the open target but keeps its connection or synth, so the next Open can reuse it. With
// nothing open it does nothing.
void MidiSynth::Close() {
  if (open_ == Target::Sequencer) {
    sequencer_->Reset();
  } else if (open_ == Target::Software) {
    // Channel -1 stands for all channels.
    fluid_synth_all_notes_off(software_->synth, -1);
  }
  open_ = Target::None;
}

// Passes the message to the open target, and drops it when there is none.
void MidiSynth::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  if (open_ == Target::Sequencer) return sequencer_->Send(status, data1, data2);
  if (open_ != Target::Software) return;
  fluid_synth_t* s = software_->synth;
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x90: fluid_synth_noteon(s, channel, data1, data2); break;
    case 0x80: fluid_synth_noteoff(s, channel, data1); break;
    case 0xC0: fluid_synth_program_change(s, channel, data1); break;
    default: break;
  }
}

}  // namespace kestrawn::platform::audio
