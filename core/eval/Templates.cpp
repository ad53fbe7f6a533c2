// Template procedures and the instruction lists of apply, map, filter and
// generate.
#include "core/eval/Templates.h"

#include <cstring>
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// The count ends up in the record's one-byte input field, so 255 is the largest that fits.
constexpr std::size_t kMaxParameters = 255;

bool IsListNode(const Interp& L, Node v) { return v != kNil && TagOf(L, v) == Tag::List; }

// The record of template procedure `number` (from 1), made on first use.
// Records never move, so the pool is a plain vector.
Node TemplateRecord(Interp& L, std::int32_t number) {
  // Number n lives at index n - 1. The pool only grows: a record whose template was erased stays
  // in its slot and is handed out again under the same number, so asking for number 3 with one
  // record in the pool makes internal.proc2 and internal.proc3.
  auto& pool = L.eval.templateRecords;
  while (pool.size() < static_cast<std::size_t>(number)) {
    Node record = NewWordRecord(L);
    Node name = MakeTextWord(L, "internal.proc" + std::to_string(pool.size() + 1));
    At<WordRecord>(L, record)->name = name;
    pool.push_back(record);
  }
  return pool[static_cast<std::size_t>(number - 1)];
}

void EraseTemplate(Interp& L, std::int32_t number) {
  auto& pool = L.eval.templateRecords;
  // Zero stands for "no template was made", which lets callers pass both halves of a packed number
  // without testing them first.
  if (number <= 0 || static_cast<std::size_t>(number) > pool.size()) return;
  auto* r = At<WordRecord>(L, pool[static_cast<std::size_t>(number - 1)]);
  r->definition = kNil;
  r->inputs = 0;
  r->flags = 0;
  NoteMeaningsChanged(L);
  // The numbers are a stack; one erased out of turn is given back when the
  // ones above it go, so the counter never drifts.
  std::int32_t& counter = L.eval.templateCounter;
  // With templates 1 to 3 live, erasing 2 leaves the counter at 3, because 3 still has a
  // definition; erasing 3 afterwards moves it past both, down to 1.
  while (counter > 0 && At<WordRecord>(L, pool[static_cast<std::size_t>(counter - 1)])->definition == kNil)
    --counter;
}

// Checks a complete definition [[parameters] line ...] as the definition
// of a procedure is checked; the input count and the collecting flag.
bool CheckDefinition(Interp& L, Node text, std::uint8_t& inputs, bool& collecting) {
  Node params = ListFirst(L, text);
  std::size_t count = 0;
  collecting = false;
  // A nil first element marks the end of the items, so an empty parameter list leaves the count at
  // 0.
  for (Node c = IsListNode(L, params) ? params : kNil; c != kNil; c = At<ListNode>(L, c)->rest) {
    Node p = At<ListNode>(L, c)->first;
    if (p == kNil) break;
    if (TagOf(L, p) == Tag::List) {
      // The collecting form: one name, then [n] or [] as the last element.
      if (count != 1 || At<ListNode>(L, c)->rest != kNil || ListLength(L, p) > 1) {
        SetError(L, kErrBadForOrLet, text);
        return false;
      }
      std::int32_t n = 0;
      if (!IsEmptyList(L, p)) {
        n = IntegerInRange(L, ListFirst(L, p), 0, 255);
        if (L.errors.code != 0) return false;
      }
      // The bracketed number replaces the count of names: [args [2]] gives 2 inputs and [args []]
      // gives 0. Either way the flag lets the procedure take more when it is called in
      // parentheses.
      collecting = true;
      count = static_cast<std::size_t>(n);
      break;
    }
    // CheckName answers true when it rejects the name, hence the inverted look of this test.
    if (CheckName(L, p)) return false;
    ++count;
  }
  // This has to come before the narrowing below, where 256 parameters would turn into 0 inputs.
  if (count > kMaxParameters) {
    SetError(L, 23, text);
    return false;
  }
  // Everything after the parameters must be a line of its own: [[x] [output :x]] passes, while
  // [[x] output :x] is refused.
  for (Node c = ListRest(L, text); c != kNil; c = At<ListNode>(L, c)->rest) {
    if (!IsListNode(L, At<ListNode>(L, c)->first)) {
      SetError(L, kErrBadForOrLet, text);
      return false;
    }
  }
  inputs = static_cast<std::uint8_t>(count);
  return true;
}

