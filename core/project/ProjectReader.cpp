// The project reader: the record chain, the values, and the records of
// names, texts and settings.
//
// Nothing read from the file is trusted: every offset must move forward and
// stay inside the file, every length must fit in the bytes that are left
// before anything is allocated for it, and a failure is sticky, so a bad
// file ends the load with error 1050 instead of a hang or a crash. The file's
// size is taken once when it is opened; a file that is not a regular file is
// refused, since its size means nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/files/SafeWrite.h"
#include "core/heap/Allocator.h"
#include "core/io/TextIo.h"
#include "core/project/Project.h"
#include "core/values/Lists.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::core {

namespace {

// A read-only view of the open project file with a sticky failure flag.
class ProjectSource {
 public:
  ProjectSource(int fd, bool owned) : fd_(fd), owned_(owned) {
    struct stat s{};
    if (fd_ < 0 || fstat(fd_, &s) != 0 || !S_ISREG(s.st_mode)) failed_ = true;
    else size_ = static_cast<std::uint64_t>(s.st_size);
  }
  ~ProjectSource() {
    if (owned_ && fd_ >= 0) close(fd_);
  }
  ProjectSource(const ProjectSource&) = delete;
  ProjectSource& operator=(const ProjectSource&) = delete;

  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  void ClearFailure() { failed_ = false; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }
  std::uint64_t Left() const { return position_ < size_ ? size_ - position_ : 0; }

  void Seek(std::uint64_t offset) {
    if (offset > size_) failed_ = true;
    else position_ = offset;
  }

