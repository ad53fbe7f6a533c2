// Procedure definitions: define, the "to" reader and text.
#include "core/workspace/Definitions.h"

#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/reader/Reader.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

// Turns a name and a list into a procedure stored in the name's word record. The define value and
// the "to" reader both end in Define, which checks the list and then writes the record;
// ReadDefinition first collects title and body lines into the same list shape that define
// receives. Failures travel through the error state in the interpreter: a function that finds one
// set stops, and ReadDefinition either reports it or leaves it to its caller. Nodes that must
// outlive an allocation are held in Rooted variables.
constexpr std::uint16_t kErrBadNameText = 42;
constexpr std::uint16_t kErrProtected = 11;
constexpr std::uint16_t kErrInputsDiffer = 13;
constexpr std::uint16_t kErrTooManyParameters = 23;
constexpr std::uint16_t kErrAlreadyDefined = 24;
constexpr std::uint16_t kErrRedefineRunning = 0x081D;
constexpr std::uint16_t kErrUnbalancedBracket = 44;
constexpr std::uint16_t kErrNoNameGiven = 7;
constexpr std::uint16_t kTextDefined = 402;
constexpr std::size_t kMaxParameters = 255;

// What a parameter list gives a procedure: its input count and whether it
// collects its inputs into one list.
struct Parameters {
  std::uint32_t count = 0;
  bool collecting = false;
};

// Checks the elements of a parameter list, ending before [stop] (kNil: the
// whole list). The collecting form is one name followed by a list [n] or [].
// False with the error set when an element is wrong; [text] is the datum of
// a malformed collecting list.
bool CheckParameters(Interp& L, Node params, Node stop, Node text, Parameters& out) {
  out = Parameters{};
  std::uint32_t position = 0;
  for (Node n = params; n != stop && n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) {
    ++position;
    Node element = At<ListNode>(L, n)->first;
    Node next = At<ListNode>(L, n)->rest;
    // The list must be the last element before the stop. [args [2]] gives count 2 and collecting,
    // and [args []] gives count 0 and collecting; a list in another position goes to CheckName
    // like a name.
    if (position == 2 && IsList(L, element) && (next == stop || next == kNil)) {
      out.collecting = true;
      if (IsEmptyList(L, element)) {
        out.count = 0;
        return true;
      }
      if (At<ListNode>(L, element)->rest != kNil) {
        SetError(L, kErrBadForOrLet, text);
        return false;
      }
      // The number comes back by value and a failure through the error state, so the state is
      // tested before the number is used.
      std::int32_t n2 = IntegerInRange(L, At<ListNode>(L, element)->first, 0, 255);
      if (L.errors.code != 0) return false;
      out.count = static_cast<std::uint32_t>(n2);
      return true;
    }
    if (CheckName(L, element)) return false;
    out.count = position;
  }
  return true;
}

Node NameWordOfText(Interp& L, Node record) { return At<WordRecord>(L, record)->name; }

// Reads body lines up to the end line, newest first into [body] (both
// arguments are the caller's roots). With [reportErrors] an unbalanced
// bracket is reported and the line kept; any other error ends the body.
void ReadBody(Interp& L, Node& body, Node& line, bool reportErrors) {
  for (;;) {
    line = ReadLine(L);
    if (L.errors.code != 0) {
      // Only the low byte of the code is compared, so 0x052C counts as 44 (0x2C) just as 0x002C
      // does.
      if ((L.errors.code & 0xFF) != kErrUnbalancedBracket || !reportErrors) return;
      ReportError(L);
    }
    // Empty lines are dropped here and do not become part of the procedure's text.
    if (IsEmptyList(L, line)) continue;
    Node head = At<ListNode>(L, line)->first;
    // The end line is recognised by the code in the word's record, not by its spelling, and only
    // when that word comes first on the line.
    Node entry = IsWord(L, head) ? LookupWord(L, head) : kNil;
    if (entry != kNil && At<WordRecord>(L, entry)->code == kCodeEnd) return;
    // Adding at the front needs no walk to the tail; ReadDefinition reverses the list when the
    // body is complete.
    body = Cons(L, line, body);
  }
}

}  // namespace

bool IsProtectedName(const Interp& L, Node record) {
  // A name without a record belongs to no primitive or procedure yet, so it is free to define.
  if (record == kNil) return false;
  const auto* r = At<WordRecord>(L, record);
  if (r->code == kCodeTo || r->code == kCodeEnd || r->code == kCodeDotPrimitives) return true;
  if ((r->flags & kFlagSecret) != 0) return true;
  // A primitive that already has a user procedure passes this test even while the option forbids
  // redefinition.
  return r->code != 0 && r->definition == kNil && !L.workspace.options.allowRedefinition;
}

