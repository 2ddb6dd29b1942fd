#include "platform/win32/Win32LockScreen.h"

#include "platform/win32/ComPtr.h"
#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {
namespace {

// The few runtime types the call takes, declared here by their vtable slots:
// the runtime's headers are not in every tool chain, and an import of
// combase.dll would stop the program from starting on Windows 7.

struct RuntimeStringHeader;
using RuntimeString = RuntimeStringHeader*;  // HSTRING

// IInspectable: three methods after IUnknown's.
struct Inspectable : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeClassName(RuntimeString* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTrustLevel(int* level) = 0;
};

// IAsyncInfo {00000036-0000-0000-C000-000000000046}
constexpr GUID kAsyncInfoId = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
enum AsyncStatus : int { kStarted = 0, kCompleted = 1 };
struct AsyncInfo : Inspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Status(int* status) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) = 0;
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

// IStorageFile: only handed on from one call to the next.
struct StorageFile : Inspectable {};

// IAsyncOperation<StorageFile>, as GetFileFromPathAsync gives it.
struct FileOperation : Inspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(StorageFile** file) = 0;
};

// IAsyncAction, as SetImageFileAsync gives it.
struct Action : Inspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults() = 0;
};

// IStorageFileStatics {5984C710-DAF2-43C8-8BB4-A4D3EACFD03F}
constexpr GUID kStorageFileStaticsId = {0x5984C710, 0xDAF2, 0x43C8, {0x8B, 0xB4, 0xA4, 0xD3, 0xEA, 0xCF, 0xD0, 0x3F}};
struct StorageFileStatics : Inspectable {
  virtual HRESULT STDMETHODCALLTYPE GetFileFromPathAsync(RuntimeString path, FileOperation** operation) = 0;
};

// ILockScreenStatics {3EE9D3AD-B607-40AE-B426-7631D9821269}
constexpr GUID kLockScreenStaticsId = {0x3EE9D3AD, 0xB607, 0x40AE, {0xB4, 0x26, 0x76, 0x31, 0xD9, 0x82, 0x12, 0x69}};
struct LockScreenStatics : Inspectable {
  virtual HRESULT STDMETHODCALLTYPE get_OriginalImageFile(IUnknown** uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetImageStream(IUnknown** stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetImageFileAsync(StorageFile* file, Action** action) = 0;
};

// LOAD_LIBRARY_SEARCH_SYSTEM32, which the headers for Windows 7 lack.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;

// How long each step may take before the run gives up on the lock screen.
constexpr DWORD kStepMilliseconds = 10000;

// combase.dll's runtime functions, from the system folder only: the program's
// own folder is a folder of pictures, where anyone may have put a DLL.
class Runtime {
 public:
  Runtime() : module(::LoadLibraryExW(L"combase.dll", nullptr, kSearchSystemFolderOnly)) {
    if (!module) return;
    getFactory = Function<GetFactory>("RoGetActivationFactory");
    createString = Function<CreateString>("WindowsCreateString");
    deleteString = Function<DeleteString>("WindowsDeleteString");
  }

  bool Usable() const { return getFactory && createString && deleteString; }

  // The statics of the runtime class `name` through the interface `id`; empty when it has none.
  template <typename T>
  ComPtr<T> Statics(const wchar_t* name, const GUID& id) {
    ComPtr<T> statics;
    const String className(*this, name);
    if (className.Get()) getFactory(className.Get(), id, reinterpret_cast<void**>(statics.Put()));
    return statics;
  }

  // A runtime string owned for as long as it lives; null when it could not be made.
  class String {
   public:
    String(Runtime& runtime, const std::wstring& text) : runtime(runtime) {
      if (FAILED(runtime.createString(text.c_str(), static_cast<UINT32>(text.size()), &text_))) text_ = nullptr;
    }
    ~String() {
      if (text_) runtime.deleteString(text_);
    }
    String(const String&) = delete;
    String& operator=(const String&) = delete;
    RuntimeString Get() const { return text_; }

   private:
    Runtime& runtime;
    RuntimeString text_ = nullptr;
  };

 private:
  using GetFactory = HRESULT(WINAPI*)(RuntimeString, REFIID, void**);
  using CreateString = HRESULT(WINAPI*)(const wchar_t*, UINT32, RuntimeString*);
  using DeleteString = HRESULT(WINAPI*)(RuntimeString);

  template <typename F>
  F Function(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module.Get(), name)));
  }

  ScopedHandle<ModuleTraits> module;
  GetFactory getFactory = nullptr;
  CreateString createString = nullptr;
  DeleteString deleteString = nullptr;
};

// Waits for an asynchronous step to end, at most kStepMilliseconds, letting COM
// deliver what it must to this thread meanwhile (a single-threaded apartment).
// True only when it completed; one still running is cancelled.
bool Completes(IUnknown* operation) {
  ComPtr<AsyncInfo> info;
  if (FAILED(operation->QueryInterface(kAsyncInfoId, reinterpret_cast<void**>(info.Put())))) return false;
  const ScopedHandle<KernelObjectTraits> never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!never) return false;
  HANDLE handles[] = {never.Get()};
  const DWORD started = ::GetTickCount();
  for (;;) {
    int status = -1;
    if (FAILED(info->get_Status(&status))) return false;
    if (status == kCompleted) return true;
    if (status != kStarted) return false;
    if (::GetTickCount() - started >= kStepMilliseconds) {
      info->Cancel();
      return false;
    }
    DWORD index = 0;
    ::CoWaitForMultipleHandles(0, 10, 1, handles, &index);
  }
}

}  // namespace

bool Win32LockScreen::SetImageFile(const std::string& path) {
  Runtime runtime;
  if (!runtime.Usable()) return false;
  const ComPtr<StorageFileStatics> files =
      runtime.Statics<StorageFileStatics>(L"Windows.Storage.StorageFile", kStorageFileStaticsId);
  const ComPtr<LockScreenStatics> lockScreen =
      runtime.Statics<LockScreenStatics>(L"Windows.System.UserProfile.LockScreen", kLockScreenStaticsId);
  if (!files || !lockScreen) return false;

  const Runtime::String widePath(runtime, WideFrom(path));
  ComPtr<FileOperation> opening;
  if (!widePath.Get() || FAILED(files->GetFileFromPathAsync(widePath.Get(), opening.Put())) || !opening ||
      !Completes(opening.Get())) {
    return false;
  }
  ComPtr<StorageFile> file;
  if (FAILED(opening->GetResults(file.Put())) || !file) return false;

  ComPtr<Action> setting;
  if (FAILED(lockScreen->SetImageFileAsync(file.Get(), setting.Put())) || !setting || !Completes(setting.Get())) {
    return false;
  }
  return SUCCEEDED(setting->GetResults());
}

}  // namespace quellar