  // [n] bytes into [out]; a failure (and zeros) when the file has fewer.
  bool Block(void* out, std::size_t n) {
    std::memset(out, 0, n);
    if (failed_) return false;
    if (n > Left()) {
      failed_ = true;
      return false;
    }
    auto* p = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < n) {
      ssize_t got = pread(fd_, p + done, n - done, static_cast<off_t>(position_ + done));
      if (got <= 0) {
        failed_ = true;
        return false;
      }
      done += static_cast<std::size_t>(got);
    }
    position_ += n;
    return true;
  }
  std::string Bytes(std::size_t n) {
    if (n > Left()) {
      failed_ = true;
      return {};
    }
    std::string s(n, '\0');
    Block(s.data(), n);
    return s;
  }
  std::uint8_t Byte() {
    std::uint8_t b = 0;
    Block(&b, 1);
    return b;
  }
  std::uint16_t Word16() {
    std::uint8_t b[2];
    Block(b, 2);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
  }
  std::int32_t Int32() {
    std::uint8_t b[4];
    Block(b, 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  }

 private:
  int fd_;
  bool owned_;
  bool failed_ = false;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

class ProjectReader {
 public:
  ProjectReader(Interp& L, ProjectSource& in, std::uint8_t flags) : L_(L), in_(in), flags_(flags) {}

  bool Tolerant() const { return (flags_ & kLoadTolerant) != 0; }
  bool Merging() const { return (flags_ & kLoadMerge) != 0; }

  // Reads the header at the next-header offset; the offset read becomes the
  // next one. The chain must move forward: an offset at or before the
  // header's own is a failure, as is one past the file's end.
  std::uint8_t Header() {
    if (Tolerant()) in_.ClearFailure();
    std::uint64_t at = next_;
    if (at + kRecordHeaderSize > in_.Size()) {
      in_.Fail();
      return kRecordEnd;
    }
    in_.Seek(at);
    std::int32_t next = in_.Int32();
    std::uint8_t type = in_.Byte();
    bool forward = next >= 0 && static_cast<std::uint64_t>(next) >= at + kRecordHeaderSize &&
                   static_cast<std::uint64_t>(next) <= in_.Size();
    if (!forward || type > kLastRecordType) {
      in_.Fail();
      return kRecordEnd;
    }
    next_ = static_cast<std::uint64_t>(next);
    recordEnd_ = next_;
    return type;
  }
  // Whether the current record has bytes left before the next header.
  bool RecordHasData() const { return !in_.Failed() && in_.Position() < recordEnd_; }
  std::uint64_t RecordLeft() const { return in_.Position() < recordEnd_ ? recordEnd_ - in_.Position() : 0; }
  void SetNext(std::uint64_t next) { next_ = next; }
  // Where the reader stands, to come back to after reading elsewhere.
  struct Place {
    std::uint64_t next, recordEnd, position;
  };
  Place Here() const { return {next_, recordEnd_, in_.Position()}; }
  void Return(const Place& p) {
    next_ = p.next;
    recordEnd_ = p.recordEnd;
    in_.Seek(p.position);
  }
  std::uint64_t Next() const { return next_; }

  // A word of [length] characters, coded or not, as a prefixed word whose
  // length field is the whole length.
  Node WordOfLength(std::size_t length, bool coded) {
    if (length > RecordLeft()) {
      in_.Fail();
      return kNil;
    }
    std::string text = in_.Bytes(length);
    if (in_.Failed()) return kNil;
    if (coded)
      for (std::size_t i = 0; i < text.size(); ++i) text[i] = DecodeProjectChar(text[i], i);
    std::uint8_t prefix = !text.empty() && (text[0] == '"' || text[0] == ':') ? static_cast<std::uint8_t>(text[0]) : 0;
    if (text.empty()) return NewPrefixedWord(L_, 0, 0, kNil);
    Node word = MakeTextWord(L_, std::string_view(text).substr(prefix != 0 ? 1 : 0));
    return NewPrefixedWord(L_, prefix, static_cast<std::uint16_t>(length), word);
  }

  // The word after [tag], or kNil with the failure set for a tag that is no
  // word.
  Node WordAfterTag(std::uint8_t tag) {
    if (tag <= kTagShortWordLimit) return WordOfLength(tag, false);
    if (tag == kTagLongWord) return WordOfLength(in_.Word16(), false);
    if (tag == kTagCodedWord) return WordOfLength(in_.Byte(), true);
    in_.Fail();
    return kNil;
  }

  // A name: only the word tags, shorter than 256 characters.
  std::string Name() {
    std::uint8_t tag = in_.Byte();
    std::size_t length = tag <= kTagShortWordLimit ? tag : tag == kTagLongWord ? in_.Word16()
                         : tag == kTagCodedWord ? in_.Byte() : 256;
    if (in_.Failed() || length >= 256 || length > RecordLeft()) {
      in_.Fail();
      return {};
    }
    std::string text = in_.Bytes(length);
    if (tag == kTagCodedWord)
      for (std::size_t i = 0; i < text.size(); ++i) text[i] = DecodeProjectChar(text[i], i);
    return text;
  }

  // A picture reference after [tag].
  Node PictureRef(std::uint8_t tag) {
    if (tag == kTagNothing) return kNil;
    if (tag == kTagDefaultShape) return At<TurtleNode>(L_, L_.turtleTemplate)->shape;
    if (tag == kTagEmptyPicture) return EmptyPicture();
    std::uint16_t index = in_.Word16();
    Node table = L_.project.sharedPictures;
    for (std::uint16_t i = 1; table != kNil; ++i, table = At<ListNode>(L_, table)->rest)
      if (i == index) return At<ListNode>(L_, table)->first;
    if (Tolerant()) return L_.emptyList;
    in_.Fail();
    return kNil;
  }

  Node EmptyPicture() { return NewWord(L_, kPicture, 0); }

  // A value: words and pictures, and lists built without recursion. The
  // lists being built wait on a side stack of the heap (a root), each
  // remembering the layout byte it takes as an element of its parent.
  Node Value() {
    Node acc = kNil;     // the list being built, last element first
    Node outer = kNil;   // the stack of unfinished lists
    Node item = kNil;
    Rooted r(L_, acc, outer, item);
    std::uint8_t pending = 0;
    std::size_t depth = 0;
    while (!in_.Failed()) {
      if (depth > 0 && !RecordHasData()) {
        in_.Fail();
        break;
      }
      std::uint8_t tag = in_.Byte();
      if (in_.Failed()) break;
      if (tag == kTagListBegin) {
        outer = Cons(L_, acc, outer, pending);
        acc = kNil;
        pending = 0;
        ++depth;
        continue;
      }
      if (tag == kTagListEnd) {
        if (depth == 0) {
          in_.Fail();
          break;
        }
        item = acc == kNil ? L_.emptyList : ReversedKeepingLayout(acc);
        std::uint8_t layout = At<ListNode>(L_, outer)->layout;
        acc = At<ListNode>(L_, outer)->first;
        outer = At<ListNode>(L_, outer)->rest;
        if (--depth == 0) return item;
        acc = Cons(L_, item, acc, layout);
        continue;
      }
      if (tag == kTagLayout) {
        pending = in_.Byte();
        continue;
      }
      if (tag == kTagNothing || (tag >= kTagFirstIgnored && tag <= kTagLastIgnored)) {
        if (depth == 0) return kNil;
        continue;
      }
      bool word = tag <= kTagShortWordLimit || tag == kTagLongWord || tag == kTagCodedWord;
      item = word ? WordAfterTag(tag) : PictureRef(tag);
      if (in_.Failed()) break;
      if (depth == 0) return item;
      acc = Cons(L_, item, acc, pending);
      pending = 0;
    }
    return kNil;
  }

  ProjectSource& In() { return in_; }

 private:
  Node ReversedKeepingLayout(Node list) {
    Node result = kNil;
    Node rest = list;
    Rooted r(L_, result, rest);
    for (; rest != kNil; rest = At<ListNode>(L_, rest)->rest) {
      const auto* cell = At<ListNode>(L_, rest);
      result = Cons(L_, cell->first, result, cell->layout);
    }
    return result;
  }

  Interp& L_;
  ProjectSource& in_;
  std::uint8_t flags_;
  std::uint64_t next_ = 0;
  std::uint64_t recordEnd_ = 0;
};

std::string NormalisedName(Interp& L, const std::string& name) {
  std::string n = name.empty() ? L.project.rememberedName : name;
  std::size_t slash = n.find_last_of('/');
  std::size_t dot = n.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) n += ".lgp";
  return n;
}

// The change bits of bury and unbury for a record whose buried flag
// changed (the rule of the burial primitives).
void NoteBurialChange(Interp& L, Node record, bool buried, std::uint16_t changedBit, std::uint16_t newBit) {
  if (L.dict.showBuried) {
    L.dict.buryToggledWhileShown = true;
    return;
  }
  auto* w = At<WordRecord>(L, record);
  if (buried && (w->change & changedBit) && (w->change & newBit)) w->change &= static_cast<std::uint16_t>(~newBit);
  else if (buried) w->change |= changedBit;
  else w->change |= changedBit | newBit;
}

// A procedure, variable or property-list record.
void ReadNamedRecord(Interp& L, ProjectReader& in, std::uint8_t type, std::uint8_t flags) {
  std::uint8_t flag = in.In().Byte();
  if (in.In().Failed() && in.Tolerant()) {
    in.In().ClearFailure();
    flag = 0;
  }
  if ((flags & kLoadBury) != 0) flag = type == kRecordProcedure ? static_cast<std::uint8_t>(flag | 1) : 1;
  std::string name = in.Name();
  if (in.In().Failed() || name.empty()) {
    in.In().Fail();
    return;
  }
  Node value = in.Value();
  Rooted r(L, value);
  if (in.In().Failed()) return;

  if (type == kRecordProcedure) {
    bool saved = L.workspace.options.allowRedefinition;
    if (flag & 4) L.workspace.options.allowRedefinition = true;
    Node record = Define(L, name, value);
    L.workspace.options.allowRedefinition = saved;
    if (record == kNil) return;
    auto* w = At<WordRecord>(L, record);
    bool buried = (flag & 1) != 0;
    bool wasBuried = (w->flags & kFlagBuriedProcedure) != 0;
    if (buried == wasBuried && (flag & 2) == 0) return;
    w->flags = static_cast<std::uint8_t>(buried ? w->flags | kFlagBuriedProcedure : w->flags & ~kFlagBuriedProcedure);
    if (flag & 2) {
      if (L.dict.showBuried || !buried) {
        constexpr std::uint16_t both = kProcedureChanged | kProcedureCreated;
        if ((w->change & both) == both) w->change &= static_cast<std::uint16_t>(~both);
        else w->change |= kProcedureChanged;
      }
      w->flags |= kFlagSecret;
    } else {
      NoteBurialChange(L, record, buried, kProcedureChanged, kProcedureCreated);
    }
    return;
  }

  Node record = InternWord(L, name);
  Rooted rr(L, record);
  std::uint8_t buriedFlag = type == kRecordVariable ? kFlagBuriedVariable : kFlagBuriedPlist;
  if (type == kRecordVariable) {
    if (value == kNil) value = L.emptyList;
    SetVariable(L, value, At<WordRecord>(L, record)->name);
    if (L.errors.code != 0) return;
  } else {
    if (value == kNil || TagOf(L, value) != Tag::List) return;
    std::size_t count = 0;
    for (Node n = value; n != kNil; n = At<ListNode>(L, n)->rest) ++count;
    // Each pair is put in front, in the order of the file; an unpaired last
    // element is ignored, and then the flags stay as they are.
    Node pair = value;
    Rooted rp(L, pair);
    for (; pair != kNil && At<ListNode>(L, pair)->rest != kNil; pair = At<ListNode>(L, At<ListNode>(L, pair)->rest)->rest)
      PutProperty(L, At<WordRecord>(L, record)->name, At<ListNode>(L, pair)->first,
                  At<ListNode>(L, At<ListNode>(L, pair)->rest)->first);
    if (count == 0 || count % 2 != 0) return;
  }
  if (flag > 1) return;
  auto* w = At<WordRecord>(L, record);
  bool buried = flag == 1;
  if (buried == ((w->flags & buriedFlag) != 0)) return;
  w->flags = static_cast<std::uint8_t>(buried ? w->flags | buriedFlag : w->flags & ~buriedFlag);
  if (type == kRecordVariable) NoteBurialChange(L, record, buried, kValueChanged, kValueCreated);
  else NoteBurialChange(L, record, buried, kPlistChanged, kPlistCreated);
}

void ApplyCoreSettings(Interp& L, const ProjectSettings& s) {
  L.values.caseInsensitive = s.caseInsensitive;
  L.values.numberPrecision = s.precision;
  L.io.text.prompt = std::string(s.Prompt());
  if (s.decimalSeparator != 0) L.values.decimalSeparator = s.decimalSeparator;
}

// The turtles record: the turtles, each a copy of the template with its
// state block and shape, then the object blocks of turtles by name.
void ReadTurtles(Interp& L, ProjectReader& in) {
  ProjectSource& source = in.In();
  const ProjectHooks& hooks = L.project.hooks;
  std::uint16_t count = source.Word16();
  constexpr std::size_t kBlockAt = kTurtleStateOffset - kTurtleDataOffset;
  for (std::uint16_t i = 0; i < count && !source.Failed(); ++i) {
    if (in.RecordLeft() < kTurtleStateSize + 1) {
      source.Fail();
      return;
    }
    Node turtle = NewTurtle(L);
    Rooted r(L, turtle);
    source.Block(At<TurtleNode>(L, turtle)->data + kBlockAt, kTurtleStateSize);
    // Names are kept to 16 characters; a longer length byte is cut so that
    // lookups compare exactly what is stored.
    std::uint8_t& nameLength = At<TurtleNode>(L, turtle)->data[kBlockAt];
    if (nameLength > kTurtleNameMax) nameLength = kTurtleNameMax;
    std::uint8_t tag = source.Byte();
    Node shape = tag == kTagNothing ? kNil : in.PictureRef(tag);
    if (source.Failed()) return;
    At<TurtleNode>(L, turtle)->shape = shape;
    if (hooks.installTurtle && !hooks.installTurtle(L, turtle)) return;
  }
  while (!source.Failed() && in.RecordHasData()) {
    std::string name = in.Name();
    std::uint16_t size = source.Word16();
    if (source.Failed() || size > in.RecordLeft()) {
      source.Fail();
      return;
    }
    std::string object = source.Bytes(size);
    if (object.size() > kTurtleObjectSize) object.resize(kTurtleObjectSize);
    if (!source.Failed() && hooks.installObject) hooks.installObject(L, name, object);
  }
}

// The chooser palette record: the show flag, the buttons and perhaps the
// window's geometry.
bool ReadPalette(Interp& L, ProjectReader& in) {
  ProjectSource& source = in.In();
  bool show = source.Byte() != 0;
  Node buttons = in.Value();
  Node geometry = kNil;
  Rooted r(L, buttons, geometry);
  if (!source.Failed() && in.RecordHasData()) geometry = in.Value();
  if (source.Failed()) return false;
  if (L.project.hooks.applyPalette) L.project.hooks.applyPalette(L, show, buttons, geometry);
  return show;
}

// The shared pictures: the chain of type-10 records from [offset], each one
// picture, in file order.
void ReadSharedPictures(Interp& L, ProjectReader& in, std::uint64_t offset) {
  ProjectSource& source = in.In();
  ProjectReader::Place place = in.Here();
  in.SetNext(offset);
  Node reversed = kNil;
  Node picture = kNil;
  Rooted r(L, reversed, picture);
  for (std::uint8_t type = in.Header(); !source.Failed() && type == kRecordSharedPictures; type = in.Header()) {
    std::string data = source.Bytes(in.RecordLeft());
    picture = source.Failed() || !L.project.hooks.readSharedPicture ? kNil
                                                                      : L.project.hooks.readSharedPicture(L, data);
    if (picture == kNil) {
      source.Fail();
      break;
    }
    reversed = Cons(L, picture, reversed);
  }
  // The header after the last one was read only to see its type.
  if (!in.Tolerant() && source.Failed()) return;
  source.ClearFailure();
  while (reversed != kNil) {
    picture = At<ListNode>(L, reversed)->first;
    L.project.sharedPictures = Cons(L, picture, L.project.sharedPictures);
    reversed = At<ListNode>(L, reversed)->rest;
  }
  in.Return(place);
}

// Opens project [name] for one of the small readers; -1 when it cannot be.
int OpenProject(Interp& L, const std::string& name) {
  return open(OsFileName(name).c_str(), O_RDONLY | O_CLOEXEC);
}

// The head record at the start of [in]: its settings block, or nothing
// when the file does not begin with a whole one.
std::optional<ProjectSettings> ReadHead(ProjectReader& in) {
  ProjectSource& source = in.In();
  if (in.Header() != kRecordHead) return std::nullopt;
  source.Word16();
  source.Word16();
  ProjectSettings settings;
  source.Block(&settings, sizeof settings);
  if (source.Failed()) return std::nullopt;
  return settings;
}

}  // namespace

