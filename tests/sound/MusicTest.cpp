// The sound primitives against a recording sound device: what each note word,
// tone and wave file asks of the devices, and the waits in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/sound/Music.h"
#include "core/values/Words.h"
#include "tests/sound/RecordingSound.h"

namespace kestrawn::test {
namespace {

// Runs Logo lines on an interpreter whose host writes down each sound request and wait, then
// compares that record and the error left with the expected ones. Table rows go through RunCases,
// which builds a new session for each, so octave, tempo and instrument never leak from row to row.
// Tests about state that outlives a line keep one session and run several lines on it. Take
// empties the record, so call it between lines whose events must be told apart.
struct Case {
  const char* line;
  const char* events;
  std::uint16_t error;
};

// The synthesizer flag is set before the line runs because OpenMidi reads it during the call. A
// failed expectation names its line and lets the remaining rows run.
void RunCases(const std::vector<Case>& cases, bool synthesizer) {
  for (const Case& c : cases) {
    SoundSession s;
    s.host.synthesizer = synthesizer;
    EXPECT_EQ(s.Run(c.line), c.error) << c.line;
    EXPECT_EQ(s.host.Take(), c.events) << c.line;
  }
}

// Every case starts from a fresh interpreter: octave 3, tempo 120, quarter
// notes, no synthesizer.
TEST(PlayOnTheSpeaker, NoteWordsBecomeTonesOfTheirPitchAndLength) {
  // At tempo 120 a quarter lasts 60000 / 120 = 500 ms, so 8C#. lasts 250 * 1.5 = 375, and 32C
  // rounds 62.5 up to 63. Accidentals cross the octave border: O2 B# is O3 C, 523. At the bottom
  // they do not: O0 CB stays at C's own 65.
  RunCases({
      {"play \"C", "tone 523 500", 0},
      {"play \"8C#.", "tone 554 375", 0},
      {"play \"8c#.", "tone 554 375", 0},
      {"play [O A]", "tone 110 500", 0},
      {"play [O0 BB]", "tone 117 500", 0},
      {"play [O0 CB]", "tone 65 500", 0},
      {"play [O6 H#]", "tone 7902 500", 0},
      {"play [O2 B#]", "tone 523 500", 0},
      {"play [O3 Cb]", "tone 494 500", 0},
      {"play [O# C O3 Ob C]", "tone 1047 500, tone 262 500", 0},
      {"play [O0 F#]", "tone 93 500", 0},
      {"play [L8 C 4C]", "tone 523 250, tone 523 500", 0},
      {"play [1C 2C 16C 32C 64C]", "tone 523 2000, tone 523 1000, tone 523 125, tone 523 63, tone 523 31", 0},
      {"play [O5 R C]", "tone 523 500", 0},
      {"play [S C]", "tone 523 500", 0},
      {"play [I5 C]", "tone 523 500", 0},
      {"(play \"C [D E])", "tone 523 500, tone 587 500, tone 659 500", 0},
  }, false);
}

// The reader cuts + and - out of words, so the steps are built with word.
TEST(PlayOnTheSpeaker, TempoAndItsStep) {
  // A step changes the tempo after each note, not before the next one: with +10 the three notes
  // play at 120, 130 and 140, giving 500, 60000 / 130 = 462 and 429 ms.
  RunCases({
      {"play (list word \"T \"+ \"C \"C)", "tone 523 500, tone 523 496", 0},
      {"play (list word \"T \"+10 \"C \"C \"C)", "tone 523 500, tone 523 462, tone 523 429", 0},
      {"play (list \"T60 \"C word \"T \"-20 \"C \"C)", "tone 523 1000, tone 523 1000, tone 523 1500", 0},
      // The step stops where the tempo would leave 2..65535.
      {"play (list \"T2 word \"T \"-1 \"C \"C)", "tone 523 30000, tone 523 30000", 0},
      // The shorter lengths are computed in 16 bits, which wrap this fast.
      {"play [T60000 C 2C]", "tone 523 0, tone 523 2", 0},
      {"play (list \"C word \"T \"+3x \"D)", "tone 523 500", 0x0B02},
  }, false);
}

// The "!" shows that a rest counts as a note being played, while the wait primitive leaves the
// flag clear.
TEST(PlayOnTheSpeaker, RestsWaitWithTheNoteFlagSet) {
  RunCases({
      {"play [P 8P.]", "wait 500!, wait 375!", 0},
      {"wait 250", "wait 250", 0},
  }, false);
}

// A malformed word stops the primitive with 0x0B02 and plays nothing more.
TEST(PlayOnTheSpeaker, MalformedWordsStopWithTheirError) {
  // Each bad word stands between C and D, so the record shows both that earlier notes sounded and
  // that later ones did not. The error's datum must be the bad word itself.
  const char* words[] = {"O7", "O8", "3C", "T0", "L3", "L", "X", "C#x", "C..", "O3x", "0"};
  for (const char* w : words) {
    SoundSession s;
    EXPECT_EQ(s.Run(std::string("play [C ") + w + " D]"), 0x0B02) << w;
    EXPECT_EQ(s.host.Take(), "tone 523 500") << w;
    EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), w);
  }
  // Octaves run from 0 to 6, and a step past either end is an error instead of staying at the
  // limit.
  RunCases({
      {"play [O0 OB C]", "", 0x0B02},
      {"play [O6 O# C]", "", 0x0B02},
      {"play [C [D] E]", "tone 523 500", 0x0B02},
  }, false);
}

