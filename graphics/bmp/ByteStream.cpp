// Byte streams over C files and over memory.
#include "graphics/bmp/ByteStream.h"

#include <cstring>

namespace kestrawn::graphics {

bool FileStream::Read(void* data, std::size_t size) {
  return std::fread(data, 1, size, file_) == size;
}

bool FileStream::Write(const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, file_) == size;
}

std::int64_t FileStream::Tell() { return std::ftell(file_); }

bool FileStream::Seek(std::int64_t position) {
  return position >= 0 && std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
}

std::int64_t FileStream::Length() {
  // Measures by seeking to the end, so the position is noted first and put back last. A file that
  // cannot tell or seek answers -1.
  const long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return end;
}

bool MemoryStream::Read(void* data, std::size_t size) {
  // Seek may have left the position past the end, so that is tested before the unsigned
  // subtraction, which would otherwise wrap. A short read copies nothing: with 10 bytes and the
  // position at 8, asking for 4 fails.
  if (position_ > bytes_.size() || bytes_.size() - position_ < size) {
    position_ = bytes_.size();
    return false;
  }
  if (size) std::memcpy(data, bytes_.data() + position_, size);
  position_ += size;
  return true;
}

bool MemoryStream::Write(const void* data, std::size_t size) {
  // After a seek past the end, the resize fills the gap with zeros.
  if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
  if (size) std::memcpy(bytes_.data() + position_, data, size);
  position_ += size;
  return true;
}

bool MemoryStream::Seek(std::int64_t position) {
  if (position < 0) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

}  // namespace kestrawn::graphics
