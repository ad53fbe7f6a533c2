// The start-up of the interpreter and its top-level read-eval loop.
#include "core/startup/TopLevel.h"

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/extensions/Extensions.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/heap/Collector.h"
#include "core/io/TextIo.h"
#include "core/project/Project.h"
#include "core/reader/Reader.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Editing.h"
#include "core/workspace/Loader.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kCodeTo = 35;
constexpr std::uint16_t kCodeEnd = 36;

class TopLevel {
 public:
  TopLevel(Interp& L, const StartupOptions& o, const StartupHooks& hooks)
      : L_(L), options_(o), hooks_(hooks), projectPending_(!o.project.empty()),
        stayInteractive_(o.stayInteractive) {}

  int Run() {
    Start();
    for (;;) Turn();
  }

 private:
  void Start() {
    // The units of the core; the turtle world registers its own.
    RegisterWorkspace(L_);
    RegisterDataUnit(L_);
    InstallProjectFiles(L_);
    InitFiles(L_, options_.defaultDir);
    if (options_.loadExtensions) LoadExtensions(L_, options_.programDir);
    LoadEnglishNames(L_);
    StartTextIo(L_);
    ListLoadedExtensions(L_);
    if (hooks_.buildWorld) hooks_.buildWorld(L_);
    // Errors of the settings file are never reported, a missing file
    // included.
    if (!options_.settingsFile.empty()) LoadSettingsFile(L_, options_.settingsFile);
    L_.errors.code = 0;
    L_.errors.last.code = 0;
    L_.host.ResetBusyCursor();
    L_.eval.primitivesFirstDepth = 0;
    L_.savedRootCount = L_.roots.Count();
    SetValueTop(L_, kNil);
    SetFrameTop(L_, kNil);
  }

  void Turn() {
    try {
      CatchFrameGuard armed(L_);
      if ((L_.errors.code & 0xFF) == kErrOutOfMemory || L_.heap.reserveOpen) RecoverMemory();
      if (L_.errors.code != 0) {
        ReportError(L_);
        if (hooks_.afterError) hooks_.afterError(L_);
        L_.eval.primitivesFirstDepth = 0;
        L_.host.ResetBusyCursor();
      }
      L_.errors.code = 0;
      ReadAndRun();
    } catch (const LogoResume&) {
      // The error is reported at the start of the next turn; the stacks the
      // jump skipped are dropped.
      // (The temporary roots were put back by their guards.)
      SetValueTop(L_, kNil);
      SetFrameTop(L_, kNil);
    }
  }

  // Memory ran out, or the reserve is still open from then. What the run
  // left is garbage now that its stacks are gone, and a full collection
  // gives it back. While live data still fills the heap to its limit, the
  // reserve stays open, so that the error is reported and erall or save can
  // run; it closes once a collection finds room again.
  void RecoverMemory() {
    Heap& h = L_.heap;
    BigClean(L_);
    h.reserveOpen = false;
    h.reserveOpen = !h.AllocationRoom(h.reserveBytes);
  }

  void ReadAndRun() {
    line_ = kNil;
    Rooted roots(L_, line_);
    // The turn after a command-line project started reads the startup
    // instruction that the project queued.
    bool startupTurn = projectPending_ && runState_ == RunState::RunTime;
    if (projectPending_ && runState_ == RunState::None) {
      line_ = L_.emptyList;
    } else {
      line_ = ReadLine(L_);
      EndIfInputEnded();
    }
    bool empty = IsEmptyLine(line_);
    if (L_.errors.code == 0 && !empty) {
      Node entry = LookupWord(L_, At<ListNode>(L_, line_)->first);
      std::uint16_t code = entry != kNil ? At<WordRecord>(L_, entry)->code : 0;
      if (code == kCodeTo) {
        ReadDefinition(L_, At<ListNode>(L_, line_)->rest, true);
        EndIfInputEnded();
        line_ = L_.emptyList;
        empty = true;
      } else if (code == kCodeEnd) {
        L_.errors.code = kErrStrayEnd;
        L_.errors.datum = L_.emptyList;
        L_.errors.name = std::string(RecordName(L_, entry));
      }
    }
    bool ran = false;
    if (L_.errors.code == 0 && !empty) {
      RunInstructionList(L_, kRunTopLevel, line_);
      EndIfInputEnded();
      ran = true;
    }
    // A startup line that could not be read, or read as nothing, completes
    // the project's run as one that ran: its error gets its box.
    if (ran || startupTurn) CompleteRun();
    // A run that edit ended opens the editor now, with every frame gone.
    if (ran) EditRequestedProcedures(L_);
    if (runState_ == RunState::RunTime) throw ProgramEnd{0};
    if (!projectPending_) {
      WorkspaceChangedHook(L_);
    } else if (!L_.loadOpen) {
      StartProject();
    }
  }

  void CompleteRun() {
    if (projectPending_ && stayInteractive_) {
      projectPending_ = false;
      SetRunState(RunState::Running);
      SetRunState(RunState::Idle);
    }
    if (L_.errors.code != 0 && (projectPending_ || stayInteractive_)) {
      bool stop = (L_.errors.code & 0xFF) == kErrStopped;
      if (stayInteractive_ || !stop) {
        L_.host.Beep();
        ReportErrorInBox(L_);
      }
      if (!stayInteractive_) throw ProgramEnd{stop ? 0 : kFailedRunExitCode};
    }
    stayInteractive_ = false;
  }

  // A read that met the end of the console's input stopped the run: the
  // program ends like bye, without a report.
  void EndIfInputEnded() {
    if (ConsoleInputEnded(L_)) throw ProgramEnd{exitAtEnd_};
  }

  void StartProject() {
    runState_ = RunState::RunTime;
    L_.host.SetRunState(runState_);
    if (hooks_.startProject) hooks_.startProject(L_, options_.project);
    else SetError(L_, 0x0426, L_.emptyList);  // no project reader: the file cannot be opened
    if (L_.errors.code != 0) {
      ReportErrorInBox(L_, 0, TitleKind::Loading);
      throw ProgramEnd{kFailedRunExitCode};
    }
  }

  void SetRunState(RunState s) {
    runState_ = s;
    L_.host.SetRunState(s);
  }

  bool IsEmptyLine(Node line) const {
    if (line == kNil) return true;
    const auto* l = At<ListNode>(L_, line);
    return l->first == kNil && l->rest == kNil;
  }

  Interp& L_;
  const StartupOptions& options_;
  const StartupHooks& hooks_;
  bool projectPending_;
  bool stayInteractive_;
  RunState runState_ = RunState::None;
  int exitAtEnd_ = 0;
  Node line_ = kNil;
};

}  // namespace

int RunLogo(Interp& L, const StartupOptions& options, const StartupHooks& hooks) {
  try {
    TopLevel loop(L, options, hooks);
    return loop.Run();
  } catch (const ProgramEnd& end) {
    FlushOutput(L);
    return end.code;
  }
}

}  // namespace kestrawn::core
