// A positioned stream of bytes for bitmap files: files on disk and blocks in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace kestrawn::graphics {

// Bitmaps are read from and written at the current position of an open
// stream: a ".bmp" file, or a bitmap stored inside a shape or project file.
// Read answers false when fewer bytes than asked for were available (the
// position is then unspecified); Seek answers false for a position before
// the start.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  virtual bool Read(void* data, std::size_t size) = 0;
  virtual bool Write(const void* data, std::size_t size) = 0;
  virtual std::int64_t Tell() = 0;
  virtual bool Seek(std::int64_t position) = 0;
  // The stream's length in bytes, or -1 when unknown.
  virtual std::int64_t Length() = 0;
};

// A stream over an open C file; the file stays the caller's.
class FileStream final : public ByteStream {
 public:
  explicit FileStream(std::FILE* file) : file_(file) {}
  bool Read(void* data, std::size_t size) override;
  bool Write(const void* data, std::size_t size) override;
  std::int64_t Tell() override;
  bool Seek(std::int64_t position) override;
  std::int64_t Length() override;

 private:
  std::FILE* file_;
};

// A stream over a growable block of memory.
class MemoryStream final : public ByteStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool Read(void* data, std::size_t size) override;
  bool Write(const void* data, std::size_t size) override;
  std::int64_t Tell() override { return position_; }
  bool Seek(std::int64_t position) override;
  std::int64_t Length() override { return static_cast<std::int64_t>(bytes_.size()); }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace kestrawn::graphics
