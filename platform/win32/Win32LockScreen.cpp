#include "platform/win32/Win32LockScreen.h"

#include "platform/win32/ComPtr.h"
#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsRuntime.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {
namespace {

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
