// Writing files so that a failure never loses what they held.
#include "core/files/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace kestrawn::core {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a path stands for: a symbolic link is followed to the file it
// names, so that replacing the file keeps the link. A path that does not
// resolve (a missing file, a dangling link) stands for itself.
std::string ResolvedPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes into a file that is no regular file (a device or a pipe), as it
// stands.
bool WriteInPlace(const std::string& path, std::string_view bytes, bool append) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : 0));
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Makes a new file beside [target] that no one else has opened: its name is
// the target's, hidden and with a suffix, and O_EXCL guarantees it is fresh.
// The process's umask applies to it as to any new file.
int CreateFreshFile(const std::string& target, std::string& name) {
  std::string directory = DirectoryOf(target);
  std::string base = BaseNameOf(target);
  // Room for the dot and the suffix within the longest name a directory
  // holds.
  if (base.size() > 200) base.resize(200);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned tag = static_cast<unsigned>(::getpid()) * 2654435761u ^
                   static_cast<unsigned>(std::time(nullptr)) ^ (++counter * 40503u);
    name = directory + "/." + base + "." + std::to_string(tag % 1000000u) + ".new";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Makes the rename durable: the directory's entry is flushed too.
void SyncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  std::string target = ResolvedPath(path);
  struct stat old;
  bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(target, bytes, false);

  std::string fresh;
  int fd = CreateFreshFile(target, fresh);
  if (fd < 0) return false;
  bool ok = true;
  if (exists) {
    // The replaced file keeps its permissions and, where the system lets us,
    // its owner.
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not permitted for another user's file: the new file is ours.
    }
  }
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(fresh.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(fresh.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(target));
  return true;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  std::string target = ResolvedPath(path);
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return false;
    return ReplaceFileContents(target, bytes);
  }
  if (!S_ISREG(old.st_mode)) return WriteInPlace(target, bytes, true);

  int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat before;
  if (::fstat(fd, &before) != 0) {
    ::close(fd);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Whatever part of the new text reached the file goes again.
  if (!ok && ::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
  bool closed = ::close(fd) == 0;
  if (ok && !closed) {
    int again = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (again >= 0) {
      if (::ftruncate(again, before.st_size) == 0) ::fsync(again);
      ::close(again);
    }
  }
  return ok && closed;
}

}  // namespace kestrawn::core
