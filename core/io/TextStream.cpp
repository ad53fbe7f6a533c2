// Text streams over files and the clipboard.
#include "core/io/TextStream.h"

#include <algorithm>

#include "core/Host.h"

namespace kestrawn::core {

TextInput::TextInput(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {
  Advance();
}

TextInput::TextInput(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) { Advance(); }

TextInput::~TextInput() {
  if (file_) std::fclose(file_);
}

std::unique_ptr<TextInput> TextInput::OpenFile(const std::string& path, std::string name) {
  // "e": the file is closed on exec, so no program that runprogram starts
  // inherits it.
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) return nullptr;
  std::unique_ptr<TextInput> input(new TextInput(f, std::move(name)));
  if (input->Failed()) return nullptr;
  return input;
}

int TextInput::NextByte() {
  if (file_) return getc_unlocked(file_);
  return textPos_ < text_.size() ? static_cast<unsigned char>(text_[textPos_++]) : EOF;
}

void TextInput::PutBack(int c) {
  if (file_) std::ungetc(c, file_);
  else --textPos_;
}

void TextInput::Advance() {
  line_.clear();
  ending_.clear();
  pos_ = 0;
  endingPos_ = 0;
  if (failed_) return;
  for (;;) {
    int c = NextByte();
    if (c == EOF) {
      if (file_ && std::ferror(file_)) break;
      return;
    }
    if (c == '\n') {
      ending_ = "\n";
      return;
    }
    if (c == '\r') {
      int next = NextByte();
      if (next == '\n') {
        ending_ = "\r\n";
      } else {
        ending_ = "\r";
        if (next != EOF) PutBack(next);
      }
      return;
    }
    if (line_.size() >= kMaxLineBytes) break;
    line_ += static_cast<char>(c);
  }
  // A read error, or a line past the limit: the stream ends here.
  failed_ = true;
  line_.clear();
  ending_.clear();
}

char TextInput::ReadChar() {
  if (AtLineEnd()) return 0;
  return line_[pos_++];
}

int TextInput::ReadRawChar() {
  if (pos_ < line_.size()) return static_cast<unsigned char>(line_[pos_++]);
  if (endingPos_ >= ending_.size()) return -1;
  int c = static_cast<unsigned char>(ending_[endingPos_++]);
  if (endingPos_ == ending_.size()) Advance();
  return c;
}

void TextInput::NextLine() {
  if (ending_.empty()) pos_ = line_.size();
  else Advance();
}

std::string TextInput::ReadLine() {
  std::string line = line_.substr(std::min(pos_, line_.size()));
  NextLine();
  return line;
}

std::unique_ptr<FileTarget> FileTarget::Create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wbe");
  if (!f) return nullptr;
  return std::unique_ptr<FileTarget>(new FileTarget(f));
}

FileTarget::~FileTarget() { Close(); }

void FileTarget::Write(std::string_view text) {
  if (!file_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_)) failed_ = true;
}

bool FileTarget::Close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

ClipboardTarget::~ClipboardTarget() {
  if (text_.empty()) return;
  if (ClipboardService* board = host_.Clipboard()) board->SetClipboardText(text_);
}

std::unique_ptr<TextInput> OpenClipboardInput(Host& host) {
  ClipboardService* board = host.Clipboard();
  std::string text = board ? board->ClipboardText() : std::string();
  // The clipboard's text ends at its first zero byte.
  if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return std::make_unique<TextInput>(std::move(text));
}

}  // namespace kestrawn::core
