// Loading Logo source files: the nested read-eval loop of load, the
// settings file and the clipboard's text.
#include "core/workspace/Loader.h"

#include <memory>
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FileNames.h"
#include "core/heap/Roots.h"
#include "core/io/TextStream.h"
#include "core/reader/Reader.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrLoadInProgress = 0x0310;

// Keeps the outer value and frame stacks as chain roots while the load
// runs, so that a resume can give them back.
class OuterStacks {
 public:
  explicit OuterStacks(Interp& L)
      : L_(L), values_(L.stacks.values), frames_(L.stacks.frames), depth_(L.stacks.procedureDepth) {
    PushTempSt(L, values_);
    PushTempOp(L, frames_);
  }
  ~OuterStacks() {
    PopTempSt(L_, 1);
    PopTempOp(L_, 1);
  }
  OuterStacks(const OuterStacks&) = delete;
  OuterStacks& operator=(const OuterStacks&) = delete;

  void Restore() {
    SetValueTop(L_, values_);
    SetFrameTop(L_, frames_);
    L_.stacks.procedureDepth = depth_;
  }

 private:
  Interp& L_;
  Node values_;
  Node frames_;
  std::int32_t depth_;
};

// The reading loop: definitions, stray end lines and instruction lines,
// until an error is set or the file is done.
void LoadLoop(Interp& L, Node& line) {
  for (;;) {
    if (L.errors.code != 0) return;
    line = ReadLine(L);
    if (L.errors.code != 0) return;
    if (!IsEmptyList(L, line)) {
      Node head = At<ListNode>(L, line)->first;
      Node entry = IsWord(L, head) ? LookupWord(L, head) : kNil;
      std::uint16_t code = entry == kNil ? 0 : At<WordRecord>(L, entry)->code;
      if (code == kCodeTo) {
        ReadDefinition(L, At<ListNode>(L, line)->rest, true);
      } else if (code == kCodeEnd) {
        SetError(L, kErrStrayEnd, EmptyListNode(L));
        L.errors.name = std::string(RecordName(L, entry));
      } else {
        RunInstructionList(L, kRunTopLevel, line);
      }
    }
    if (!((L.loadOpen && !L.loadAtEnd) || L.io.reader.load.insideDefinition)) return;
  }
}

// Loads the text of [input], known by the name [name].
void RunLoad(Interp& L, std::unique_ptr<TextInput> input, const std::string& name, bool clipboard) {
  WorkspaceState& w = L.workspace;
  std::string savedLoadPath = L.files.loadPath;
  std::string savedLastLoaded = w.lastLoadedName;
  std::string savedCurrent = w.currentFileName;
  if (!clipboard) {
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) L.files.loadPath = slash == 0 ? "/" : name.substr(0, slash);
    // The companion shape file: the name with its last character "w".
    w.currentFileName = name;
    if (!w.currentFileName.empty()) w.currentFileName.back() = 'w';
  } else {
    w.currentFileName = name;
  }
  w.lastLoadedName = name;

  LoadSource& source = L.io.reader.load;
  source.file = std::move(input);
  source.insideDefinition = false;
  source.useLineBuffer = false;
  L.loadOpen = true;
  L.loadAtEnd = false;
  w.environmentModified = true;
  if (!clipboard && !w.startingUp && w.hooks.updateMainCaption) w.hooks.updateMainCaption(L);
  // Only a load typed at the top level (or run from it) tells of each
  // definition.
  w.announceDefinitions = !w.startingUp && L.stacks.procedureDepth == 0;

  {
    OuterStacks outer(L);
    Node line = kNil;
    Rooted roots(L, line);
    try {
      CatchFrameGuard armed(L);
      LoadLoop(L, line);
    } catch (const LogoResume&) {
      // A deep failure ends the load with its error set.
      if (L.errors.code == 0) SetError(L, kErrOutOfMemory);
    }
    outer.Restore();
  }

  source.file.reset();
  source.insideDefinition = false;
  source.useLineBuffer = false;
  L.loadOpen = false;
  L.loadAtEnd = false;
  w.announceDefinitions = false;
  if (w.startingUp) {
    ClearErrorState(L);
    L.errors.primitive = 0;
  }
  WorkspaceChangedHook(L);
  if (clipboard) {
    L.files.loadPath = savedLoadPath;
    w.lastLoadedName = savedLastLoaded;
    w.currentFileName = savedCurrent;
  }
}

}  // namespace

void LoadSourceFile(Interp& L, std::string_view name) {
  if (L.loadOpen) {
    SetError(L, kErrLoadInProgress, EmptyListNode(L));
    return;
  }
  // The clipboard's text is read straight from the clipboard: no file is
  // made for it.
  if (IsClipboardKeyword(L, name)) {
    RunLoad(L, OpenClipboardInput(L.host), std::string(name), true);
    return;
  }
  std::string file(name);
  if (!CompletePathInProjectDir(L, file, ".lgo")) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  std::unique_ptr<TextInput> input = TextInput::OpenFile(OsFileName(file), file);
  if (!input) {
    SetError(L, kErrFileFailed, MakeTextWord(L, file));
    return;
  }
  RunLoad(L, std::move(input), file, false);
}

void LoadText(Interp& L, std::string text, std::string_view name) {
  if (L.loadOpen) {
    SetError(L, kErrLoadInProgress, EmptyListNode(L));
    return;
  }
  RunLoad(L, std::make_unique<TextInput>(std::move(text), std::string(name)), std::string(name), true);
}

void LoadSettingsFile(Interp& L, std::string_view path) {
  WorkspaceState& w = L.workspace;
  w.settingsFile = std::string(path);
  if (L.loadOpen || path.empty()) return;
  std::unique_ptr<TextInput> input = TextInput::OpenFile(OsFileName(path), std::string(path));
  if (!input) return;
  bool saved = w.startingUp;
  w.startingUp = true;
  RunLoad(L, std::move(input), std::string(path), false);
  w.startingUp = saved;
  // The settings file is no file of the user's.
  w.lastLoadedName.clear();
}

}  // namespace kestrawn::core
