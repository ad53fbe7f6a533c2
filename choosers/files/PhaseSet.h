// Sets of shape phases: phases 1 to 250 as a 32-byte bit set (bit n for
// phase n), where the empty set means every phase, and the range text that
// shows a set as runs of consecutive phases.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrawn::choosers {

class PhaseSet {
 public:
  static constexpr int kMostPhases = 250;

  // Phases outside 1..250 are not members and are not added.
  bool Has(int phase) const {
    return phase >= 1 && phase <= kMostPhases && (bits_[static_cast<std::size_t>(phase / 8)] >> (phase % 8)) & 1;
  }
  void Add(int phase) {
    if (phase >= 1 && phase <= kMostPhases) bits_[static_cast<std::size_t>(phase / 8)] |= std::uint8_t(1u << (phase % 8));
  }
  void Clear() { bits_.fill(0); }
  bool Empty() const {
    for (std::uint8_t b : bits_) {
      if (b != 0) return false;
    }
    return true;
  }
  std::vector<int> Phases() const {
    std::vector<int> out;
    for (int p = 1; p <= kMostPhases; ++p) {
      if (Has(p)) out.push_back(p);
    }
    return out;
  }
  const std::array<std::uint8_t, 32>& Bytes() const { return bits_; }
  friend bool operator==(const PhaseSet&, const PhaseSet&) = default;

 private:
  std::array<std::uint8_t, 32> bits_{};
};

// Each run of consecutive phases as its first phase and its length: one
// run gives "[2 3]", several give "[[1 2][5 1]]", the empty set "[]".
std::string PhaseRangeText(const PhaseSet& set);

}  // namespace kestrawn::choosers
