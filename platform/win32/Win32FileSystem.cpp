#include "platform/win32/Win32FileSystem.h"

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

std::vector<DirectoryEntry> Win32FileSystem::Find(const std::string& pattern) {
  std::vector<DirectoryEntry> entries;
  WIN32_FIND_DATAA data;
  ScopedFindHandle find(::FindFirstFileA(pattern.c_str(), &data));
  if (!find) return entries;
  do {
    entries.push_back(DirectoryEntry{data.cFileName, data.dwFileAttributes});
  } while (::FindNextFileA(find.Get(), &data));
  return entries;
}

bool Win32FileSystem::SetCurrentDirectory(const std::string& folder) {
  return ::SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

// Goes through the file search rather than GetFileAttributes so that wildcards
// match and the first match decides; a last-write time that has no DOS date
// (before 1980 or after 2107, local time) counts as no file.
bool Win32FileSystem::FileExists(const std::string& path) {
  WIN32_FIND_DATAA data;
  {
    ScopedFindHandle find(::FindFirstFileA(path.c_str(), &data));
    if (!find) return false;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  FILETIME local;
  if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return false;
  WORD dosDate = 0;
  WORD dosTime = 0;
  return ::FileTimeToDosDateTime(&local, &dosDate, &dosTime) != FALSE;
}

bool Win32FileSystem::Rename(const std::string& from, const std::string& to) {
  return ::MoveFileA(from.c_str(), to.c_str()) != FALSE;
}

std::unique_ptr<InputFile> Win32FileSystem::OpenRead(const std::string& path) {
  return Win32InputFile::Open(path);
}

std::unique_ptr<OutputFile> Win32FileSystem::Create(const std::string& path) {
  return Win32OutputFile::Create(path);
}

bool Win32FileSystem::Replace(const std::string& from, const std::string& to) {
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool Win32FileSystem::Delete(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != FALSE;
}

}  // namespace quellar
