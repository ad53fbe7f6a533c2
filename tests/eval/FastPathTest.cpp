// The guarded fast path of integer expressions: every program prints and
// fails exactly as it does with the fast path off.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/eval/LogoSession.h"

namespace kestrawn::test {
namespace {

// Two interpreters, one with the fast path and one without, fed the same
// lines.
struct Pair {
  Pair() { slow.L.eval.fastPath = false; }
  // The output of both; the test fails where they differ.
  void Expect(const std::vector<std::string>& program) {
    std::vector<std::string> lines;
    std::string text;
    for (const auto& p : program) {
      text += p + "\n";
      for (std::size_t at = 0; at <= p.size();) {
        std::size_t nl = p.find('\n', at);
        if (nl == std::string::npos) nl = p.size();
        lines.push_back(p.substr(at, nl - at));
        at = nl + 1;
      }
    }
    std::string a = fast.Session(lines) + fast.host.dialogs;
    std::string b = slow.Session(lines) + slow.host.dialogs;
    ASSERT_EQ(a, b) << "program:\n" << text;
  }
  LogoSession fast;
  LogoSession slow;
};

// Random programs over a few variables: arithmetic and comparisons with
// integers near the edges of the range, reals, words and lists where
// numbers belong, unbound variables, make, if, repeat and procedures,
// redefined between runs of the same lists.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  std::vector<std::string> Program() {
    std::vector<std::string> lines;
    lines.push_back("make \"a " + Number() + " make \"b " + Number() + " make \"c " + Number() + " make \"d " + Number());
    lines.push_back("make \"p [" + Statement(2, "") + "]");
    // f's body calls nothing, so that no program recurses without end.
    calls_ = false;
    lines.push_back("to f :n\noutput " + Expression(2, "n") + "\nend");
    std::string redefined = "define \"f [[n] [output " + Expression(2, "n") + "]]";
    calls_ = true;
    lines.push_back("to g :n\n" + Statement(2, "n") + "\n" + Statement(1, "n") + "\nend");
    int count = Pick(3, 8);
    for (int i = 0; i < count; ++i) {
      switch (Pick(0, 9)) {
        case 0:
          lines.push_back("make \"p [" + Statement(2, "") + "]");
          lines.push_back("run :p run :p repeat 3 :p");
          break;
        case 1:
          // The same lists run again after the meaning of f changed.
          lines.push_back(redefined);
          break;
        case 2:
          lines.push_back("make \"" + Variable() + " " + Literal());
          break;
        case 3:
          lines.push_back("erase [:" + Variable() + "]");
          break;
        case 4:
          lines.push_back("g " + Expression(1, ""));
          break;
        default:
          lines.push_back(Statement(3, ""));
          break;
      }
      if (Pick(0, 3) == 0) lines.push_back("run :p");
    }
    lines.push_back("print (list :a :b :c)");
    return lines;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::string Variable() {
    static const char* names[] = {"a", "b", "c", "d"};
    return names[Pick(0, 3)];
  }

  std::string Number() {
    switch (Pick(0, 9)) {
      case 0: return "2147483647";
      case 1: return "-2147483648";
      case 2: return "65536";
      case 3: return "-" + std::to_string(Pick(1, 5));
      default: return std::to_string(Pick(0, 12));
    }
  }

  std::string Literal() {
    switch (Pick(0, 6)) {
      case 0: return "2.5";
      case 1: return "\"abc";
      case 2: return "[1 2]";
      case 3: return "\"7";
      case 4: return "1 < 2";
      default: return Number();
    }
  }

  std::string Operand(const std::string& param) {
    switch (Pick(0, 15)) {
      case 0: case 1: case 2: return Number();
      case 3: return ":e";
      case 4: case 5: if (!param.empty()) return ":" + param; [[fallthrough]];
      case 6: if (Pick(0, 3) == 0) return Literal(); [[fallthrough]];
      default: return ":" + Variable();
    }
  }

