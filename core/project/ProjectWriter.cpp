// The project writer: exactly the records, order and encodings the reader
// takes, so that a saved project loads back the same.
//
// The file is built in memory and then put in place whole: it is written to
// a new file beside the target and renamed over it only once every byte was
// written and the file closed, so a failed save leaves the old file as it
// was. Values are written by a loop over an explicit stack; the writer
// allocates no node, so nothing moves while it walks.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/files/FilePrimitives.h"
#include "core/host/ChooserButtons.h"
#include "core/host/ChooserService.h"
#include "core/files/SafeWrite.h"
#include "core/project/Project.h"
#include "core/values/NumberFormat.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::core {

namespace {

class ProjectBuffer {
 public:
  void Byte(std::uint8_t b) { data_.push_back(static_cast<char>(b)); }
  void Word16(std::uint16_t v) {
    Byte(static_cast<std::uint8_t>(v));
    Byte(static_cast<std::uint8_t>(v >> 8));
  }
  void Int32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void Bytes(const void* p, std::size_t n) { data_.append(static_cast<const char*>(p), n); }
  void PatchInt32(std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<char>(u >> (8 * i));
  }
  std::size_t Size() const { return data_.size(); }
  std::int32_t Int32At(std::size_t at) const {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<std::uint8_t>(data_[at + i]);
    return static_cast<std::int32_t>(u);
  }
  const std::string& Data() const { return data_; }

  // Starts a record of [type]; its next offset is patched when the next
  // record starts (or the file ends).
  void BeginRecord(std::uint8_t type) {
    if (open_) PatchInt32(openAt_, static_cast<std::int32_t>(Size()));
    openAt_ = Size();
    open_ = true;
    records_.push_back(openAt_);
    Int32(0);
    Byte(type);
  }
  // Appends the records of [body], written as a buffer of its own: their
  // next offsets move by where the body lands, and its last record stays
  // open here.
  void Append(const ProjectBuffer& body) {
    if (body.records_.empty()) return;
    const std::size_t base = Size();
    if (open_) PatchInt32(openAt_, static_cast<std::int32_t>(base));
    data_ += body.data_;
    for (std::size_t i = 0; i < body.records_.size(); ++i) {
      const std::size_t at = base + body.records_[i];
      records_.push_back(at);
      if (i + 1 < body.records_.size()) PatchInt32(at, Int32At(at) + static_cast<std::int32_t>(base));
    }
    openAt_ = records_.back();
    open_ = true;
  }
  void EndRecords() {
    BeginRecord(kRecordEnd);
    PatchInt32(openAt_, static_cast<std::int32_t>(Size()));
    open_ = false;
  }

 private:
  std::string data_;
  std::vector<std::size_t> records_;
  std::size_t openAt_ = 0;
  bool open_ = false;
};

// The pictures a save refers to, in the order first met; each becomes one
// shared-picture record, and a reference is its place from 1.
class PictureTable {
 public:
  std::uint16_t IndexOf(Node picture) {
    auto [it, added] = index_.try_emplace(picture, static_cast<std::uint16_t>(pictures_.size() + 1));
    if (added) pictures_.push_back(picture);
    return it->second;
  }
  const std::vector<Node>& Pictures() const { return pictures_; }
  bool Full() const { return pictures_.size() >= 0xFFFF; }

 private:
  std::vector<Node> pictures_;
  std::unordered_map<Node, std::uint16_t> index_;
};

class ValueWriter {
 public:
  ValueWriter(Interp& L, ProjectBuffer& out, PictureTable& pictures, bool coded)
      : L_(L), out_(out), pictures_(pictures), coded_(coded) {}

  // False when a word is too long for the format.
  bool ok = true;

  void Text(std::string_view text) {
    if (coded_ && text.size() <= 255) {
      out_.Byte(kTagCodedWord);
      out_.Byte(static_cast<std::uint8_t>(text.size()));
      for (std::size_t i = 0; i < text.size(); ++i) out_.Byte(static_cast<std::uint8_t>(EncodeProjectChar(text[i], i)));
      return;
    }
    if (text.size() <= kTagShortWordLimit) {
      out_.Byte(static_cast<std::uint8_t>(text.size()));
    } else if (text.size() <= 0xFFFF) {
      out_.Byte(kTagLongWord);
      out_.Word16(static_cast<std::uint16_t>(text.size()));
    } else {
      ok = false;
      return;
    }
    out_.Bytes(text.data(), text.size());
  }

