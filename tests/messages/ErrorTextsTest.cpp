// The error messages of the program's own block: group numbering, the
// details of every qualifier raised, placeholders and the report titles.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/MessageBlock.h"

namespace kestrawn::resources {
namespace {

constexpr std::uint16_t kErrorCount = 600;
constexpr std::uint16_t kFirstError = 601;
constexpr std::uint16_t kFirstTitle = 801;
constexpr std::uint16_t kLastTitle = 806;

std::string TextOf(std::uint16_t n) { return MessageBlock::Program().Text(n).value_or(""); }

int CountedTexts() {
  std::string digits = TextOf(kErrorCount);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// The groups as the reporter reads them: text 600 says how many texts follow;
// a text that begins with '@' ends a group and belongs to it.
std::vector<std::vector<std::string>> ErrorGroups() {
  std::vector<std::vector<std::string>> groups;
  std::vector<std::string> group;
  for (int i = 0; i < CountedTexts(); ++i) {
    group.push_back(TextOf(static_cast<std::uint16_t>(kFirstError + i)));
    if (group.back().starts_with('@')) {
      groups.push_back(group);
      group.clear();
    }
  }
  if (!group.empty()) groups.push_back(group);
  return groups;
}

bool IsEmptyGroup(const std::vector<std::string>& g) { return g.front().starts_with('@'); }

// Every error number the interpreter, the graphics, the windows and the
// choosers raise, with the qualifiers above 0 that they raise it with. A
// qualifier above 0 names what went wrong and so needs its detail line; the
// plain number may go without one.
struct Raised {
  int number;
  std::vector<int> qualifiers;
};
const std::vector<Raised> kRaised = {
    {1, {}},  {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
    {3, {}},  {4, {}},  {5, {1, 6, 7, 8, 9}},  {6, {}},  {7, {1}},  {8, {}},  {9, {}},
    {10, {}}, {11, {1}}, {12, {}}, {13, {}}, {14, {}}, {15, {}}, {16, {1, 3, 4, 5, 7}},
    {17, {}}, {18, {}}, {20, {}}, {21, {}}, {22, {}}, {23, {}}, {24, {}}, {25, {}},
    {26, {1, 2, 3, 4, 5}}, {27, {}}, {28, {}}, {29, {8}}, {30, {}}, {31, {}}, {32, {}},
    {34, {}}, {35, {}}, {36, {}}, {37, {}}, {38, {}}, {39, {}}, {40, {}}, {42, {}},
    {43, {1, 2, 3}}, {44, {}}, {46, {}}, {47, {}}, {48, {}}, {49, {}},
};
// Numbers that nothing raises: their groups are empty so that the later
// groups keep their numbers.
const std::set<int> kUnused = {19, 33, 41, 45};

TEST(ErrorTexts, CountCoversEveryErrorTextAndEndsAGroup) {
  int count = CountedTexts();
  ASSERT_GT(count, 0) << "text 600 must be the count in decimal digits";
  ASSERT_LT(kFirstError + count, kFirstTitle) << "the error texts run into the titles";
  for (int i = 0; i < count; ++i) {
    auto n = static_cast<std::uint16_t>(kFirstError + i);
    EXPECT_TRUE(MessageBlock::Program().Text(n).has_value()) << "text " << n << " is missing";
  }
  EXPECT_TRUE(TextOf(static_cast<std::uint16_t>(kFirstError + count - 1)).starts_with('@'))
      << "the last counted text must end its group";
  // A text after the counted ones would never be read: the count is stale.
  for (int n = kFirstError + count; n < kFirstTitle; ++n)
    EXPECT_FALSE(MessageBlock::Program().Text(static_cast<std::uint16_t>(n)).has_value())
        << "text " << n << " lies beyond the count in text 600";
}

// A lost or doubled '@' shifts every later group onto the wrong number; the
// empty groups then no longer sit at the unused numbers.
TEST(ErrorTexts, GroupsKeepTheirNumbers) {
  auto groups = ErrorGroups();
  ASSERT_EQ(groups.size(), 49u);
  std::set<int> empty;
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (IsEmptyGroup(groups[i])) empty.insert(static_cast<int>(i + 1));
  EXPECT_EQ(empty, kUnused);
  EXPECT_EQ(groups[24].front(), "Stopped!");
}

TEST(ErrorTexts, EveryRaisedErrorHasItsMessageAndDetails) {
  auto groups = ErrorGroups();
  for (const Raised& r : kRaised) {
    ASSERT_LE(static_cast<std::size_t>(r.number), groups.size()) << "error " << r.number;
    const auto& g = groups[r.number - 1];
    EXPECT_FALSE(IsEmptyGroup(g)) << "error " << r.number << " has no message";
    for (int q : r.qualifiers) {
      ASSERT_LT(static_cast<std::size_t>(q + 1), g.size() - 1)
          << "error " << r.number << " has no detail line for qualifier " << q;
      const std::string& detail = g[q + 1];
      EXPECT_FALSE(detail.empty()) << "error " << r.number << " qualifier " << q;
      EXPECT_FALSE(detail.starts_with('@')) << "error " << r.number << " qualifier " << q;
    }
  }
}

TEST(ErrorTexts, PlaceholdersAreKnownLetters) {
  std::vector<std::string> templates;
  for (const auto& g : ErrorGroups())
    for (const auto& t : g) templates.push_back(t);
  for (int n = kFirstTitle; n <= kLastTitle; ++n) templates.push_back(TextOf(static_cast<std::uint16_t>(n)));
  for (const std::string& t : templates) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '#') continue;
      ASSERT_LT(i + 1, t.size()) << "'#' at the end of \"" << t << "\"";
      EXPECT_NE(std::string("HhabcLNPp").find(t[i + 1]), std::string::npos)
          << "unknown placeholder #" << t[i + 1] << " in \"" << t << "\"";
    }
  }
}

// The ERROR primitive splits a message at single blanks and replaces only
// the tokens that are exactly #h, #H or #p; a placeholder glued to other
// characters, or a doubled or outer blank, would leave stray words.
TEST(ErrorTexts, MessagesSplitIntoCleanTokens) {
  for (const auto& g : ErrorGroups()) {
    if (IsEmptyGroup(g)) continue;
    const std::string& m = g.front();
    EXPECT_FALSE(m.starts_with('*')) << "\"" << m << "\" would give an empty message list";
    EXPECT_FALSE(m.starts_with(' ') || m.ends_with(' ')) << "\"" << m << "\"";
    EXPECT_EQ(m.find("  "), std::string::npos) << "\"" << m << "\"";
    std::istringstream words(m);
    for (std::string w; words >> w;) {
      for (const char* p : {"#h", "#H", "#p"}) {
        if (w.find(p) != std::string::npos) {
          EXPECT_EQ(w, p) << "in \"" << m << "\"";
        }
      }
    }
  }
}

// The error box picks its stop layout when the title is empty, so every
// title must keep some text once its trailing blanks and ':' are removed.
TEST(ErrorTexts, TitlesKeepTextWhenTrimmed) {
  for (int n = kFirstTitle; n <= kLastTitle; ++n) {
    std::string t = TextOf(static_cast<std::uint16_t>(n));
    while (!t.empty() && (t.back() == ' ' || t.back() == ':')) t.pop_back();
    EXPECT_FALSE(t.empty()) << "title " << n;
  }
}

}  // namespace
}  // namespace kestrawn::resources
