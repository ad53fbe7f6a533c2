// The single-instance lock: a lock file in the user's runtime directory
// that the first running copy of the program holds.
#pragma once

#include <QLockFile>
#include <filesystem>
#include <memory>
#include <string>

namespace kestrawn::platform {

class InstanceLock {
 public:
  // Tries to take the lock named `name` in `directory` (default: the user's
  // runtime directory, $XDG_RUNTIME_DIR). A lock left by a copy that died is
  // taken over. The lock is released when the object goes.
  explicit InstanceLock(const std::string& name, std::filesystem::path directory = {});
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when no other copy of the program holds the lock (FirstInstance).
  bool IsFirstInstance() const { return held_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
};

}  // namespace kestrawn::platform