  // The text a word-like node stands for: a word, a prefixed word with its
  // prefix, or a resolved record by its name.
  std::string WordOf(Node v) {
    switch (TagOf(L_, v)) {
      case Tag::Record:
        return std::string(RecordName(L_, v));
      case Tag::Prefixed: {
        const auto* p = At<PrefixedWord>(L_, v);
        std::string text = p->prefix != 0 ? std::string(1, static_cast<char>(p->prefix)) : std::string();
        if (p->ref != kNil) text += WordOf(p->ref);
        return text;
      }
      default:
        return WordText(L_, v);
    }
  }

  void Value(Node v) {
    // The rest of each open list, innermost last.
    std::vector<Node> stack;
    Node current = v;
    for (;;) {
      if (current == kNil && stack.empty()) {
        out_.Byte(kTagNothing);
        return;
      }
      if (current != kNil && TagOf(L_, current) == Tag::List) {
        out_.Byte(kTagListBegin);
        stack.push_back(IsEmptyList(current) ? kNil : current);
      } else if (current != kNil) {
        Atom(current);
      }
      // Move to the next element, closing the lists that ended.
      for (;;) {
        if (stack.empty()) return;
        Node cell = stack.back();
        if (cell == kNil) {
          out_.Byte(kTagListEnd);
          stack.pop_back();
          if (stack.empty()) return;
          continue;
        }
        const auto* c = At<ListNode>(L_, cell);
        stack.back() = c->rest;
        if (c->layout != 0) {
          out_.Byte(kTagLayout);
          out_.Byte(c->layout);
        }
        current = c->first;
        if (current == kNil) {
          out_.Byte(kTagNothing);
          continue;
        }
        break;
      }
    }
  }

 private:
  bool IsEmptyList(Node v) const {
    const auto* l = At<ListNode>(L_, v);
    return l->first == kNil && l->rest == kNil;
  }

  void Atom(Node v) {
    Tag tag = TagOf(L_, v);
    if (tag != Tag::Word && tag != Tag::Prefixed && tag != Tag::Record) {
      out_.Byte(kTagNothing);
      return;
    }
    if (tag == Tag::Word && IsPicture(L_, v)) {
      Picture(v);
      return;
    }
    Text(WordOf(v));
  }

 public:
  // A picture: the default shape and the empty picture by their own tags,
  // any other by its place in the shared pictures.
  void Picture(Node v) {
    if (v == kNil) {
      out_.Byte(kTagNothing);
    } else if (v == At<TurtleNode>(L_, L_.turtleTemplate)->shape) {
      out_.Byte(kTagDefaultShape);
    } else if (At<WordNode>(L_, v)->subtype == kPicture) {
      out_.Byte(kTagEmptyPicture);
    } else if (pictures_.Full()) {
      ok = false;
      out_.Byte(kTagNothing);
    } else {
      out_.Byte(kTagPictureRef);
      out_.Word16(pictures_.IndexOf(v));
    }
  }

 private:

  Interp& L_;
  ProjectBuffer& out_;
  PictureTable& pictures_;
  bool coded_;
};

ProjectSettings CurrentSettings(Interp& L) {
  ProjectSettings s;
  s.caseInsensitive = L.values.caseInsensitive;
  s.precision = L.values.numberPrecision;
  s.language = L.dict.language;
  std::string_view prompt = L.io.text.prompt;
  s.promptLength = static_cast<std::uint8_t>(std::min<std::size_t>(prompt.size(), sizeof s.prompt));
  std::memcpy(s.prompt, prompt.data(), s.promptLength);
  s.decimalSeparator = L.values.decimalSeparator;
  if (L.project.hooks.fillGraphicsSettings) L.project.hooks.fillGraphicsSettings(L, s);
  if (L.project.hooks.fillSettings) L.project.hooks.fillSettings(L, s);
  return s;
}

void WriteNamed(Interp& L, ProjectBuffer& out, ValueWriter& values, std::uint8_t type, std::uint8_t flag, Node record,
                Node value) {
  out.BeginRecord(type);
  out.Byte(flag);
  values.Text(RecordName(L, record));
  values.Value(value);
}

}  // namespace

