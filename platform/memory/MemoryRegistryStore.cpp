/*
 * Keeps registry keys in one flat map from a lower-case full path to the key's values, and answers
 * the program through handles that hold that path and look the key up again on each call. Writes
 * through a writable handle, deletes and tree deletes pass through Refused, which logs them and
 * can turn one down by its position; other faults go by sets of names filled beforehand. The
 * set-up methods change the same map directly, without log or faults.
 */
#include "platform/memory/MemoryRegistryStore.h"

namespace quellar {

// Holds the key's id rather than a pointer to it, so a handle may outlive its key; it must not
// outlive the store, which it refers to.
class MemoryRegistryStore::OpenKey : public RegistryKey {
 public:
  OpenKey(MemoryRegistryStore& store, std::string id, bool writable) : store(store), id(std::move(id)), writable(writable) {}

  RegistryStatus Query(const std::string& name, RegistryValue& value) override {
    Key* key = Find();
    if (!key) return RegistryStatus::Failed;
    auto it = key->values.find(Folded(name));
    if (it == key->values.end()) return RegistryStatus::NotFound;
    // Checked after the lookup: a missing value is NotFound even when its name is set to fail. The
    // fault goes by name alone, so it holds in every key.
    if (store.failedReads.count(Folded(name))) return RegistryStatus::Failed;
    value = it->second.second;
    return RegistryStatus::Ok;
  }

  RegistryStatus QueryPath(const std::string& name, size_t room, CodePagePath& path) override {
    RegistryValue value;
    const RegistryStatus status = Query(name, value);
    if (status != RegistryStatus::Ok) return status;
    std::string text(value.data.begin(), value.data.end());
    text = text.substr(0, text.find('\0'));
    auto beyond = Find()->pathsBeyondCodePage.find(Folded(name));
    // As the A functions count it: fewer than MAX_PATH characters.
    const auto fits = [&](const std::string& form) { return form.size() + room < 260; };
    // With room 10, a path of 249 characters fits and one of 250 does not. Without a note for the
    // value, length alone decides.
    if (beyond == Find()->pathsBeyondCodePage.end()) {
      path = CodePagePath{text, fits(text) ? CodePagePath::Form::Usable : CodePagePath::Form::TooLong};
    } else if (!beyond->second.second.empty() && fits(beyond->second.second)) {
      path = CodePagePath{beyond->second.second, CodePagePath::Form::Usable};
    } else {
      // There is no short form, or it is too long as well: the lossy text goes out with the reason
      // noted for it. The status is still Ok, so callers must look at the form.
      path = CodePagePath{text, beyond->second.first};
    }
    return RegistryStatus::Ok;
  }

  RegistryStatus Set(const std::string& name, uint32_t type, const std::vector<uint8_t>& data) override {
    Key* key = Find();
    if (!key) return RegistryStatus::Failed;
    // The order matters: a read-only handle is turned down before anything is logged, while a
    // write refused by name is logged first and so takes up an index in mutations.
    if (!writable || store.Refused("set " + id + "\\" + name) || store.refusedWrites.count(Folded(name))) {
      return RegistryStatus::AccessDenied;
    }
    // This fault is tied to one key as well as the name, unlike refusedWrites.
    if (store.failedWrites.count(id + "\\" + Folded(name))) return RegistryStatus::Failed;
    key->values[Folded(name)] = {name, RegistryValue{type, data}};
    return RegistryStatus::Ok;
  }

  // The system's code page here is CP936 itself.
  RegistryStatus SetFixedText(const std::string& name, const std::string& cp936Text) override {
    std::vector<uint8_t> data(cp936Text.begin(), cp936Text.end());
    data.push_back(0);
    return Set(name, kRegSz, data);
  }

  RegistryStatus QueryFixedText(const std::string& name, std::string& cp936Text) override {
    RegistryValue value;
    const RegistryStatus status = Query(name, value);
    if (status != RegistryStatus::Ok) return status;
    if (value.type != kRegSz) return RegistryStatus::Failed;
    const std::string text(value.data.begin(), value.data.end());
    cp936Text = text.substr(0, text.find('\0'));
    return RegistryStatus::Ok;
  }

  RegistryStatus Delete(const std::string& name) override {
    Key* key = Find();
    if (!key) return RegistryStatus::Failed;
    // Logged before access or existence is checked, so a delete that ends in AccessDenied or
    // NotFound also takes up an index; the answer is kept until those checks are done.
    const bool refused = store.Refused("delete " + id + "\\" + name);
    // Windows checks the handle's access before it looks for the value.
    if (!writable) return RegistryStatus::AccessDenied;
    auto it = key->values.find(Folded(name));
    if (it == key->values.end()) return RegistryStatus::NotFound;
    if (refused || store.refusedDeletes.count(Folded(name))) return RegistryStatus::AccessDenied;
    if (store.failedDeletes.count(id + "\\" + Folded(name))) return RegistryStatus::Failed;
    key->values.erase(it);
    return RegistryStatus::Ok;
  }

 private:
  // A key deleted while open behaves as a failing handle, as on Windows.
  Key* Find() {
    auto it = store.keys.find(id);
    return it == store.keys.end() ? nullptr : &it->second;
  }

