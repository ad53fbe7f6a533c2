// Text streams: a file or the clipboard's text read line by line, and the
// targets that printed text is written into.
//
// A stream holds one line at a time, so a file of any size, or one that never
// ends, costs no more memory than its longest line; a line longer than
// kMaxLineBytes stops the stream with Failed() set, as a read error does.
// The reader can still ask at any moment whether the stream stands at a line
// end or at the end without a system call. A line ends at CR LF, LF or a
// lone CR.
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
  // The longest line a stream takes. Far longer than anything a person
  // types, it still bounds the memory that one line of an endless file can
  // take.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 24;

  // A text held in memory, such as the clipboard's.
  explicit TextInput(std::string text, std::string name = {});
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // The file at the system path [path], read as it is needed; [name] is how
  // errors name it. nullptr when it cannot be opened or its first line
  // cannot be read.
  static std::unique_ptr<TextInput> OpenFile(const std::string& path, std::string name = {});

  const std::string& Name() const { return name_; }
  // A read failed or a line was longer than kMaxLineBytes: the stream then
  // stands at its end.
  bool Failed() const { return failed_; }
  bool AtEnd() const { return AtLineEnd() && ending_.empty(); }
  // At the end of the current line (true at the end of the text too).
  bool AtLineEnd() const { return pos_ >= line_.size(); }
  // The next character of the current line; 0 at its end, where the stream
  // stays until NextLine.
  char ReadChar();
  // The next byte as it stands, line ends included; -1 at the end.
  int ReadRawChar();
  // Skips the rest of the current line and its line end.
  void NextLine();
  // The rest of the current line, its line end skipped.
  std::string ReadLine();

 private:
  TextInput(std::FILE* file, std::string name);
  int NextByte();
  void PutBack(int c);
  // Reads the next line and the line end that follows it.
  void Advance();

  std::FILE* file_ = nullptr;
  std::string text_;  // the memory text, when there is no file
  std::size_t textPos_ = 0;
  std::string name_;
  std::string line_;    // the current line without its line end
  std::size_t pos_ = 0;
  std::string ending_;  // the line end after line_; empty at the end
  std::size_t endingPos_ = 0;  // bytes of ending_ handed out by ReadRawChar
  bool failed_ = false;
};

// The print-to file: written through as the sink hands over each line.
class FileTarget : public ConsoleTarget {
 public:
  // nullptr when the file cannot be created.
  static std::unique_ptr<FileTarget> Create(const std::string& path);
  ~FileTarget() override;
  void Write(std::string_view text) override;
  bool Failed() const override { return failed_; }
  bool Close() override;

 private:
  explicit FileTarget(std::FILE* file) : file_(file) {}
  std::FILE* file_;
  bool failed_ = false;
};

// The print-to clipboard: the text is collected and handed to the host's
// clipboard when the stream closes. Closing without any text written leaves
// the clipboard as it was.
class ClipboardTarget : public ConsoleTarget {
 public:
  explicit ClipboardTarget(Host& host) : host_(host) {}
  ~ClipboardTarget() override;
  void Write(std::string_view text) override { text_ += text; }
  bool Failed() const override { return false; }
  bool Close() override { return true; }

 private:
  Host& host_;
  std::string text_;
};

// The clipboard's text as a stream: empty when the clipboard holds none.
std::unique_ptr<TextInput> OpenClipboardInput(Host& host);

}  // namespace kestrawn::core
