#pragma once
#include <utility>

#include "platform/win32/WindowsSupport.h"

#include <objbase.h>
#include <propidl.h>

namespace quellar {

// A move-only owner of one COM interface reference, released when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ~ComPtr() { Reset(); }

  ComPtr(ComPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer = std::exchange(other.pointer, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* Get() const noexcept { return pointer; }
  T* operator->() const noexcept { return pointer; }
  explicit operator bool() const noexcept { return pointer != nullptr; }

  // Where a call puts a new reference; the one held so far is released first.
  T** Put() noexcept {
    Reset();
    return &pointer;
  }

  void Reset() noexcept {
    if (pointer) std::exchange(pointer, nullptr)->Release();
  }

  // The same object through another of its interfaces; empty when it has none.
  template <typename U>
  ComPtr<U> As() const {
    ComPtr<U> other;
    if (pointer) pointer->QueryInterface(__uuidof(U), reinterpret_cast<void**>(other.Put()));
    return other;
  }

 private:
  T* pointer = nullptr;
};

// COM on the calling thread for as long as it lives: the entry's own, made once
// on the main thread before any service uses COM, and ended after the last.
class ScopedComApartment {
 public:
  ScopedComApartment() noexcept
      : initialized(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ScopedComApartment() {
    if (initialized) ::CoUninitialize();
  }
  ScopedComApartment(const ScopedComApartment&) = delete;
  ScopedComApartment& operator=(const ScopedComApartment&) = delete;

 private:
  bool initialized;
};

// A PROPVARIANT that a call fills, cleared when it goes.
class ScopedPropVariant {
 public:
  ScopedPropVariant() noexcept { ::PropVariantInit(&value); }
  ~ScopedPropVariant() { ::PropVariantClear(&value); }
  ScopedPropVariant(const ScopedPropVariant&) = delete;
  ScopedPropVariant& operator=(const ScopedPropVariant&) = delete;

  PROPVARIANT* Get() noexcept { return &value; }
  const PROPVARIANT& operator*() const noexcept { return value; }

 private:
  PROPVARIANT value;
};

}  // namespace quellar
