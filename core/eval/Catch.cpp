// catch, throw, error and makeerror, and the error path that turns an error
// into a caught error or the end of the run.
//
// The error path records the error with the procedure and the line where it
// happened, then looks for a catch of the tag error. Frame searches work in
// two phases: a search first finds its catch frame without touching
// anything, and only then are the frames above it left (bindings restored,
// tell levels closed, template procedures erased). So a throw that finds no
// catch leaves every frame as it was for the error path that follows, and
// no frame is left twice.
#include <algorithm>
#include <string>
#include <vector>

#include "core/extensions/Extensions.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

using namespace eval;

namespace {

constexpr std::size_t kNameMax = 80;

std::string Cut(std::string_view s) { return std::string(s.substr(0, std::min(s.size(), kNameMax))); }

bool IsListNode(const Interp& L, Node v) { return v != kNil && TagOf(L, v) == Tag::List; }

// The innermost procedure frame from `from` down, or kNil at the bottom.
Node ProcedureFrameFrom(Interp& L, Node from) {
  for (Node f = from; f != kNil; f = At<OperatorFrame>(L, f)->next) {
    std::uint16_t c = At<OperatorFrame>(L, f)->code;
    if (c == kCodeProcedureFrame) return f;
    if (c == kCodeBottomFrame) return kNil;
  }
  return kNil;
}

// The number of cells with a line break before `cell` (the whole list when
// `cell` is nil), counting inside sublists at any depth. Nothing allocates
// while it counts, so the nodes stay where they are.
int CountItemsUpTo(Interp& L, Node list, Node cell) {
  int count = 0;
  std::vector<Node> pending;
  for (Node c = IsListNode(L, list) ? list : kNil; c != kNil && c != cell; c = At<ListNode>(L, c)->rest) {
    pending.push_back(c);
    while (!pending.empty()) {
      Node n = pending.back();
      pending.pop_back();
      auto* l = At<ListNode>(L, n);
      if (l->layout != 0) ++count;
      if (IsListNode(L, l->first))
        for (Node s = l->first; s != kNil; s = At<ListNode>(L, s)->rest) pending.push_back(s);
    }
  }
  return count;
}

}  // namespace

Node CurrentProcedureName(Interp& L, bool skip) {
  Node f = ProcedureFrameFrom(L, L.stacks.frames);
  if (skip && f != kNil) f = ProcedureFrameFrom(L, At<OperatorFrame>(L, f)->next);
  if (f == kNil) return L.emptyList;
  Node name = NameWordOf(L, At<OperatorFrame>(L, At<OperatorFrame>(L, f)->next)->operand);
  return name == kNil ? L.emptyList : name;
}

