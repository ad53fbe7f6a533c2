// The data unit's dispatcher, and the system primitives: systemmetrics,
// clipboard and the memory primitives.
#include "core/data/DataDispatch.h"

#include <string>

#include "core/Interp.h"
#include "core/data/Arithmetic.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/heap/Allocator.h"
#include "core/heap/Collector.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/library/DatePrimitives.h"
#include "core/library/MathPrimitives.h"
#include "core/library/WordListPrimitives.h"
#include "core/sound/Music.h"
#include "core/sound/SoundPrimitives.h"
#include "core/text/StringUtil.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// Carries out a primitive code on inputs the caller has pushed on the value stack. The entry point
// hands the code to an inner switch that first tries the quick integer route, then the primitives
// with a fixed number of inputs, then the routines that pop for themselves. Nil can mean either no
// value or a failure, so failures travel through the shared error state. On the way out the entry
// point adds the failing primitive to an error that names none yet.
constexpr std::uint16_t kErrBadSystemMetric = 0x0B02;
constexpr std::size_t kClipboardNameMax = 128;

// A number is looked up as a metric and any other word as one of three names. A fractional number
// such as 2.5 passes the parse but not the integer test, matches no name and ends in the error.
Node SystemMetrics(Interp& L, Node v) {
  if (!IsNonEmptyWord(L, v) || IsPicture(L, v)) {
    SetError(L, kErrBadSystemMetric, v);
    return kNil;
  }
  NumberRecord r;
  if (ParseNumber(L, v, r) && r.IsInteger()) {
    MetricsService* metrics = L.host.Metrics();
    // Only the low 16 bits of the number select the metric, so 65537 asks for metric 1. Without a
    // metrics service the answer is 0.
    std::int32_t metric = metrics ? metrics->SystemMetric(static_cast<std::uint16_t>(r.IntegerValue())) : 0;
    // The cut to 16 unsigned bits keeps the answer from being negative: a metric of -1 is given as
    // 65535.
    return LongintWord(L, static_cast<std::uint16_t>(metric));
  }
  std::string name = UpCaseText(WordText(L, v));
  // Without a screen a character is one cell of the text device, and there
  // is no bar.
  CharSize cell;
  if (MetricsService* metrics = L.host.Metrics()) cell = metrics->FixedFontCharSize();
  if (name == "CXFONT") return LongintWord(L, cell.width);
  if (name == "CYFONT") return LongintWord(L, cell.height);
  if (name == "CYSPEEDBAR") {
    WindowService* windows = L.host.Windows();
    return LongintWord(L, windows ? windows->ButtonBarHeight() : 0);
  }
  SetError(L, kErrBadSystemMetric, v);
  return kNil;
}

// A missing service and a service that gives no format list both answer the empty list, without an
// error.
Node Clipboard(Interp& L) {
  ClipboardService* clipboard = L.host.Clipboard();
  std::optional<std::vector<ClipboardFormat>> formats;
  if (clipboard) formats = clipboard->ClipboardFormats();
  if (!formats) return L.emptyList;
  ListBuilder b(L);
  for (const ClipboardFormat& f : *formats) {
    // A format without a name is listed by its number, so the answer can mix numbers and words.
    // Longer names are cut to their first 128 characters.
    if (f.name.empty()) b.Add(LongintWord(L, static_cast<std::int32_t>(f.number)));
    else b.Add(MakeTextWord(L, f.name.substr(0, kClipboardNameMax)));
  }
  return b.FinishOrEmpty();
}

// A code whose routine lives in a unit this program does not carry.
Node NotAvailable(Interp& L, std::uint16_t code, std::uint8_t given) {
  // The inputs are taken off even though nothing is done with them, so the value stack is left as
  // after a call that ran.
  DropValues(L, given);
  SetError(L, kErrNotAvailable, EntryOfCode(L, code, PrimitiveLanguage(L)));
  return kNil;
}

// The fixed-input primitives of this file, their inputs popped here and
// passed in source order.
Node FixedInputs(Interp& L, std::uint16_t code, bool& handled) {
  // Nil is also a proper answer here, so this flag alone tells the caller whether the code was
  // dealt with. When it is cleared nothing has been popped, and the inputs are still there for the
  // next routine.
  handled = true;
  Node in[2] = {kNil, kNil};
  // Once popped, the inputs are no longer held by the value stack; these rooted slots keep them
  // known to the collector while the operation runs.
  Rooted roots(L, in[0], in[1]);
  switch (code) {
    case kCodeQuotient:
    case kCodeDivideSign:
      // The last input lies on top. For 7 / 2 the 2 is popped first into in[1], then the 7 into
      // in[0], which restores source order.
      in[1] = PopValue(L);
      in[0] = PopValue(L);
      return Quotient(L, in[0], in[1]);
    case kCodeNot:
      in[0] = PopValue(L);
      return NotOf(L, in[0]);
    case kCodeUnaryMinus:
      in[0] = PopValue(L);
      return Negate(L, in[0]);
    case kCodeUnaryPlus:
      in[0] = PopValue(L);
      return UnaryPlus(L, in[0]);
    case kCodeSystemmetrics:
      in[0] = PopValue(L);
      return SystemMetrics(L, in[0]);
    default:
      handled = false;
      return kNil;
  }
}

