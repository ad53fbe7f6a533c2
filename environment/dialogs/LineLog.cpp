// The entered-lines log.
#include "environment/dialogs/LineLog.h"

namespace kestrawn::environment {

void LineLog::Append(std::string_view line) {
  while (!text_.empty() && text_.size() + line.size() + 2 > kCapacity) {
    const std::size_t end = text_.find("\r\n");
    if (end == std::string::npos) {
      text_.clear();
    } else {
      text_.erase(0, end + 2);
    }
  }
  // A line longer than the whole log keeps its start and its line end.
  text_.append(line.substr(0, kCapacity - 2 - text_.size()));
  text_ += "\r\n";
}

namespace {

bool EndsWithLineEnd(const std::string& t) { return t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0; }

}  // namespace

void LineLog::Replace(std::string_view text) {
  std::string t(text.substr(0, kCapacity));
  if (!t.empty() && t.back() == '\r') t.pop_back();  // a line end cut in two
  if (!t.empty() && !EndsWithLineEnd(t)) {
    if (t.size() + 2 <= kCapacity) {
      t += "\r\n";
    } else if (const std::size_t end = t.rfind("\r\n"); end != std::string::npos) {
      t.resize(end + 2);  // the cut last line goes
    } else {
      t.resize(kCapacity - 2);
      t += "\r\n";
    }
  }
  text_ = std::move(t);
}

}  // namespace kestrawn::environment