// The parameter list [%] for one input, [%1 %2 ...] for several.
Node TemplateParameters(Interp& L, int inputs) {
  // Three inputs give [%1 %2 %3]; a single one is plain %, never %1.
  if (inputs == 0) return L.emptyList;
  ListBuilder b(L);
  if (inputs == 1) {
    b.Add(InternWord(L, "%"));
  } else {
    for (int i = 1; i <= inputs; ++i) b.Add(InternWord(L, "%" + std::to_string(i)));
  }
  return b.Finish();
}

// Makes the template procedure of a list template for `inputs` inputs and
// answers its number; 0 with the error set when the template is no
// definition.
std::int32_t MakeTemplateProcedure(Interp& L, Node t, int inputs) {
  Node definition = kNil;
  Rooted roots(L, t, definition);
  std::uint8_t count = static_cast<std::uint8_t>(inputs);
  bool collecting = false;
  // A first element that is itself a list makes this a complete definition, and its own parameter
  // list then decides the count instead of `inputs`. Any other list is an expression: for one
  // input, [:% * 2] becomes [[%] [output :% * 2]]. The output line shares the template's cells
  // rather than copying them, and an empty template leaves a line with output alone.
  if (IsListNode(L, t) && IsListNode(L, At<ListNode>(L, t)->first)) {
    if (!CheckDefinition(L, t, count, collecting)) return 0;
    definition = t;
  } else {
    Node output = EntryOfCode(L, kCodeOutput, PrimitiveLanguage(L));
    Node line = Cons(L, output, IsEmptyList(L, t) ? kNil : t);
    definition = Cons(L, line, kNil);
    Node params = TemplateParameters(L, inputs);
    definition = Cons(L, params, definition);
  }
  // The counter moves only after the record exists. If making the record fails part way, the
  // counter still points inside the pool, which EraseTemplate relies on when it indexes the pool
  // by it.
  std::int32_t number = L.eval.templateCounter + 1;
  Node record = TemplateRecord(L, number);
  L.eval.templateCounter = number;
  auto* r = At<WordRecord>(L, record);
  r->definition = definition;
  NoteMeaningsChanged(L);
  // Callers compare this count with the number of values they have, to decide whether the call
  // needs parentheses.
  r->inputs = count;
  r->flags = collecting ? kFlagExtraInputs : 0;
  return number;
}

// The record of a template word: a procedure or primitive (error 4 else).
Node TemplateWordRecord(Interp& L, Node t) {
  if (CheckName(L, t)) return kNil;
  Node record = LookupWord(L, t);
  // The same test the item fetcher applies to a procedure word: a record may exist for a word that
  // is only a variable name, and that is not enough to call it.
  if (record == kNil || (At<WordRecord>(L, record)->code == 0 && At<WordRecord>(L, record)->definition == kNil)) {
    SetError(L, 4, t);
    return kNil;
  }
  return record;
}

// The record a template stands for: a new template procedure for a list
// (its number in `number`), the named one for a word.
Node TemplateProcedure(Interp& L, Node t, int inputs, std::int32_t& number) {
  // The number stays 0 for a named procedure, so the later cleanup leaves the user's own
  // definitions alone. A nil answer means that the error is set.
  number = 0;
  if (IsList(L, t)) {
    number = MakeTemplateProcedure(L, t, inputs);
    return number == 0 ? kNil : TemplateRecord(L, number);
  }
  return TemplateWordRecord(L, t);
}

