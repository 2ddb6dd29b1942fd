#include "platform/win32/Win32File.h"

#include <algorithm>
#include <utility>

namespace quellar {
namespace {

// ReadFile and WriteFile take 32-bit counts.
const size_t kMaxChunk = 1u << 30;

}  // namespace

std::unique_ptr<InputFile> Win32InputFile::Open(const std::string& path) {
  // Others may read the file meanwhile but not change it under the reader.
  ScopedFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  return std::make_unique<Win32InputFile>(std::move(file));
}

size_t Win32InputFile::Read(void* buffer, size_t size) {
  auto* bytes = static_cast<char*>(buffer);
  size_t total = 0;
  while (total < size) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(size - total, kMaxChunk));
    if (!::ReadFile(file.Get(), bytes + total, want, &got, nullptr) || got == 0) break;
    total += got;
  }
  return total;
}

uint64_t Win32InputFile::Size() {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.Get(), &size)) return 0;
  return static_cast<uint64_t>(size.QuadPart);
}

std::unique_ptr<OutputFile> Win32OutputFile::Create(const std::string& path) {
  ScopedFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (!file) return nullptr;
  return std::make_unique<Win32OutputFile>(std::move(file));
}

bool Win32OutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  size_t total = 0;
  while (total < size) {
    // An OVERLAPPED offset makes a positioned write on a synchronous handle.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset + total);
    at.OffsetHigh = static_cast<DWORD>((offset + total) >> 32);
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min(size - total, kMaxChunk));
    if (!::WriteFile(file.Get(), bytes + total, want, &put, &at) || put == 0) return false;
    total += put;
  }
  return true;
}

// Closing a handle leaves the data in the system's cache: after a power cut the
// file could be empty or torn under its new name.
bool Win32OutputFile::Flush() {
  return ::FlushFileBuffers(file.Get()) != FALSE;
}

}  // namespace quellar