char EncodeProjectChar(char plain, std::size_t position) {
  auto key = static_cast<std::uint8_t>(0xA7 + 31 * position);
  return static_cast<char>(static_cast<std::uint8_t>(plain) ^ key);
}

char DecodeProjectChar(char coded, std::size_t position) { return EncodeProjectChar(coded, position); }

namespace {

// The turtles record: the state blocks and shapes of every turtle in drawing
// order, then an object block for each turtle whose object fields are set.
void WriteTurtles(Interp& L, ProjectBuffer& out, ValueWriter& values) {
  std::vector<Node> turtles;
  L.project.hooks.forEachTurtle(L, [&](Node t) { turtles.push_back(t); });
  if (turtles.empty() || turtles.size() > 0xFFFF) return;
  out.BeginRecord(kRecordTurtles);
  out.Word16(static_cast<std::uint16_t>(turtles.size()));
  constexpr std::size_t kStateAt = kTurtleStateOffset - kTurtleDataOffset;
  constexpr std::size_t kObjectAt = kTurtleObjectOffset - kTurtleDataOffset;
  for (Node t : turtles) {
    out.Bytes(At<TurtleNode>(L, t)->data + kStateAt, kTurtleStateSize);
    values.Picture(At<TurtleNode>(L, t)->shape);
  }
  for (Node t : turtles) {
    const std::uint8_t* object = At<TurtleNode>(L, t)->data + kObjectAt;
    bool set = false;
    for (std::size_t i = 0; i < kTurtleObjectSize; ++i) set = set || object[i] != 0;
    if (!set) continue;
    const std::uint8_t* name = At<TurtleNode>(L, t)->data + kStateAt;
    values.Text(std::string_view(reinterpret_cast<const char*>(name + 1), std::min<std::uint8_t>(name[0], kTurtleNameMax)));
    out.Word16(kTurtleObjectSize);
    out.Bytes(object, kTurtleObjectSize);
  }
}

}  // namespace

