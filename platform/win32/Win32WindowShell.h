#pragma once
#include "platform/WindowShell.h"
#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WindowsSupport.h"

namespace quellar {

// The main window "TMainForm" with its list box, the message box and the
// message loop, in plain Win32.
class Win32WindowShell final : public WindowShell {
 public:
  explicit Win32WindowShell(HINSTANCE module);

  void CreateMainWindow(const FormDefinition& form) override;
  void SetListItems(const std::vector<std::string>& items) override;
  void MessageBox(const std::string& text, TextCodePage textCodePage, const std::string& caption,
                  uint32_t flags) override;
  void PostQuit() override;
  void RunMessageLoop(bool showMainWindow) override;
  void ShowInFolder(const std::string& path) override;
  void OpenFolder(const std::string& folder) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool RegisterWindowClass();
  void FillList();

  HINSTANCE instance;
  std::vector<std::string> listItems;
  // Declared before the window so that it outlives the list box using it.
  ScopedFont font;
  ScopedWindow mainWindow;
  HWND listBox = nullptr;  // a child, destroyed with the main window
};

}  // namespace quellar
