// The parse loop: the run's entry, the item fetcher with its resolution
// caches, opening frames, and the choice of what completes a frame.
//
// One step fetches an item. A value is pushed and handed to the top frame; a
// procedure word opens a frame; and whenever the precedence table says that
// the top frame's inputs are over, the frame completes (a primitive call, a
// user procedure, a control form, the end of a line or of a list), after
// which the same item is examined again against the new top frame.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/eval/FastPath.h"
#include "core/eval/Run.h"
#include "core/eval/Templates.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

using namespace eval;

namespace eval {

bool Poll(Run& R) {
  if (R.L.host.StopRequested()) SetError(R.L, kErrStopped);
  return R.L.errors.code == 0;
}

std::uint8_t EnclosingWants(Interp& L) { return WantsValue(BelowTop(L)) ? 1 : 0; }

void PushControl(Run& R, std::uint16_t code, std::uint8_t inputs, Node state, Node savedValues,
                 std::int32_t counter1, std::int32_t counter2) {
  ControlFrame f;
  f.code = code;
  f.kind = kControlKind;
  f.inputs = inputs;
  f.given = 0;
  f.operand = R.linePosition;
  f.savedLines = R.pendingLines;
  f.state = state;
  f.savedValues = savedValues;
  f.counter1 = counter1;
  f.counter2 = counter2;
  f.savedPrevClass = R.prevClass;
  f.savedCode = R.itemCode;
  f.savedClass = R.itemClass;
  f.savedInputs = R.itemInputs;
  PushControlFrame(R.L, f);
}

void StartItems(Run& R, Node list) {
  R.linePosition = list;
  R.pendingLines = kNil;
  R.prevClass = kClassControl;
}

bool CloseFrameInputs(Run& R) {
  Interp& L = R.L;
  auto* f = TopFrame(L);
  int s = InputsOf(f);
  f->givenAfter = 0;
  if (s <= f->maxInputs) {
    f->given = static_cast<std::uint8_t>(s);
    if (s == f->maxInputs && (f->kind == kClassProcedure || f->kind == kClassAbsorbing))
      f->kind = kClassComplete;
    return true;
  }
  if (f->kind == kClassCollecting) SetError(L, 17);
  else SetError(L, 1, PopValue(L));
  return false;
}

Step HandDown(Run& R) {
  HandIn(TopFrame(R.L));
  if (R.itemClass == kClassEndOfExpression && !CloseFrameInputs(R)) return Step::Error;
  return Step::Reexamine;
}

Step NoValue(Run& R, Node who) {
  if (WantsValue(TopFrame(R.L))) {
    RaiseDidntOutput(R, who);
    return Step::Error;
  }
  return Step::Reexamine;
}

}  // namespace eval

