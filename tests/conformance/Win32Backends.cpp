// The Windows backends on scratch places of the real system (under Wine in the
// project's own runs).
#include "Conformance.h"

#include <vector>

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Locale.h"
#include "platform/win32/Win32RegistryStore.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar::conformance {
namespace {

const char kScratchParent[] = "Software\\QuellarConformance";

// Unique across runs that share the system and within this one.
std::string UniqueName() {
  static int number = 0;
  return std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++number);
}

class Win32RegistryBackend : public RegistryBackend {
 public:
  ~Win32RegistryBackend() override {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    // Goes only once empty, so runs at the same time do not pull it from each other.
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kScratchParent);
  }
  RegistryStore& Store() override { return store; }
  const std::string& ScratchKey() const override { return key; }

 private:
  Win32RegistryStore store;
  std::string key = std::string(kScratchParent) + "\\" + UniqueName();
};

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  ScopedFindHandle find(::FindFirstFileA((folder + "*").c_str(), &data));
  for (bool more = static_cast<bool>(find); more; more = ::FindNextFileA(find.Get(), &data)) {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(folder + name + "\\");
    } else {
      ::DeleteFileA((folder + name).c_str());
    }
  }
  find.Reset();
  ::RemoveDirectoryA(folder.c_str());
}

class Win32FileSystemBackend : public FileSystemBackend {
 public:
  Win32FileSystemBackend() {
    char path[MAX_PATH + 1];
    const DWORD length = ::GetTempPathA(sizeof path, path);
    folder = std::string(path, length) + "QuellarConformance-" + UniqueName() + "\\";
    EXPECT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    ::GetCurrentDirectoryA(sizeof path, path);
    startDirectory = path;
  }
  ~Win32FileSystemBackend() override {
    held.clear();
    // Windows does not remove a process's current directory.
    ::SetCurrentDirectoryA(startDirectory.c_str());
    RemoveTree(folder);
  }

  FileSystem& Files() override { return files; }
  const std::string& ScratchFolder() const override { return folder; }
  void MakeFolder(const std::string& path) override {
    EXPECT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << path;
  }
  // The volume makes up the short name itself (NTFS on the system drive, Wine always).
  void MakeFileWithShortName(const std::string& path) override {
    EXPECT_TRUE(Open(path, GENERIC_WRITE, CREATE_NEW)) << path;
  }
  void MakeFileNamedOutsideCodePage(const std::string& folderPath, const std::string& utf8Name,
                                    const std::string& text) override {
    const std::wstring path = WideFrom(folderPath) + WideFrom(utf8Name, CP_UTF8);
    ScopedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    EXPECT_TRUE(file && ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        << utf8Name;
  }
  void SetLastWriteYear(const std::string& path, int year) override {
    ScopedFile file = Open(path, FILE_WRITE_ATTRIBUTES, OPEN_EXISTING);
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = 6;
    time.wDay = 15;
    FILETIME written;
    EXPECT_TRUE(::SystemTimeToFileTime(&time, &written) && ::SetFileTime(file.Get(), nullptr, nullptr, &written))
        << path;
  }
  void HoldOpen(const std::string& path) override {
    held.push_back(Open(path, GENERIC_READ, OPEN_EXISTING));
    EXPECT_TRUE(held.back()) << path;
  }

 private:
  // Shares nothing, as a program that holds a file for itself.
  static ScopedFile Open(const std::string& path, DWORD access, DWORD disposition) {
    return ScopedFile(::CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  Win32FileSystem files;
  std::string folder;
  std::string startDirectory;
  std::vector<ScopedFile> held;
};

std::unique_ptr<RegistryBackend> MakeRegistry() { return std::make_unique<Win32RegistryBackend>(); }
std::unique_ptr<FileSystemBackend> MakeFileSystem() { return std::make_unique<Win32FileSystemBackend>(); }
std::unique_ptr<Locale> MakeLocale() { return std::make_unique<Win32Locale>(); }

bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Wine, not Windows, marks a file whose name starts with a dot hidden, and the
// end-to-end suite counts on it (".hidden.bmp" is no picture there). The
// in-memory volume follows Windows: only the attributes a test gives.
TEST(WineOnly, DotFilesAreHidden) {
  if (!UnderWine()) GTEST_SKIP() << "Windows does not hide dot-files";
  std::unique_ptr<FileSystemBackend> backend = MakeFileSystem();
  ASSERT_TRUE(backend->Files().Create(backend->ScratchFolder() + ".hidden.bmp"));
  std::vector<DirectoryEntry> found = backend->Files().Find(backend->ScratchFolder() + "*.bmp");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].attributes & kAttrHidden, 0u);
}

// Paths the system keeps in UTF-16 (the program's own, "Local AppData"), in the
// form the A functions can open: the path, else its short form, else nothing.
// Windows-only, for the in-memory platform is told the outcome by each test.
class Win32Paths : public testing::Test {
 protected:
  Win32Paths() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    root = std::wstring(temp, length) + L"QuellarPaths-" + WideFrom(UniqueName());
    EXPECT_TRUE(::CreateDirectoryW(root.c_str(), nullptr));
  }
  ~Win32Paths() override {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::RemoveDirectoryW(folder->c_str());
    ::RemoveDirectoryW(root.c_str());
  }

