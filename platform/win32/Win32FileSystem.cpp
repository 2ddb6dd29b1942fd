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
    if (name) entries.push_back(DirectoryEntry{*name, data.dwFileAttributes, {}, {}});
  } while (::FindNextFileW(find.Get(), &data));
  return entries;
}

namespace {

// For matching only: each UTF-16 unit on its own, as the system's search counts
// characters.
std::string LostLongName(const std::wstring& name) {
  std::string text;
  for (wchar_t unit : name) {
    std::optional<std::string> character = ExactAnsiFrom(std::wstring(1, unit));
    text += character ? *character : std::string(1, kLostCharacter);
  }
  return text;
}

}  // namespace

// The standard level, not the basic one, for the short names: patterns match them
// too. The large fetch reads a folder in fewer calls.
bool Win32FileSystem::ListFolder(const std::string& folder, std::vector<DirectoryEntry>& entries, size_t maxEntries) {
  entries.clear();
  WIN32_FIND_DATAW data;
  ScopedFindHandle find(::FindFirstFileExW((WideFrom(folder) + L"*").c_str(), FindExInfoStandard, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return false;
  do {
    const std::wstring longName = data.cFileName;
    if (longName == L"." || longName == L"..") continue;
    DirectoryEntry entry;
    entry.attributes = data.dwFileAttributes;
    // The search keeps a reparse point's tag here, and only for reparse points.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) entry.reparseTag = data.dwReserved0;
    std::optional<std::string> shortName;
    if (data.cAlternateFileName[0] != L'\0') shortName = ExactAnsiFrom(data.cAlternateFileName);
    if (std::optional<std::string> name = ExactAnsiFrom(longName)) {
      entry.name = std::move(*name);
    } else if (shortName) {
      entry.name = *shortName;
      entry.lostLongName = LostLongName(longName);
    } else {
      continue;
    }
    if (shortName && *shortName != entry.name) entry.shortName = std::move(*shortName);
    entries.push_back(std::move(entry));
  } while (entries.size() < maxEntries && ::FindNextFileW(find.Get(), &data));
  return true;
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

static_assert(IsReparseTagNameSurrogate(kReparseTagNameSurrogate) && IsNameSurrogate(IO_REPARSE_TAG_MOUNT_POINT) &&
              IsNameSurrogate(IO_REPARSE_TAG_SYMLINK));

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
