#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePagePath.h"

namespace quellar {

enum class RegistryRoot { CurrentUser, LocalMachine };
enum class RegistryAccess { Full, ReadOnly };
enum class RegistryStatus { Ok, NotFound, AccessDenied, Failed };

// Value types, numbered as the Windows registry numbers them.
enum RegistryType : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
};

struct RegistryValue {
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
};

// One open key; destroying it closes the key. Throws nothing.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // NotFound when the value cannot be sized (missing); Failed when sizing worked
  // but the data read did not. `value` is not touched unless Ok.
  virtual RegistryStatus Query(const std::string& name, RegistryValue& value) = 0;
  // The string value `name` (up to its first NUL) taken as the full path of a
  // folder or file, in the form the code page's calls can open (see
  // CodePagePath): where the code page cannot hold the stored text, Query gives
  // only its lossy form. The path leaves `room` characters for what is put after
  // it. NotFound for a missing value; `path` is not touched unless Ok.
  virtual RegistryStatus QueryPath(const std::string& name, size_t room, CodePagePath& path) = 0;
  virtual RegistryStatus Set(const std::string& name, uint32_t type, const std::vector<uint8_t>& data) = 0;
  // The program's own text (CP936 bytes) as a REG_SZ of the same characters on
  // any code page, and read back so; Set and Query go through the system's code page.
  virtual RegistryStatus SetFixedText(const std::string& name, const std::string& cp936Text) = 0;
  // NotFound for a missing value; Failed for one that is no REG_SZ. `cp936Text` is not touched unless Ok.
  virtual RegistryStatus QueryFixedText(const std::string& name, std::string& cp936Text) = 0;
  // NotFound for a missing value; AccessDenied or Failed when the store refuses.
  virtual RegistryStatus Delete(const std::string& name) = 0;
};

// The raw registry store. Paths are below the root, without a leading backslash.
class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  // NotFound for a missing key, AccessDenied when the key exists but `access` is refused.
  virtual RegistryStatus Open(RegistryRoot root, const std::string& path, RegistryAccess access,
                              std::unique_ptr<RegistryKey>& key) = 0;
  // Opens with full access, creating the key (and missing parents) when absent.
  virtual RegistryStatus Create(RegistryRoot root, const std::string& path,
                                std::unique_ptr<RegistryKey>& key) = 0;
  // Deletes the key with its subkeys and values; NotFound for a missing key.
  virtual RegistryStatus DeleteTree(RegistryRoot root, const std::string& path) = 0;
};

}  // namespace quellar
