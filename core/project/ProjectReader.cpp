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

}  // namespace

void LoadProject(Interp& L, const std::string& given, std::uint8_t flags, std::uint16_t mask, int fd) {
  std::string name = NormalisedName(L, given);
  L.project.rememberedName = name;
  bool owned = fd < 0;
  if (owned) fd = open(OsFileName(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  ProjectSource source(fd, owned);
  ProjectReader in(L, source, flags);
  bool merging = in.Merging();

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
    if (L.project.hooks.applySettings && !L.project.hooks.applySettings(L, settings)) source.Fail();
  }
  (void)sharedOffset;

  std::string title, description, third;
  // The first pass: texts, picture and icon right after the head.
  type = source.Failed() ? kRecordEnd : in.Header();
  while (!source.Failed() && (type == kRecordTexts || type == kRecordPicture || type == kRecordIcon)) {
    if (type == kRecordTexts && (mask & (1u << kRecordTexts)) && !merging) {
      title = in.Name();
      if (in.RecordHasData()) description = in.Name();
      if (in.RecordHasData()) third = in.Name();
    }
    type = in.Header();
  }

  // The second pass, up to the end record.
  while (!source.Failed() && type != kRecordEnd) {
    if (mask & (1u << type)) {
      switch (type) {
        case kRecordProcedure:
        case kRecordVariable:
        case kRecordPlist:
          ReadNamedRecord(L, in, type, flags);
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
  if (in.Tolerant()) source.ClearFailure();
  if (source.Failed()) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  if (!merging) {
    L.project.currentName = name;
    L.project.mask = fileMask;
    L.project.title = title;
    L.project.description = description;
    L.project.thirdText = third;
  }
}

}  // namespace kestrawn::core
