// A private directory (mode 0700) holding copies of the fixture extension
// libraries under the names a test gives them; removed with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kestrawn::test {

class LibraryDir {
 public:
  LibraryDir() {
    char pattern[] = "/tmp/kestrawn-ext-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~LibraryDir() { std::filesystem::remove_all(path_); }
  LibraryDir(const LibraryDir&) = delete;
  LibraryDir& operator=(const LibraryDir&) = delete;

  // Copies fixture [variant] (alpha, beta, missing, refuse) as [name].
  void Add(const std::string& variant, const std::string& name,
           std::filesystem::perms perms = std::filesystem::perms(0755)) {
    std::filesystem::path target = path_ / name;
    std::filesystem::copy_file(std::filesystem::path(KESTRAWN_FIXTURE_DIR) / ("libfixture_" + variant + ".so"),
                               target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target, perms);
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace kestrawn::test
