#include "platform/win32/Win32WindowShell.h"

#include "platform/win32/WideText.h"

#include <shellapi.h>
#include <shlobj.h>

namespace quellar {
namespace {

const wchar_t kWindowClass[] = L"TMainForm";
const int kListBoxId = 1;
// The program's own texts (messages, caption, font name) are CP936 on every
// system. They go out through the W functions, converted from 936 explicitly, so
// that they read the same on a system of any language; on a CP936 system the A
// functions read back the very same bytes.
const UINT kChineseCodePage = 936;

}  // namespace

Win32WindowShell::Win32WindowShell(HINSTANCE module) : instance(module) {}

void Win32WindowShell::CreateMainWindow(const FormDefinition& form) {
  if (mainWindow || !RegisterWindowClass()) return;
  // The bounds are the outer size of the window, as the form stores them.
  HWND window = ::CreateWindowExW(0, kWindowClass, WideFrom(form.caption, kChineseCodePage).c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  form.bounds.left, form.bounds.top, form.bounds.width, form.bounds.height,
                                  nullptr, nullptr, instance, this);
  if (!window) return;
  mainWindow.Reset(window);

  font.Reset(::CreateFontW(form.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           WideFrom(form.fontName, kChineseCodePage).c_str()));
  // No LBS_SORT: the items arrive in the program's own order. No integral
  // height, so the list keeps exactly the height it is given. An ANSI list: its
  // items are file names in the system's code page.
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

void Win32WindowShell::MessageBox(const std::string& text, TextCodePage textCodePage, const std::string& caption,
                                  uint32_t flags) {
  // The hidden main window as owner keeps the box above it in the window order,
  // so a search by caption finds the box and not the window of the same title.
  // An owner that is hidden does not hide the box.
  const UINT codePage = textCodePage == TextCodePage::Cp936 ? kChineseCodePage : CP_ACP;
  ::MessageBoxW(mainWindow.Get(), WideFrom(text, codePage).c_str(), WideFrom(caption, kChineseCodePage).c_str(),
                flags);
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
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

LRESULT CALLBACK Win32WindowShell::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_DESTROY) {
    auto* shell = reinterpret_cast<Win32WindowShell*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (shell && shell->mainWindow.Get() == window) {
      // The system is destroying it already; the owner must not do so again.
      shell->mainWindow.Release();
      shell->listBox = nullptr;
    }
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool Win32WindowShell::RegisterWindowClass() {
  // A Unicode class: an ANSI window procedure would take its caption through the
  // system code page.
  WNDCLASSW existing;
  if (::GetClassInfoW(instance, kWindowClass, &existing)) return true;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = &Win32WindowShell::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconA(instance, "MAINICON");
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kWindowClass;
  return ::RegisterClassW(&windowClass) != 0;
}

void Win32WindowShell::FillList() {
  if (!listBox) return;
  ::SendMessageA(listBox, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : listItems)
    ::SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void Win32WindowShell::ShowInFolder(const std::string& path) {
  PIDLIST_ABSOLUTE item = ::ILCreateFromPathW(WideFrom(path).c_str());
  if (!item) return;
  ::SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
  ::ILFree(item);
}

void Win32WindowShell::OpenFolder(const std::string& folder) {
  // The folder's own item, opened: Explorer shows what is in it.
  ::ShellExecuteW(nullptr, L"open", WideFrom(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace quellar