Node StripColons(Interp& L, Node params) {
  if (params == kNil || IsEmptyList(L, params)) return EmptyListNode(L);
  Node n = params;
  Node element = kNil;
  // Both are rooted because making the plain word and adding to the builder can allocate while the
  // source list is still being walked.
  Rooted r(L, n, element);
  // The builder makes the nodes last, so the new list points only at older
  // nodes.
  ListBuilder out(L);
  for (; n != kNil; n = At<ListNode>(L, n)->rest) {
    element = At<ListNode>(L, n)->first;
    std::uint8_t layout = At<ListNode>(L, n)->layout;
    // The elements [:a :b [2]] become [a b [2]]: the list of the collecting form is no word and
    // passes unchanged, and each element keeps its layout byte.
    if (IsWord(L, element) && FirstChar(L, element) == ':') element = StripPrefix(L, element);
    out.Add(element, layout);
  }
  return out.FinishOrEmpty();
}

Node Define(Interp& L, std::string_view nameText, Node text) {
  std::string name(nameText);
  Rooted r(L, text);
  if (CheckNameText(L, name)) return kNil;
  if (L.errors.code != 0) return kNil;
  // The Check functions answer true when the check fails, so the first failure ends the chain.
  if (CheckList(L, text) || CheckNonEmpty(L, text)) return kNil;
  Node params = At<ListNode>(L, text)->first;
  if (!IsList(L, params)) {
    SetError(L, kErrBadForOrLet, text);
    return kNil;
  }
  Parameters p;
  if (!CheckParameters(L, params, kNil, text, p)) return kNil;
  // The first element was the parameter list; each element after it is a body line and must be a
  // list too.
  for (Node n = At<ListNode>(L, text)->rest; n != kNil; n = At<ListNode>(L, n)->rest) {
    if (!IsList(L, At<ListNode>(L, n)->first)) {
      SetError(L, kErrBadForOrLet, text);
      return kNil;
    }
  }
  Node record = InternWord(L, name);
  Node datum = NameWordOfText(L, record);
  if (p.count > kMaxParameters) {
    SetError(L, kErrTooManyParameters, datum);
    return kNil;
  }
  auto* w = At<WordRecord>(L, record);
  if (IsProtectedName(L, record)) {
    SetError(L, kErrProtected, datum);
    return kNil;
  }
  bool collectingFlag = (w->flags & kFlagExtraInputs) != 0;
  // A word with a primitive code keeps its calling form: if it takes 2 inputs, [[a b] ...] is
  // accepted and [[a] ...] refused, and a collecting primitive needs a collecting parameter list.
  if (w->code != 0 && (w->inputs != p.count || collectingFlag != p.collecting)) {
    SetError(L, kErrInputsDiffer, datum);
    return kNil;
  }
  if (IsProcedureRunning(L, record)) {
    SetError(L, kErrRedefineRunning, datum);
    return kNil;
  }
  w = At<WordRecord>(L, record);
  bool secret = (w->flags & kFlagSecret) != 0;
  // The narrowing loses nothing, because a count above 255 was refused earlier.
  w->inputs = static_cast<std::uint8_t>(p.count);
  // This reads the old definition, so it must come before the new one is stored. A name without a
  // definition whose change mark is already set is noted as changed, not as new.
  if ((w->definition == kNil && (w->change & kProcedureChanged) == 0) || secret)
    NoteAppeared(L, record, Thing::Procedure);
  else
    NoteChanged(L, record, Thing::Procedure);
  // The record is fetched again because a pointer from At does not survive a move of the node.
  w = At<WordRecord>(L, record);
  w->definition = text;
  NoteMeaningsChanged(L);
  // The flag is written both ways, so a procedure that goes from collecting to plain parameters
  // does not keep the old form.
  if (p.collecting) w->flags |= kFlagExtraInputs;
  else w->flags &= static_cast<std::uint8_t>(~kFlagExtraInputs);
  w->flags &= static_cast<std::uint8_t>(~kFlagSecret);
  return record;
}

void DefineValue(Interp& L, Node name, Node text) {
  if (CheckWord(L, name) || CheckNotPicture(L, name)) return;
  Define(L, WordText(L, name), text);
}

Node ProcedureText(Interp& L, Node name) {
  Node record = ws::LookupName(L, name);
  if (L.errors.code != 0) return kNil;
  if (record == kNil) return EmptyListNode(L);
  const auto* r = At<WordRecord>(L, record);
  if (r->definition == kNil || (r->flags & kFlagSecret) != 0) return EmptyListNode(L);
  // This is the stored list itself, so changing it in place would change the procedure.
  return r->definition;
}

void ws::AnnounceDefinition(Interp& L, std::string_view name) {
  std::string text = MessageText(L, kTextDefined - 400);
  // The name replaces the first "%" of the message; a message without one gets the name at its
  // end.
  std::size_t percent = text.find('%');
  if (percent == std::string::npos) text += name;
  else text.replace(percent, 1, name);
  PrintText(L, text);
  NewLine(L);
}

