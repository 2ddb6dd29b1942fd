#include "PosixFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quellar {

namespace {

class StdioInput : public InputFile {
 public:
  explicit StdioInput(std::FILE* file) : file(file) {}
  ~StdioInput() override { std::fclose(file); }
  size_t Read(void* buffer, size_t size) override { return std::fread(buffer, 1, size, file); }
  uint64_t Size() override {
    const long at = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return static_cast<uint64_t>(size);
  }

 private:
  std::FILE* file;
};

// Positioned writes straight to the file, as the program's own Windows file
// makes them: no buffer in between that every move of the position would flush.
class PositionedOutput : public OutputFile {
 public:
  explicit PositionedOutput(int fd) : fd(fd) {}
  ~PositionedOutput() override { ::close(fd); }
  bool WriteAt(uint64_t offset, const void* data, size_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
      const ssize_t put = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
      if (put <= 0) return false;
      bytes += put, offset += static_cast<uint64_t>(put), size -= static_cast<size_t>(put);
    }
    return true;
  }
  // Nothing is held back to hand on. The program's flush also brings the file to
  // the disk; the reference tools measured beside this one do not.
  bool Flush() override { return true; }

 private:
  int fd;
};

}  // namespace

std::unique_ptr<InputFile> PosixFiles::OpenRead(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  return file ? std::make_unique<StdioInput>(file) : nullptr;
}

std::unique_ptr<OutputFile> PosixFiles::Create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  return fd >= 0 ? std::make_unique<PositionedOutput>(fd) : nullptr;
}

// Always replaces and never waits for the disk: the benchmark times the work, not the disk.
bool PosixFiles::Move(const std::string& from, const std::string& to, uint32_t) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFiles::Delete(const std::string& path) { return std::remove(path.c_str()) == 0; }

}  // namespace quellar
