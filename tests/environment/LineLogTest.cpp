// The entered-lines log: its capacity, what it drops, and the text the
// dialog writes back.
#include <gtest/gtest.h>

#include <string>

#include "environment/dialogs/LineLog.h"

namespace kestrawn::environment {
namespace {

TEST(LineLog, KeepsOnlyTheNewestLinesThatFit) {
  LineLog log;
  // Ten lines of 98 characters and their line ends fill the log exactly.
  for (int i = 0; i < 10; ++i) log.Append(std::string(98, static_cast<char>('a' + i)));
  EXPECT_EQ(log.Text().size(), 1000u);
  EXPECT_EQ(log.Text().substr(0, 2), "aa");
  // One more drops the oldest whole line, and only it.
  log.Append("k");
  EXPECT_EQ(log.Text().size(), 900u + 3u);
  EXPECT_EQ(log.Text().substr(0, 2), "bb");
  EXPECT_EQ(log.Text().substr(log.Text().size() - 3), "k\r\n");
  // A line longer than the log keeps its beginning and its line end.
  log.Append(std::string(1200, 'z'));
  EXPECT_EQ(log.Text(), std::string(998, 'z') + "\r\n");
  log.Append("");
  EXPECT_EQ(log.Text(), "\r\n") << "an empty line is a line";
}

TEST(LineLog, TextWrittenBackKeepsWholeLinesWithTheirEnds) {
  struct Case {
    std::string written;
    std::string kept;
  };
  const std::string full(998, 'x');
  const Case cases[] = {
      {"", ""},
      {"fd 10\r\nrt 90\r\n", "fd 10\r\nrt 90\r\n"},
      {"fd 10\r\nrt 90", "fd 10\r\nrt 90\r\n"},  // the final line end comes back
      {"fd 10\r", "fd 10\r\n"},
      {full + "ab", full + "\r\n"},             // no room for an end: the cut line goes
      {"pu\r\n" + std::string(1200, 'y'), "pu\r\n"},
  };
  for (const Case& c : cases) {
    LineLog log;
    log.Append("old");
    log.Replace(c.written);
    EXPECT_EQ(log.Text(), c.kept) << c.written.substr(0, 20);
    EXPECT_LE(log.Text().size(), LineLog::kCapacity);
  }
}

}  // namespace
}  // namespace kestrawn::environment