void ReadDefinition(Interp& L, Node titleRest, bool reportErrors) {
  // Both answers are taken now, because fail() clears loadOpen.
  bool atCommandLine = !L.loadOpen;
  bool announce = atCommandLine ? !L.workspace.startingUp : L.workspace.announceDefinitions;
  Node nameWord = kNil;
  Node params = kNil;
  Node body = kNil;
  Node line = kNil;
  Rooted roots(L, titleRest, nameWord, params, body, line);
  // Errors found while title and body are read carry the word "to"; the name changes to that of
  // define just before Define runs.
  L.errors.name = ToKeyword(L);

  // Without reportErrors the error state stays set for the caller to deal with.
  auto fail = [&] {
    if (!reportErrors) return;
    L.loadOpen = false;
    ReportError(L);
  };

  if (titleRest == kNil || IsEmptyList(L, titleRest)) {
    SetError(L, kErrNoNameGiven, EmptyListNode(L));
    fail();
    return;
  }
  nameWord = At<ListNode>(L, titleRest)->first;
  if (CheckWord(L, nameWord) || CheckNotPicture(L, nameWord)) {
    fail();
    return;
  }
  std::string name = WordText(L, nameWord);
  if (CheckNameText(L, name)) {
    fail();
    return;
  }
  Node record = FindWordByName(L, name);
  // Only the command line refuses a name that has a procedure; while a file is loading, the new
  // definition replaces the old one.
  if (atCommandLine && record != kNil && At<WordRecord>(L, record)->definition != kNil) {
    SetError(L, kErrAlreadyDefined, NameWordOfText(L, record));
    fail();
    return;
  }
  // Define makes this check again, but only after the whole body has been read; here a refusal
  // comes before the first body line.
  if (IsProtectedName(L, record)) {
    SetError(L, kErrProtected, NameWordOfText(L, record));
    fail();
    return;
  }
  // The primitive's properties are copied into plain values, so the comparison further down does
  // not depend on the record's address.
  bool primitive = record != kNil && At<WordRecord>(L, record)->code != 0;
  std::uint8_t primitiveInputs = primitive ? At<WordRecord>(L, record)->inputs : 0;
  bool primitiveCollects = primitive && (At<WordRecord>(L, record)->flags & kFlagExtraInputs) != 0;

  // The parameters end at a word that begins with ";": the rest of the
  // title line is a comment.
  Node stop = At<ListNode>(L, titleRest)->rest;
  // This counts the elements of the title, which differs from p.count in the collecting form: for
  // "to f :args [5]" it is 2 while p.count becomes 5.
  std::uint32_t count = 0;
  while (stop != kNil) {
    Node element = At<ListNode>(L, stop)->first;
    if (IsWord(L, element) && FirstChar(L, element) == ';') break;
    ++count;
    stop = At<ListNode>(L, stop)->rest;
  }
  Node first = At<ListNode>(L, titleRest)->rest;
  Parameters p;
  if (!CheckParameters(L, first, stop, titleRest, p)) {
    fail();
    return;
  }
  if (count > kMaxParameters) {
    SetError(L, kErrTooManyParameters, nameWord);
    fail();
    return;
  }
  // The copy stops after count elements and so leaves out a trailing comment; p.count would be the
  // wrong length for the collecting form.
  params = count == 0 ? EmptyListNode(L) : StripColons(L, CopyFirstN(L, At<ListNode>(L, titleRest)->rest, count));
  if (primitive && (primitiveInputs != p.count || primitiveCollects != p.collecting)) {
    SetError(L, kErrInputsDiffer, nameWord);
    fail();
    return;
  }

  // The reader takes body lines while this is set; it is cleared on every
  // road out, a resume included.
  struct InsideDefinition {
    explicit InsideDefinition(Interp& interp) : L(interp) { L.io.reader.load.insideDefinition = true; }
    ~InsideDefinition() { L.io.reader.load.insideDefinition = false; }
    Interp& L;
  };
  {
    // The inner block clears the flag before the error handling and Define below run.
    InsideDefinition inside(L);
    ReadBody(L, body, line, reportErrors);
  }

  if (L.errors.code != 0) {
    // The console's input ended inside the definition: the program ends
    // at the next read, with nothing to report.
    if (ConsoleInputEnded(L)) {
      ClearErrorState(L);
      return;
    }
    fail();
    return;
  }
  // The lines were gathered newest first. After the reversal, Cons puts the parameters in front:
  // [[x y] line1 line2].
  body = ReverseList(L, body);
  Node text = Cons(L, params, body);
  L.errors.name = NameOfCode(L, kCodeDefine, PrimitiveLanguage(L));
  if (Define(L, name, text) == kNil) {
    fail();
    return;
  }
  if (announce) ws::AnnounceDefinition(L, name);
}

}  // namespace kestrawn::core
