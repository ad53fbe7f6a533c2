// The guarded fast path: integer expressions and make compiled into small
// trees over native values (see FastPath.h for the rules it keeps).
//
// The compiler is a second reading of the parse loop's own steps over the
// items of one expression: the same SyntaxTable and PrecedenceTable, the
// same inserted ends of expression, the same input counts, on frames that
// exist only while it compiles. Wherever that reading meets something the
// tree cannot do (a user procedure, a control form, another primitive, a
// value that is no integer, an error of the tables) it gives up, and the
// items run as they always did.
#include "core/eval/FastPath.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/data/Arithmetic.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::core {

bool FastPathFromEnvironment() {
  const char* v = std::getenv("KESTRAWN_FAST_PATH");
  return v == nullptr || std::strcmp(v, "0") != 0;
}

namespace eval {

namespace {

constexpr int kMaxNodes = 24;
constexpr int kMaxFrames = 12;
constexpr int kMaxArgs = 3;

enum class Op : std::uint8_t {
  Integer,   // a number written in the list
  Variable,  // :name
  Quoted,    // "name, the name input of make
  Add,
  Subtract,
  Multiply,
  Divide,
  Negate,
  Keep,  // unary plus
  Unused,  // read after the expression ended: not part of it
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  Equal,
  NotEqual,
};

struct TreeNode {
  Op op = Op::Integer;
  std::uint8_t left = 0;
  std::uint8_t right = 0;
  std::int32_t integer = 0;
  Node record = kNil;  // the variable of Variable and Quoted
};

struct Tree {
  std::array<TreeNode, kMaxNodes> nodes;
  std::uint8_t count = 0;
  std::uint8_t root = 0;
  // make: the root is the value, stored in the variable `target`.
  bool command = false;
  Node target = kNil;
  // The item after the expression is read while the expression's frames
  // still wait in the parse loop; when it is a variable, it must have a
  // value, or that read would fail with those frames on the stack.
  Node nextVariable = kNil;
  // Cells from the start to the item after the expression, and the class
  // of the expression's last item.
  std::uint16_t advance = 0;
  std::uint8_t endClass = 0;
};

struct Entry {
  Node cell = kNil;
  std::uint64_t collections = 0;
  std::uint32_t epoch = 0;
  std::uint8_t kind = 0;
  std::uint8_t prevClass = 0;
  bool used = false;
  bool compiled = false;  // false: the items at this place cannot be compiled
  Tree tree;
};

constexpr std::size_t kEntries = 512;

std::size_t Slot(Node cell) { return (cell * 2654435761u) >> 23 & (kEntries - 1); }

// The operation of a code, when the tree can carry it out.
bool OpOfCode(std::uint16_t code, Op& op) {
  switch (code) {
    case kCodePlusSign: case kCodeSum: op = Op::Add; return true;
    case kCodeMinusSign: case kCodeDifference: op = Op::Subtract; return true;
    case kCodeTimesSign: case kCodeProduct: op = Op::Multiply; return true;
    case kCodeDivideSign: case kCodeQuotient: op = Op::Divide; return true;
    case kCodeUnaryMinus: op = Op::Negate; return true;
    case kCodeUnaryPlus: op = Op::Keep; return true;
    case kCodeLessSign: case kCodeLessP: op = Op::Less; return true;
    case kCodeGreaterSign: case kCodeGreaterP: op = Op::Greater; return true;
    case kCodeLessEqualSign: op = Op::LessEqual; return true;
    case kCodeGreaterEqualSign: op = Op::GreaterEqual; return true;
    case kCodeEqualSign: case kCodeEqualP: op = Op::Equal; return true;
    case kCodeNotEqualSign: op = Op::NotEqual; return true;
    default: return false;
  }
}

bool IsInfix(std::uint8_t cls) {
  return cls == kClassComparison || cls == kClassAdditive || cls == kClassMultiplicative;
}

// One item as the parse loop would see it.
struct Item {
  enum Kind : std::uint8_t {
    Value,      // a number or variable the tree can read
    OtherValue, // any other value (a list, a quoted word, a real number...)
    Word,       // a procedure word with a record
    Colon,      // a variable the tree cannot read yet (no record)
    Failing,    // reading it fails (a word that names nothing)
    End,        // the end of the items, or a comment
  } kind = End;
  std::uint16_t code = 0;
  std::uint8_t inputs = 0;
  bool extra = false;
  bool quoted = false;
  std::uint8_t leaf = 0;  // Value: the tree node
  Node record = kNil;     // Word: its record; Value: the variable, if any
};

class Compiler {
 public:
  Compiler(Run& R, Tree& t) : R_(R), L_(R.L), t_(t) {}

