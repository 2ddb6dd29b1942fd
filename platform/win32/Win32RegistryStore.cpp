/*
 * Reads and writes registry values through keys that the store opens or creates. Open and Create
 * hand the caller a key object that owns its handle, and value access then goes through that
 * object. Plain values pass as raw bytes through the A functions, while paths and fixed texts go
 * through the W functions and are converted here. Each read asks for the size first and then for
 * the data, and fills the caller's output only on success.
 */
#include "platform/win32/Win32RegistryStore.h"

#include "platform/win32/ScopedHandle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/WindowsSupport.h"

#include <utility>

namespace quellar {
namespace {

// The code page of the program's own texts.
constexpr UINT kChineseCodePage = 936;

// Holds one open key; the handle lives as long as this object.
class Win32RegistryKey final : public RegistryKey {
 public:
  explicit Win32RegistryKey(ScopedRegKey owned) : key(std::move(owned)) {}

  RegistryStatus Query(const std::string& name, RegistryValue& value) override {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // A null buffer asks only for type and size. Any failure here counts as NotFound, whereas a
    // failure of the second call is Failed.
    if (::RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return RegistryStatus::NotFound;
    std::vector<uint8_t> data(size);
    if (size > 0) {
      if (::RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return RegistryStatus::Failed;
      // The second call writes back the number of bytes it really stored, which may be fewer than
      // first reported.
      data.resize(size);
    }
    value.type = type;
    value.data = std::move(data);
    return RegistryStatus::Ok;
  }

  // In UTF-16, which holds any text the value may have.
  RegistryStatus QueryPath(const std::string& name, size_t room, CodePagePath& path) override {
    const std::wstring wideName = WideFrom(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return RegistryStatus::NotFound;
    // Stored text need not end in a NUL, so one zeroed character is added: 6 bytes of data give 3
    // + 1 characters, and the last stays NUL.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (size > 0) {
      if (::RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]),
                             &size) != ERROR_SUCCESS)
        return RegistryStatus::Failed;
    }
    // Cuts at the first NUL, dropping the stored terminator and the spare one; a value of size 0
    // becomes empty text.
    text.resize(text.find(L'\0'));
    path = CodePageFormOfPath(text, room);
    return RegistryStatus::Ok;
  }

  RegistryStatus Set(const std::string& name, uint32_t type, const std::vector<uint8_t>& data) override {
    return StatusFromWindowsError(::RegSetValueExA(key.Get(), name.c_str(), 0, type, data.data(),
                                                   static_cast<DWORD>(data.size())));
  }

  RegistryStatus SetFixedText(const std::string& name, const std::string& cp936Text) override {
    // Decoded with code page 936 whatever the system's own is, so the stored UTF-16 is the same on
    // every machine.
    const std::wstring text = WideFrom(cp936Text, kChineseCodePage);
    // The size is in bytes and must count the terminating NUL: 3 characters are stored as 8 bytes.
    return StatusFromWindowsError(::RegSetValueExW(key.Get(), WideFrom(name).c_str(), 0, REG_SZ,
                                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
  }

  // The reverse of SetFixedText: UTF-16 from the registry back to code page 936 bytes.
  RegistryStatus QueryFixedText(const std::string& name, std::string& cp936Text) override {
    const std::wstring wideName = WideFrom(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return RegistryStatus::NotFound;
    // SetFixedText writes REG_SZ, so a value of another type is refused before its data is read.
    if (type != REG_SZ) return RegistryStatus::Failed;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (size > 0 && ::RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]),
                                       &size) != ERROR_SUCCESS)
      return RegistryStatus::Failed;
    text.resize(text.find(L'\0'));
    const int length = static_cast<int>(text.size());
    // The explicit length leaves the NUL out of the count, so the result has no trailing zero
    // byte; empty text gives 0 and skips the second call.
    const int bytes = ::WideCharToMultiByte(kChineseCodePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(bytes), '\0');
    if (bytes > 0)
      ::WideCharToMultiByte(kChineseCodePage, 0, text.data(), length, &converted[0], bytes, nullptr, nullptr);
    cp936Text = converted;
    return RegistryStatus::Ok;
  }

  RegistryStatus Delete(const std::string& name) override {
    return StatusFromWindowsError(::RegDeleteValueA(key.Get(), name.c_str()));
  }

 private:
  ScopedRegKey key;
};

// Every root other than LocalMachine maps to the current user's hive.
HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

}  // namespace

RegistryStatus Win32RegistryStore::Open(RegistryRoot root, const std::string& path, RegistryAccess access,
                                   std::unique_ptr<RegistryKey>& key) {
  // Writing needs Full; any other access opens the key for reading only.
  const REGSAM sam = access == RegistryAccess::Full ? KEY_ALL_ACCESS : KEY_READ;
  HKEY opened = nullptr;
  const LONG result = ::RegOpenKeyExA(RootKey(root), path.c_str(), 0, sam, &opened);
  if (result != ERROR_SUCCESS) return StatusFromWindowsError(result);
  key = std::make_unique<Win32RegistryKey>(ScopedRegKey(opened));
  return RegistryStatus::Ok;
}

// Removes the key at the path together with its subkeys and values.
RegistryStatus Win32RegistryStore::DeleteTree(RegistryRoot root, const std::string& path) {
  return StatusFromWindowsError(::RegDeleteTreeA(RootKey(root), path.c_str()));
}

RegistryStatus Win32RegistryStore::Create(RegistryRoot root, const std::string& path,
                                     std::unique_ptr<RegistryKey>& key) {
  HKEY created = nullptr;
  // Opens the key when it already exists; the null last argument means the caller is not told
  // which happened.
  const LONG result = ::RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_ALL_ACCESS, nullptr, &created, nullptr);
  if (result != ERROR_SUCCESS) return StatusFromWindowsError(result);
  key = std::make_unique<Win32RegistryKey>(ScopedRegKey(created));
  return RegistryStatus::Ok;
}

}  // namespace quellar