void LoadProject(Interp& L, const std::string& given, std::uint8_t flags, std::uint16_t mask, int fd) {
  std::string name = NormalisedName(L, given);
  L.project.rememberedName = name;
  bool owned = fd < 0;
  if (owned) fd = OpenProject(L, name);
  if (fd < 0) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  ProjectSource source(fd, owned);
  ProjectReader in(L, source, flags);
  bool merging = in.Merging();
  const ProjectHooks& hooks = L.project.hooks;
  auto has = [&](std::uint8_t type) { return (mask & (1u << type)) != 0; };

  std::uint8_t type = in.Header();
  if (type != kRecordHead) source.Fail();
  std::uint16_t fileMask = source.Word16();
  source.Word16();
  if (source.Failed() && in.Tolerant()) {
    source.ClearFailure();
    fileMask = 0x7FF;
  }
  if (mask == 0) mask = fileMask;

  ProjectSettings settings;
  source.Block(&settings, sizeof settings);
  bool settingsValid = !source.Failed() && settings.Valid();
  if (!settingsValid && !in.Tolerant()) source.Fail();
  std::int32_t sharedOffset = source.Int32();
  if (source.Failed() && in.Tolerant()) {
    source.ClearFailure();
    sharedOffset = 0;
  }
  if (!source.Failed() && (flags & kLoadSettings) != 0 && settingsValid) {
    ApplyCoreSettings(L, settings);
    char letter = static_cast<char>(settings.language);
    if (settings.language <= 1) SetPrimitiveLanguage(L, settings.language);
    else if (letter == LanguageLetter()) SetPrimitiveLanguage(L, kLocal);
    else source.Fail();
    if (hooks.applyGraphicsSettings && !hooks.applyGraphicsSettings(L, settings)) source.Fail();
    if (hooks.applySettings && !hooks.applySettings(L, settings)) source.Fail();
  }

  std::string title, description, third, icon;
  bool iconRead = false;
  // The first pass: texts, picture and icon right after the head.
  type = source.Failed() ? kRecordEnd : in.Header();
  while (!source.Failed() && (type == kRecordTexts || type == kRecordPicture || type == kRecordIcon)) {
    if (type == kRecordTexts && has(type) && !merging) {
      title = in.Name();
      if (in.RecordHasData()) description = in.Name();
      if (in.RecordHasData()) third = in.Name();
    } else if (type == kRecordIcon && has(type) && !merging) {
      icon = source.Bytes(in.RecordLeft());
      iconRead = true;
      if (!source.Failed() && hooks.applyIcon && !hooks.applyIcon(L, icon)) source.Fail();
    } else if (type == kRecordPicture && has(type)) {
      std::string bmp = source.Bytes(in.RecordLeft());
      if (!source.Failed() && hooks.readScreenPicture && !hooks.readScreenPicture(L, bmp)) source.Fail();
    }
    if (source.Failed()) break;
    type = in.Header();
  }

  // The pictures the turtles and values refer to.
  constexpr std::uint16_t kPictureUsers = 1u << kRecordTurtles | 1u << kRecordVariable | 1u << kRecordPlist |
                                          1u << kRecordSharedPictures;
  if (!source.Failed() && sharedOffset != 0 && (mask & kPictureUsers) != 0) {
    if (sharedOffset < 0 || static_cast<std::uint64_t>(sharedOffset) >= source.Size()) source.Fail();
    else ReadSharedPictures(L, in, static_cast<std::uint64_t>(sharedOffset));
  }

  // The second pass, up to the end record.
  bool turtlesRead = false, showPalette = false;
  while (!source.Failed() && type != kRecordEnd) {
    if (has(type)) {
      switch (type) {
        case kRecordProcedure:
        case kRecordVariable:
        case kRecordPlist:
          ReadNamedRecord(L, in, type, flags);
          break;
        case kRecordTurtles:
          ReadTurtles(L, in);
          turtlesRead = true;
          break;
        case kRecordPalette:
          if (!merging) showPalette = ReadPalette(L, in);
          break;
        default:
          break;
      }
      if (L.errors.code != 0 && !source.Failed()) {
        ReportErrorInBox(L, 0, TitleKind::Loading);
        ClearErrorState(L);
      }
    }
    if (source.Failed()) break;
    type = in.Header();
  }
  L.project.sharedPictures = kNil;
  if (turtlesRead && hooks.turtlesLoaded) hooks.turtlesLoaded(L);
  if (in.Tolerant()) source.ClearFailure();
  if (source.Failed()) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  if (!merging) {
    if (showPalette && hooks.showPalette) hooks.showPalette(L);
    L.project.currentName = name;
    L.project.mask = fileMask;
    L.project.title = title;
    L.project.description = description;
    L.project.thirdText = third;
    if (iconRead || has(kRecordIcon)) L.project.icon = icon;
  }
}