  bool Compile() {
    const OperatorFrame* f = TopFrame(L_);
    kind_ = f->kind;
    contextCode_ = f->code;
    if (kind_ >= kClassCount) return false;
    Node cell = R_.linePosition;
    std::uint8_t prev = R_.prevClass;
    int advance = 0;
    for (int steps = 0; steps < 64; ++steps) {
      std::uint8_t prevBefore = prev;
      int advanceBefore = advance;
      Item it;
      Node element = kNil;
      if (cell != kNil) element = At<ListNode>(L_, cell)->first;
      if (!Read(element, it)) return false;
      pendingLeaf_ = it.kind == Item::Value ? it.leaf : -1;
      if (it.kind == Item::Failing || it.kind == Item::Colon) {
        // Reading it fails in the parse loop before anything else happens,
        // so it may only come after a finished expression.
        return frames_ == 0 && Stop(advanceBefore, prevBefore, kNil);
      }
      std::uint8_t cls = ClassOf(it);
      std::uint8_t s = SyntaxActionOf(prev, cls);
      bool inserted = false;
      if (s == kSyntaxInsertEnd) {
        inserted = true;
        cls = kClassEndOfExpression;
        prev = kClassEndOfExpression;
      } else {
        if (s == kSyntaxUnary) {
          cls = kClassUnary;
          it.inputs = 1;
          it.code = it.code == kCodePlusSign ? kCodeUnaryPlus : kCodeUnaryMinus;
        } else if (s != kSyntaxAccept) {
          return frames_ == 0 && Stop(advanceBefore, prevBefore, kNil);
        }
        if (cell != kNil) {
          cell = At<ListNode>(L_, cell)->rest;
          ++advance;
        }
        prev = cls;
      }
      // The item after the expression, if the expression ends here.
      Node guard = it.kind == Item::Value && t_.nodes[it.leaf].op == Op::Variable ? t_.nodes[it.leaf].record : kNil;
      if (!inserted && (it.kind == Item::Value || it.kind == Item::OtherValue)) {
        if (frames_ == 0 || it.kind == Item::OtherValue) {
          if (frames_ == 0 && !handed_ && !command_ && it.kind == Item::Value) {
            handed_ = true;
            value_ = it.leaf;
            continue;
          }
          return frames_ == 0 && (handed_ || command_) && Stop(advanceBefore, prevBefore, guard);
        }
        if (!HandTo(frames_ - 1, it.leaf)) return false;
        continue;
      }
      if (inserted) {
        if (frames_ == 0) return Stop(advanceBefore, prevBefore, guard);
        if (!CloseTop()) return false;
      }
      // Examine the item against the frames, completing them while the
      // tables say so.
      for (;;) {
        if (frames_ == 0) {
          if (command_) return Stop(advanceBefore, prevBefore, guard);
          if (handed_) {
            if (IsInfix(cls) && it.kind == Item::Word && PrecedenceActionOf(kind_, cls) == kOpen) {
              handed_ = false;
              if (!OpenInfix(it, cls, value_)) return false;
              break;
            }
            return Stop(advanceBefore, prevBefore, guard);
          }
          if (it.kind != Item::Word || PrecedenceActionOf(kind_, cls) != kOpen) return false;
          if (!Open(it, cls, true)) return false;
          break;
        }
        Frame& top = stack_[frames_ - 1];
        std::uint8_t p = PrecedenceActionOf(top.kind, cls);
        if (p == kComplete) {
          if (!CompleteTop()) return false;
          if (command_) {
            if (frames_ != 0) return false;
            continue;
          }
          if (frames_ == 0 && cls == kClassEndOfExpression) return Stop(advanceBefore, prevBefore, guard);
          continue;
        }
        if (p != kOpen) return false;
        if (cls == kClassEndOfExpression) break;
        if (it.kind != Item::Word) return false;
        if (IsInfix(cls)) {
          // The top frame's last value becomes the operator's first input.
          if (top.givenAfter == 0 || top.nargs == 0) return false;
          --top.givenAfter;
          std::uint8_t last = top.args[--top.nargs];
          if (!OpenInfix(it, cls, last)) return false;
          break;
        }
        if (!Open(it, cls, false)) return false;
        break;
      }
    }
    return false;
  }