Node Carry(Interp& L, std::uint16_t code, std::uint8_t given) {
  // The shortcut pops both inputs only when it answers. On nil they are untouched, so the general
  // routines below can start afresh with the same stack.
  if (given == 2) {
    Node answer = IntegerShortcut(L, code);
    if (answer != kNil) return answer;
  }
  bool handled = false;
  Node result = FixedInputs(L, code, handled);
  if (handled) return result;
  switch (code) {
    case kCodeSentence: return SentenceFromStack(L, given);
    case kCodeList: return MakeListFromStack(L, given);
    case kCodeAnd: return AndFromStack(L, given);
    case kCodeOr: return OrFromStack(L, given);
    case kCodeLessP: return CompareFromStack(L, given, Relation::Less);
    case kCodeGreaterP: return CompareFromStack(L, given, Relation::Greater);
    case kCodeEqualP: return EqualFromStack(L, given, false);
    case kCodeProduct: return ProductFromStack(L, given);
    case kCodeSum: return SumFromStack(L, given);
    case kCodeDifference: return DifferenceOfTop(L);
    case kCodeDiv: return DivFromStack(L);
    case kCodeMod: return ModFromStack(L);
    // The infix signs have exactly two operands, so they pass 2 where the named forms, such as
    // sum, pass the count they were given.
    case kCodePlusSign: return SumFromStack(L, 2);
    case kCodeMinusSign: return DifferenceOfTop(L);
    case kCodeTimesSign: return ProductFromStack(L, 2);
    case kCodeLessSign: return CompareFromStack(L, 2, Relation::Less);
    case kCodeGreaterSign: return CompareFromStack(L, 2, Relation::Greater);
    case kCodeLessEqualSign: return CompareFromStack(L, 2, Relation::LessOrEqual);
    case kCodeGreaterEqualSign: return CompareFromStack(L, 2, Relation::GreaterOrEqual);
    case kCodeNotEqualSign: return EqualFromStack(L, 2, true);
    case kCodeEqualSign: return EqualFromStack(L, 2, false);
    case kCodeDotMem:
      MemoryDump(L);
      return kNil;
    case kCodeDotPutmem:
      return kNil;
    case kCodeDotCleanmem:
      BigClean(L);
      return kNil;
    case kCodeClipboard:
      return Clipboard(L);
    case kCodeFirst: case kCodeLast: case kCodeButfirst: case kCodeButlast: case kCodeWord:
    case kCodeAscii: case kCodeChar: case kCodeEmptyP: case kCodeItem: case kCodeListP:
    case kCodeFput: case kCodeLput: case kCodeMemberP: case kCodeNumberP: case kCodeWordP:
    case kCodeCount: case kCodeReplace: case kCodeMember: case kCodeButmember:
    case kCodeFrommember: case kCodePick: case kCodeShuffle: case kCodeDotReverse:
      return WordListPrimitive(L, code, given);
    case kCodeInt: case kCodeRandom: case kCodeRandomize: case kCodeAbs: case kCodeArctan:
    case kCodeCos: case kCodeRound: case kCodeSin: case kCodeLn: case kCodeExp: case kCodeSqrt:
    case kCodeTan:
      return MathPrimitive(L, code, given);
    case kCodeTime: case kCodeTimeword: case kCodeDate: case kCodeDateword:
      return DatePrimitive(L, code, given);
    // The image primitive belongs to the turtle world.
    case kCodeImage:
      // The turtle world is optional, so the pointer is tested before the call; without it the
      // primitive fails as not available and its inputs are dropped.
      if (L.eval.turtleWorld == nullptr) return NotAvailable(L, code, given);
      return L.eval.turtleWorld->ImagePrimitive(L, given);
    case kCodeSound: case kCodeWait: case kCodePlay: case kCodePlaywave:
      return SoundPrimitive(L, code, given);
    default:
      PrintText(L, "??????");
      NewLine(L);
      return kNil;
  }
}

}  // namespace

// Gives the same failure as having no turtle world at all, inputs dropped included.
Node TurtleWorldHooks::ImagePrimitive(Interp& L, std::uint8_t given) { return NotAvailable(L, kCodeImage, given); }

Node DataDispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  Node result = Carry(L, code, given);
  // A primitive already recorded is kept, so an error that an inner operation has put under its
  // own name is not renamed by the outer one.
  if (L.errors.code != 0 && L.errors.primitive == 0) {
    // The errors of / are reported under quotient.
    L.errors.primitive = code == kCodeDivideSign ? static_cast<std::uint16_t>(kCodeQuotient) : code;
  }
  return result;
}

void RegisterDataUnit(Interp& L) {
  RegisterDispatcher(L, Unit::Data, &DataDispatch);
  // The hook is set only when empty, so one installed earlier stays in force and registering again
  // changes nothing here.
  if (!L.workspace.hooks.resetMusic) L.workspace.hooks.resetMusic = [](Interp& I) { ResetMusic(I); };
}

}  // namespace kestrawn::core