void SaveProject(Interp& L, const std::string& given) {
  std::string name = given.empty() ? L.project.currentName : given;
  const ProjectHooks& hooks = L.project.hooks;

  // The palette's list is made first: from here on nothing is allocated, so
  // no node moves while the writer walks the workspace.
  bool showPalette = false;
  Node buttons = kNil, geometry = kNil;
  Rooted r(L, buttons, geometry);
  bool palette = hooks.savePalette && hooks.savePalette(L, showPalette, buttons, geometry);

  ProjectBuffer out;
  PictureTable pictures;
  bool ok = true;
  const bool coded = L.workspace.options.codedSave;

  std::uint16_t mask = 1u << kRecordHead | 1u << kRecordEnd;
  out.BeginRecord(kRecordHead);
  std::size_t maskAt = out.Size();
  out.Word16(0);
  out.Word16(0);
  ProjectSettings settings = CurrentSettings(L);
  out.Bytes(&settings, sizeof settings);
  std::size_t sharedAt = out.Size();
  out.Int32(0);

  // The icon and then the texts come right after the head, where the
  // demonstration browser looks for them.
  if (!L.project.icon.empty()) {
    mask |= 1u << kRecordIcon;
    out.BeginRecord(kRecordIcon);
    out.Bytes(L.project.icon.data(), L.project.icon.size());
  }
  ValueWriter texts(L, out, pictures, coded);
  if (!L.project.title.empty() || !L.project.description.empty() || !L.project.thirdText.empty()) {
    mask |= 1u << kRecordTexts;
    out.BeginRecord(kRecordTexts);
    texts.Text(L.project.title);
    texts.Text(L.project.description);
    if (!L.project.thirdText.empty()) texts.Text(L.project.thirdText);
  }
  std::string screen;
  if (hooks.writeScreenPicture && hooks.writeScreenPicture(L, screen)) {
    mask |= 1u << kRecordPicture;
    out.BeginRecord(kRecordPicture);
    out.Bytes(screen.data(), screen.size());
  }

  // The turtles, names and palette go to a buffer of their own, so that the
  // pictures they refer to are known before the shared pictures are written
  // in front of them.
  ProjectBuffer body;
  ValueWriter values(L, body, pictures, coded);
  if (hooks.forEachTurtle) {
    WriteTurtles(L, body, values);
    mask |= 1u << kRecordTurtles;
  }
  ForEachWord(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->definition == kNil) return;
    mask |= 1u << kRecordProcedure;
    std::uint8_t flag = 0;
    if (w->flags & kFlagBuriedProcedure) flag |= 1;
    if (w->flags & kFlagSecret) flag |= 2;
    if (w->code != 0) flag |= 4;  // the name of a primitive
    WriteNamed(L, body, values, kRecordProcedure, flag, record, w->definition);
  });
  ForEachWord(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->value == kNil) return;
    mask |= 1u << kRecordVariable;
    WriteNamed(L, body, values, kRecordVariable, (w->flags & kFlagBuriedVariable) ? 1 : 0, record, w->value);
  });
  ForEachWord(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->plist == kNil) return;
    mask |= 1u << kRecordPlist;
    body.BeginRecord(kRecordPlist);
    body.Byte((w->flags & kFlagBuriedPlist) ? 1 : 0);
    values.Text(RecordName(L, record));
    // The reader puts each pair in front, so the pairs go last first.
    std::vector<Node> pairs;
    for (Node n = w->plist; n != kNil && At<ListNode>(L, n)->rest != kNil;
         n = At<ListNode>(L, At<ListNode>(L, n)->rest)->rest)
      pairs.push_back(n);
    body.Byte(kTagListBegin);
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
      values.Value(At<ListNode>(L, *it)->first);
      values.Value(At<ListNode>(L, At<ListNode>(L, *it)->rest)->first);
    }
    body.Byte(kTagListEnd);
  });
  if (palette) {
    mask |= 1u << kRecordPalette;
    body.BeginRecord(kRecordPalette);
    body.Byte(showPalette ? 1 : 0);
    values.Value(buttons);
    if (geometry != kNil) values.Value(geometry);
  }

  if (!pictures.Pictures().empty()) {
    mask |= 1u << kRecordSharedPictures;
    out.PatchInt32(sharedAt, static_cast<std::int32_t>(out.Size()));
    std::string data;
    for (Node picture : pictures.Pictures()) {
      data.clear();
      if (!hooks.writeSharedPicture || !hooks.writeSharedPicture(L, picture, data)) ok = false;
      out.BeginRecord(kRecordSharedPictures);
      out.Bytes(data.data(), data.size());
    }
  }
  out.Append(body);
  out.EndRecords();

  std::string data = out.Data();
  data[maskAt] = static_cast<char>(mask);
  data[maskAt + 1] = static_cast<char>(mask >> 8);
  if (!ok || !texts.ok || !values.ok || data.size() > 0x7FFFFFFF || !ReplaceFileContents(OsFileName(name), data)) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  L.project.currentName = name;
  L.project.rememberedName = name;
}

void InstallProjectFiles(Interp& L) {
  // The chooser palette's record goes through the host's chooser service:
  // the buttons as setbuttons and buttons take them, the place as
  // setbuttonssize and buttonssize do.
  ProjectHooks& h = L.project.hooks;
  h.applyPalette = [](Interp& I, bool, Node buttons, Node geometry) {
    Rooted r(I, geometry);
    SetChooserButtons(I, buttons);
    if (I.errors.code == 0 && geometry != kNil && TagOf(I, geometry) == Tag::List) SetButtonsSize(I, geometry);
  };
  h.savePalette = [](Interp& I, bool& show, Node& buttons, Node& geometry) {
    ChooserService* choosers = I.host.Choosers();
    if (choosers == nullptr) return false;
    show = choosers->ChooserPaletteShown();
    buttons = GetChooserButtons(I);
    Rooted r(I, buttons);
    geometry = ButtonsSize(I);
    return true;
  };
  h.showPalette = [](Interp& I) {
    if (ChooserService* choosers = I.host.Choosers()) choosers->ShowChooserPalette(true);
  };
  L.workspace.hooks.loadProject = [](Interp& I, const std::string& file, int fd, std::uint16_t mask) {
    LoadProject(I, file, kLoadBury | kLoadMerge, mask, fd);
  };
  L.workspace.hooks.saveProject = [](Interp& I, const std::string& file, bool) { SaveProject(I, file); };
}

}  // namespace kestrawn::core
