// A temporary file that belongs to the code that made it.
#include "core/files/TempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "resources/Cp1252.h"

namespace kestrawn::core {

TempFile::~TempFile() { Remove(); }

// The source's descriptor becomes -1, so its destructor's Remove returns at once instead of
// deleting the file now owned here.
TempFile::TempFile(TempFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)), osName_(std::move(other.osName_)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  // Without this test, a self-move would delete the object's own file.
  if (this != &other) {
    Remove();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    osName_ = std::move(other.osName_);
  }
  return *this;
}

bool TempFile::Create(std::string_view prefix) {
  // An object owns at most one file, so a repeated Create deletes the earlier one, even if making
  // the new one then fails.
  Remove();
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  path += '/';
  path += resources::Cp1252ToUtf8(prefix);
  path += "XXXXXX";
  // mkostemp replaces the six X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  // mkostemp opens the new file exclusively, readable and writable by its
  // owner only.
  int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  osName_ = buffer.data();
  name_ = resources::Utf8ToCp1252(osName_);
  return true;
}

bool TempFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part: if 4096 of 10000 bytes went out, the loop continues with the
    // remaining 5904.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool TempFile::Rewind() { return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

// Leaves the file offset at the end, so a following Write appends. After a read error, bytes keeps
// what was read so far.
bool TempFile::ReadAll(std::string& bytes) {
  bytes.clear();
  if (!Rewind()) return false;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

void TempFile::Remove() {
  // fd_ marks ownership, which makes repeated calls harmless.
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(osName_.c_str());
  fd_ = -1;
  name_.clear();
  osName_.clear();
}

}  // namespace kestrawn::core