 private:
  struct Frame {
    std::uint16_t code = 0;
    std::uint8_t kind = 0;
    std::uint8_t inputs = 0;
    std::uint8_t maxInputs = 0;
    int given = 0;
    int givenAfter = 0;
    std::uint8_t args[kMaxArgs] = {};
    int nargs = 0;
  };

  bool AddNode(const TreeNode& n, std::uint8_t& index) {
    if (t_.count >= kMaxNodes) return false;
    index = t_.count;
    t_.nodes[t_.count++] = n;
    return true;
  }

  // The item of list element e, resolved as the item fetcher resolves it;
  // false when the tree runs out of room.
  bool Read(Node e, Item& it) {
    if (e == kNil) {
      it.kind = Item::End;
      it.code = kCodeEndOfLine;
      return true;
    }
    Tag tag = TagOf(L_, e);
    if (tag == Tag::Record) return Word(e, it);
    if (tag == Tag::Prefixed) {
      const auto* p = At<PrefixedWord>(L_, e);
      if (p->prefix == '"') return Quoted(p->ref, it);
      if (p->prefix == ':') return Colon(p->ref, it);
    } else if (tag != Tag::Word) {
      it.kind = Item::OtherValue;
      return true;
    }
    if (IsPicture(L_, e)) {
      it.kind = Item::OtherValue;
      return true;
    }
    if (IsNumberText(L_, e)) {
      NumberRecord r;
      if (!ParseNumber(L_, e, r) || !r.IsInteger()) {
        it.kind = Item::OtherValue;
        return true;
      }
      TreeNode n;
      n.op = Op::Integer;
      n.integer = r.IntegerValue();
      it.kind = Item::Value;
      return AddNode(n, it.leaf);
    }
    switch (FirstCharOrZero(e)) {
      case ';':
        it.kind = Item::End;
        return true;
      case '"':
      case ':':
        // Written without a reader's prefix: the parse loop strips it into a
        // new word, which the tree does not do.
        it.kind = Item::Failing;
        return true;
      default: {
        Node record = LookupWord(L_, e);
        if (record == kNil) {
          it.kind = Item::Failing;
          return true;
        }
        return Word(record, it);
      }
    }
  }

  int FirstCharOrZero(Node e) {
    Node w = e;
    if (TagOf(L_, w) == Tag::Prefixed) w = At<PrefixedWord>(L_, w)->ref;
    if (w == kNil || TagOf(L_, w) != Tag::Word) return 0;
    const auto* word = At<WordNode>(L_, w);
    if (word->subtype != kTextWord || word->length == 0) return 0;
    return word->Data()[0];
  }

  bool Word(Node record, Item& it) {
    const auto* r = At<WordRecord>(L_, record);
    if (r->definition == kNil && r->code == 0) {
      it.kind = Item::Failing;
      return true;
    }
    it.kind = Item::Word;
    it.record = record;
    it.code = r->code;
    if (r->code != 0 && r->definition != kNil && L_.eval.primitivesFirstDepth == 0) it.code = kCodeUserProcedure;
    it.inputs = r->inputs;
    it.extra = (r->flags & kFlagExtraInputs) != 0;
    return true;
  }

  bool Quoted(Node ref, Item& it) {
    it.kind = Item::OtherValue;
    Node record = ref;
    if (ref == kNil) return true;
    if (TagOf(L_, ref) != Tag::Record) {
      // What make's name check accepts: a word that is not empty and no
      // picture, found under its text.
      if (TagOf(L_, ref) != Tag::Word || !IsNonEmptyWord(L_, ref) || IsPicture(L_, ref)) return true;
      record = LookupWord(L_, ref);
      if (record == kNil) return true;
    }
    TreeNode n;
    n.op = Op::Quoted;
    n.record = record;
    it.kind = Item::Value;
    it.quoted = true;
    return AddNode(n, it.leaf);
  }

