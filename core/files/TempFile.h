// A temporary file that belongs to the code that made it.
#pragma once

#include <string>
#include <string_view>

namespace kestrawn::core {

// Created exclusively (mode 0600) in the system's temporary directory and
// removed when the object ends: exactly the file it made, never a file found
// by its name. Readers use the open descriptor, so nobody can swap the file
// between writing and reading.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Makes a new file whose name begins with [prefix]; false when none can be
  // made. A file held before is removed first.
  bool Create(std::string_view prefix);
  bool IsOpen() const { return fd_ >= 0; }
  // The file's name (Windows-1252, as names are inside the interpreter).
  const std::string& Name() const { return name_; }
  int Descriptor() const { return fd_; }
  // Writes all of [bytes] at the current offset; false on a failure.
  bool Write(std::string_view bytes);
  // Moves the offset back to the start, for reading what was written.
  bool Rewind();
  // Reads the whole file from the start.
  bool ReadAll(std::string& bytes);
  // Closes and removes the file now.
  void Remove();

 private:
  int fd_ = -1;
  std::string name_;
  std::string osName_;
};

}  // namespace kestrawn::core
