// Texts that the interpreter core fetches by number: each must be in the
// block, since a missing number silently reads as an empty text.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "resources/MessageBlock.h"

namespace kestrawn::resources {
namespace {

std::optional<std::string> TextOf(int n) {
  return MessageBlock::Program().Text(static_cast<std::uint16_t>(n));
}

struct Range {
  int first;
  int last;
  const char* use;
};

TEST(CoreTexts, EveryFetchedNumberHasAText) {
  const Range ranges[] = {
      {1, 5, "button texts"},
      {190, 196, "option keys"},
      {300, 337, "month and weekday names"},
      {401, 403, "printout labels"},
      {405, 406, "property-list labels"},
      {450, 450, "loading notice caption"},
      {461, 464, "start-up and fatal messages"},
      {466, 466, "startup procedure name"},
      {484, 485, "language switch question"},
      {502, 517, "option keys"},
      {523, 528, "directory keywords"},
      {530, 530, "clipboard word"},
      {544, 544, "program title"},
      {900, 916, "input kind labels"},
      {3008, 3013, "option keys"},
  };
  for (const Range& r : ranges)
    for (int n = r.first; n <= r.last; ++n) {
      auto t = TextOf(n);
      ASSERT_TRUE(t.has_value()) << "text " << n << " (" << r.use << ") is missing";
      EXPECT_FALSE(t->empty()) << "text " << n << " (" << r.use << ") is empty";
    }
}

// setpath compares a backslash and the key with these texts, and the paths
// are the program's directory followed by them.
TEST(CoreTexts, DirectoryKeywordsBeginWithABackslash) {
  for (int n = 523; n <= 528; ++n) {
    std::string t = TextOf(n).value_or("");
    ASSERT_GE(t.size(), 2u) << "text " << n;
    EXPECT_EQ(t[0], '\\') << "text " << n;
    EXPECT_EQ(t.find_first_of(" \\", 1), std::string::npos) << "text " << n;
  }
}

// The announcement of a definition puts the procedure's name where '%' is.
TEST(CoreTexts, AnnouncementHasOnePlaceForTheName) {
  std::string t = TextOf(402).value_or("");
  EXPECT_EQ(t.find('%'), t.rfind('%'));
  EXPECT_NE(t.find('%'), std::string::npos);
}

}  // namespace
}  // namespace kestrawn::resources