  bool Colon(Node ref, Item& it) {
    Node record = ref == kNil ? kNil : (TagOf(L_, ref) == Tag::Record ? ref : LookupWord(L_, ref));
    if (record == kNil) {
      it.kind = Item::Colon;
      return true;
    }
    TreeNode n;
    n.op = Op::Variable;
    n.record = record;
    it.kind = Item::Value;
    return AddNode(n, it.leaf);
  }

  std::uint8_t ClassOf(const Item& it) const {
    switch (it.kind) {
      case Item::Value:
      case Item::OtherValue:
        return kClassValue;
      case Item::End:
        return kClassEndOfLine;
      default: {
        std::uint8_t cls = ClassOfCode(it.code);
        if (cls == kClassProcedure && it.inputs == 0) cls = kClassComplete;
        return cls;
      }
    }
  }

  bool HandTo(int frame, std::uint8_t node) {
    Frame& f = stack_[frame];
    if (f.nargs >= kMaxArgs) return false;
    f.args[f.nargs++] = node;
    ++f.givenAfter;
    return true;
  }

  // The value of a completed frame goes to the frame below, or to the
  // context frame.
  bool HandDown(std::uint8_t node) {
    if (frames_ > 0) return HandTo(frames_ - 1, node);
    if (handed_ || command_) return false;
    handed_ = true;
    value_ = node;
    return true;
  }

  bool Push(const Frame& f) {
    if (frames_ >= kMaxFrames) return false;
    stack_[frames_++] = f;
    return true;
  }

  bool Open(const Item& it, std::uint8_t cls, bool atContext) {
    if (cls == kClassOpenParen) {
      Frame f;
      f.code = kCodeOpenParen;
      f.kind = kClassOpenParen;
      f.inputs = f.maxInputs = 1;
      return Push(f);
    }
    if (cls == kClassCloseParen) {
      if (atContext || stack_[frames_ - 1].code != kCodeOpenParen) return false;
      Frame& paren = stack_[frames_ - 1];
      if (paren.given + paren.givenAfter != 1 || paren.nargs != 1) return false;
      std::uint8_t v = paren.args[0];
      --frames_;
      return HandDown(v);
    }
    if (cls != kClassProcedure && cls != kClassAbsorbing && cls != kClassUnary) return false;
    // A word that collects inputs up to ")" is left to the parse loop.
    std::uint16_t below = atContext ? contextCode_ : stack_[frames_ - 1].code;
    if (it.extra && below == kCodeOpenParen) return false;
    Op op;
    bool make = it.code == kCodeMake;
    if (make) {
      // make only as a whole instruction, where a control frame is on top.
      if (!atContext || kind_ != kControlKind || command_ || handed_) return false;
    } else if (!OpOfCode(it.code, op) || IsInfix(cls)) {
      return false;
    }
    Frame f;
    f.code = it.code;
    f.kind = cls;
    f.inputs = f.maxInputs = it.inputs;
    return Push(f);
  }

  bool OpenInfix(const Item& it, std::uint8_t cls, std::uint8_t first) {
    Op op;
    if (!OpOfCode(it.code, op)) return false;
    Frame f;
    f.code = it.code;
    f.kind = cls;
    f.inputs = f.maxInputs = it.inputs;
    f.given = 1;
    f.args[0] = first;
    f.nargs = 1;
    return Push(f);
  }

  // The fold of the top frame's inputs at an end of expression.
  bool CloseTop() {
    Frame& f = stack_[frames_ - 1];
    if (f.code == kCodeOpenParen) return false;
    int s = f.given + f.givenAfter;
    f.givenAfter = 0;
    if (s > f.maxInputs) return false;
    f.given = s;
    if (s == f.maxInputs && (f.kind == kClassProcedure || f.kind == kClassAbsorbing)) f.kind = kClassComplete;
    return true;
  }

