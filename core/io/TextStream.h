// Text streams: a file or the clipboard's text read line by line, and the
// targets that printed text is written into.
//
// Reading takes the whole text at open, so the reader can ask at any moment
// whether the stream stands at a line end or at the end without a system
// call. A line ends at CR LF, LF or a lone CR.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/OutputSink.h"

namespace kestrawn::core {

class Host;

class TextInput {
 public:
  explicit TextInput(std::string text) : text_(std::move(text)) {}

  // The file's bytes; nullptr when it cannot be read.
  static std::unique_ptr<TextInput> OpenFile(const std::string& path);

  bool AtEnd() const { return pos_ >= text_.size(); }
  // At the end of the current line (true at the end of the text too).
  bool AtLineEnd() const { return AtEnd() || text_[pos_] == '\r' || text_[pos_] == '\n'; }
  // The next character of the current line; 0 at its end, where the stream
  // stays until NextLine.
  char ReadChar();
  // The next byte as it stands, line ends included; -1 at the end.
  int ReadRawChar() { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_++]); }
  // Skips the rest of the current line and its line end.
  void NextLine();
  // The rest of the current line, its line end skipped.
  std::string ReadLine();

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// The print-to file: written through as the sink hands over each line.
class FileTarget : public ConsoleTarget {
 public:
  // nullptr when the file cannot be created.
  static std::unique_ptr<FileTarget> Create(const std::string& path);
  ~FileTarget() override;
  void Write(std::string_view text) override;

 private:
  explicit FileTarget(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

// The print-to clipboard: the text is collected and handed to the host's
// clipboard when the stream closes. Closing without any text written leaves
// the clipboard as it was.
class ClipboardTarget : public ConsoleTarget {
 public:
  explicit ClipboardTarget(Host& host) : host_(host) {}
  ~ClipboardTarget() override;
  void Write(std::string_view text) override { text_ += text; }

 private:
  Host& host_;
  std::string text_;
};

// The clipboard's text as a stream: empty when the clipboard holds none.
std::unique_ptr<TextInput> OpenClipboardInput(Host& host);

}  // namespace kestrawn::core
