#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"

namespace quellar {

// An in-memory registry with the real one's habits: key paths and value names
// are case-insensitive, values keep their type and exact bytes, keys can refuse
// full access, and any named value can refuse (AccessDenied) or fail (Failed)
// writes and deletes, or fail reads.
class MemoryRegistryStore : public RegistryStore {
 public:
  RegistryStatus Open(RegistryRoot root, const std::string& path, RegistryAccess access,
                      std::unique_ptr<RegistryKey>& key) override;
  RegistryStatus Create(RegistryRoot root, const std::string& path, std::unique_ptr<RegistryKey>& key) override;
  RegistryStatus DeleteTree(RegistryRoot root, const std::string& path) override;

  // Test set-up and inspection.
  void CreateKey(RegistryRoot root, const std::string& path);
  void DeleteKey(RegistryRoot root, const std::string& path);  // with its subkeys
  bool KeyExists(RegistryRoot root, const std::string& path) const;
  void SetValue(RegistryRoot root, const std::string& path, const std::string& name, RegistryValue value);
  void SetString(RegistryRoot root, const std::string& path, const std::string& name, const std::string& text);
  std::optional<RegistryValue> Value(RegistryRoot root, const std::string& path, const std::string& name) const;
  // The value's text without its terminating NUL; nullopt when missing or not a string.
  std::optional<std::string> String(RegistryRoot root, const std::string& path, const std::string& name) const;
  // A string value naming a path the A functions cannot open (`why`): the
  // value's text is the system's lossy form of it, QueryPath gives `shortPath`
  // (none when empty).
  void SetPathBeyondCodePage(RegistryRoot root, const std::string& path, const std::string& name,
                             const std::string& lossyText, CodePagePath::Form why, const std::string& shortPath);

  // Faults.
  void DenyFullAccess(RegistryRoot root, const std::string& path);
  void RefuseWrite(const std::string& valueName) { refusedWrites.insert(Folded(valueName)); }
  void RefuseDelete(const std::string& valueName) { refusedDeletes.insert(Folded(valueName)); }
  // A write or delete of the value in that key that fails for another reason than access (Failed).
  void FailWrite(RegistryRoot root, const std::string& path, const std::string& valueName) {
    failedWrites.insert(KeyId(root, path) + "\\" + Folded(valueName));
  }
  void FailDelete(RegistryRoot root, const std::string& path, const std::string& valueName) {
    failedDeletes.insert(KeyId(root, path) + "\\" + Folded(valueName));
  }
  void FailRead(const std::string& valueName) { failedReads.insert(Folded(valueName)); }

  // Every write and delete the program asks for, in order, with the key in lower
  // case ("set hklm\\software\\...\\run\\Quellar", "delete hkcu\\...\\LastDate").
  std::vector<std::string> mutations;
  // Refuses the mutation with this index in `mutations` (a delete of a missing value
  // still reports it missing).
  int refusedMutation = -1;
  // Called before each mutation is carried out or refused.
  std::function<void()> beforeMutation;

  // The whole content as text, one value a line, for comparing states.
  std::string Dump() const;

 private:
  struct Key {
    bool fullAccessDenied = false;
    std::map<std::string, std::pair<std::string, RegistryValue>> values;  // folded name -> (name, value)
    // folded name -> (why the A functions cannot open it, its short form or empty)
    std::map<std::string, std::pair<CodePagePath::Form, std::string>> pathsBeyondCodePage;
  };
  class OpenKey;

  bool Refused(const std::string& mutation);  // logs it
  static std::string Folded(const std::string& text);
  static std::string KeyId(RegistryRoot root, const std::string& path);

  std::map<std::string, Key> keys;  // KeyId -> key
  std::set<std::string> refusedWrites, refusedDeletes, failedReads;
  std::set<std::string> failedWrites, failedDeletes;  // KeyId\folded name
};

}  // namespace quellar