// Note numbers are 36 + 12 * octave + semitone: C in octave 3 is 72, A in octave 2 is 69. I128
// sends notes back to the speaker while MIDI stays open, and an error on I129 must still close it.
TEST(PlayOnTheSynthesizer, InstrumentsChooseMidiForTheCallAndTheStoredNumberLasts) {
  RunCases({
      {"play [I5 C]", "midi open, program 5, on 72, wait 500!, off 72, midi close", 0},
      {"play [C]", "midi open, tone 523 500, midi close", 0},
      {"play [I0 O2 A P]", "midi open, program 0, on 69, wait 500!, off 69, wait 500!, midi close", 0},
      {"play [I5 I128 C]", "midi open, program 5, tone 523 500, midi close", 0},
      {"play [I5 C I129 D]", "midi open, program 5, on 72, wait 500!, off 72, midi close", 0x0B02},
  }, true);
  SoundSession s;
  s.host.synthesizer = true;
  ASSERT_EQ(s.Run("play \"I5"), 0);
  s.host.Take();
  // The synthesizer was reset at the end of the call; the next call still
  // plays on MIDI, with the reset instrument.
  ASSERT_EQ(s.Run("play \"C"), 0);
  // No "program" event appears here: the stored number selects MIDI but is not sent again.
  EXPECT_EQ(s.host.Take(), "midi open, on 72, wait 500!, off 72, midi close");
  EXPECT_FALSE(s.L.sound.notePlaying);
}

// A lone last number inside a list is ignored, but as a direct input it is error 0x0011.
// Frequencies below 37 are raised to 37, and lengths must lie in 1..65535.
TEST(SoundPrimitive, FrequencyAndLengthPairs) {
  RunCases({
      {"sound [440 200 880]", "tone 440 200", 0},
      {"(sound 440 100 [300 50] 200 10)", "tone 440 100, tone 300 50, tone 200 10", 0},
      {"(sound 440 [300 50] 200)", "tone 300 50", 0x0011},
      {"sound 440", "", 0x0011},
      {"(sound 20 100)", "tone 37 100", 0},
      {"sound [440 0]", "", 6},
      {"(sound 440 65536)", "", 6},
      {"wait 0", "", 6},
      {"wait 65536", "", 6},
  }, false);
}

// The host records a tone before reporting failure, so the refused C is in the record and D is
// never tried.
TEST(SoundPrimitive, ASpeakerThatCannotBeUsedIsError0105) {
  SoundSession s;
  s.host.speaker = false;
  EXPECT_EQ(s.Run("play [C D]"), 0x0105);
  EXPECT_EQ(s.host.Take(), "tone 523 500");
  EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), "C");
  // Now the host returns no sound service at all, which must give the same error.
  s.host.soundOn = false;
  EXPECT_EQ(s.Run("sound [440 100]"), 0x0105);
}