  bool CompleteTop() {
    Frame f = stack_[frames_ - 1];
    if (f.code == kCodeOpenParen) return false;
    int n = f.given + f.givenAfter;
    if (n != f.inputs || f.nargs != n) return false;
    --frames_;
    if (f.code == kCodeMake) {
      const TreeNode& name = t_.nodes[f.args[0]];
      const TreeNode& value = t_.nodes[f.args[1]];
      if (name.op != Op::Quoted || value.op == Op::Quoted || value.op == Op::Integer) return false;
      t_.command = true;
      t_.target = name.record;
      t_.root = f.args[1];
      command_ = true;
      return true;
    }
    for (int i = 0; i < n; ++i)
      if (t_.nodes[f.args[i]].op == Op::Quoted) return false;
    TreeNode node;
    if (!OpOfCode(f.code, node.op)) return false;
    node.left = f.args[0];
    node.right = n > 1 ? f.args[1] : f.args[0];
    std::uint8_t index;
    if (!AddNode(node, index)) return false;
    return HandDown(index);
  }

  // The expression is complete before the item that starts after `advance`
  // cells.
  bool Stop(int advance, std::uint8_t prevClass, Node nextVariable) {
    // The item after the expression is read again by the parse loop.
    if (pendingLeaf_ >= 0) t_.nodes[pendingLeaf_].op = Op::Unused;
    if (command_) {
      if (frames_ != 0) return false;
    } else {
      if (!handed_ || frames_ != 0) return false;
      Op op = t_.nodes[value_].op;
      // A single number or variable is read as fast by the parse loop, and
      // hands on the very node it holds.
      if (op == Op::Integer || op == Op::Variable || op == Op::Quoted) return false;
      t_.root = value_;
    }
    t_.advance = static_cast<std::uint16_t>(advance);
    t_.endClass = prevClass;
    t_.nextVariable = nextVariable;
    return true;
  }

