// The print options as plain functions: margins shown and read in
// centimetres and inches with the locale's separator, and the part of the
// page a printout fills.
#include <gtest/gtest.h>

#include "environment/printing/PrintOptions.h"

namespace kestrawn::environment {
namespace {

constexpr auto kCm = MarginUnit::Centimetres;
constexpr auto kIn = MarginUnit::Inches;

TEST(MarginTextTest, ShownInTheUnit) {
  struct Case {
    int margin;
    MarginUnit unit;
    char separator;
    const char* text;
  };
  const Case cases[] = {
      {254, kCm, '.', "2.54"}, {250, kCm, '.', "2.5"}, {200, kCm, '.', "2"},  {5, kCm, '.', "0.05"},
      {0, kCm, '.', "0"},      {254, kIn, '.', "1"},   {127, kIn, '.', "0.5"}, {250, kIn, '.', "0.98"},
      {250, kCm, ',', "2,5"},  {-254, kCm, '.', "2.54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margin);
    EXPECT_EQ(FormatMargin(c.margin, c.unit, c.separator), c.text);
  }
}

TEST(MarginTextTest, ReadInTheUnit) {
  struct Case {
    const char* text;
    MarginUnit unit;
    char separator;
    std::optional<int> margin;
  };
  const Case cases[] = {
      {"2.54", kCm, '.', 254},  {"2,5", kCm, ',', 250},     {" 2 ", kCm, '.', 200}, {"1", kIn, '.', 254},
      {"0.5", kIn, '.', 127},   {"100", kCm, '.', 10000},   {"0", kCm, '.', 0},
      {"100.5", kCm, '.', {}},  {"-1", kCm, '.', {}},       {"", kCm, '.', {}},     {"2.5", kCm, ',', 250},
      {"2,5,1", kCm, ',', {}},  {"1e1", kCm, '.', {}},      {"inf", kCm, '.', {}},  {"nan", kCm, '.', {}},
      {"2 5", kCm, '.', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMargin(c.text, c.unit, c.separator), c.margin);
  }
}

TEST(PrintableAreaTest, InsideTheMargins) {
  TPrintOptions o;  // one inch each way
  // A page of 8.5 x 11 inches at 100 pixels an inch.
  EXPECT_EQ(PrintableArea(850, 1100, 100, 100, o), (PrintArea{100, 100, 650, 900}));
  o.leftMargin = 508;  // two inches
  o.topMargin = 0;
  EXPECT_EQ(PrintableArea(850, 1100, 100, 200, o), (PrintArea{200, 0, 550, 1100 - 200}));
  // Margins wider than the page still leave ten pixels, as far in as the
  // page allows.
  o = TPrintOptions{};
  o.leftMargin = o.rightMargin = o.topMargin = o.bottomMargin = 10000;
  EXPECT_EQ(PrintableArea(850, 1100, 100, 100, o), (PrintArea{840, 1090, 10, 10}));
}

TEST(PrintOptionsTest, StartValues) {
  EXPECT_EQ(DefaultPrintOptions("1").marginUnit, kIn);
  EXPECT_EQ(DefaultPrintOptions("0").marginUnit, kCm);
  const TPrintOptions o = DefaultPrintOptions("");
  EXPECT_EQ(o.leftMargin, 254);
  EXPECT_EQ(o.bottomMargin, 254);
  EXPECT_EQ(o.copies, 1);
  EXPECT_TRUE(o.collate);
  EXPECT_TRUE(o.printTurtles);
  EXPECT_FALSE(o.printToFile);
}

}  // namespace
}  // namespace kestrawn::environment