std::optional<ProjectSettings> ReadProjectHeader(Interp& L, const std::string& given) {
  std::string name = NormalisedName(L, given);
  L.project.rememberedName = name;
  ProjectSource source(OpenProject(L, name), true);
  ProjectReader in(L, source, 0);
  return ReadHead(in);
}

ProjectPreview ReadProjectPreview(Interp& L, const std::string& name) {
  ProjectPreview preview;
  ProjectSource source(OpenProject(L, name + ".lgp"), true);
  ProjectReader in(L, source, 0);
  if (in.Header() != kRecordHead) return preview;
  std::uint8_t type = in.Header();
  if (!source.Failed() && type == kRecordIcon) {
    preview.icon = source.Bytes(in.RecordLeft());
    if (source.Failed()) preview.icon.clear();
    type = in.Header();
  }
  if (!source.Failed() && type == kRecordTexts) {
    in.Name();
    if (in.RecordHasData()) {
      std::string description = in.Name();
      if (!source.Failed()) preview.description = description;
    }
  }
  return preview;
}

namespace {

// A stored-picture name: "#n" and a project name, or a project name alone
// (n is then 0, the screen picture).
std::string SplitPictureName(Interp& L, const std::string& given, std::size_t& number) {
  return NormalisedName(L, given.substr(ProjectPictureNumber(given, number)));
}

struct ProjectRecordBytes {
  std::uint8_t type;
  std::string data;
};

// Every record of a project in chain order (the end record included), then
// the appendix's pictures; false for a file that is not a whole project.
bool ReadAllRecords(Interp& L, const std::string& name, std::vector<ProjectRecordBytes>& records,
                    std::vector<std::string>& appendix) {
  ProjectSource source(OpenProject(L, name), true);
  ProjectReader in(L, source, 0);
  std::uint8_t type = in.Header();
  if (source.Failed() || type != kRecordHead) return false;
  for (;;) {
    records.push_back({type, source.Bytes(in.RecordLeft())});
    if (source.Failed()) return false;
    if (type == kRecordEnd) break;
    type = in.Header();
    if (source.Failed()) return false;
  }
  while (in.Next() + kRecordHeaderSize <= source.Size()) {
    type = in.Header();
    if (source.Failed() || type != kRecordPicture) return false;
    appendix.push_back(source.Bytes(in.RecordLeft()));
    if (source.Failed()) return false;
  }
  return true;
}

void PutInt32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

}  // namespace

