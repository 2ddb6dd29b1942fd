// registry/: the registry accessor, and in RegistryLayout.h every key and value name the program uses.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"

namespace quellar {

// The registry accessor: a root and at most one open key. Writes, refused deletes
// and unreadable values raise ERegistryException, with the store's status (for a
// write without an open key, that of the failed OpenKey); everything else is quiet.
class TRegistry {
 public:
  explicit TRegistry(RegistryStore& store);

  // Closes the open key when the root changes.
  void SetRootKey(RegistryRoot root);
  // Opens `path` below the root with full access (creating it when `canCreate`);
  // where full access to an existing key is refused, opens it read-only.
  // On failure no key is open.
  bool OpenKey(const std::string& path, bool canCreate);
  void CloseKey();
  // Deletes `path` below the root, with its subkeys; false when it is missing or stays. Quiet.
  bool DeleteKey(const std::string& path);

  bool ValueExists(const std::string& name);
  // Text up to the first NUL; empty for a missing or empty value or no open key.
  std::string ReadString(const std::string& name);
  // The same, but a value that cannot be read (of another type, say) is no value:
  // for records the program rewrites whenever they do not hold what it needs.
  std::string ReadRecord(const std::string& name);
  // The same text taken as a full path, in the form the code page's calls can
  // open (see CodePagePath), leaving `room` characters for a name put after
  // it; an empty Usable path where ReadString gives "".
  CodePagePath ReadPath(const std::string& name, size_t room = 0);
  void WriteString(const std::string& name, const std::string& text);
  // The program's own text (CP936 bytes), stored as the same characters on any
  // code page; read back so, "" as ReadString gives it.
  void WriteFixedText(const std::string& name, const std::string& cp936Text);
  std::string ReadFixedText(const std::string& name);
  void WriteInteger(const std::string& name, int32_t value);
  // The open key's DWORD `name`; nullopt when missing, of another type or unreadable.
  std::optional<uint32_t> ReadDword(const std::string& name);
  void WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data);
  // Quiet for a missing value or no open key; raises when an existing value stays.
  void DeleteValue(const std::string& name);

 private:
  void Write(const std::string& name, uint32_t type, const std::vector<uint8_t>& data);

  RegistryStore& store;
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::unique_ptr<RegistryKey> currentKey;
  // Why no key is open: the last OpenKey's status, Failed before any.
  RegistryStatus openStatus = RegistryStatus::Failed;
};

// The DWORD `name` of the key `path`, read without a word: nullopt where the
// key or the value is missing, of another type or cannot be read.
std::optional<uint32_t> QueryDword(RegistryStore& store, RegistryRoot root, const std::string& path,
                                   const std::string& name);

}  // namespace quellar