  std::string Expression(int depth, const std::string& param) {
    if (depth == 0 || Pick(0, 3) == 0) return Operand(param);
    static const char* infix[] = {"+", "-", "*", "/", "<", ">", "=", "<=", ">=", "<>"};
    static const char* prefix[] = {"sum", "difference", "product", "less?", "greater?", "equal?", "quotient"};
    switch (Pick(0, 6)) {
      case 0: return "(" + Expression(depth - 1, param) + ")";
      case 1: return "- " + Expression(depth - 1, param);
      case 2: return std::string(prefix[Pick(0, 6)]) + " " + Expression(depth - 1, param) + " " + Expression(depth - 1, param);
      case 3: if (calls_) return "f " + Expression(depth - 1, param); [[fallthrough]];
      default:
        return Expression(depth - 1, param) + " " + infix[Pick(0, 9)] + " " + Expression(depth - 1, param);
    }
  }

  std::string Statement(int depth, const std::string& param) {
    switch (depth == 0 ? Pick(0, 2) : Pick(0, 6)) {
      case 0:
      case 1: return "make \"" + Variable() + " " + Expression(2, param);
      case 2: return "print " + Expression(2, param);
      case 3: return "if " + Expression(2, param) + " [" + Statement(depth - 1, param) + "]";
      case 4:
        return "if " + Expression(1, param) + " [" + Statement(depth - 1, param) + "] [" + Statement(depth - 1, param) + "]";
      case 5: return "repeat " + std::to_string(Pick(0, 3)) + " [" + Statement(depth - 1, param) + " " + Statement(0, param) + "]";
      default: return "print " + Expression(1, param) + " " + Statement(depth - 1, param);
    }
  }

  std::mt19937 rng_;
  bool calls_ = true;
};

// The same 300 programs in every shard; each shard runs every sixth of
// them, so that the shards run side by side.
constexpr int kShards = 6;
class RandomPrograms : public ::testing::TestWithParam<int> {};

TEST_P(RandomPrograms, PrintAndFailAsWithoutIt) {
  Generator gen(20261229);
  for (int i = 0; i < 300; ++i) {
    auto program = gen.Program();
    if (i % kShards != GetParam()) continue;
    Pair p;
    p.Expect(program);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(FastPath, RandomPrograms, ::testing::Range(0, kShards));

// Places where a guard fails after the tree was made, so that the same
// items run through the parse loop: the errors must name the same
// primitive and line.
TEST(FastPath, GuardsThatFailLeaveTheErrorsAsTheyWere) {
  const std::vector<std::vector<std::string>> programs = {
      // The variable after a finished expression loses its value.
      {"make \"zz 1", "make \"l [print 3 < 4 :zz]", "run :l", "erase [[] [zz]]", "run :l"},
      // Overflow turns an integer into a real on the second run.
      {"make \"x 2147483646", "repeat 3 [make \"x :x + 1 print :x]"},
      {"make \"x -2147483647", "repeat 3 [make \"x :x - 1 print - :x]"},
      // A value that stops being an integer, inside a procedure.
      {"to t :n\nif :n < 3 [output :n * 2]\noutput :n / 4\nend", "make \"k 1",
       "repeat 3 [print t :k make \"k :k + 1]", "make \"k \"w", "print t :k", "make \"k [1 2]", "print t :k"},
      // Division that is exact, inexact and by zero.
      {"make \"d 2", "repeat 3 [print 12 / :d make \"d :d - 1]"},
      // A primitive's name becomes a procedure between runs.
      {"make \"l [print difference 2 3 * 4]", "run :l", "setlogo [primitives 0]",
       "to difference :a :b\noutput 7\nend", "run :l", "erase \"difference", "run :l"},
      // make where a value is wanted, and make of a name that is no name.
      {"print run [make \"q 1 + 2]", "make \"l [make \"q :q * 2]", "run :l", "print :q"},
      {"make \"l [make \"q :nope + 1]", "run :l", "make \"nope 4", "run :l", "print :q"},
  };
  for (const auto& program : programs) {
    Pair p;
    p.Expect(program);
    if (HasFatalFailure()) return;
  }
}

TEST(FastPath, TakenWhereItApplies) {
  Pair p;
  p.Expect({"make \"x 0", "repeat 100 [make \"x :x + 1]", "print :x"});
  EXPECT_GT(p.fast.L.eval.fastPathRuns, 90u);
  EXPECT_EQ(p.slow.L.eval.fastPathRuns, 0u);
}

}  // namespace
}  // namespace kestrawn::test
