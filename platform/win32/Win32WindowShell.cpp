#include "platform/win32/Win32WindowShell.h"

namespace quellar {
namespace {

const char kWindowClass[] = "TMainForm";
const int kListBoxId = 1;

}  // namespace

Win32WindowShell::Win32WindowShell(HINSTANCE module) : instance(module) {}

void Win32WindowShell::CreateMainWindow(const FormDefinition& form) {
  if (mainWindow || !RegisterWindowClass()) return;
  // The bounds are the outer size of the window, as the form stores them.
  HWND window = ::CreateWindowExA(0, kWindowClass, form.caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  form.bounds.left, form.bounds.top, form.bounds.width, form.bounds.height,
                                  nullptr, nullptr, instance, this);
  if (!window) return;
  mainWindow.Reset(window);

  font.Reset(::CreateFontA(form.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           form.fontName.c_str()));
  // No LBS_SORT: the items arrive in the program's own order. No integral
  // height, so the list keeps exactly the height it is given.
  listBox = ::CreateWindowExA(0, "LISTBOX", "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT,
                              form.listBounds.left, form.listBounds.top, form.listBounds.width,
                              form.listBounds.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListBoxId)),
                              instance, nullptr);
  if (!listBox) return;
  if (font) ::SendMessageA(listBox, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  // After the font, which would otherwise set the height from its own metrics.
  ::SendMessageA(listBox, LB_SETITEMHEIGHT, 0, MAKELPARAM(form.listItemHeight, 0));
  FillList();
}

void Win32WindowShell::SetListItems(const std::vector<std::string>& items) {
  listItems = items;
  FillList();
}

void Win32WindowShell::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  // The hidden main window as owner keeps the box above it in the window order,
  // so a search by caption finds the box and not the window of the same title.
  // An owner that is hidden does not hide the box.
  ::MessageBoxA(mainWindow.Get(), text.c_str(), caption.c_str(), flags);
}

void Win32WindowShell::PostQuit() {
  ::PostQuitMessage(0);
}

void Win32WindowShell::RunMessageLoop(bool showMainWindow) {
  if (showMainWindow && mainWindow) {
    ::ShowWindow(mainWindow.Get(), SW_SHOWNORMAL);
    ::UpdateWindow(mainWindow.Get());
  }
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

LRESULT CALLBACK Win32WindowShell::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_DESTROY) {
    auto* shell = reinterpret_cast<Win32WindowShell*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (shell && shell->mainWindow.Get() == window) {
      // The system is destroying it already; the owner must not do so again.
      shell->mainWindow.Release();
      shell->listBox = nullptr;
    }
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

bool Win32WindowShell::RegisterWindowClass() {
  WNDCLASSA existing;
  if (::GetClassInfoA(instance, kWindowClass, &existing)) return true;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &Win32WindowShell::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconA(instance, "MAINICON");
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kWindowClass;
  return ::RegisterClassA(&windowClass) != 0;
}

void Win32WindowShell::FillList() {
  if (!listBox) return;
  ::SendMessageA(listBox, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : listItems)
    ::SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

}  // namespace quellar
