/*
 * Ties the life of Windows handles to scopes. ScopedHandle holds one handle and asks its Traits
 * which value means empty and how to close the rest. Closing happens in Reset, which the
 * destructor and move assignment go through, while Release hands the handle out and leaves the
 * owner empty. ScopedScreenDC stands apart, since a DC from GetDC is given back with ReleaseDC,
 * which takes the window as well.
 */
#pragma once
#include "platform/win32/WindowsSupport.h"

namespace quellar {

// A move-only owner of one Windows handle; Traits says what "none" is and how
// to close it.
template <typename Traits>
class ScopedHandle {
 public:
  using Handle = typename Traits::Handle;

  ScopedHandle() noexcept = default;
  explicit ScopedHandle(Handle owned) noexcept : handle(owned) {}
  ~ScopedHandle() { Reset(); }

  // Emptying `other` leaves one owner, so the handle is closed once.
  ScopedHandle(ScopedHandle&& other) noexcept : handle(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  Handle Get() const noexcept { return handle; }
  explicit operator bool() const noexcept { return handle != Traits::Invalid(); }

  // Gives up ownership without closing.
  Handle Release() noexcept {
    Handle released = handle;
    handle = Traits::Invalid();
    return released;
  }

  // Closes what is held, if anything, then takes `replacement`; without an argument the owner ends
  // up empty. The handle already held must not be passed, as it would be closed and then kept.
  void Reset(Handle replacement = Traits::Invalid()) noexcept {
    if (handle != Traits::Invalid()) Traits::Close(handle);
    handle = replacement;
  }

 private:
  Handle handle = Traits::Invalid();
};

struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle key) { ::RegCloseKey(key); }
};

struct FindTraits {
  using Handle = HANDLE;
  // FindFirstFile reports failure with this value and not with null, so a null test would take a
  // failed search for an open one.
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle find) { ::FindClose(find); }
};

struct FileTraits {
  using Handle = HANDLE;
  // CreateFile fails with INVALID_HANDLE_VALUE, unlike the Create functions that give null.
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle file) { ::CloseHandle(file); }
};

// Kernel objects such as mutexes: their Create functions give null on failure.
struct KernelObjectTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle object) { ::CloseHandle(object); }
};

struct FontTraits {
  using Handle = HFONT;
  static Handle Invalid() { return nullptr; }
  // The font must no longer be selected into a device context when its owner goes.
  static void Close(Handle font) { ::DeleteObject(font); }
};

struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle module) { ::FreeLibrary(module); }
};

struct WindowTraits {
  using Handle = HWND;
  static Handle Invalid() { return nullptr; }
  // DestroyWindow works only on the thread that created the window, so the owner has to go on that
  // thread.
  static void Close(Handle window) { ::DestroyWindow(window); }
};

using ScopedRegKey = ScopedHandle<RegKeyTraits>;
using ScopedFindHandle = ScopedHandle<FindTraits>;
using ScopedFile = ScopedHandle<FileTraits>;
using ScopedKernelObject = ScopedHandle<KernelObjectTraits>;
using ScopedFont = ScopedHandle<FontTraits>;
using ScopedWindow = ScopedHandle<WindowTraits>;

// The whole screen's device context, released on scope exit.
class ScopedScreenDC {
 public:
  ScopedScreenDC() noexcept : dc(::GetDC(nullptr)) {}
  ~ScopedScreenDC() {
    // Must run on the thread that called GetDC.
    if (dc) ::ReleaseDC(nullptr, dc);
  }
  ScopedScreenDC(const ScopedScreenDC&) = delete;
  ScopedScreenDC& operator=(const ScopedScreenDC&) = delete;

  HDC Get() const noexcept { return dc; }

 private:
  HDC dc;
};

}  // namespace quellar
