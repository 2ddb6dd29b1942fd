#pragma once
#include "platform/win32/WindowsSupport.h"

#include <objbase.h>

namespace quellar {

// The few Windows Runtime types that setting the lock screen's picture takes,
// declared by their vtable slots: the runtime's headers are not in every tool
// chain, and an import of combase.dll would stop the program from starting on
// Windows 7.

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
enum AsyncStatus : int { kStarted = 0, kCompleted = 1, kCanceled = 2, kError = 3 };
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

}  // namespace quellar
