#include "app/Program.h"
#include "platform/Platform.h"
#include "wallpaper/SeededRandom.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSecurity.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Locale.h"
#include "platform/win32/Win32LockScreen.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32RegistryStore.h"
#include "platform/win32/Win32RunLock.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32SystemDecoders.h"
#include "platform/win32/Win32TaskScheduler.h"
#include "platform/win32/Win32WindowShell.h"
#include "platform/win32/Win32WindowsVersion.h"
#include "platform/win32/WindowsSupport.h"

namespace {

// No library is ever loaded from the program's folder, a folder of pictures that
// others may write to: the system folder only. Where the call exists (Windows 8,
// and 7 with its update); the program does not import it.
void LoadLibrariesFromTheSystemFolderOnly() {
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  const auto set = reinterpret_cast<SetDirectories>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (set) set(0x00000800);  // LOAD_LIBRARY_SEARCH_SYSTEM32
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  LoadLibrariesFromTheSystemFolderOnly();
  // Before the services that use COM, and so ended after them.
  quellar::ScopedComApartment com;
  quellar::Win32RegistryStore registry;
  quellar::Win32FileSystem files;
  quellar::Win32Process process;
  quellar::Win32Screen screen;
  quellar::Win32WindowsVersion version;
  quellar::Win32Desktop desktop;
  quellar::Win32SystemDecoders decoders;
  quellar::Win32Clock clock;
  quellar::Win32Locale locale;
  quellar::SeededRandom random;
  quellar::Win32WindowShell shell(instance);
  quellar::Win32RunLock runLock;
  quellar::Win32TaskScheduler tasks;
  quellar::Win32LockScreen lockScreen;
  quellar::Win32FileSecurity security;
  quellar::Platform platform{registry, files, process, screen, version, desktop, decoders, clock, locale, random, shell, runLock,
                             tasks, lockScreen, security};
  return quellar::RunProgram(platform);
}
