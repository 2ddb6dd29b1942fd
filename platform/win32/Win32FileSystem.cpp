#include "platform/win32/Win32FileSystem.h"

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

// The W search, because the A one hands out a name the code page cannot hold with
// "?" in place of the lost characters: a name that opens nothing and, as a
// pattern, matches other files.
std::vector<DirectoryEntry> Win32FileSystem::Find(const std::string& pattern) {
  std::vector<DirectoryEntry> entries;
  WIN32_FIND_DATAW data;
  ScopedFindHandle find(::FindFirstFileW(WideFrom(pattern).c_str(), &data));
  if (!find) return entries;
  do {
    std::optional<std::string> name = ExactAnsiFrom(data.cFileName);
    if (!name && data.cAlternateFileName[0] != L'\0') name = ExactAnsiFrom(data.cAlternateFileName);
    if (name) entries.push_back(DirectoryEntry{*name, data.dwFileAttributes});
  } while (::FindNextFileW(find.Get(), &data));
  return entries;
}

bool Win32FileSystem::KnownByShortNameOnly(const std::string& path) {
  WIN32_FIND_DATAW data;
  ScopedFindHandle find(::FindFirstFileW(WideFrom(path).c_str(), &data));
  return find && !ExactAnsiFrom(data.cFileName);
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

static_assert(kMoveReplaceExisting == MOVEFILE_REPLACE_EXISTING && kMoveCopyAllowed == MOVEFILE_COPY_ALLOWED &&
              kMoveWriteThrough == MOVEFILE_WRITE_THROUGH);

// The caller's flags as they are, so that the in-memory volume, which honours
// them, sees what Windows is asked.
bool Win32FileSystem::Move(const std::string& from, const std::string& to, uint32_t flags) {
  return ::MoveFileExA(from.c_str(), to.c_str(), flags) != FALSE;
}

bool Win32FileSystem::Delete(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != FALSE;
}

}  // namespace quellar