  // Makes root\<parts...>, each a folder, through the "\\?\" form that any length takes.
  std::wstring MakeFolders(const std::vector<std::wstring>& parts) {
    std::wstring path = root;
    for (const std::wstring& part : parts) {
      path += L"\\" + part;
      EXPECT_TRUE(::CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) << ::GetLastError();
      made.push_back(L"\\\\?\\" + path);
    }
    return path;
  }

  // True when the A functions find the folder under `path`.
  static bool OpensByA(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::wstring root;
  std::vector<std::wstring> made;
};

using Form = CodePagePath::Form;
// "Łukasz": no form in code page 936 (nor 1252).
const std::wstring kLukasz = L"\x0141ukasz";

TEST_F(Win32Paths, APathTheCodePageHoldsIsTakenAsItIs) {
  const std::wstring path = MakeFolders({L"plain"});
  const CodePagePath form = CodePageFormOfPath(path);
  EXPECT_EQ(form.form, Form::Usable);
  EXPECT_EQ(WideFrom(form.path), path);
  EXPECT_EQ(CodePageFormOfPath(L"").form, Form::Usable);
  // As a program started by its "\\?\" path has its own name.
  const CodePagePath prefixed = CodePageFormOfPath(L"\\\\?\\" + path);
  EXPECT_EQ(prefixed.form, Form::Usable);
  EXPECT_EQ(WideFrom(prefixed.path), path);
}

TEST_F(Win32Paths, ANameOutsideTheCodePageGoesByItsShortForm) {
  const std::wstring path = MakeFolders({kLukasz, L"AppData"});
  const CodePagePath form = CodePageFormOfPath(path);
  ASSERT_EQ(form.form, Form::Usable);
  EXPECT_EQ(form.path.find('?'), std::string::npos) << form.path;
  EXPECT_TRUE(OpensByA(form.path)) << form.path;

  const CodePagePath missing = CodePageFormOfPath(root + L"\\" + kLukasz + L"2");
  EXPECT_EQ(missing.form, Form::OutsideCodePage);
  EXPECT_NE(missing.path.find('?'), std::string::npos) << missing.path;  // fit only to be shown
}

TEST_F(Win32Paths, APathTooLongForTheAFunctionsGoesByItsShortForm) {
  const std::wstring part(60, L'p');
  const std::wstring path = MakeFolders({part, part, part, part, part});
  ASSERT_GE(path.size(), static_cast<size_t>(MAX_PATH));
  EXPECT_FALSE(OpensByA(*ExactAnsiFrom(path)));
  const CodePagePath form = CodePageFormOfPath(path);
  ASSERT_EQ(form.form, Form::Usable);
  EXPECT_LT(form.path.size(), static_cast<size_t>(MAX_PATH));
  EXPECT_TRUE(OpensByA(form.path)) << form.path;

  const CodePagePath missing = CodePageFormOfPath(path + L"\\" + part);
  EXPECT_EQ(missing.form, Form::TooLong);
  EXPECT_EQ(WideFrom(missing.path), path + L"\\" + part);
}

TEST_F(Win32Paths, ARegistryValueNamingAFolderOutsideTheCodePageIsReadInItsShortForm) {
  const std::wstring path = MakeFolders({kLukasz});
  const std::string key = "Software\\QuellarConformance\\" + UniqueName();
  HKEY created = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, WideFrom(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
            ERROR_SUCCESS);
  ScopedRegKey owned(created);
  ASSERT_EQ(::RegSetValueExW(created, L"Local AppData", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);

  Win32RegistryStore store;
  std::unique_ptr<RegistryKey> opened;
  ASSERT_EQ(store.Open(RegistryRoot::CurrentUser, key, RegistryAccess::ReadOnly, opened), RegistryStatus::Ok);
  RegistryValue lossy;
  ASSERT_EQ(opened->Query("Local AppData", lossy), RegistryStatus::Ok);
  EXPECT_NE(std::string(lossy.data.begin(), lossy.data.end()).find('?'), std::string::npos);
  CodePagePath form;
  ASSERT_EQ(opened->QueryPath("Local AppData", 0, form), RegistryStatus::Ok);
  EXPECT_EQ(form.form, Form::Usable);
  EXPECT_TRUE(OpensByA(form.path)) << form.path;
  EXPECT_EQ(opened->QueryPath("Missing", 0, form), RegistryStatus::NotFound);

  opened.reset();
  owned.Reset();
  ::RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
  ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuellarConformance");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Win32, RegistryConformance, testing::Values(&MakeRegistry));
INSTANTIATE_TEST_SUITE_P(Win32, FileSystemConformance, testing::Values(&MakeFileSystem));
INSTANTIATE_TEST_SUITE_P(Win32, LocaleConformance, testing::Values(&MakeLocale));

}  // namespace quellar::conformance