std::optional<ProjectPicture> ReadProjectPicture(Interp& L, const std::string& given, bool sizeOnly) {
  std::size_t number = 0;
  std::string name = SplitPictureName(L, given, number);
  ProjectSource source(OpenProject(L, name), true);
  ProjectReader in(L, source, 0);
  std::optional<ProjectSettings> settings = ReadHead(in);
  if (!settings) return std::nullopt;
  std::uint8_t type = in.Header();
  if (number == 0) {
    // The screen picture lies among the records right after the head.
    while (!source.Failed() && (type == kRecordTexts || type == kRecordIcon)) type = in.Header();
    if (!source.Failed() && type == kRecordPicture) {
      ProjectPicture picture{source.Bytes(in.RecordLeft()), std::nullopt};
      if (source.Failed()) return std::nullopt;
      return picture;
    }
    if (sizeOnly && settings->Valid()) return ProjectPicture{{}, settings};
    return std::nullopt;
  }
  // The appendix: the picture records after the end record, counted from 1.
  while (!source.Failed() && type != kRecordEnd) type = in.Header();
  for (std::size_t n = 1; !source.Failed(); ++n) {
    if (in.Next() + kRecordHeaderSize > source.Size()) return std::nullopt;
    type = in.Header();
    if (source.Failed() || type != kRecordPicture) return std::nullopt;
    if (n == number) {
      ProjectPicture picture{source.Bytes(in.RecordLeft()), std::nullopt};
      if (source.Failed()) return std::nullopt;
      return picture;
    }
  }
  return std::nullopt;
}