  MemoryRegistryStore& store;
  std::string id;
  bool writable;
};

bool MemoryRegistryStore::Refused(const std::string& mutation) {
  if (beforeMutation) beforeMutation();
  mutations.push_back(mutation);
  // The newest entry's index is the size minus one: a refusedMutation of 0 refuses the first, and
  // the default of -1 matches none.
  return static_cast<int>(mutations.size()) - 1 == refusedMutation;
}

// Keys and values come out sorted by folded name, so the order of writes does not show. A value X
// of type 4 with bytes 1 and 0 gives "  X 4: 1 0".
std::string MemoryRegistryStore::Dump() const {
  std::string text;
  for (const auto& [id, key] : keys) {
    text += id + (key.fullAccessDenied ? " (read-only)\n" : "\n");
    for (const auto& [folded, value] : key.values) {
      text += "  " + value.first + " " + std::to_string(value.second.type) + ":";
      for (uint8_t byte : value.second.data) text += " " + std::to_string(byte);
      text += "\n";
    }
  }
  return text;
}

std::string MemoryRegistryStore::Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string MemoryRegistryStore::KeyId(RegistryRoot root, const std::string& path) {
  return (root == RegistryRoot::CurrentUser ? "hkcu\\" : "hklm\\") + Folded(path);
}

RegistryStatus MemoryRegistryStore::Open(RegistryRoot root, const std::string& path, RegistryAccess access,
                                    std::unique_ptr<RegistryKey>& key) {
  auto it = keys.find(KeyId(root, path));
  if (it == keys.end()) return RegistryStatus::NotFound;
  bool full = access == RegistryAccess::Full;
  // Access is settled here and kept in the handle, so denying full access later leaves open
  // handles writable.
  if (full && it->second.fullAccessDenied) return RegistryStatus::AccessDenied;
  key = std::make_unique<OpenKey>(*this, it->first, full);
  return RegistryStatus::Ok;
}

// Creating a key adds nothing to mutations. An existing key keeps its values, and may still deny
// the full access asked for here.
RegistryStatus MemoryRegistryStore::Create(RegistryRoot root, const std::string& path, std::unique_ptr<RegistryKey>& key) {
  if (!KeyExists(root, path)) CreateKey(root, path);
  return Open(root, path, RegistryAccess::Full, key);
}

RegistryStatus MemoryRegistryStore::DeleteTree(RegistryRoot root, const std::string& path) {
  if (!KeyExists(root, path)) return RegistryStatus::NotFound;
  if (Refused("delete-tree " + KeyId(root, path))) return RegistryStatus::AccessDenied;
  DeleteKey(root, path);
  return RegistryStatus::Ok;
}

void MemoryRegistryStore::CreateKey(RegistryRoot root, const std::string& path) {
  // Adds the parents first: a\b\c needs a and a\b. Indexing the map creates an empty key where
  // there is none and leaves an existing one as it was.
  for (size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1)) {
    keys[KeyId(root, path.substr(0, end))];
  }
  keys[KeyId(root, path)];
}

void MemoryRegistryStore::DeleteKey(RegistryRoot root, const std::string& path) {
  const std::string id = KeyId(root, path);
  for (auto it = keys.begin(); it != keys.end();) {
    // The added backslash keeps siblings out: deleting a\b takes a\b\c but spares a\bc.
    bool inside = it->first == id || it->first.compare(0, id.size() + 1, id + "\\") == 0;
    it = inside ? keys.erase(it) : std::next(it);
  }
}

bool MemoryRegistryStore::KeyExists(RegistryRoot root, const std::string& path) const {
  return keys.count(KeyId(root, path)) != 0;
}

void MemoryRegistryStore::SetValue(RegistryRoot root, const std::string& path, const std::string& name,
                              RegistryValue value) {
  CreateKey(root, path);
  keys[KeyId(root, path)].values[Folded(name)] = {name, std::move(value)};
}

void MemoryRegistryStore::SetString(RegistryRoot root, const std::string& path, const std::string& name,
                               const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  SetValue(root, path, name, RegistryValue{kRegSz, data});
}

// Passes over the read faults, so a test can still see a value that the program fails to read.
std::optional<RegistryValue> MemoryRegistryStore::Value(RegistryRoot root, const std::string& path,
                                                   const std::string& name) const {
  auto key = keys.find(KeyId(root, path));
  if (key == keys.end()) return std::nullopt;
  auto it = key->second.values.find(Folded(name));
  if (it == key->second.values.end()) return std::nullopt;
  return it->second.second;
}

std::optional<std::string> MemoryRegistryStore::String(RegistryRoot root, const std::string& path,
                                                  const std::string& name) const {
  auto value = Value(root, path, name);
  // The last byte must be NUL and only that one is dropped; NULs further in stay, while
  // QueryFixedText cuts at the first.
  if (!value || value->type != kRegSz || value->data.empty() || value->data.back() != 0) return std::nullopt;
  return std::string(value->data.begin(), value->data.end() - 1);
}

void MemoryRegistryStore::SetPathBeyondCodePage(RegistryRoot root, const std::string& path, const std::string& name,
                                                const std::string& lossyText, CodePagePath::Form why,
                                                const std::string& shortPath) {
  SetString(root, path, name, lossyText);
  keys[KeyId(root, path)].pathsBeyondCodePage[Folded(name)] = {why, shortPath};
}

void MemoryRegistryStore::DenyFullAccess(RegistryRoot root, const std::string& path) {
  CreateKey(root, path);
  keys[KeyId(root, path)].fullAccessDenied = true;
}

}  // namespace quellar
