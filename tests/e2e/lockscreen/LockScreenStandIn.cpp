// Windows.Storage.StorageFile and Windows.System.UserProfile.LockScreen as far
// as Quellar uses them, for Wine, which has neither: Wine's RoGetActivationFactory
// loads this DLL where the prefix registers it for a class. It writes what it is
// asked into C:\qt-lockscreen\calls.txt (UTF-8, a line a call) and keeps a copy
// of each picture it takes as taken-<n>.bmp there. Like Windows it refuses a file
// of the name it was given last, and it refuses every file while
// C:\qt-lockscreen\refuse exists. Each asynchronous step reports "started" once
// before it ends, so the caller's wait is walked through.
#include <string>

#include "platform/win32/WindowsRuntime.h"

namespace {

using namespace quellar;

// It ends in a backslash because the other names are appended to it directly. What must outlast a
// single object, or the process, is kept as files in this folder.
const std::wstring kRecordFolder = L"C:\\qt-lockscreen\\";

// IActivationFactory {00000035-0000-0000-C000-000000000046}
constexpr GUID kActivationFactoryId = {0x00000035, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// The slot order is the binary contract: ActivateInstance must come straight after Inspectable's
// methods, since callers reach it by its position in the table.
struct ActivationFactory : Inspectable {
  virtual HRESULT STDMETHODCALLTYPE ActivateInstance(IUnknown** instance) = 0;
};
// The stand-in's own file object, found again when it comes back.
constexpr GUID kStandInFileId = {0x6E0C1A52, 0x5C2B, 0x4A8E, {0x9D, 0x1F, 0x3B, 0x7A, 0x24, 0x60, 0x11, 0xC9}};

// Passing the length instead of -1 keeps the terminating NUL out of both the count and the result.
// The first call only measures: "é" is one UTF-16 unit but gives a size of 2.
std::string Utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
  return bytes;
}

// A line that cannot be written is dropped silently, so logging never changes what the caller gets
// back. OPEN_ALWAYS creates the file but not its folder.
void Record(const std::wstring& line) {
  // With FILE_APPEND_DATA and no general write access, each write lands at the end of the file, so
  // no seek is needed.
  const HANDLE file = ::CreateFileW((kRecordFolder + L"calls.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string bytes = Utf8(line) + "\n";
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

// True for a folder as well as for a file.
bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
// returned.
std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

std::wstring TextOf(RuntimeString text) {
  using RawBuffer = const wchar_t*(WINAPI*)(RuntimeString, UINT32*);
  // The function is looked up at run time in the combase.dll already loaded in the process, so
  // this DLL needs no import for it. If it is not found the text comes back empty.
  const auto raw = reinterpret_cast<RawBuffer>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"combase.dll"), "WindowsGetStringRawBuffer")));
  UINT32 length = 0;
  const wchar_t* buffer = raw ? raw(text, &length) : nullptr;
  // The buffer still belongs to the runtime string, so the characters are copied out, by length
  // rather than up to the first NUL.
  return buffer ? std::wstring(buffer, length) : std::wstring();
}

// Reference counting and IInspectable's methods, for objects of one or more interfaces.
template <typename... Interfaces>
class Object : public Interfaces... {
 public:
  // Release deletes through this class, so the destructor must be virtual for Opening to let go of
  // its file. It is declared here and not in an interface, where it would shift the slots callers
  // rely on.
  virtual ~Object() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(RuntimeString*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }

 protected:
  // The caller casts to the wanted interface first, because an object with two interfaces has a
  // different address for each. The reference added here belongs to whoever receives the pointer.
  template <typename T>
  HRESULT Give(T* self, void** out) {
    *out = self;
    AddRef();
    return S_OK;
  }

 private:
  // Starts at 1 for the creator, so a new object can be handed out without a further AddRef.
  ULONG references = 1;
};

