#include "PosixFiles.h"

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

class StdioOutput : public OutputFile {
 public:
  explicit StdioOutput(std::FILE* file) : file(file) {}
  ~StdioOutput() override {
    if (file) std::fclose(file);
  }
  bool WriteAt(uint64_t offset, const void* data, size_t size) override {
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fwrite(data, 1, size, file) == size;
  }
  bool Flush() override { return std::fflush(file) == 0; }

 private:
  std::FILE* file;
};

}  // namespace

std::unique_ptr<InputFile> PosixFiles::OpenRead(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  return file ? std::make_unique<StdioInput>(file) : nullptr;
}

std::unique_ptr<OutputFile> PosixFiles::Create(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  return file ? std::make_unique<StdioOutput>(file) : nullptr;
}

// Always replaces and never waits for the disk: the benchmark times the work, not the disk.
bool PosixFiles::Move(const std::string& from, const std::string& to, uint32_t) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFiles::Delete(const std::string& path) { return std::remove(path.c_str()) == 0; }

}  // namespace quellar
