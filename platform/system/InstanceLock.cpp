// The single-instance lock over QLockFile.
#include "platform/system/InstanceLock.h"

#include <QStandardPaths>
#include <system_error>

namespace kestrawn::platform {

InstanceLock::InstanceLock(const std::string& name, std::filesystem::path directory) {
  if (directory.empty()) {
    directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
  }
  if (directory.empty()) directory = std::filesystem::temp_directory_path();
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  path_ = directory / (name + ".lock");
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path_.string()));
  lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale, never its age
  held_ = lock_->tryLock(0);
}

InstanceLock::~InstanceLock() {
  if (held_) lock_->unlock();
}

}  // namespace kestrawn::platform
