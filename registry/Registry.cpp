/*
 * Reads and writes registry values through a RegistryStore, keeping one root and at most one open
 * key as state. OpenKey has to succeed before values can be written; without an open key, reads
 * come back empty and writes raise with the status kept in openStatus. Strings, integers and
 * binary data are turned into raw bytes and go through Write, while fixed texts and paths are left
 * to the key's own calls. QueryDword stands apart and opens a key of its own.
 */
#include "registry/Registry.h"

#include "core/Exception.h"

namespace quellar {

namespace {

// The bytes are little-endian: 78 56 34 12 gives 0x12345678. The top byte is widened to unsigned
// first, since 0x80 or more shifted by 24 would reach the sign bit of an int.
std::optional<uint32_t> DwordOf(const RegistryValue& value) {
  if (value.type != kRegDword || value.data.size() != 4) return std::nullopt;
  return value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (static_cast<uint32_t>(value.data[3]) << 24);
}

}  // namespace

TRegistry::TRegistry(RegistryStore& store) : store(store) {}

void TRegistry::SetRootKey(RegistryRoot newRoot) {
  if (newRoot != root) CloseKey();
  root = newRoot;
}

// True does not promise write access: after the read-only fallback the key is open, and a refused
// write shows up only when it is tried.
bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
  CloseKey();
  std::unique_ptr<RegistryKey> key;
  RegistryStatus status = canCreate ? store.Create(root, path, key)
                                    : store.Open(root, path, RegistryAccess::Full, key);
  // Standard users (and every logon run) are refused full access below
  // HKEY_LOCAL_MACHINE; reading what is there must still work.
  if (status == RegistryStatus::AccessDenied) {
    status = store.Open(root, path, RegistryAccess::ReadOnly, key);
  }
  // Kept on failure too, so that a later write can report why no key is open.
  openStatus = status;
  if (status != RegistryStatus::Ok) return false;
  currentKey = std::move(key);
  return true;
}

void TRegistry::CloseKey() {
  currentKey.reset();
  openStatus = RegistryStatus::Failed;
}

// Closes the open key even when `path` names another one, so OpenKey must come again before
// further writes.
bool TRegistry::DeleteKey(const std::string& path) {
  CloseKey();
  return store.DeleteTree(root, path) == RegistryStatus::Ok;
}

bool TRegistry::ValueExists(const std::string& name) {
  RegistryValue value;
  return currentKey && currentKey->Query(name, value) == RegistryStatus::Ok;
}

CodePagePath TRegistry::ReadPath(const std::string& name, size_t room) {
  // Also guards the next call: without an open key ReadString gives "", so currentKey is not null
  // below. A value of a non-text type raises here.
  if (ReadString(name).empty()) return CodePagePath{};
  CodePagePath path;
  if (currentKey->QueryPath(name, room, path) != RegistryStatus::Ok) {
    throw ERegistryException("Failed to get data for '" + name + "'");
  }
  return path;
}

std::string TRegistry::ReadString(const std::string& name) {
  if (!currentKey) return std::string();
  RegistryValue value;
  RegistryStatus status = currentKey->Query(name, value);
  if (status == RegistryStatus::NotFound) return std::string();
  if (status != RegistryStatus::Ok) throw ERegistryException("Failed to get data for '" + name + "'");
  // Tested before the type, so a value without data reads as "" whatever its type.
  if (value.data.empty()) return std::string();
  if (value.type != kRegSz && value.type != kRegExpandSz) {
    throw ERegistryException("Invalid data type for '" + name + "'");
  }
  std::string text(value.data.begin(), value.data.end());
  // Without a NUL, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find('\0'));
}

void TRegistry::WriteString(const std::string& name, const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  // The stored data includes the terminating NUL: "abc" takes four bytes.
  data.push_back(0);
  Write(name, kRegSz, data);
}

void TRegistry::WriteFixedText(const std::string& name, const std::string& cp936Text) {
  const RegistryStatus status = currentKey ? currentKey->SetFixedText(name, cp936Text) : openStatus;
  if (status != RegistryStatus::Ok) throw ERegistryException("Failed to set data for '" + name + "'", status);
}

std::string TRegistry::ReadFixedText(const std::string& name) {
  std::string text;
  if (!currentKey) return text;
  const RegistryStatus status = currentKey->QueryFixedText(name, text);
  if (status == RegistryStatus::NotFound) return std::string();
  if (status != RegistryStatus::Ok) throw ERegistryException("Failed to get data for '" + name + "'");
  return text;
}

std::string TRegistry::ReadRecord(const std::string& name) {
  try {
    return ReadString(name);
  } catch (const ERegistryException&) {
    return std::string();
  }
}

std::optional<uint32_t> TRegistry::ReadDword(const std::string& name) {
  RegistryValue value;
  if (!currentKey || currentKey->Query(name, value) != RegistryStatus::Ok) return std::nullopt;
  return DwordOf(value);
}

// Stored low byte first: 258 becomes 02 01 00 00. A negative value keeps its bit pattern, so -1
// comes back from ReadDword as 4294967295.
void TRegistry::WriteInteger(const std::string& name, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  Write(name, kRegDword,
        {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
         static_cast<uint8_t>(bits >> 24)});
}

void TRegistry::WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data) {
  Write(name, kRegBinary, data);
}

void TRegistry::DeleteValue(const std::string& name) {
  if (!currentKey) return;
  RegistryStatus status = currentKey->Delete(name);
  if (status == RegistryStatus::Ok || status == RegistryStatus::NotFound) return;
  // Passing over a refused delete would let an uninstall report success while
  // the autostart entry stays.
  if (ValueExists(name)) throw ERegistryException("Failed to delete '" + name + "'", status);
}

void TRegistry::Write(const std::string& name, uint32_t type, const std::vector<uint8_t>& data) {
  // openStatus is not Ok while no key is open, so a write without one raises instead of passing
  // unnoticed.
  const RegistryStatus status = currentKey ? currentKey->Set(name, type, data) : openStatus;
  if (status != RegistryStatus::Ok) throw ERegistryException("Failed to set data for '" + name + "'", status);
}

std::optional<uint32_t> QueryDword(RegistryStore& store, RegistryRoot root, const std::string& path,
                                   const std::string& name) {
  std::unique_ptr<RegistryKey> key;
  RegistryValue value;
  // The order matters: key is set only once Open has succeeded, and a failed Open skips the Query.
  if (store.Open(root, path, RegistryAccess::ReadOnly, key) != RegistryStatus::Ok ||
      key->Query(name, value) != RegistryStatus::Ok) {
    return std::nullopt;
  }
  return DwordOf(value);
}

}  // namespace quellar
