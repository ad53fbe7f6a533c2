// Text and number helpers.
#include <gtest/gtest.h>

#include "core/text/StringUtil.h"

namespace kestrawn::core {
namespace {

TEST(StringUtil, TextToIntResultsAndFaultPositions) {
  struct Case {
    const char* text;
    bool ok;
    int value;  // the number, or the fault position
  };
  // Fault positions count from 1. "12x" fails at its third character, while "" and "+" fail one
  // past their end, at 1 and 2. "32768" fails at 5, the digit that passes the 16-bit limit. A $
  // starts hexadecimal: $1F is 16 + 15 = 31.
  const Case cases[] = {
      {"12", true, 12},     {"12  ", true, 12},  {"12x", false, 3},    {"-7", true, -7},
      {"$1F", true, 31},    {"", false, 1},      {"32767", true, 32767}, {"-32768", true, -32768},
      {"32768", false, 5},  {" 5", true, 5},     {"+", false, 2},
  };
  for (const Case& c : cases) {
    std::int16_t v = 0;
    int fault = 0;
    bool ok = TextToInt(c.text, v, fault);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(ok ? v : fault, c.value) << c.text;
  }
}

TEST(StringUtil, TextToRealIgnoresTheProcessLocale) {
  long double v = 0;
  int fault = 0;
  ASSERT_TRUE(TextToReal("2.5e3", v, fault));
  EXPECT_EQ(v, 2500.0L);
  // The comma is a fault at position 2 even where the locale uses it as the decimal mark.
  EXPECT_FALSE(TextToReal("2,5", v, fault));
  EXPECT_EQ(fault, 2);
  EXPECT_FALSE(TextToReal("1e", v, fault));
}

TEST(StringUtil, HexIsFixedWidthUpperCase) {
  EXPECT_EQ(HexOfWord(0), "0000");
  EXPECT_EQ(HexOfWord(0xABC), "0ABC");
  EXPECT_EQ(HexOfLong(0x12AB34CD), "12AB34CD");
}

TEST(StringUtil, CaseMappingCoversWindows1252Letters) {
  struct Case {
    std::uint8_t small, capital;
  };
  // The last two pairs lie 0x10 and 0x60 apart, so a fixed distance of 0x20 between small and
  // capital would fail.
  for (Case c : {Case{'a', 'A'}, Case{'z', 'Z'}, Case{0xE3, 0xC3} /* a tilde */, Case{0xE7, 0xC7} /* c cedilla */,
                 Case{0x9A, 0x8A}, Case{0xFF, 0x9F}}) {
    EXPECT_EQ(UpCaseChar(c.small), c.capital);
    EXPECT_EQ(LowCaseChar(c.capital), c.small);
  }
  // 0xF7 and 0xD7 are the division and multiplication signs, which sit among the letters 0x20
  // apart; 0xDF, sharp s, has no capital in this code page.
  for (std::uint8_t c : {std::uint8_t{'1'}, std::uint8_t{0xF7}, std::uint8_t{0xDF}, std::uint8_t{0xD7}}) {
    EXPECT_EQ(UpCaseChar(c), c);
    EXPECT_EQ(LowCaseChar(c), c);
  }
}

TEST(StringUtil, TrimDropsControlsAndBlanksAtBothEnds) {
  EXPECT_EQ(TrimText(" \t ab c\r\n"), "ab c");
  EXPECT_EQ(TrimText("   "), "");
}

}  // namespace
}  // namespace kestrawn::core
