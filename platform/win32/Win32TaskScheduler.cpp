#include "platform/win32/Win32TaskScheduler.h"

#include "platform/win32/ComPtr.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsSupport.h"

#include <oleauto.h>
#include <taskschd.h>

namespace quellar {
namespace {

// A BSTR owned for as long as it lives.
class ScopedBstr {
 public:
  explicit ScopedBstr(const std::wstring& text = std::wstring())
      : text(text.empty() ? nullptr : ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~ScopedBstr() { ::SysFreeString(text); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;

  BSTR Get() const { return text; }
  BSTR* Put() {
    ::SysFreeString(text);
    text = nullptr;
    return &text;
  }

 private:
  BSTR text;
};

TaskStatus StatusOf(HRESULT result) {
  if (SUCCEEDED(result)) return TaskStatus::Ok;
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
    return TaskStatus::NotFound;
  return TaskStatus::Refused;
}

// The root folder of the user's own connection; empty when the service cannot
// be reached (not installed, not running, refused).
ComPtr<ITaskFolder> RootFolder() {
  ComPtr<ITaskService> service;
  if (FAILED(::CoCreateInstance(__uuidof(::TaskScheduler), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskService),
                                reinterpret_cast<void**>(service.Put())))) {
    return ComPtr<ITaskFolder>();
  }
  VARIANT none;
  ::VariantInit(&none);
  ComPtr<ITaskFolder> folder;
  if (FAILED(service->Connect(none, none, none, none))) return folder;
  const ScopedBstr root(L"\\");
  if (FAILED(service->GetFolder(root.Get(), folder.Put()))) folder.Reset();
  return folder;
}

}  // namespace

TaskStatus Win32TaskScheduler::ReadTask(const std::string& name, std::string& xml) {
  const ComPtr<ITaskFolder> folder = RootFolder();
  if (!folder) return TaskStatus::Refused;
  ComPtr<IRegisteredTask> task;
  const ScopedBstr taskName(WideFrom(name));
  const TaskStatus found = StatusOf(folder->GetTask(taskName.Get(), task.Put()));
  if (found != TaskStatus::Ok) return found;
  ScopedBstr text;
  if (FAILED(task->get_Xml(text.Put())) || !text.Get()) return TaskStatus::Refused;
  // Only compared with the program's own paths: a character the code page
  // lacks makes it differ, as it should.
  xml = LossyAnsiFrom(std::wstring(text.Get(), ::SysStringLen(text.Get())));
  return TaskStatus::Ok;
}

TaskStatus Win32TaskScheduler::RegisterTask(const std::string& name, const std::string& xml) {
  const ComPtr<ITaskFolder> folder = RootFolder();
  if (!folder) return TaskStatus::Refused;
  const ScopedBstr taskName(WideFrom(name));
  const ScopedBstr definition(WideFrom(xml));
  VARIANT none;
  ::VariantInit(&none);
  ComPtr<IRegisteredTask> task;
  // The interactive token: the task runs in the user's own session, the only
  // place where a wallpaper call changes what the user sees.
  return StatusOf(folder->RegisterTask(taskName.Get(), definition.Get(), TASK_CREATE_OR_UPDATE, none, none,
                                       TASK_LOGON_INTERACTIVE_TOKEN, none, task.Put()));
}

TaskStatus Win32TaskScheduler::DeleteTask(const std::string& name) {
  const ComPtr<ITaskFolder> folder = RootFolder();
  if (!folder) return TaskStatus::Refused;
  const ScopedBstr taskName(WideFrom(name));
  return StatusOf(folder->DeleteTask(taskName.Get(), 0));
}

}  // namespace quellar