namespace eval {

std::string InnermostProcedureName(Run& R, bool skip) {
  Interp& L = R.L;
  Node f = L.stacks.frames;
  if (skip) {
    Node p = ProcedureFrameFrom(L, f);
    f = kNil;
    if (p != kNil) f = FrameAt(L, p)->next;
  }
  for (; f != kNil; f = FrameAt(L, f)->next) {
    auto* fr = FrameAt(L, f);
    if (fr->code == kCodeBottomFrame) break;
    if (IsControlFrame(fr) || fr->operand == kNil) continue;
    if (TagOf(L, fr->operand) == Tag::Record) return Cut(RecordName(L, fr->operand));
  }
  return {};
}

int ErrorLineNumber(Run& R, bool skip) {
  Interp& L = R.L;
  FindLineQuestion question{R.prevClass, false, R.currentItem, R.linePosition, R.pendingLines, skip};
  if (auto line = CallDllFindLine(L, question)) return *line;
  Node position = R.linePosition;
  if (R.itemCode == kCodeEndOfExpression && position != kNil) position = At<ListNode>(L, position)->rest;
  Node pending = R.pendingLines;
  Node f = L.stacks.frames;
  if (skip) {
    Node p = ProcedureFrameFrom(L, f);
    if (p == kNil) return 0;
    position = FrameAt(L, p)->operand;
    pending = FrameAt(L, p)->savedLines;
    f = FrameAt(L, p)->next;
  }
  for (; f != kNil; f = FrameAt(L, f)->next) {
    auto* fr = FrameAt(L, f);
    std::uint16_t c = fr->code;
    if (c == kCodeBottomFrame) return 0;
    if (c == kCodeProcedureFrame) break;
    if (c == kCodeLoopFrame || c == kCodeAskFrame || c == kCodeRunFrame || c == kCodeBlockFrame ||
        c == kCodeCatchFrame || c == kCodeWaitFrame) {
      position = fr->operand;
      pending = fr->savedLines;
    }
  }
  if (f == kNil) return 0;
  Node record = FrameAt(L, FrameAt(L, f)->next)->operand;
  if (record == kNil || TagOf(L, record) != Tag::Record) return 0;
  Node definition = At<WordRecord>(L, record)->definition;
  if (definition == kNil) return 0;
  int line = 1;
  for (Node c = ListRest(L, definition); c != kNil; c = At<ListNode>(L, c)->rest) {
    Node text = At<ListNode>(L, c)->first;
    Node after = At<ListNode>(L, c)->rest;
    if (after == pending || (after == kNil && IsEmptyList(L, pending)))
      return line + CountItemsUpTo(L, text, position);
    line += 1 + CountItemsUpTo(L, text, kNil);
  }
  return -1;
}

bool UnwindToCatch(Run& R, Node tag, bool leaveAll) {
  Interp& L = R.L;
  Rooted roots(L, tag);
  int above = 0;
  bool found = false;
  if (tag != kNil) {
    for (Node f = L.stacks.frames; f != kNil; f = FrameAt(L, f)->next, ++above) {
      auto* fr = FrameAt(L, f);
      if (fr->code == kCodeBottomFrame) break;
      if (fr->code == kCodeCatchFrame && fr->state != kNil && CompareWords(L, fr->state, tag) == 0) {
        found = true;
        break;
      }
    }
  }
  if (!found) {
    if (!leaveAll) return false;
    // The run is ending: every frame is left, and the run's finish puts the
    // outer stacks back.
    while (L.stacks.frames != kNil && TopFrame(L)->code != kCodeBottomFrame) {
      PerformLeaveAction(R, L.stacks.frames);
      PopFrame(L);
    }
    return false;
  }
  // Frames move when a leave action allocates, so the catch frame is found
  // again by its depth.
  for (; above > 0; --above) {
    PerformLeaveAction(R, L.stacks.frames);
    PopFrame(L);
  }
  auto* c = TopFrame(L);
  SetValueTop(L, c->savedValues);
  c->given = c->givenAfter = 0;
  return true;
}

Step ErrorPath(Run& R) {
  Interp& L = R.L;
  ErrorState& e = L.errors;
  if (L.roots.temp.size() > R.rootCount) L.roots.temp.resize(R.rootCount);
  std::uint16_t code = e.code;
  e.last.code = code;
  e.code = 0;
  e.last.procedure = CurrentProcedureName(L, false);
  e.last.datum = e.datum == kNil ? L.emptyList : e.datum;
  if ((code & 0xFF) != 15) e.name = InnermostProcedureName(R, false);
  e.last.name = e.name;
  e.last.line = static_cast<std::uint16_t>(e.last.procedure == L.emptyList ? 0 : ErrorLineNumber(R, false));
  Node tag = EntryOfCode(L, kCodeError, PrimitiveLanguage(L));
  if (UnwindToCatch(R, tag, true)) {
    e.datum = L.emptyList;
    e.primitive = 0;
    return EndControlFrame(R);
  }
  if (e.code == 0) e.code = e.last.code;
  R.mode = kRunFailed;
  return Step::Finish;
}

Step Catch(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node list = PopValue(L);
  Node tag = PopValue(L);
  Rooted roots(L, list, tag);
  if (CheckName(L, tag)) return Step::Error;
  if (CheckList(L, list) || CheckNonEmpty(L, list)) return Step::Error;
  PushControl(R, kCodeCatchFrame, EnclosingWants(L), tag, L.stacks.values, 0, 0);
  StartItems(R, list);
  return Step::Fetch;
}

Step Throw(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 1, 1)) return Step::Error;
  Node tag = PopValue(L);
  Rooted roots(L, tag);
  if (CheckName(L, tag)) return Step::Error;
  if (UnwindToCatch(R, tag, false)) return EndControlFrame(R);
  SetError(L, 21, tag);
  return Step::Error;
}

Step ErrorForm(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 0, 0)) return Step::Error;
  ErrorState& e = L.errors;
  Node result = L.emptyList;
  if (e.last.code != 0) {
    ListBuilder b(L);
    b.Add(LongintWord(L, e.last.code & 0xFF));
    b.Add(ErrorList(L));
    b.Add(e.last.procedure);
    b.Add(LongintWord(L, e.last.line));
    b.Add(e.last.name.empty() ? L.emptyList : MakeTextWord(L, e.last.name));
    b.Add(e.last.datum);
    result = b.Finish();
    e.last.code = 0;
    e.last.datum = e.last.procedure = L.emptyList;
  }
  PopFrame(L);
  PushValue(L, result);
  return HandDown(R);
}

Step MakeError(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node datum = PopValue(L);
  Node message = PopValue(L);
  Rooted roots(L, datum, message);
  if (CheckList(L, message)) return Step::Error;
  Node who = TopFrame(L)->operand;
  PopFrame(L);
  if (WantsValue(TopFrame(L))) {
    RaiseDidntOutput(R, who);
    return Step::Error;
  }
  ErrorState& e = L.errors;
  e.last.code = kErrUserError;
  e.code = 0;
  e.thrown = message;
  // The error is reported as raised by the caller of the procedure that
  // ran makeerror.
  e.last.procedure = CurrentProcedureName(L, true);
  e.datum = e.last.datum = datum;
  e.name = InnermostProcedureName(R, true);
  e.last.name = e.name;
  e.last.line = static_cast<std::uint16_t>(e.last.procedure == L.emptyList ? 0 : ErrorLineNumber(R, true));
  Node tag = EntryOfCode(L, kCodeError, PrimitiveLanguage(L));
  if (UnwindToCatch(R, tag, true)) {
    e.datum = L.emptyList;
    return EndControlFrame(R);
  }
  if (e.code == 0) e.code = kErrUserError;
  R.mode = kRunFailed;
  return Step::Finish;
}

}  // namespace eval

}  // namespace kestrawn::core