  Run& R_;
  Interp& L_;
  Tree& t_;
  std::uint8_t kind_ = 0;
  std::uint16_t contextCode_ = 0;
  std::array<Frame, kMaxFrames> stack_;
  int frames_ = 0;
  bool handed_ = false;  // the context frame has the expression's value
  bool command_ = false;
  std::uint8_t value_ = 0;
  int pendingLeaf_ = -1;  // the node made for the item just read
};

bool ReadVariable(Interp& L, Node record, std::int32_t& out) {
  Node v = At<WordRecord>(L, record)->value;
  if (v == kNil) return false;
  if (TagOf(L, v) == Tag::Word) {
    const auto* w = At<WordNode>(L, v);
    if (w->subtype == kLongWord) {
      std::memcpy(&out, w->Data(), 4);
      return true;
    }
  }
  if (IntegerNodeValue(L, v, out)) return true;
  NumberRecord r;
  if (!ParseNumber(L, v, r) || !r.IsInteger()) return false;
  out = r.IntegerValue();
  return true;
}

// Evaluates the tree; false when a guard fails. Nothing is changed either
// way. The nodes were made children first, so one pass in their order
// computes every operand before its operation; `truth` marks the results
// that are truth values, which no arithmetic or comparison takes.
bool Eval(Interp& L, const Tree& t, std::int32_t& result, bool& isTruth) {
  std::int32_t v[kMaxNodes];
  bool truth[kMaxNodes];
  for (std::uint8_t i = 0; i < t.count; ++i) {
    const TreeNode& n = t.nodes[i];
    truth[i] = false;
    std::int32_t a = 0, b = 0;
    if (n.op == Op::Integer) {
      v[i] = n.integer;
      continue;
    }
    if (n.op == Op::Variable) {
      if (!ReadVariable(L, n.record, v[i])) return false;
      continue;
    }
    if (n.op == Op::Quoted || n.op == Op::Unused) continue;
    if (truth[n.left] || truth[n.right]) return false;
    a = v[n.left];
    b = v[n.right];
    switch (n.op) {
      case Op::Add:
        if (__builtin_add_overflow(a, b, &v[i])) return false;
        break;
      case Op::Subtract:
        if (__builtin_sub_overflow(a, b, &v[i])) return false;
        break;
      case Op::Multiply:
        if (__builtin_mul_overflow(a, b, &v[i])) return false;
        break;
      case Op::Divide: {
        // Exact quotients only; the others are reals.
        if (b == 0) return false;
        std::int64_t x = a, y = b;
        if (x % y != 0 || x / y > INT32_MAX) return false;
        v[i] = static_cast<std::int32_t>(x / y);
        break;
      }
      case Op::Negate:
        if (a == INT32_MIN) return false;
        v[i] = -a;
        break;
      case Op::Keep: v[i] = a; break;
      default:
        truth[i] = true;
        switch (n.op) {
          case Op::Less: v[i] = a < b; break;
          case Op::Greater: v[i] = a > b; break;
          case Op::LessEqual: v[i] = a <= b; break;
          case Op::GreaterEqual: v[i] = a >= b; break;
          case Op::Equal: v[i] = a == b; break;
          case Op::NotEqual: v[i] = a != b; break;
          default: return false;
        }
        break;
    }
  }
  result = v[t.root];
  isTruth = truth[t.root];
  return true;
}

}  // namespace

struct FastPathCache {
  std::array<Entry, kEntries> entries;
};

bool TryFastPath(Run& R) {
  Interp& L = R.L;
  Node cell = R.linePosition;
  if (cell == kNil) return false;
  // Most procedure words can start no compiled expression: they are told
  // apart before the table is asked.
  Node first = At<ListNode>(L, cell)->first;
  if (first != kNil && TagOf(L, first) == Tag::Record) {
    const auto* r = At<WordRecord>(L, first);
    Op op;
    if (r->definition != kNil || (r->code != kCodeMake && r->code != kCodeOpenParenSign && !OpOfCode(r->code, op)))
      return false;
  }
  auto& cache = L.eval.fastPathCache;
  if (!cache) cache = std::make_shared<FastPathCache>();
  Entry& e = cache->entries[Slot(cell)];
  const OperatorFrame* top = TopFrame(L);
  if (!e.used || e.cell != cell || e.collections != L.heap.collections || e.epoch != L.dict.meaningEpoch ||
      e.kind != top->kind || e.prevClass != R.prevClass) {
    e.used = true;
    e.cell = cell;
    e.collections = L.heap.collections;
    e.epoch = L.dict.meaningEpoch;
    e.kind = top->kind;
    e.prevClass = R.prevClass;
    e.tree = Tree();
    Compiler c(R, e.tree);
    e.compiled = c.Compile();
  }
  if (!e.compiled) return false;
  const Tree& t = e.tree;
  if (t.nextVariable != kNil && At<WordRecord>(L, t.nextVariable)->value == kNil) return false;
  Node value = kNil;
  std::int32_t result = 0;
  bool truth = false;
  if (t.command) {
    if (WantsValue(top) || (At<WordRecord>(L, t.target)->flags & kFlagBoxBound) != 0) return false;
    if (t.nodes[t.root].op == Op::Variable) {
      // make "x :y stores the very value of y.
      value = At<WordRecord>(L, t.nodes[t.root].record)->value;
      if (value == kNil) return false;
    } else if (!Eval(L, t, result, truth)) {
      return false;
    }
  } else if (!Eval(L, t, result, truth)) {
    return false;
  }
  // Every guard has passed; from here on the work is done. The tree may be
  // dropped by a collection below, so what is needed of it is copied first.
  bool command = t.command;
  Node target = t.target;
  std::uint16_t advance = t.advance;
  std::uint8_t endClass = t.endClass;
  try {
    if (value == kNil) value = truth ? TruthWord(L, result != 0) : LongintWord(L, result);
    if (command) {
      // What make does with a name that is a record and no box to redraw.
      auto* r = At<WordRecord>(L, target);
      if (r->value == kNil) NoteAppeared(L, target, Thing::Value);
      else NoteChanged(L, target, Thing::Value);
      At<WordRecord>(L, target)->value = value;
    } else {
      PushValue(L, value);
      HandIn(TopFrame(L));
    }
  } catch (const LogoResume&) {
    // Out of memory before anything was stored: the slow road meets the
    // same failure in its own place.
    if (L.errors.code != kErrOutOfMemory || (command && At<WordRecord>(L, target)->value == value)) throw;
    L.errors.code = 0;
    return false;
  }
  Node c = R.linePosition;
  for (std::uint16_t i = 0; i < advance && c != kNil; ++i) c = At<ListNode>(L, c)->rest;
  R.linePosition = c;
  R.prevClass = endClass;
  ++L.eval.fastPathRuns;
  return true;
}

}  // namespace eval

}  // namespace kestrawn::core