// A value as an item of an instruction list: a word that is no number and
// no picture gets a quotation mark in front, so that it passes as itself.
Node Quote(Interp& L, Node v) {
  // Lists, pictures and numbers already evaluate to themselves when the item fetcher meets them.
  // An unquoted word would be run as a procedure.
  if (!IsWord(L, v) || IsPicture(L, v) || IsNumberText(L, v)) return v;
  Node inner = v;
  if (TagOf(L, v) == Tag::Prefixed) {
    auto* p = At<PrefixedWord>(L, v);
    // A word that carries a prefix of its own is flattened to text first, so that the prefix
    // survives as a character of the value: the value :a is written as ":a with the quote in
    // front. Without a prefix the wrapped word is taken directly.
    if (p->prefix != 0) inner = MakeTextWord(L, WordText(L, v));
    else if (p->ref != kNil) inner = p->ref;
    else inner = L.emptyWord;
  }
  Rooted roots(L, inner);
  // One more than the word for the quotation mark, so cat gives 4; the field has 16 bits and the
  // length is capped to fit.
  std::uint32_t length = WordLength(L, inner) + 1;
  return NewPrefixedWord(L, '"', static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length), inner);
}

Node OpenParen(Interp& L) { return EntryOfCode(L, kCodeOpenParen, kEnglish); }
Node CloseParen(Interp& L) { return EntryOfCode(L, kCodeCloseParen, kEnglish); }

// [record args...], or ( record args... ) when `parens`.
class CallBuilder {
 public:
  // The record goes in unquoted so that it is fetched as a procedure word, while Add quotes each
  // argument so that it is fetched as a value. Parentheses directly around the record are what let
  // a word with extra inputs collect everything up to the closing one. Finish adds that closing
  // one, so it must be called once, after the last argument.
  CallBuilder(Interp& L, Node record, bool parens) : L_(L), b_(L), parens_(parens) {
    if (parens_) b_.Add(OpenParen(L_));
    b_.Add(record);
  }
  void Add(Node arg) { b_.Add(Quote(L_, arg)); }
  Node Finish() {
    if (parens_) b_.Add(CloseParen(L_));
    return b_.Finish();
  }

 private:
  Interp& L_;
  ListBuilder b_;
  bool parens_;
};

Node Second(Interp& L, Node list) { return ListFirst(L, ListRest(L, list)); }
Node AfterSecond(Interp& L, Node list) { return ListRest(L, ListRest(L, list)); }

// A one-image picture of image i of a picture.
Node OneImage(Interp& L, Node picture, int i) {
  Rooted roots(L, picture);
  // The new word is allocated before the image reference is read, because the allocation may move
  // the picture; `picture` is rooted and is followed again afterwards. The subtype holds the image
  // count, here 1, and each image takes 4 bytes.
  Node p = NewWord(L, kPicture + 1, 4);
  Node image;
  std::memcpy(&image, At<WordNode>(L, picture)->Data() + 4 * i, 4);
  std::memcpy(At<WordNode>(L, p)->Data(), &image, 4);
  return p;
}

}  // namespace

// Undoes what a run frame's counter1 records: -1 for a list that prefers primitives, otherwise up
// to two template numbers, one in each 16-bit half. The field is cleared before anything else, so
// a second call on the same frame erases nothing. For 0x00030004, template 4 goes first and then
// 3, the reverse of their making; a lone number sits in the low half and the zero half is ignored.
void EraseTemplateProcedures(Interp& L, Node runFrame) {
  auto* f = At<OperatorFrame>(L, runFrame);
  std::int32_t numbers = f->counter1;
  f->counter1 = 0;
  if (numbers == -1) {
    if (L.eval.primitivesFirstDepth > 0) --L.eval.primitivesFirstDepth;
    NoteMeaningsChanged(L);
    return;
  }
  // The second is made last, so it goes first.
  EraseTemplate(L, numbers & 0xFFFF);
  EraseTemplate(L, (numbers >> 16) & 0xFFFF);
}

// Clears every record in the pool, not just those up to the counter, and keeps the records
// themselves for reuse. It suits only a moment when no frame can still call a template, which is
// why the parse loop calls it at the end of the outermost run.
void ResetTemplateProcedures(Interp& L) {
  NoteMeaningsChanged(L);
  for (Node r : L.eval.templateRecords) {
    At<WordRecord>(L, r)->definition = kNil;
    At<WordRecord>(L, r)->inputs = 0;
    At<WordRecord>(L, r)->flags = 0;
  }
  L.eval.templateCounter = 0;
}

