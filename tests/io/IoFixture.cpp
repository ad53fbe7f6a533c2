// The compact picture of read lists.
#include "tests/io/IoFixture.h"

#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::test {

namespace {

// Calls itself for each element, so nested lists give nested brackets.
void DescribeInto(const core::Interp& L, core::Node v, std::string& out) {
  using namespace kestrawn::core;
  if (IsList(L, v)) {
    out += '[';
    bool first = true;
    // Stops at kNil and at an empty-list node alike, so an empty list comes out as "[]".
    for (Node n = v; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) {
      if (!first) out += ' ';
      first = false;
      std::uint8_t layout = At<ListNode>(L, n)->layout;
      if (layout != 0) out += "{" + std::to_string(layout) + "}";
      DescribeInto(L, At<ListNode>(L, n)->first, out);
    }
    out += ']';
    return;
  }
  for (char c : WordText(L, v)) {
    // Where char is signed, bytes from 128 up would be negative and pass the test for control
    // characters. A tab gives <9>.
    auto u = static_cast<unsigned char>(c);
    if (u < 32) out += "<" + std::to_string(u) + ">";
    else if (c == ' ' || c == '[' || c == ']' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
}

}  // namespace

std::string Describe(const core::Interp& L, core::Node v) {
  std::string s;
  DescribeInto(L, v, s);
  return s;
}

}  // namespace kestrawn::test
