// The workspace reset (erall, the New command) and the emptiness test.
#include <string>

#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/files/FilePrimitives.h"
#include "core/heap/Collector.h"
#include "core/io/TextIo.h"
#include "core/text/Texts.h"
#include "core/workspace/Loader.h"
#include "core/workspace/Options.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrInsideAsk = 0x0110;
constexpr std::uint16_t kMenuErrorOption = 407;

// A hook that is not installed is skipped. Calling an empty std::function would throw, so hooks
// without a result and with no other argument go through here, and the others are tested where
// they are called.
void Call(Interp& L, const std::function<void(Interp&)>& hook) {
  if (hook) hook(L);
}

// Every name loses its value, procedure and property list; the change bits
// follow the rules of erase, so that what existed at the last clean state
// is recorded as changed.
void EmptyEveryName(Interp& L) {
  ForEachWord(L, [&](Node record) {
    auto* r = At<WordRecord>(L, record);
    bool show = L.dict.showBuried;
    if (r->definition != kNil) {
      // Burial hides a procedure only while showBuried is off, but a secret one is hidden in
      // either case. The three tests read the flags, so the flags are cleared only at the end.
      bool hidden = ((r->flags & kFlagBuriedProcedure) != 0 && !show) || (r->flags & kFlagSecret) != 0;
      r->definition = kNil;
      if (!hidden) NoteDisappeared(L, record, Thing::Procedure);
    }
    r = At<WordRecord>(L, record);
    if (r->value != kNil) {
      bool hidden = (r->flags & kFlagBuriedVariable) != 0 && !show;
      r->value = kNil;
      if (!hidden) NoteDisappeared(L, record, Thing::Value);
    }
    r = At<WordRecord>(L, record);
    if (r->plist != kNil) {
      bool hidden = (r->flags & kFlagBuriedPlist) != 0 && !show;
      r->plist = kNil;
      if (!hidden) NoteDisappeared(L, record, Thing::Plist);
    }
    r = At<WordRecord>(L, record);
    // With kFlagBoxBound gone, ws::RefreshBoxes passes over the name until something binds it
    // again.
    r->flags &= static_cast<std::uint8_t>(
        ~(kFlagBuriedProcedure | kFlagBuriedVariable | kFlagBuriedPlist | kFlagSecret | kFlagBoxBound));
  });
  L.dict.codeAreaCache = kNil;
}

}  // namespace

void ResetWorkspace(Interp& L, bool full) {
  WorkspaceState& w = L.workspace;
  WorkspaceHooks& h = w.hooks;
  // The refusals stand before the first change to the workspace. Only this one sets an error; a
  // true result from closeRunTimeProject, or a reset during start-up, ends the call silently.
  if (h.insideAskOrEach && h.insideAskOrEach(L)) {
    SetError(L, kErrInsideAsk, L.emptyList);
    return;
  }
  if (h.closeRunTimeProject && h.closeRunTimeProject(L)) return;
  if (w.startingUp) return;

  w.options.allowRedefinition = false;
  EmptyEveryName(L);

  Call(L, h.clearProject);
  L.io.text.readListPrompt = FetchText(L, kTextReadListPrompt);
  L.dict.codeAreaCache = kNil;
  ResetPaths(L);
  Call(L, h.recreateChooserWindow);

  // Language, error dialog, layout and music are touched only by a full reset, which is what erall
  // asks for.
  if (full) {
    SetPrimitiveLanguage(L, kEnglish);
    L.errors.inDialog = false;
    if (h.errorBoxChanged) h.errorBoxChanged(L, false);
    if (h.checkMenuItem) h.checkMenuItem(L, kMenuErrorOption, false);
    Call(L, h.resetLayout);
    Call(L, h.resetMusic);
  }

  L.host.Text().SetTextAttribute(0xF0);
  if (h.usesPalette && h.usesPalette(L)) Call(L, h.resetPalette);
  w.options.help = false;
  w.options.autopath = false;
  w.options.stepping = false;

  Call(L, h.resetTurtles);
  // The names have let go of their values by now, so they no longer keep the old data alive during
  // this call.
  BigClean(L);
  CloseStreams(L);
  ReadDecimalSeparator(L);
  PrintGreeting(L);
  Call(L, h.resetLineAnchor);

  // The settings file runs as at start-up, with the run state none.
  w.lastStartPhase = 8;
  w.options.allowRedefinition = false;
  if (!w.settingsFile.empty()) {
    // The load works on its own copy of the path, so a change to settingsFile while the file runs
    // can't alter the string in use.
    std::string file = w.settingsFile;
    LoadSettingsFile(L, file);
  }

  Call(L, h.clearProject);
  // Both marks are cleared after the settings file has run, so what it defines doesn't count as a
  // modification. An error it leaves behind is dropped just below for the same reason.
  w.environmentModified = false;
  L.dict.workspaceModified = false;
  ClearErrorState(L);
  L.errors.primitive = 0;
  L.host.ResetBusyCursor();
  Call(L, h.resetTellLevel);
  Call(L, h.resetImageEngine);
  Call(L, h.resetLineAnchor);

  L.host.SetRunState(RunState::Idle);
  w.options.rightClicks = false;
  bool project = h.commandLineProjectNamed && h.commandLineProjectNamed(L);
  w.options.fkeys = project ? 12 : 1;
  if (h.acceleratorVariantChanged) h.acceleratorVariantChanged(L, w.options.fkeys);
  L.host.SetRunState(RunState::Running);
  WorkspaceChangedHook(L);
}

bool WorkspaceIsEmpty(const Interp& L) {
  bool empty = true;
  // A buried thing doesn't count while showBuried is off, so a workspace that holds only buried
  // names is empty. Once empty is false nothing sets it back, and the callback returns false from
  // then on.
  ForEachWord(L, [&](Node record) {
    const auto* r = At<WordRecord>(L, record);
    if ((r->value != kNil && ws::IsVisible(L, record, kFlagBuriedVariable)) || ws::IsListedProcedure(L, record) ||
        (r->plist != kNil && ws::IsVisible(L, record, kFlagBuriedPlist)))
      empty = false;
    return empty;
  });
  return empty;
}

}  // namespace kestrawn::core