class File final : public Object<StorageFile> {
 public:
  explicit File(std::wstring path) : path(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    // SetImageFileAsync reads the pointer given for kStandInFileId as a File*. That holds while
    // StorageFile is the sole base and shares File's address; a second interface placed before it
    // would break this.
    if (id == IID_IUnknown || id == kStandInFileId) return Give(static_cast<StorageFile*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  const std::wstring path;
};

// An asynchronous step that is "started" when first asked, then done.
template <typename Operation>
class Step : public Object<Operation, AsyncInfo> {
 public:
  explicit Step(bool succeeds) : succeeds(succeeds) {}
  HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
    *id = 1;
    return S_OK;
  }
  // The count moves on each query: the first sees asked at 0 and gets kStarted, the second sees 1
  // and gets kCompleted or kError, as does each later one.
  HRESULT STDMETHODCALLTYPE get_Status(int* status) override {
    *status = asked++ == 0 ? kStarted : succeeds ? kCompleted : kError;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    *code = succeeds ? S_OK : E_ACCESSDENIED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
  // No completion handler is accepted, so a caller has to poll get_Status.
  HRESULT STDMETHODCALLTYPE put_Completed(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Completed(IUnknown**) override { return E_NOTIMPL; }

 protected:
  HRESULT Answer(REFIID operationId, REFIID id, void** out) {
    // IUnknown is answered with the Operation side each time, as COM tells objects apart by
    // comparing that pointer.
    if (id == IID_IUnknown || id == operationId) return this->Give(static_cast<Operation*>(this), out);
    if (id == kAsyncInfoId) return this->Give(static_cast<AsyncInfo*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  const bool succeeds;

 private:
  int asked = 0;
};

// IAsyncOperation<StorageFile> {5E52F8CE-ACED-5A42-95B4-F674DD84885E}
constexpr GUID kFileOperationId = {0x5E52F8CE, 0xACED, 0x5A42, {0x95, 0xB4, 0xF6, 0x74, 0xDD, 0x84, 0x88, 0x5E}};
// IAsyncAction {5A648006-843A-4DA9-865B-9D26E5DFAD7B}
constexpr GUID kActionId = {0x5A648006, 0x843A, 0x4DA9, {0x86, 0x5B, 0x9D, 0x26, 0xE5, 0xDF, 0xAD, 0x7B}};

class Opening final : public Step<FileOperation> {
 public:
  // Takes over the creator's reference to the file and gives it up in the destructor. A null file
  // makes the step end in kError.
  explicit Opening(File* file) : Step(file != nullptr), file(file) {}
  ~Opening() override {
    if (file) file->Release();
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return Answer(kFileOperationId, id, out); }
  HRESULT STDMETHODCALLTYPE GetResults(StorageFile** result) override {
    if (!file) return E_FAIL;
    // The caller gets a reference of its own, so the file can outlive this operation.
    file->AddRef();
    *result = file;
    return S_OK;
  }

 private:
  File* file;
};

class Setting final : public Step<Action> {
 public:
  explicit Setting(bool succeeds) : Step(succeeds) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return Answer(kActionId, id, out); }
  HRESULT STDMETHODCALLTYPE GetResults() override { return succeeds ? S_OK : E_ACCESSDENIED; }
};

// A class's factory, which is also its statics.
template <typename Statics>
class Factory : public Object<ActivationFactory, Statics> {
 public:
  explicit Factory(const GUID& staticsId) : staticsId(staticsId) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == kActivationFactoryId) return this->Give(static_cast<ActivationFactory*>(this), out);
    if (id == staticsId) return this->Give(static_cast<Statics*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ActivateInstance(IUnknown**) override { return E_NOTIMPL; }

 private:
  const GUID staticsId;
};

class StorageFiles final : public Factory<StorageFileStatics> {
 public:
  StorageFiles() : Factory(kStorageFileStaticsId) {}
  HRESULT STDMETHODCALLTYPE GetFileFromPathAsync(RuntimeString text, FileOperation** operation) override {
    const std::wstring path = TextOf(text);
    Record(L"open " + path);
    *operation = new Opening(Exists(path) ? new File(path) : nullptr);
    return S_OK;
  }
};

class LockScreens final : public Factory<LockScreenStatics> {
 public:
  LockScreens() : Factory(kLockScreenStaticsId) {}
  HRESULT STDMETHODCALLTYPE get_OriginalImageFile(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetImageStream(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetImageFileAsync(StorageFile* given, Action** action) override {
    File* file = nullptr;
    // Only objects made by File answer to this id, so a null or foreign file is turned away before
    // anything is recorded.
    if (!given || FAILED(given->QueryInterface(kStandInFileId, reinterpret_cast<void**>(&file)))) return E_INVALIDARG;
    // Copied before Release, which may delete the file and its path with it.
    const std::wstring path = file->path;
    file->Release();
    *action = new Setting(Take(path));
    return S_OK;
  }

 private:
  // All the work is done before the action exists; Setting merely reports the outcome.
  static bool Take(const std::wstring& path) {
    const std::wstring lastName = kRecordFolder + L"last-name.txt";
    // Only the name counts, not the folder: after C:\a\x.bmp is taken, C:\b\x.bmp is refused. The
    // comparison is case-sensitive.
    if (Exists(kRecordFolder + L"refuse") || Utf8(NameOf(path)) == ReadAll(lastName)) {
      Record(L"refused " + path);
      return false;
    }
    // Finds the first free number: with taken-1.bmp and taken-2.bmp present, the copy becomes
    // taken-3.bmp.
    int taken = 1;
    while (Exists(kRecordFolder + L"taken-" + std::to_wstring(taken) + L".bmp")) ++taken;
    if (!::CopyFileW(path.c_str(), (kRecordFolder + L"taken-" + std::to_wstring(taken) + L".bmp").c_str(), TRUE)) {
      return false;
    }
    // Stored only after the copy succeeded, so a picture that could not be copied may be offered
    // again under the same name.
    WriteAll(lastName, Utf8(NameOf(path)));
    Record(L"taken " + path);
    return true;
  }

  static std::string ReadAll(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    // Ample for a file name: 255 UTF-16 units take at most 765 bytes in UTF-8.
    char buffer[1024];
    DWORD got = 0;
    ::ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    ::CloseHandle(file);
    return std::string(buffer, got);
  }

  static void WriteAll(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS empties the old file first, so a shorter name leaves no tail of a longer one.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetActivationFactory(RuntimeString classId, IUnknown** factory) {
  const std::wstring name = TextOf(classId);
  // Recorded before the name is checked, so requests for unsupported classes show up too.
  Record(L"factory " + name);
  // Each request makes a new factory whose first reference goes to the caller. The cast picks one
  // of its two interface bases, since a direct conversion to IUnknown would be ambiguous.
  if (name == L"Windows.Storage.StorageFile") {
    *factory = static_cast<ActivationFactory*>(new StorageFiles());
  } else if (name == L"Windows.System.UserProfile.LockScreen") {
    *factory = static_cast<ActivationFactory*>(new LockScreens());
  } else {
    *factory = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return S_OK;
}