// The flag must be cleared on the stopped path too, or later waits would pass for notes.
TEST(SoundPrimitive, AStopEndsTheNoteAndThePrimitive) {
  SoundSession s;
  s.host.stopAtWait = true;
  EXPECT_EQ(s.Run("play [P C]"), core::kErrStopped);
  EXPECT_EQ(s.host.Take(), "wait 500!");
  EXPECT_FALSE(s.L.sound.notePlaying);
  EXPECT_EQ(s.Run("wait 100"), core::kErrStopped);
}

// The missing file and the malformed X leave no error, so inputs are not checked when the option
// is off.
TEST(SoundPrimitive, WithTheSoundOptionOffTheInputsAreTakenAndNothingSounds) {
  SoundSession s;
  s.L.workspace.options.sound = false;
  for (const char* line : {"play [C D E]", "sound [440 100]", "playwave \"nothere", "play [X]"}) {
    EXPECT_EQ(s.Run(line), 0) << line;
    EXPECT_EQ(s.host.Take(), "") << line;
  }
  EXPECT_EQ(s.Run("wait 10"), 0);
  EXPECT_EQ(s.host.Take(), "wait 10");
}

// Left at octave 5, C would sound two octaves higher, near 2093.
TEST(SoundPrimitive, TheWorkspaceResetResetsTheMusic) {
  SoundSession s;
  ASSERT_EQ(s.Run("play [O5 T60 L8]"), 0);
  core::ResetWorkspace(s.L, true);
  ASSERT_EQ(s.Run("play \"C"), 0);
  EXPECT_EQ(s.host.Take(), "tone 523 500");
}

class WaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kestrawn-waves-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // Four bytes are enough, since the recording host notes the path and never opens the file.
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) std::ofstream(dir / name) << "RIFF";
    s.L.files.wavePath = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const char* name) { return (dir / name).string(); }

  std::filesystem::path dir;
  SoundSession s;
};

// Earlier files play synchronously so that the next one does not cut them off. Empty lists are
// skipped, and a name without an extension gets .wav.
TEST_F(WaveFiles, OnlyTheLastNameOfTheLastInputPlaysWithoutWaiting) {
  ASSERT_EQ(s.Run("playwave \"a"), 0);
  EXPECT_EQ(s.host.Take(), "wave " + Path("a.wav") + " async");
  ASSERT_EQ(s.Run("(playwave [a b] \"c.wav)"), 0);
  EXPECT_EQ(s.host.Take(), "wave " + Path("a.wav") + " sync, wave " + Path("b.wav") + " sync, wave " +
                               Path("c.wav") + " async");
  ASSERT_EQ(s.Run("(playwave \"c [a [] b])"), 0);
  EXPECT_EQ(s.host.Take(), "wave " + Path("c.wav") + " sync, wave " + Path("a.wav") + " sync, wave " +
                               Path("b.wav") + " async");
  // In play, a W word waits even when it comes last.
  ASSERT_EQ(s.Run("play [C Wb]"), 0);
  EXPECT_EQ(s.host.Take(), "tone 523 500, wave " + Path("b.wav") + " sync");
}

// The datum is the full path that was tried, not the name typed.
TEST_F(WaveFiles, AMissingFileOrABadElementStopsWithItsError) {
  EXPECT_EQ(s.Run("playwave [a nothere b]"), 0x1302);
  EXPECT_EQ(s.host.Take(), "wave " + Path("a.wav") + " sync");
  EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), Path("nothere.wav"));
  EXPECT_EQ(s.Run("playwave [a [b]]"), 0x0802);
  EXPECT_EQ(s.host.Take(), "wave " + Path("a.wav") + " async");
  EXPECT_EQ(s.Run("play \"Wnothere"), 0x1302);
}

}  // namespace
}  // namespace kestrawn::test