namespace {

// ---- the item fetcher ----

// Steps 8 to 10 of fetching: the class, the syntax check against the item
// before, and the advance.
bool Classify(Run& R) {
  Interp& L = R.L;
  std::uint8_t cls = ClassOfCode(R.itemCode);
  if (cls == kClassProcedure && R.itemInputs == 0) cls = kClassComplete;
  R.itemClass = cls;
  std::uint8_t s = SyntaxActionOf(R.prevClass, cls);
  if (s == kSyntaxInsertEnd) {
    // The element is read again next time: the end of expression comes
    // before it.
    R.itemCode = kCodeEndOfExpression;
    R.itemClass = R.prevClass = kClassEndOfExpression;
    return true;
  }
  if (s == kSyntaxUnary) {
    R.itemClass = kClassUnary;
    R.itemInputs = 1;
    R.itemCode = R.itemCode == kCodePlusSign ? kCodeUnaryPlus : kCodeUnaryMinus;
  } else if (s != kSyntaxAccept) {
    SetError(L, SyntaxErrorWord(s));
    return false;
  }
  if (R.linePosition != kNil) R.linePosition = At<ListNode>(L, R.linePosition)->rest;
  R.prevClass = R.itemClass;
  return true;
}

// The end of a line's items: the start of the next body line, or the end of
// the line.
bool LineBoundary(Run& R) {
  Interp& L = R.L;
  if (R.prevClass == kClassEndOfLine && !IsEmptyList(L, R.pendingLines)) {
    R.itemCode = kCodeNextLine;
    R.itemClass = kClassControl;
    R.linePosition = At<ListNode>(L, R.pendingLines)->first;
    R.pendingLines = At<ListNode>(L, R.pendingLines)->rest;
    R.prevClass = kClassControl;
    return true;
  }
  R.itemCode = kCodeEndOfLine;
  return Classify(R);
}

// Whether a word as written is spelled exactly like the record's name, so
// that putting the record in its place changes nothing the user can see.
bool SpelledLike(Interp& L, Node word, Node record) {
  return CompareWordsExact(L, word, At<WordRecord>(L, record)->name) == 0;
}

// Points a source prefixed word at its record once, so that later runs of
// the same list skip the dictionary.
void CacheInPrefixed(Interp& L, Node prefixed, Node word, Node record) {
  auto* p = At<PrefixedWord>(L, prefixed);
  if (p->ref == record || !SpelledLike(L, word, record)) return;
  std::uint32_t length = WordLength(L, At<WordRecord>(L, record)->name) + 1;
  p = At<PrefixedWord>(L, prefixed);
  p->ref = record;
  p->writtenLength = static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

// The word after a source word's quote or colon; the wrapped word itself
// for the prefixed words the reader makes.
Node AfterPrefix(Interp& L, Node e) {
  if (TagOf(L, e) == Tag::Prefixed) {
    Node ref = At<PrefixedWord>(L, e)->ref;
    if (ref != kNil) return ref;
  }
  return StripPrefix(L, e);
}

Node RecordOf(Interp& L, Node word) {
  return TagOf(L, word) == Tag::Record ? word : LookupWord(L, word);
}

bool QuotedWord(Run& R, Node e) {
  Interp& L = R.L;
  bool prefixed = TagOf(L, e) == Tag::Prefixed;
  Node word = AfterPrefix(L, e);
  R.currentItem = word;
  if (prefixed) {
    // The name input of make, inc and dec is looked up once.
    auto* top = TopFrame(L);
    std::uint16_t c = top->code;
    if ((c == kCodeMake || c == kCodeInc || c == kCodeDec) && !IsControlFrame(top) && InputsOf(top) == 0) {
      Node record = RecordOf(L, word);
      if (record != kNil) CacheInPrefixed(L, e, word, record);
    }
  }
  R.itemCode = kCodeValue;
  return Classify(R);
}

bool ColonWord(Run& R, Node e) {
  Interp& L = R.L;
  bool prefixed = TagOf(L, e) == Tag::Prefixed;
  Node name = AfterPrefix(L, e);
  Node record = RecordOf(L, name);
  if (record == kNil || At<WordRecord>(L, record)->value == kNil) {
    SetError(L, 3, name);
    return false;
  }
  if (prefixed) CacheInPrefixed(L, e, name, record);
  R.currentItem = At<WordRecord>(L, record)->value;
  R.itemCode = kCodeValue;
  return Classify(R);
}

bool ProcedureWord(Run& R, Node e, Node record) {
  Interp& L = R.L;
  if (record == kNil) record = LookupWord(L, e);
  if (record == kNil) {
    SetError(L, 4, e);
    return false;
  }
  auto* r = At<WordRecord>(L, record);
  if (r->definition == kNil && r->code == 0) {
    SetError(L, 4, e);
    return false;
  }
  if (e != record && SpelledLike(L, e, record)) At<ListNode>(L, R.linePosition)->first = record;
  r = At<WordRecord>(L, record);
  R.itemInputs = r->inputs;
  R.itemCode = r->code;
  if (r->code != 0 && r->definition != kNil && L.eval.primitivesFirstDepth == 0) R.itemCode = 0;
  R.currentItem = record;
  return Classify(R);
}

// A number the user typed is read again at every run of its line. An
// integer written exactly as it prints (digits, a minus sign at most, no
// leading zero) becomes an integer word in place: the node keeps its size,
// every reading of it answers the same, and later runs skip the parsing.
void CacheInteger(Interp& L, Node prefixed) {
  Node ref = At<PrefixedWord>(L, prefixed)->ref;
  if (ref == kNil || TagOf(L, ref) != Tag::Word) return;
  auto* w = At<WordNode>(L, ref);
  if (w->subtype != kTextWord || w->capacity < 4 || w->length == 0 || w->length > 11) return;
  const auto* c = reinterpret_cast<const char*>(w->Data());
  std::size_t i = c[0] == '-' ? 1 : 0;
  std::size_t digits = w->length - i;
  if (digits == 0 || (c[i] == '0' && (digits > 1 || i == 1))) return;
  std::int64_t v = 0;
  for (; i < w->length; ++i) {
    if (c[i] < '0' || c[i] > '9') return;
    v = v * 10 + (c[i] - '0');
  }
  if (c[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return;
  auto n = static_cast<std::int32_t>(v);
  w->subtype = kLongWord;
  w->length = 4;
  std::memcpy(w->Data(), &n, 4);
}

// Fetches and classifies the next item of the line.
bool NextItem(Run& R) {
  Interp& L = R.L;
  R.currentItem = kNil;
  R.itemInputs = 0;
  R.itemClass = 0;
  Node e = kNil;
  if (R.linePosition != kNil) e = At<ListNode>(L, R.linePosition)->first;
  if (e == kNil) return LineBoundary(R);
  R.itemCode = kCodeValue;
  switch (TagOf(L, e)) {
    case Tag::Record:
      return ProcedureWord(R, e, e);
    case Tag::Prefixed: {
      auto* p = At<PrefixedWord>(L, e);
      if (p->prefix == '"') return QuotedWord(R, e);
      if (p->prefix == ':') return ColonWord(R, e);
      break;
    }
    case Tag::Word:
      break;
    default:
      R.currentItem = e;
      return Classify(R);
  }
  if (IsPicture(L, e) || IsNumberText(L, e)) {
    if (TagOf(L, e) == Tag::Prefixed) CacheInteger(L, e);
    R.currentItem = e;
    return Classify(R);
  }
  switch (FirstChar(L, e)) {
    case ';':
      R.linePosition = kNil;
      return LineBoundary(R);
    case '"':
      return QuotedWord(R, e);
    case ':':
      return ColonWord(R, e);
    default:
      return ProcedureWord(R, e, kNil);
  }
}

// ---- opening and completing frames ----

Step Open(Run& R) {
  Interp& L = R.L;
  switch (R.itemClass) {
    case kClassEndOfExpression:
      return Step::Fetch;
    case kClassCloseParen: {
      auto* top = TopFrame(L);
      if (top->code != kCodeOpenParen) {
        SetError(L, 8);
        return Step::Error;
      }
      int n = InputsOf(top);
      PopFrame(L);
      if (n > 1) {
        SetError(L, 1, PopValue(L));
        return Step::Error;
      }
      if (n == 1) HandIn(TopFrame(L));
      return Step::Fetch;
    }
    case kClassProcedure:
    case kClassAbsorbing:
    case kClassComplete:
    case kClassUnary: {
      bool extra = TagOf(L, R.currentItem) == Tag::Record &&
                   (At<WordRecord>(L, R.currentItem)->flags & kFlagExtraInputs) != 0;
      if (extra && TopFrame(L)->code == kCodeOpenParen) R.prevClass = R.itemClass = kClassCollecting;
      PushFrame(L, R.itemCode, R.itemClass, R.itemInputs, 0, R.currentItem);
      TopFrame(L)->savedClass = extra ? kClassCollecting : kClassProcedure;
      return Step::Fetch;
    }
    case kClassControl:
      PushFrame(L, kCodeNextLine, kControlKind, 0, 0, R.currentItem);
      return Step::Fetch;
    case kClassOpenParen: {
      auto* top = TopFrame(L);
      std::uint8_t inputs = WantsValue(top) ? 1 : 0;
      Node operand = kNil;
      if (!IsControlFrame(top)) operand = top->operand;
      PushFrame(L, kCodeOpenParen, kClassOpenParen, inputs, 0, operand);
      return Step::Fetch;
    }
    default: {
      // An infix operator: the top frame's last value becomes its first input.
      auto* top = TopFrame(L);
      if (top->givenAfter == 0) {
        PushFrame(L, R.itemCode, R.itemClass, R.itemInputs, 0, R.currentItem);
        TopFrame(L)->savedClass = kClassProcedure;
        SetError(L, 7);
        return Step::Error;
      }
      --top->givenAfter;
      PushFrame(L, R.itemCode, R.itemClass, R.itemInputs, 1, R.currentItem);
      TopFrame(L)->savedClass = kClassProcedure;
      return Step::Fetch;
    }
  }
}

Step EndOfLine(Run& R) {
  Interp& L = R.L;
  if (!Poll(R)) return Step::Error;
  if (TopFrame(L)->givenAfter != 0) {
    SetError(L, 1, PopValue(L));
    return Step::Error;
  }
  PopFrame(L);
  return Step::Fetch;
}

Step EndOfRun(Run& R) {
  Interp& L = R.L;
  if (TopFrame(L)->givenAfter != 0) {
    SetError(L, 1, PopValue(L));
    return Step::Error;
  }
  R.mode = kRunEnded;
  return Step::Finish;
}

Step Complete(Run& R) {
  switch (TopFrame(R.L)->code) {
    case kCodeUserProcedure:
      return CallUserProcedure(R);
    case kCodeBottomFrame:
      return EndOfRun(R);
    case kCodeNextLine:
      return EndOfLine(R);
    case kCodeLoopFrame:
      return LoopIteration(R);
    case kCodeWaitFrame:
      return WaitIteration(R);
    case kCodeAskFrame:
      return AskIteration(R);
    case kCodeRunFrame:
      return RunFrameIteration(R);
    case kCodeProcedureFrame:
    case kCodeBlockFrame:
    case kCodeCatchFrame:
      return EndControlFrame(R);
    case kCodeEdit:
    case kCodeDebug:
    case kCodeAsk:
    case kCodeEach:
    case kCodeRun: case kCodeRepeat: case kCodeRepcount: case kCodeOutput: case kCodeLocal:
    case kCodeIffalse: case kCodeIftrue: case kCodeStop: case kCodeCatch: case kCodeThrow:
    case kCodeError: case kCodeMakeerror: case kCodeWaituntil: case kCodeIf: case kCodeTest:
    case kCodeWhile: case kCodeFor: case kCodeForeach: case kCodeCase:
    case kCodeApply: case kCodeMap: case kCodeFilter: case kCodeGenerate:
    case kCodeDotPrimitives: case kCodeLet:
      return CompleteSpecialForm(R);
    default:
      return CallPrimitive(R);
  }
}

// The datum of a precedence error: the current item's name, or the item.
Node PrecedenceDatum(Run& R) {
  if (R.currentItem != kNil && TagOf(R.L, R.currentItem) == Tag::Record)
    return At<WordRecord>(R.L, R.currentItem)->name;
  return R.currentItem;
}

// Whether the parse loop, after an item of this class, waits for an operand
// or an instruction: the places where a compiled expression may start.
bool ExpectsOperand(std::uint8_t prevClass) {
  switch (prevClass) {
    case kClassComparison: case kClassAdditive: case kClassUnary: case kClassMultiplicative:
    case kClassOpenParen: case kClassProcedure: case kClassAbsorbing: case kClassCollecting:
    case kClassEndOfExpression: case kClassControl:
      return true;
    default:
      return false;
  }
}

void RunSteps(Run& R, Step s) {
  Interp& L = R.L;
  const bool fast = L.eval.fastPath;
  for (;;) {
    switch (s) {
      case Step::Fetch:
        if (fast && ExpectsOperand(R.prevClass) && L.errors.code == 0 && TryFastPath(R)) continue;
        if (L.errors.code != 0 || !NextItem(R)) {
          s = Step::Error;
          continue;
        }
        if (R.itemCode == kCodeValue) {
          PushValue(L, R.currentItem);
          HandIn(TopFrame(L));
          continue;
        }
        if (R.itemCode == kCodeEndOfExpression && !CloseFrameInputs(R)) {
          s = Step::Error;
          continue;
        }
        [[fallthrough]];
      case Step::Reexamine: {
        if (L.errors.code != 0) {
          s = Step::Error;
          continue;
        }
        auto* top = TopFrame(L);
        std::uint8_t p = PrecedenceActionOf(top->kind, R.itemClass);
        if (p == kComplete) {
          s = Complete(R);
        } else if (p == kOpen) {
          s = Open(R);
        } else {
          SetError(L, PrecedenceErrorWord(p), PrecedenceDatum(R));
          s = Step::Error;
        }
        continue;
      }
      case Step::Error:
        s = ErrorPath(R);
        continue;
      case Step::Finish:
        return;
    }
  }
}

// Registers the outer stacks as chain roots for the run's lifetime.
class StackRoots {
 public:
  StackRoots(Interp& L, Node& values, Node& frames) : L_(L) {
    PushTempSt(L, values);
    PushTempOp(L, frames);
  }
  ~StackRoots() {
    PopTempSt(L_, 1);
    PopTempOp(L_, 1);
  }
  StackRoots(const StackRoots&) = delete;
  StackRoots& operator=(const StackRoots&) = delete;

 private:
  Interp& L_;
};

void EvalLoop(Interp& L, int mode, Node lines) {
  Node outerValues = L.stacks.values;
  Node outerFrames = L.stacks.frames;
  std::int32_t outerDepth = L.stacks.procedureDepth;
  StackRoots stackRoots(L, outerValues, outerFrames);
  Run R(L);
  Rooted roots(L, R.currentItem, R.linePosition, R.pendingLines, lines);
  CatchFrameGuard guard(L);
  R.mode = mode;
  R.pendingLines = lines;
  R.prevClass = kClassEndOfLine;
  // Procedures of an outer run are not this run's: a tail call never reaches
  // through the bottom frame, and local at this run's top level is an error.
  L.stacks.procedureDepth = 0;
  try {
    if (mode == kRunTopLevel) {
      PushFrame(L, kCodeBottomFrame, kControlKind, 0, 0, kNil);
      PushFrame(L, kCodeCatch, kClassProcedure, 0, 0, kNil);
      ControlFrame c;
      c.code = kCodeCatchFrame;
      c.kind = kControlKind;
      c.state = L.dict.toplevelWord;
      c.savedValues = L.stacks.values;
      c.savedPrevClass = kClassControl;
      c.savedCode = kCodeEndOfLine;
      c.savedClass = kClassEndOfLine;
      PushControlFrame(L, c);
    }
    R.rootCount = L.roots.temp.size();
  } catch (const LogoResume&) {
    // No memory for the run's own frames: the run fails before it starts.
    R.mode = kRunFailed;
  }
  if (R.mode != kRunFailed) {
    Step s = Step::Fetch;
    for (;;) {
      try {
        RunSteps(R, s);
        break;
      } catch (const LogoResume&) {
        // A deep failure (out of memory, a floating-point fault, a name
        // error) resumes here with its error set; the guards of the code it
        // left have put their roots back.
        if (L.errors.code == 0) SetError(L, kErrOutOfMemory);
        s = Step::Error;
      }
    }
  }
  SetValueTop(L, outerValues);
  SetFrameTop(L, outerFrames);
  L.stacks.procedureDepth = outerDepth;
  // When the outermost run is over no frame can use a template procedure
  // or prefer primitives, whatever road the run took.
  if (outerFrames == kNil) {
    if (L.eval.templateCounter != 0) ResetTemplateProcedures(L);
    if (L.eval.primitivesFirstDepth != 0) NoteMeaningsChanged(L);
    L.eval.primitivesFirstDepth = 0;
  }
}

}  // namespace

void RunInstructionList(Interp& L, int mode, Node list) {
  if (IsEmptyList(L, list)) return;
  if (!IsList(L, list)) {
    SetError(L, kErrNotAList, list);
    L.errors.name = NameOfCode(L, kCodeRun, PrimitiveLanguage(L));
    return;
  }
  Node lines = Cons(L, list, kNil);
  EvalLoop(L, mode, lines);
}

}  // namespace kestrawn::core