namespace eval {

// Gives a list of one-element pieces of the same kind as the value: [a b] becomes [[a] [b]], the
// word abc becomes [a b c], and a picture becomes a list of one-image pictures. An empty value
// gives the empty list.
Node SplitToSingles(Interp& L, Node value) {
  Rooted roots(L, value);
  ListBuilder b(L);
  if (TagOf(L, value) == Tag::List) {
    for (Node c = IsEmptyList(L, value) ? kNil : value; c != kNil; c = At<ListNode>(L, c)->rest) {
      // Making the piece allocates and may move the cell, so the cursor is rooted for the body;
      // stepping to the next cell allocates nothing.
      Rooted more(L, c);
      b.Add(Cons(L, At<ListNode>(L, c)->first, kNil));
    }
  } else if (IsPicture(L, value)) {
    int images = At<WordNode>(L, value)->subtype - kPicture;
    for (int i = 0; i < images; ++i) b.Add(OneImage(L, value, i));
  } else {
    std::uint32_t length = WordLength(L, value);
    for (std::uint32_t i = 0; i < length && L.errors.code == 0; ++i) b.Add(SubWord(L, value, i, 1, true));
  }
  return b.FinishOrEmpty();
}

// Builds the instruction list that calls the template with the given inputs. With no word to quote
// and no need for parentheses, the record is simply put in front of the input list, whose cells
// are shared. Otherwise a new list is built: three values for a record that takes two give (
// record v1 v2 v3 ). The caller owns `number` and has to erase that template when the call is
// over.
Node ApplyTemplate(Interp& L, Node t, Node inputs, std::int32_t& number) {
  Rooted roots(L, t, inputs);
  std::uint32_t count = 0;
  bool hasName = false;
  for (Node c = IsEmptyList(L, inputs) ? kNil : inputs; c != kNil; c = At<ListNode>(L, c)->rest) {
    ++count;
    Node v = At<ListNode>(L, c)->first;
    if (IsWord(L, v) && !IsPicture(L, v) && !IsNumberText(L, v)) hasName = true;
  }
  Node record = TemplateProcedure(L, t, static_cast<int>(count), number);
  if (record == kNil) return kNil;
  bool parens = At<WordRecord>(L, record)->inputs < count;
  if (count == 0) return Cons(L, record, kNil);
  if (!hasName && !parens) return Cons(L, record, inputs);
  CallBuilder call(L, record, parens);
  for (Node c = inputs; c != kNil; c = At<ListNode>(L, c)->rest) {
    Rooted more(L, c);
    call.Add(At<ListNode>(L, c)->first);
  }
  return call.Finish();
}

// Takes the n inputs of map off the value stack, n - 1 data values above the template, and answers
// the first call. A nil answer means an error or nothing to map; `state` is not set in either
// case. The state list is the record, the results so far, then one list per data value.
Node MapSetup(Interp& L, int n, Node& state, std::int32_t& mode, std::int32_t& number) {
  number = 0;
  mode = kMapCall;
  int k = n - 1;
  Node data = kNil;
  Node v = kNil;
  Rooted roots(L, data, v);
  std::int64_t length = -1;
  // Values come off last first, and putting each in front restores the written order. Words and
  // pictures are split into pieces, so that each data value is a list from here on. All must have
  // the same length: [1 2] with ab is accepted, [1 2] with abc is an error.
  for (int i = 0; i < k; ++i) {
    v = PopValue(L);
    ValueKind kind = ClassifyValue(L, v);
    if (L.errors.code != 0) return kNil;
    Node list = v;
    if (kind == kEmptyListKind || kind == kEmptyWordKind || kind == kEmptyPictureKind) list = L.emptyList;
    else if (kind != kListKind) list = SplitToSingles(L, v);
    if (L.errors.code != 0) return kNil;
    std::int64_t len = ListLength(L, list);
    if (length < 0) {
      length = len;
    } else if (len != length) {
      SetError(L, kErrBadForOrLet, v);
      return kNil;
    }
    data = Cons(L, list, data);
  }
  Node t = PopValue(L);
  if (length <= 0) return kNil;
  Rooted more(L, t);
  Node record = TemplateProcedure(L, t, k, number);
  if (record == kNil) return kNil;
  mode = At<WordRecord>(L, record)->inputs < k ? kMapCallInParens : kMapCall;
  state = Cons(L, record, Cons(L, kNil, data));
  return MapStep(L, mode, kNil, state);
}

// Files the value of the call just finished and builds the next one; `value` is nil on the first
// step. With data [[1 2] [3 4]] the calls are record 1 3, then record 2 4, after which the lists
// are empty, the answer is nil and `state` becomes the bare results, newest first.
Node MapStep(Interp& L, std::int32_t mode, Node value, Node& state) {
  Node record = ListFirst(L, state);
  Node results = Second(L, state);
  Node data = AfterSecond(L, state);
  Node rest = kNil;
  Rooted roots(L, value, results, data, rest);
  if (value != kNil) results = Cons(L, value, results);
  if (IsEmptyList(L, ListFirst(L, data))) {
    state = results;
    return kNil;
  }
  Node call = kNil;
  Rooted more(L, call);
  {
    CallBuilder b(L, record, mode == kMapCallInParens);
    for (Node c = data; c != kNil; c = At<ListNode>(L, c)->rest) {
      Rooted cell(L, c);
      b.Add(ListFirst(L, At<ListNode>(L, c)->first));
    }
    call = b.Finish();
  }
  {
    ListBuilder remaining(L);
    for (Node c = data; c != kNil; c = At<ListNode>(L, c)->rest) {
      Rooted cell(L, c);
      // An exhausted list is stored as the empty list, since a nil element would read as the end
      // of the data lists.
      remaining.Add(OrEmptyList(L, ListRest(L, At<ListNode>(L, c)->first)));
    }
    rest = remaining.Finish();
  }
  state = Cons(L, record, Cons(L, results, rest));
  return call;
}

Node FilterSetup(Interp& L, Node list, Node t, std::int32_t& number, std::int32_t& mode, Node& state) {
  number = 0;
  mode = kFilterCall;
  Rooted roots(L, list, t);
  if (IsList(L, t) && IsEmptyList(L, t)) {
    // Nothing passes an empty template.
    Node f = MakeTextWord(L, NameOfCode(L, kCodeFalse, PrimitiveLanguage(L)));
    // Quoted, so that the template outputs the word instead of running it as a procedure.
    t = Cons(L, Quote(L, f), kNil);
  }
  Node record = TemplateProcedure(L, t, 1, number);
  if (record == kNil) return kNil;
  // A record that takes no inputs by default can receive the element only inside parentheses.
  mode = At<WordRecord>(L, record)->inputs == 0 ? kFilterCallInParens : kFilterCall;
  // A dummy element in front of the elements, so that the first step tests
  // nothing.
  state = Cons(L, kNil, list);
  state = Cons(L, kNil, state);
  state = Cons(L, record, state);
  // The initial false is the verdict on the dummy, which is therefore dropped, and the step goes
  // on to the first real element.
  return FilterStep(L, mode, EntryOfCode(L, kCodeFalse, PrimitiveLanguage(L)), state);
}

// `value` is the verdict on the first of the remaining elements, which stays in the state until
// its call has answered. For [5 8], a true for 5 moves it to the results and the next call tests
// 8. At the end `state` holds the kept elements, newest first, or nil when none passed.
Node FilterStep(Interp& L, std::int32_t mode, Node value, Node& state) {
  Node record = ListFirst(L, state);
  Node results = Second(L, state);
  Node remaining = AfterSecond(L, state);
  Rooted roots(L, value, results, remaining);
  bool keep = TestTruth(L, value);
  if (L.errors.code != 0) return kNil;
  if (keep) results = Cons(L, ListFirst(L, remaining), results);
  remaining = ListRest(L, remaining);
  if (IsEmptyList(L, remaining)) {
    state = results;
    return kNil;
  }
  Node call;
  {
    CallBuilder b(L, record, mode == kFilterCallInParens);
    b.Add(ListFirst(L, remaining));
    call = b.Finish();
  }
  Rooted more(L, call);
  state = Cons(L, results, remaining);
  state = Cons(L, record, state);
  return call;
}

// The inputs come off in reverse: the start value, the step template, then the count or test.
// `first` ends up as a number word or a procedure record, and GenerateStep tells counting from
// testing by that alone.
Node GenerateSetup(Interp& L, std::int32_t& mode, Node& state, std::int32_t& number) {
  number = 0;
  Node s = PopValue(L);
  Node b = PopValue(L);
  Node a = PopValue(L);
  Node first = kNil;
  Node second = kNil;
  Rooted roots(L, s, b, a, first, second);
  std::int32_t madeFirst = 0;
  std::int32_t madeSecond = 0;
  if (IsEmptyValue(L, a)) {
    first = LongintWord(L, 0);
  } else if (IsNumberText(L, a)) {
    NumberRecord r;
    ParseNumber(L, a, r);
    std::int32_t n = NumberToLongint(L, r, a);
    if (L.errors.code != 0) return kNil;
    first = LongintWord(L, n);
  } else {
    first = TemplateProcedure(L, a, 1, madeFirst);
    if (first == kNil) return kNil;
  }
  // The identity, when no step is given.
  if (IsList(L, b) && IsEmptyList(L, b)) b = Cons(L, NewPrefixedWord(L, ':', 2, MakeTextWord(L, "%")), kNil);
  second = TemplateProcedure(L, b, 1, madeSecond);
  if (second == kNil) {
    EraseTemplate(L, madeFirst);
    return kNil;
  }
  // Two templates are packed as EraseTemplateProcedures unpacks them, the earlier one in the high
  // half: 3 and 4 give 0x00030004. A single one is stored as it is.
  number = madeFirst != 0 && madeSecond != 0 ? (madeFirst << 16) | madeSecond : madeFirst | madeSecond;
  state = Cons(L, second, kNil);
  state = Cons(L, first, state);
  Node call = GenerateStep(L, mode, s, state);
  // No call means that no frame will run to erase the templates, so they go here, latest first,
  // and the zero keeps them from being erased again.
  if (call == kNil) {
    EraseTemplate(L, madeSecond);
    EraseTemplate(L, madeFirst);
    number = 0;
  }
  return call;
}

// Receives a newly generated value and puts it in front of the earlier ones. When counting, a
// count of 3 stores 2, then 1, and stops at the third value without another step call. When
// testing, the value is filed before its test has run, and the call answered is the test; `mode`
// tells which kind of answer comes next.
Node GenerateStep(Interp& L, std::int32_t& mode, Node value, Node& state) {
  Node first = ListFirst(L, state);
  Node second = Second(L, state);
  Node values = AfterSecond(L, state);
  Rooted roots(L, value, first, second, values);
  bool counting = IsNumberNode(L, first);
  std::int32_t n = 0;
  if (counting) {
    NumberRecord r;
    ParseNumber(L, first, r);
    n = r.IntegerValue();
    if (n <= 0) {
      state = OrEmptyList(L, values);
      return kNil;
    }
    mode = kGenerateStepCall;
    first = LongintWord(L, n - 1);
  } else {
    mode = kGenerateTestCall;
  }
  values = Cons(L, OrEmptyList(L, value), values);
  if (counting && n == 1) {
    state = values;
    return kNil;
  }
  Node call;
  {
    CallBuilder b(L, mode == kGenerateTestCall ? first : second, false);
    b.Add(OrEmptyList(L, value));
    call = b.Finish();
  }
  Rooted more(L, call);
  state = Cons(L, second, values);
  state = Cons(L, first, state);
  return call;
}

// Handles the verdict on the newest value. False removes that value and ends the run, so [8 4 2]
// with 8 failing leaves [4 2]. True answers the step call on it, whose value then belongs to
// GenerateStep. After an error the answer is also nil, but `state` is unchanged.
Node GenerateTestStep(Interp& L, Node& state, Node value) {
  Node first = ListFirst(L, state);
  Node second = Second(L, state);
  Node values = AfterSecond(L, state);
  Rooted roots(L, value, first, second, values);
  bool pass = TestTruth(L, value);
  if (L.errors.code != 0) return kNil;
  if (!pass) {
    state = ListRest(L, values);
    return kNil;
  }
  Node call;
  {
    CallBuilder b(L, second, false);
    b.Add(ListFirst(L, values));
    call = b.Finish();
  }
  Rooted more(L, call);
  state = Cons(L, second, values);
  state = Cons(L, first, state);
  return call;
}

}  // namespace eval

}  // namespace kestrawn::core