bool StoreProjectPicture(Interp& L, const std::string& given, std::string_view bmp) {
  std::size_t number = 0;
  std::string name = SplitPictureName(L, given, number);
  std::vector<ProjectRecordBytes> records;
  std::vector<std::string> appendix;
  if (!ReadAllRecords(L, name, records, appendix)) return false;
  if (number == 0) {
    // The screen picture belongs to the records right after the head.
    std::size_t i = 1;
    while (i < records.size() && (records[i].type == kRecordTexts || records[i].type == kRecordIcon)) ++i;
    if (i < records.size() && records[i].type == kRecordPicture) records[i].data = std::string(bmp);
    else records.insert(records.begin() + static_cast<std::ptrdiff_t>(i), {kRecordPicture, std::string(bmp)});
    auto& head = records.front().data;
    if (head.size() >= 2) head[0] = static_cast<char>(head[0] | 1u << kRecordPicture);
  } else if (number <= appendix.size()) {
    appendix[number - 1] = std::string(bmp);
  } else if (number == appendix.size() + 1) {
    appendix.emplace_back(bmp);
  } else {
    return false;
  }

  // The records again with their new offsets; the head's shared-picture
  // offset follows the first shared-picture record.
  std::string out;
  std::size_t sharedAt = 0;
  auto put = [&](std::uint8_t type, const std::string& data) {
    const std::size_t at = out.size();
    out.append(4, '\0');
    out.push_back(static_cast<char>(type));
    out += data;
    PutInt32(out, at, static_cast<std::uint32_t>(out.size()));
    if (type == kRecordSharedPictures && sharedAt == 0) sharedAt = at;
  };
  for (const ProjectRecordBytes& r : records) put(r.type, r.data);
  for (const std::string& picture : appendix) put(kRecordPicture, picture);
  constexpr std::size_t kSharedOffsetAt = kRecordHeaderSize + 4 + sizeof(ProjectSettings);
  if (records.front().data.size() >= kSharedOffsetAt - kRecordHeaderSize + 4)
    PutInt32(out, kSharedOffsetAt, static_cast<std::uint32_t>(sharedAt));
  if (out.size() > 0x7FFFFFFF) return false;
  return ReplaceFileContents(OsFileName(name), out);
}

}  // namespace kestrawn::core
