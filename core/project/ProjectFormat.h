// The project file format (".lgp"): record types, value tags, the settings
// block and the coded-word transform.
//
// A project file is a chain of records. Each begins with a five-byte header:
// the absolute offset of the next record's header (signed 32 bits, little
// endian) and a type byte. The head record lies at offset 0; the end record
// (type 0) closes the chain and the appendix of extra pictures follows it.
// Readers accept a chain only when every next offset moves forward and stays
// inside the file, so no file can make a reader loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrawn::core {

enum ProjectRecord : std::uint8_t {
  kRecordEnd = 0,
  kRecordHead = 1,
  kRecordTexts = 2,
  kRecordPicture = 3,
  kRecordTurtles = 4,
  kRecordProcedure = 5,
  kRecordVariable = 6,
  kRecordPlist = 7,
  kRecordIcon = 8,
  kRecordPalette = 9,
  kRecordSharedPictures = 10,
};
inline constexpr std::uint8_t kLastRecordType = 10;
inline constexpr std::size_t kRecordHeaderSize = 5;

// The value tags. 0-99 is a word of that length.
enum ProjectTag : std::uint8_t {
  kTagShortWordLimit = 99,
  kTagDefaultShape = 100,
  kTagFirstPicture = 101,
  kTagLastPicture = 200,
  kTagFirstIgnored = 201,
  kTagLastIgnored = 247,
  kTagPictureRef = 248,
  kTagEmptyPicture = 249,
  kTagCodedWord = 250,
  kTagLayout = 251,
  kTagNothing = 252,
  kTagLongWord = 253,
  kTagListBegin = 254,
  kTagListEnd = 255,
};

// LoadProject's flags.
enum ProjectLoadFlag : std::uint8_t {
  kLoadBury = 1,
  kLoadMerge = 2,
  kLoadSettings = 4,
  kLoadTolerant = 8,
};

// The record types loadlibrary takes: everything but the end record and the
// screen picture.
inline constexpr std::uint16_t kLibraryRecordMask = 0x7F6;

// The parts of a turtle record a project stores: the state block from the
// name to the fill mode, and the object block from the text flags to the
// slider range, both where they lie in the record. A name keeps at most 16
// characters.
inline constexpr std::size_t kTurtleDataOffset = 17;
inline constexpr std::size_t kTurtleStateOffset = 25, kTurtleStateSize = 113;
inline constexpr std::size_t kTurtleObjectOffset = 138, kTurtleObjectSize = 29;
inline constexpr std::uint8_t kTurtleNameMax = 16;

#pragma pack(push, 1)
// The 40-byte settings block of the head record.
struct ProjectSettings {
  std::uint16_t graphicsWidth = 0;
  std::uint16_t graphicsHeight = 0;
  std::uint8_t centreGraphics = 0;      // 0-1
  std::uint8_t scrollGraphics = 0;      // 0-1
  std::uint8_t unused6 = 0;
  std::uint16_t commandRows = 6;
  std::uint8_t layout = 3;              // 1 text, 2 graphic, 3 split
  std::uint8_t caseInsensitive = 1;     // 0-1
  std::uint8_t precision = 2;           // 0-20
  std::uint8_t language = 0;            // 0, 1, or the local table's letter
  std::uint8_t promptLength = 0;        // 0-16
  char prompt[16] = {};
  std::uint8_t backgroundIndex = 15;    // 0-15
  std::uint8_t textAttribute = 0xF0;    // 0 means 0xF0
  std::uint8_t buttonBarHidden = 0;     // 0-1
  std::uint32_t backgroundValue = 0;    // 0: use backgroundIndex
  char decimalSeparator = 0;            // 0: keep the current one
  std::uint8_t unused38[2] = {};

  // Whether every field lies in its range.
  bool Valid() const {
    return centreGraphics <= 1 && scrollGraphics <= 1 && layout >= 1 && layout <= 3 && caseInsensitive <= 1 &&
           precision <= 20 && promptLength <= 16 && backgroundIndex <= 15 && buttonBarHidden <= 1;
  }
  std::string_view Prompt() const { return {prompt, promptLength}; }
};
#pragma pack(pop)
static_assert(sizeof(ProjectSettings) == 40);
static_assert(offsetof(ProjectSettings, commandRows) == 7 && offsetof(ProjectSettings, prompt) == 14 &&
              offsetof(ProjectSettings, backgroundIndex) == 30 && offsetof(ProjectSettings, backgroundValue) == 33 &&
              offsetof(ProjectSettings, decimalSeparator) == 37);

// The coded-word transform of the option "codedsave". It hides the words of a
// project from a casual look at the file and protects nothing: each byte is
// combined with a key that depends on its position. The two functions are
// each other's inverse.
char EncodeProjectChar(char plain, std::size_t position);
char DecodeProjectChar(char coded, std::size_t position);

}  // namespace kestrawn::core
