// Text streams over files and the clipboard.
#include "core/io/TextStream.h"

#include "core/Host.h"

namespace kestrawn::core {

// Opens files and the clipboard as text input, steps through lines, and writes printed text to a
// file or the clipboard. Files are opened in binary mode, so line ends arrive unchanged and
// NextLine has to recognise them. Output targets finish their work in their destructors.
std::unique_ptr<TextInput> TextInput::OpenFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // The error flag must be read before fclose, after which the handle is invalid.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return nullptr;
  return std::make_unique<TextInput>(std::move(text));
}

char TextInput::ReadChar() {
  if (AtLineEnd()) return 0;
  return text_[pos_++];
}

void TextInput::NextLine() {
  while (!AtLineEnd()) ++pos_;
  if (AtEnd()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    // CR LF is taken as a pair; otherwise the LF would count as an extra empty line.
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else {
    ++pos_;
  }
}

// An empty line and the end both give an empty string; AtEnd tells them apart.
std::string TextInput::ReadLine() {
  std::size_t start = pos_;
  while (!AtLineEnd()) ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  NextLine();
  return line;
}

std::unique_ptr<FileTarget> FileTarget::Create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<FileTarget>(new FileTarget(f));
}

FileTarget::~FileTarget() { std::fclose(file_); }

void FileTarget::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), file_); }

// The host is held by reference and must outlive this target.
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
