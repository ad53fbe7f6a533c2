// The entered-lines log: the newest command lines that fit in 1000
// characters, oldest first, each ended by CR LF.
#pragma once

#include <string>
#include <string_view>

namespace kestrawn::environment {

class LineLog {
 public:
  static constexpr std::size_t kCapacity = 1000;

  // Whole lines go from the front until the new line fits; a line that
  // cannot fit even in an empty log is kept cut to the log's capacity.
  void Append(std::string_view line);
  // The log as the dialog hands it back: cut to the capacity at a line end,
  // and ended by CR LF when it is not empty.
  void Replace(std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace kestrawn::environment
