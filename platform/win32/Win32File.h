#pragma once
#include "platform/FileSystem.h"
#include "platform/win32/ScopedHandle.h"

#include <utility>

namespace quellar {

class Win32InputFile final : public InputFile {
 public:
  // Null when the system refuses to open `path` for reading.
  static std::unique_ptr<InputFile> Open(const std::string& path);

  explicit Win32InputFile(ScopedFile owned) : file(std::move(owned)) {}
  size_t Read(void* buffer, size_t size) override;
  uint64_t Size() override;

 private:
  ScopedFile file;
};

class Win32OutputFile final : public OutputFile {
 public:
  // Null when the system refuses to create or truncate `path`.
  static std::unique_ptr<OutputFile> Create(const std::string& path);

  explicit Win32OutputFile(ScopedFile owned) : file(std::move(owned)) {}
  bool WriteAt(uint64_t offset, const void* data, size_t size) override;
  bool Flush() override;

 private:
  ScopedFile file;
};

}  // namespace quellar
